// Showing, moving, editing and saving the cards of the card window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include "cards/model/CardFile.h"
#include "cards/model/CardLayout.h"
#include "cards/model/FieldCaptions.h"
#include "cards/model/FieldKind.h"
#include "cards/model/FieldValues.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

using namespace RecordiaSupport;
using FieldValues::FieldString;
namespace Error = jet::Error;

namespace {

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The width a text box needs to show a number of that many digits whole, inside its frame and
// the margins it keeps beside its text and for its cursor.
int WidthForDigits(const QLineEdit& box, int digits) {
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    frame.lineWidth = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &box);
    constexpr int kTextMargins = 2 * 2 + 1;
    const QMargins margins = box.textMargins();
    const QSize text(box.fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) +
                         kTextMargins + margins.left() + margins.right(),
                     box.height());
    return box.style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, &box).width();
}

}  // namespace

// Showing ------------------------------------------------------------------------------------

void frmRecordia::GetRecordData() {
    // The controls' change events start no edit while they are filled.
    const auto shown = qScopeGuard([this] { recordShown_ = true; });
    recordShown_ = false;
    editRefusalReported_ = false;
    // With no edit pending, no picture waits to be stored.
    if (const jet::Recordset* cards = MainTable();
        cards == nullptr || cards->EditMode() == jet::Recordset::kEditNone) {
        pendingPicture_.clear();
    }
    try {
        ShowCurrentCard();
    } catch (const AppError& error) {
        if (error.Number() != Error::kRecordDeleted || recovering_) throw;
        RecoverFromDeletedCard();
    }
}

void frmRecordia::ShowCurrentCard() {
    jet::Recordset* cards = MainTable();
    const int position = cards != nullptr ? cards->AbsolutePosition() : -1;
    if (position < 0) {
        BlankDataControls();
    } else {
        for (QWidget* control : DataControls) {
            const int ordinal = General::Tag(control).toInt() - 1;
            ShowValue(control, ordinal, cards->Value(ordinal));
        }
    }
    // The empty place before the first card is no card: its boxes take no input there.
    if (!designMode_) {
        const bool adding = cards != nullptr && cards->EditMode() == jet::Recordset::kEditAdd;
        SetDataControlsReadOnly(readOnlyFile_ || (position < 0 && !adding));
    }
    const int count = cards != nullptr ? cards->RecordCount() : 0;
    ShowRecordNumber();
    const bool backward = count != 0 && position != 0;
    Buttons[4]->setEnabled(backward);
    Buttons[5]->setEnabled(backward);
    SubRecordMenu[0]->setEnabled(backward);
    SubRecordMenu[1]->setEnabled(backward);
    if (position >= 0) ReportOverlongTexts();
}

// The number of the card shown, "--" for none, and the number of cards. The record box shows
// every card's number whole and takes a digit more than the count has, so that a number typed
// too long is refused rather than cut to another card's; the count stands beside it.
void frmRecordia::ShowRecordNumber() {
    const jet::Recordset* cards = MainTable();
    const int position = cards != nullptr ? cards->AbsolutePosition() : -1;
    const QString count = QString::number(cards != nullptr ? cards->RecordCount() : 0);
    constexpr int kFewestDigits = 5;
    const auto digits = static_cast<int>(count.size());
    txtRecordNo->SetTypingLimit(std::max(kFewestDigits, digits + 1));
    txtRecordNo->resize(
        std::max(Px(CardLayout::kRecordNo).width(), WidthForDigits(*txtRecordNo, digits)),
        txtRecordNo->height());
    txtRecordNo->setText(position < 0 ? QStringLiteral("--") : QString::number(position + 1));
    const int gap = Px(CardLayout::kNoOfRecords.left() - CardLayout::kRecordNo.left() -
                       CardLayout::kRecordNo.width());
    lblNoOfRecords->setText(QStringLiteral("/") + count);
    // Wide enough for every digit of a large file's count.
    lblNoOfRecords->setGeometry(
        txtRecordNo->x() + txtRecordNo->width() + gap, lblNoOfRecords->y(),
        std::max(Px(CardLayout::kNoOfRecords).width(), lblNoOfRecords->sizeHint().width()),
        lblNoOfRecords->height());
}

qsizetype frmRecordia::OverlongTextIn(QWidget* control, int ordinal) const {
    if (control != txtName && qobject_cast<LimitedLineEdit*>(control) == nullptr) return 0;
    const jet::FieldSpec& spec = MainTable()->FieldInfo(ordinal);
    if (spec.Type != jet::JetType::Text || spec.Size <= 0) return 0;
    const qsizetype length = FieldString(MainTable()->Value(ordinal)).size();
    return length > spec.Size ? length : 0;
}

// Names, once per card shown, each field whose stored text is longer than the field takes;
// such a text stays as it is stored unless the user changes it, and the card's other fields
// are saved as usual.
void frmRecordia::ReportOverlongTexts() {
    const int64_t card = MainTable()->Bookmark();
    if (card == overlongReportedCard_) return;
    QStringList named;
    for (QWidget* control : DataControls) {
        const int ordinal = General::Tag(control).toInt() - 1;
        const qsizetype length = ordinal >= 0 ? OverlongTextIn(control, ordinal) : 0;
        if (length == 0) continue;
        const jet::Field field = MainField(ordinal);
        named << QStringLiteral("The field '%1' holds %2 characters, more than the %3 it takes.")
                     .arg(FieldCaptions::Of(field))
                     .arg(length)
                     .arg(field.Size());
    }
    if (named.isEmpty()) return;
    overlongReportedCard_ = card;
    MessageBox::Show(DialogParent(this),
                     named.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\nSuch a text is kept as it is stored unless you "
                                        "change it."),
                     MessageBox::kExclamation);
}

void frmRecordia::ShowValue(QWidget* control, int ordinal, const QVariant& value) {
    if (control == txtName) {
        txtName->setText(FieldString(value));
    } else if (control == txtFreeText) {
        try {
            txtFreeText->SetTextRTF(FieldString(value));
        } catch (const AppError&) {
            txtFreeText->SetText(QString());  // too long to read: shown empty, kept stored
        }
    } else if (control == picPicture) {
        const jet::Recordset& cards = *MainTable();
        ShowCardPicture(StoredPicture::HoldsPicture(cards.FieldSize(ordinal))
                            ? StoredPicture::FileBytes(cards, ordinal)
                            : QByteArray());
    } else if (const int k = static_cast<int>(
                   std::find(std::begin(txtKeyWord), std::end(txtKeyWord), control) -
                   std::begin(txtKeyWord));
               k < 6) {
        const QString text = GetKeywordString(value);
        txtKeyWord[k]->setText(text);
        lblKeyPicture[k]->setText(text);
        ShowKeyPicture(k, !text.isEmpty());
    } else if (auto* picker = qobject_cast<DateTimePicker*>(control)) {
        picker->SetCheckBox(value.isNull());
        picker->SetCustomFormat(ControlFormat(picker));
        picker->SetValue(value);
    } else if (auto* box = qobject_cast<LimitedLineEdit*>(control)) {
        box->setText(FieldValues::DisplayText(value, ControlFormat(box)));
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        check->setChecked(value.toBool());
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        General::SelectListItem(list, FieldString(value));
    } else if (auto* button = qobject_cast<QToolButton*>(control)) {
        if (cmdURL.contains(button)) {
            SetURL(button, FieldString(value));
        } else {
            SetResource(button, FieldString(value));
        }
    }
}

void frmRecordia::BlankDataControls() {
    txtName->clear();
    txtFreeText->SetText(QString());
    ShowCardPicture(QByteArray());
    for (int k = 0; k < 6; ++k) {
        txtKeyWord[k]->clear();
        lblKeyPicture[k]->clear();
        ShowKeyPicture(k, false);
    }
    for (qsizetype i = 1; i < txtField.size(); ++i) txtField[i]->clear();
    for (qsizetype i = 1; i < DTPicker.size(); ++i) {
        DTPicker[i]->SetCheckBox(true);
        DTPicker[i]->SetValue(QVariant());
    }
    for (qsizetype i = 1; i < chkField.size(); ++i) chkField[i]->setChecked(false);
    for (qsizetype i = 1; i < cmbField.size(); ++i) cmbField[i]->setCurrentIndex(-1);
    for (qsizetype i = 1; i < cmdURL.size(); ++i) SetURL(cmdURL[i], QString());
    for (qsizetype i = 1; i < cmdResource.size(); ++i) SetResource(cmdResource[i], QString());
}

// A card that another user deleted: the window says so and moves to the card in its place.
void frmRecordia::RecoverFromDeletedCard() {
    jet::Recordset* cards = MainTable();
    if (cards == nullptr) return;
    recovering_ = true;
    CancelPendingEdit();
    MessageBox::Show(DialogParent(this),
                     QStringLiteral("This card has been deleted by another user. The card in its "
                                    "place is shown."),
                     MessageBox::kExclamation);
    try {
        const int position = std::max(0, cards->AbsolutePosition());
        cards->Requery();
        if (cards->RecordCount() == 0) {
            if (!readOnlyFile_) cards->AddNew();
        } else {
            cards->SetAbsolutePosition(std::min(position, cards->RecordCount() - 1));
        }
        GetRecordData();
    } catch (const AppError&) {
        recovering_ = false;
        throw;
    }
    recovering_ = false;
}

// Editing ------------------------------------------------------------------------------------

bool frmRecordia::BeginEdit() {
    if (!recordShown_) return false;
    jet::Recordset* cards = MainTable();
    if (cards == nullptr) return false;
    try {
        if (cards->EditMode() == jet::Recordset::kEditNone) {
            cards->SetLockEdits(false);
            cards->Edit();
        }
        return true;
    } catch (const AppError& error) {
        if (readOnlyFile_ || error.Number() == Error::kNoCurrentRecord) return false;
        if (error.Number() == Error::kRecordDeleted) {
            RecoverFromDeletedCard();
        } else if (!editRefusalReported_) {
            // Once per card: the user keeps typing, the box keeps the change, nothing is saved.
            editRefusalReported_ = true;
            MessageBox::Show(
                DialogParent(this),
                QStringLiteral("This card cannot be changed now.\n%1").arg(error.MessageText()),
                MessageBox::kExclamation);
        }
        return false;
    }
}

bool frmRecordia::CardHasContent() const {
    if (!txtName->text().trimmed().isEmpty() || !txtFreeText->Text().trimmed().isEmpty() ||
        !pendingPicture_.isEmpty()) {
        return true;
    }
    for (const LimitedLineEdit* box : txtKeyWord) {
        if (!box->text().trimmed().isEmpty()) return true;
    }
    for (qsizetype i = 1; i < txtField.size(); ++i) {
        if (!txtField[i]->text().trimmed().isEmpty()) return true;
    }
    for (qsizetype i = 1; i < chkField.size(); ++i) {
        if (chkField[i]->isChecked()) return true;
    }
    for (qsizetype i = 1; i < cmbField.size(); ++i) {
        if (cmbField[i]->currentIndex() >= 0) return true;
    }
    for (qsizetype i = 1; i < DTPicker.size(); ++i) {
        if (DTPicker[i]->Value().isValid()) return true;
    }
    for (const QList<QToolButton*>* buttons : {&cmdURL, &cmdResource}) {
        for (qsizetype i = 1; i < buttons->size(); ++i) {
            if (!(*buttons)[i]->toolTip().isEmpty()) return true;
        }
    }
    return false;
}

bool frmRecordia::SettlePendingCard(UnnamedCard unnamed) {
    SettleDateTyping();
    jet::Recordset* cards = MainTable();
    if (cards == nullptr || cards->EditMode() == jet::Recordset::kEditNone) return true;
    if (cards->EditMode() == jet::Recordset::kEditAdd) {
        if (!txtName->text().trimmed().isEmpty()) return SaveRecord();
        // A new card without a name cannot be stored: it goes (or stays, when the user may
        // still name it), with a word when it held something.
        const bool content = CardHasContent();
        if (unnamed == UnnamedCard::DropAndWarn || content) {
            MessageBox::Show(DialogParent(this), General::LoadResText(840),
                             MessageBox::kInformation);
        }
        if (unnamed == UnnamedCard::Keep) return !content;
        CancelPendingEdit();
        return true;
    }
    if (cards->AbsolutePosition() != -1) return SaveRecord();
    CancelPendingEdit();
    return true;
}

// A date box's editor keeps a part it cannot read yet (a four-digit year typed as "99") aside
// from the date it holds, which the box's value is; a part read starts an edit as any change.
void frmRecordia::SettleDateTyping() {
    for (qsizetype i = 1; i < DTPicker.size(); ++i) DTPicker[i]->Settle();
}

// The picture loaded or removed goes with the edit: it never lands on another card.
void frmRecordia::CancelPendingEdit() {
    pendingPicture_.clear();
    if (jet::Recordset* cards = MainTable();
        cards != nullptr && cards->EditMode() != jet::Recordset::kEditNone) {
        cards->CancelUpdate();
    }
}

// Moving -------------------------------------------------------------------------------------

void frmRecordia::MoveRecord(int32_t where) {
    jet::Recordset* cards = MainTable();
    try {
        if (!SettlePendingCard(where == 3 ? UnnamedCard::DropAndWarn : UnnamedCard::Drop)) return;
        if (cards != nullptr) {
            switch (where) {
                case 1:
                    cards->MoveFirst();
                    break;
                case 2:
                    cards->MovePrevious();
                    break;
                case 3:
                    if (!cards->IsEOF()) cards->MoveNext();
                    if (cards->IsEOF()) cards->AddNew();
                    break;
                case 4:
                    cards->MoveLast();
                    break;
                default:
                    break;
            }
        }
    } catch (const AppError&) {
        // A move that cannot be made (before the first card, a read-only file) shows where
        // the set stands.
    }
    GetRecordData();
}

void frmRecordia::AddRecord() {
    MoveRecord(4);
    MoveRecord(3);
}

void frmRecordia::txtRecordNo_KeyPress(int& keyAscii) {
    keyAscii = General::FilterKey(static_cast<int16_t>(keyAscii), QStringLiteral("N"));
    if (keyAscii != 13) return;
    jet::Recordset* cards = MainTable();
    const int count = cards != nullptr ? cards->RecordCount() : 0;
    bool ok = false;
    const int number = txtRecordNo->text().toInt(&ok);
    if (!ok || number < 1 || number > count) {
        MessageBox::Show(DialogParent(this), General::LoadResText(852), MessageBox::kExclamation);
        ShowRecordNumber();  // the box shows the card still shown, not the number typed
        return;
    }
    if (!SettlePendingCard()) return;
    cards->SetAbsolutePosition(number - 1);
    GetRecordData();
}

// Saving -------------------------------------------------------------------------------------

bool frmRecordia::SaveRecord() {
    jet::Recordset* cards = MainTable();
    if (cards == nullptr) return false;
    std::vector<CountChange> counts;
    try {
        for (QWidget* control : DataControls) {
            const int ordinal = General::Tag(control).toInt() - 1;
            if (ordinal >= 0 && ordinal < 399) WriteControlNamingTooLong(control, ordinal, counts);
        }
        cards->Update();
    } catch (const AppError& error) {
        ReportSaveFailure(error);
        return false;
    }
    // Only a stored card changes the picture waiting and the tally.
    pendingPicture_.clear();
    DataBase()->Idle();
    ApplyCountChanges(counts);
    return true;
}

// A text too long for its field is named by the field's name on the card.
void frmRecordia::WriteControlNamingTooLong(QWidget* control, int ordinal,
                                            std::vector<CountChange>& counts) {
    try {
        WriteControl(control, ordinal, counts);
    } catch (const AppError& error) {
        if (error.Number() != Error::kFieldTooSmall) throw;
        throw AppError(Error::kFieldTooSmall, FieldCaptions::TooLong(MainField(ordinal)),
                       error.Source());
    }
}

void frmRecordia::WriteControl(QWidget* control, int ordinal, std::vector<CountChange>& counts) {
    jet::Recordset& cards = *MainTable();
    // A box can show only the start of an over-long text: unchanged, the text stays as stored.
    if (const auto* box = qobject_cast<QLineEdit*>(control);
        box != nullptr && !box->isModified() && OverlongTextIn(control, ordinal) > 0) {
        return;
    }
    // The field's handle reads nothing; its kind and label are read only for a value that
    // changed, so that saving a card reads the field catalogue for none of the others.
    const jet::Field field(*DataBase(), cards.TableName(), cards.FieldInfo(ordinal).Name);
    const auto kindOf = [&] { return FieldType(field); };
    // The find view counts the count field, the other views count keywords.
    const bool findView = viewType_ == kCardFindView;
    const bool counted = findView && ordinal == cardSet_.CountField();
    if (control == txtName) {
        cards.SetValue(ordinal, txtName->text().trimmed());
    } else if (control == txtFreeText) {
        cards.SetValue(ordinal, txtFreeText->TextRTF());
    } else if (control == picPicture) {
        if (pendingPicture_.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            cards.SetValue(ordinal, QVariant());
        } else if (!pendingPicture_.isEmpty()) {
            WritePictureToDataBase(cards, ordinal, pendingPicture_);
        }
    } else if (const auto* keyword = qobject_cast<LimitedLineEdit*>(control);
               keyword != nullptr &&
               std::count(std::begin(txtKeyWord), std::end(txtKeyWord), keyword) != 0) {
        const QString old = GetKeywordString(cards.Value(ordinal));
        const QString now = keyword->text().trimmed();
        if (SameText(old, now)) return;
        if (!old.isEmpty() && !findView) counts.push_back({old, false, false});
        if (now.isEmpty()) {
            cards.SetValue(ordinal, QVariant());
        } else {
            cards.SetValue(ordinal, AddKeyword(now));
            if (!findView) counts.push_back({now, false, true});
        }
    } else if (auto* picker = qobject_cast<DateTimePicker*>(control)) {
        const QVariant stored = cards.Value(ordinal);
        QVariant now = picker->Value();
        if (!now.isNull() && kindOf() == FieldKind::kTime) {
            // A time alone is kept on the engine's first day, so that times compare as times.
            QDateTime time = now.toDateTime();
            time.setDate(QDate(1899, 12, 30));
            now = time;
        }
        if (!stored.isNull() && stored == now) return;
        cards.SetValue(ordinal, now);
        if (counted) {
            const QString format = ControlFormat(control);
            const QVariant storedNow = cards.Value(ordinal);
            counts.push_back({FieldValues::DisplayText(stored, format), false, false, stored});
            counts.push_back({FieldValues::DisplayText(storedNow, format), false, true, storedNow});
        }
    } else if (qobject_cast<LimitedLineEdit*>(control) != nullptr ||
               qobject_cast<QComboBox*>(control) != nullptr) {
        QString now;
        if (auto* list = qobject_cast<QComboBox*>(control)) {
            // Without a choice made, a stored text that is no choice stays as it is.
            if (list->currentIndex() < 0) return;
            now = list->currentText().trimmed();
        } else {
            now = static_cast<LimitedLineEdit*>(control)->text().trimmed();
        }
        const QString format = ControlFormat(control);
        const QVariant stored = cards.Value(ordinal);
        const QString old = FieldValues::DisplayText(stored, format);
        if (SameText(old, now)) return;
        const int32_t kind = kindOf();
        cards.SetValue(ordinal, FieldValues::StoredValue(now, kind, FieldLabel(field)));
        if (counted) {
            const bool split = kind == FieldKind::kText;
            // Numbers and amounts are counted by their value, texts by their text.
            const bool valued = kind >= FieldKind::kWholeNumber && kind <= FieldKind::kDateTime;
            const QVariant storedNow = cards.Value(ordinal);
            counts.push_back({old, split, false, valued ? stored : QVariant()});
            counts.push_back({FieldValues::DisplayText(storedNow, format), split, true,
                              valued ? storedNow : QVariant()});
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        const QString old = FieldValues::FieldString(cards.Value(ordinal));
        cards.SetValue(ordinal, check->isChecked());
        const QString now = FieldValues::FieldString(cards.Value(ordinal));
        if (counted && old != now) {
            counts.push_back({old, false, false});
            counts.push_back({now, false, true});
        }
    } else if (auto* button = qobject_cast<QToolButton*>(control)) {
        if (!SameText(button->toolTip(), FieldString(cards.Value(ordinal))))
            cards.SetValue(ordinal, button->toolTip());
    }
}

void frmRecordia::ReportSaveFailure(const AppError& error) {
    QWidget* parent = DialogParent(this);
    switch (error.Number()) {
        case Error::kDuplicateKey:
            MessageBox::Show(
                parent,
                General::LoadResText(841) + QStringLiteral("\r\n") + General::LoadResText(842),
                MessageBox::kExclamation);
            break;
        case Error::kZeroLength:
        case Error::kRequired:
        case Error::kIndexNull: {
            // Named by the label the user knows, unless it is the card's name.
            QString text = General::LoadResText(840);
            const jet::Recordset& cards = *MainTable();
            for (int i = 0; i < cards.FieldCount(); ++i) {
                const jet::FieldSpec& spec = cards.FieldInfo(i);
                if (!jet::IsTextType(spec.Type) || spec.AllowZeroLength ||
                    cards.Value(i) != QVariant(QString())) {
                    continue;
                }
                if (spec.Name.compare(QLatin1String("CardName"), Qt::CaseInsensitive) != 0) {
                    const QString label = FieldLabel(MainField(i));
                    text = QStringLiteral("The field '%1' cannot be left empty.")
                               .arg(label.isEmpty() ? spec.Name : label);
                }
                break;
            }
            MessageBox::Show(parent, text, MessageBox::kInformation);
            break;
        }
        case Error::kLockedBySession:
        case Error::kWriteConflict:
            MessageBox::Show(parent,
                             QStringLiteral("These changes cannot be made as another user has "
                                            "since updated the record.\r\nThe updated details "
                                            "will now be displayed."),
                             MessageBox::kExclamation);
            CancelPendingEdit();
            try {
                MainTable()->Move(0);
                GetRecordData();
            } catch (const AppError& moved) {
                if (moved.Number() != Error::kRecordDeleted) throw;
                RecoverFromDeletedCard();
            }
            break;
        case Error::kRecordDeleted:
            CancelPendingEdit();
            RecoverFromDeletedCard();
            break;
        case Error::kNoCurrentRecord:
            break;
        case Error::kConversion:
        case Error::kLocked:
            MessageBox::Show(parent, error.Description(), MessageBox::kExclamation);
            break;
        default:
            MessageBox::Show(parent, error.MessageText());
            break;
    }
}
