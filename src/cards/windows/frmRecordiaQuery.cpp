/*
 * Builds a query step by step from the user's choices and hands the finished condition to the
 * owner. The handlers of the field, criterion, value and keyword controls pass each choice to
 * query_ and then call ShowQueryState, which sets the buttons, the prompt and the wording from it;
 * the state of the query is thus kept in one place. The owner must be set before the first
 * showing, because Form_Load then reads its view: 2 shows the key pictures, 3 the keywords, 4 the
 * fields. AND and OR extend the query and blank the controls for the next condition.
 */
#include "cards/windows/frmRecordiaQuery.h"

#include <QCollator>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

#include "cards/model/FieldKind.h"
#include "cards/model/QueryNames.h"
#include "cards/model/QueryOwner.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

using Conjunction = QueryBuilder::Conjunction;
using RecordiaSupport::Placed;
using RecordiaSupport::Px;

namespace {

constexpr int32_t kCaption = 810;
constexpr int32_t kNameInUse = 940;
constexpr int32_t kKeyPicturesEntry = 959;
constexpr int32_t kKeywordsEntry = 960;
constexpr int kNameLength = 30;
// The box a key picture is fitted into, and its centre, in the frame's twips.
constexpr int kPictureBoxWidth = 1335;
constexpr int kPictureBoxHeight = 615;
// The middle of the square that picKeyPicture first gets in CreateControls, rounded up: 360 + 615
// / 2 = 667.5 across and 600 + 615 / 2 = 907.5 down.
constexpr int kPictureCentreX = 668;
constexpr int kPictureCentreY = 908;

QLabel* Label(QWidget* parent, int32_t id, int left, int top, int width, int height,
              Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* label = Placed(General::Tagged(new QLabel(parent), id), left, top, width, height);
    label->setAlignment(alignment);
    return label;
}

QLabel* BorderedText(QWidget* parent, int left, int top, int width, int height) {
    auto* label = Placed(new QLabel(parent), left, top, width, height);
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    // Typed values and field labels are shown as they stand, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A right-aligned label too narrow for its caption grows to the left, so that the caption
// shows whole in any font.
void WidenToTheLeft(QLabel* label) {
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    QRect box = label->geometry();
    if (needed <= box.width()) return;
    // The right edge stays put. QRect::right() is left + width - 1, hence the + 1: a box at 20, 80
    // wide, has right 99, and a caption needing 90 moves its left to 100 - 90 = 10. The left stops
    // at 0, so a still longer caption is not shown whole.
    box.setLeft(std::max(0, box.right() + 1 - needed));
    label->setGeometry(box);
}

QComboBox* DropDownList(QWidget* parent, int left, int top, int width, int height) {
    return Placed(new QComboBox(parent), left, top, width, height);
}

QPushButton* Button(QWidget* parent, int32_t id, int left) {
    auto* button = Placed(General::Tagged(new QPushButton(parent), id), left, 3600, 1095, 375);
    // QDialog makes its buttons auto-default, so a focused one would take over Enter. Switched
    // off, Enter in the name box stays with cmdCreate, the one default button.
    button->setAutoDefault(false);
    return button;
}

QGroupBox* Frame(QWidget* parent, int32_t id) {
    // The three frames share this place and start hidden; Form_Load shows the one that suits the
    // view.
    auto* frame = Placed(General::Tagged(new QGroupBox(parent), id), 120, 1920, 4695, 1455);
    frame->hide();
    return frame;
}

}  // namespace

frmRecordiaQuery::frmRecordiaQuery(QWidget* parent) : QDialog(parent) {
    RecordiaSupport::MakeFixedDialog(*this);
    CreateControls();
    connectSignals();
}

frmRecordiaQuery::~frmRecordiaQuery() {
    General::DisconnectChildren(*this);
}

void frmRecordiaQuery::CreateControls() {
    lblInstructions = BorderedText(this, 120, 120, 4695, 615);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblQueryName = Label(this, 930, 120, 960, 1215, 255);
    txtQuery = Placed(new LimitedLineEdit(kNameLength, this), 1440, 840, 3375, 375);
    Label2 = Label(this, 924, 120, 1560, 1215, 255);
    cmbFieldList = DropDownList(this, 1440, 1440, 3375, 360);

    fraFields = Frame(this, 925);
    lblLabel[0] = Label(fraFields, 926, 120, 480, 1095, 255);
    cmbCriteria = DropDownList(fraFields, 1320, 360, 3135, 360);
    lblLabel[1] = Label(fraFields, 927, 120, 960, 1095, 255);
    cmbSearchString = DropDownList(fraFields, 1320, 840, 3135, 360);
    cmbSearchString->setEditable(true);
    // Nothing here fills this box's list, and NoInsert keeps Enter from adding the typed text to
    // it, so it serves as a plain entry box.
    cmbSearchString->setInsertPolicy(QComboBox::NoInsert);
    // Lies on the same spot as cmbSearchString. One of the two is hidden at a time, and ShownValue
    // reads the one that is not.
    DTPicker = Placed(new DateTimePicker(fraFields), 1320, 840, 3135, 375);
    DTPicker->hide();

    fraKeywords = Frame(this, 823);
    lblLabel[2] = Label(fraKeywords, 929, 240, 720, 975, 255);
    cmbKeywords[0] = DropDownList(fraKeywords, 1320, 600, 3135, 360);

    fraKeyPictures = Frame(this, 822);
    picKeyPicture = Placed(new QLabel(fraKeyPictures), 360, 600, 615, 615);
    // The pixmap is stretched to the label, so its proportions depend on the geometry that
    // ShowKeyPicture sets first.
    picKeyPicture->setScaledContents(true);
    Label6 = Label(fraKeyPictures, 929, 1320, 480, 975, 255, Qt::AlignLeft | Qt::AlignVCenter);
    cmbKeywords[1] = DropDownList(fraKeyPictures, 1320, 840, 3135, 360);

    cmdAND = Button(this, 922, 120);
    cmdOR = Button(this, 923, 1320);
    cmdCreate = Button(this, 921, 2520);
    cmdCreate->setDefault(true);
    cmdCancel = Button(this, 1001, 3720);
    Label1 = Label(this, 928, 120, 4080, 975, 255, Qt::AlignLeft | Qt::AlignVCenter);
    lblQuery = BorderedText(this, 120, 4440, 4695, 735);
    lblQuery->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void frmRecordiaQuery::connectSignals() {
    // activated comes only from the user's choice, not from setCurrentIndex. Filling and resetting
    // the lists in code therefore changes nothing in query_.
    connect(cmbFieldList, &QComboBox::activated, this, &frmRecordiaQuery::cmbFieldList_Click);
    connect(cmbCriteria, &QComboBox::activated, this, &frmRecordiaQuery::cmbCriteria_Click);
    // Only the user's edits count as entering a value: emptying the box in code does not.
    connect(cmbSearchString->lineEdit(), &QLineEdit::textEdited, this,
            &frmRecordiaQuery::cmbSearchString_Change);
    connect(DTPicker, &DateTimePicker::Change, this, &frmRecordiaQuery::DTPicker_Change);
    for (int element = 0; element < 2; ++element) {
        connect(cmbKeywords[element], &QComboBox::activated, this,
                [this, element] { cmbKeywords_Click(element); });
    }
    connect(cmdAND, &QPushButton::clicked, this, &frmRecordiaQuery::cmdAND_Click);
    connect(cmdOR, &QPushButton::clicked, this, &frmRecordiaQuery::cmdOR_Click);
    connect(cmdCreate, &QPushButton::clicked, this, &frmRecordiaQuery::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRecordiaQuery::SetFormOwner(frmRecordia* window) {
    SetFormOwner(window != nullptr ? &window->QueryWindowsOwner() : nullptr);
}

void frmRecordiaQuery::showEvent(QShowEvent* event) {
    if (!loaded_) {
        // Set before loading, so that a later showing, even after a failed load, does not run
        // Form_Load again and wipe what was entered.
        loaded_ = true;
        RunGuarded(this, [this] { Form_Load(); });
    }
    QDialog::showEvent(event);
}

void frmRecordiaQuery::Form_Load() {
    setWindowTitle(General::LoadResText(kCaption));
    General::ApplyTagCaptions(this);
    // Must follow the captions, since the width is measured from the label's text. Label6 and
    // Label1 are left-aligned and have no part in this.
    for (QLabel* label : {lblQueryName, Label2, lblLabel[0], lblLabel[1], lblLabel[2]})
        WidenToTheLeft(label);
    // Without an owner the view is 0: no frame is shown and the field list stays empty.
    const int32_t view = owner_ != nullptr ? owner_->OwnerView() : 0;
    query_ = QueryBuilder(view);
    cmbFieldList->clear();
    fields_.clear();
    if (view == 2 || view == 3) {
        QGroupBox* frame = view == 2 ? fraKeyPictures : fraKeywords;
        frame->move(Px(120), Px(1920));
        frame->show();
        FillKeywordCombo(cmbKeywords[view == 2 ? 1 : 0]);
        // These views have nothing to choose here, so the list holds one fixed entry and is
        // disabled.
        cmbFieldList->addItem(General::LoadResText(view == 2 ? kKeyPicturesEntry : kKeywordsEntry));
        cmbFieldList->setCurrentIndex(0);
        cmbFieldList->setEnabled(false);
    } else if (view == 4) {
        fraFields->move(Px(120), Px(1920));
        fraFields->show();
        fields_ = owner_->QueryFields();
        // Rows are added in the order of fields_, because cmbFieldList_Click uses the row number
        // as the index into it.
        for (const QueryField& field : fields_) cmbFieldList->addItem(field.Label, field.Ordinal);
        cmbFieldList->setCurrentIndex(-1);
        cmbFieldList->setEnabled(true);
    }
    // Room for the lowest box with a margin of 120: 4440 + 735 + 120 = 5295 high, and 120 + 4695 +
    // 120 = 4935 wide.
    setFixedSize(Px(4935), Px(5295));
    ResetCriterion(Conjunction::None);
    txtQuery->setText(QueryNames::Propose());
    txtQuery->selectAll();
    txtQuery->setFocus();
}

// The keyword texts of the owner's keyword table, in alphabetical order.
void frmRecordiaQuery::FillKeywordCombo(QComboBox* list) {
    list->clear();
    jet::Recordset* keywords = owner_ != nullptr ? owner_->KeywordTable() : nullptr;
    if (keywords == nullptr) return;
    QStringList texts;
    const int textField = keywords->FieldIndex(QStringLiteral("KeyText"));
    // A file without keywords (a new one, say) has no first keyword to move to.
    if (keywords->RecordCount() == 0) return;
    for (keywords->MoveFirst(); !keywords->IsEOF(); keywords->MoveNext()) {
        const QString text = keywords->Value(textField).toString();
        if (!text.isEmpty()) texts << text;
    }
    QCollator order;
    order.setCaseSensitivity(Qt::CaseInsensitive);
    // Texts that compare as equal, such as two differing only in letter case, keep their order
    // from the table.
    std::stable_sort(texts.begin(), texts.end(), order);
    list->addItems(texts);
    // Qt selects the first row when an empty list is filled. Undone here, or a keyword would
    // appear chosen that query_ knows nothing of.
    list->setCurrentIndex(-1);
}

// Prepares the condition to be built: the first one (None) or, after AND or OR, the second.
void frmRecordiaQuery::ResetCriterion(Conjunction conjunction) {
    if (conjunction == Conjunction::None) {
        // Starting over keeps the view, which decides what kind of condition can be built.
        query_ = QueryBuilder(query_.View());
    } else {
        query_.Extend(conjunction);
    }
    for (QComboBox* list : cmbKeywords) list->setCurrentIndex(-1);
    picKeyPicture->clear();
    // Only in the find view: the other two keep their single fixed entry selected.
    if (query_.View() == 4) cmbFieldList->setCurrentIndex(-1);
    cmbCriteria->clear();
    cmbSearchString->setEditText(QString());
    DTPicker->hide();
    cmbSearchString->show();
    ShowQueryState();
}

void frmRecordiaQuery::ShowQueryState() {
    cmdAND->setEnabled(query_.CanExtend());
    cmdOR->setEnabled(query_.CanExtend());
    cmdCreate->setEnabled(query_.CanCreate());
    // Criterion and value stay disabled until a field is chosen, as the field's kind decides the
    // criteria offered and which value control is shown.
    const bool hasField = query_.Field().has_value();
    cmbCriteria->setEnabled(hasField);
    cmbSearchString->setEnabled(hasField);
    DTPicker->setEnabled(hasField);
    lblQuery->setText(query_.Description());
    lblInstructions->setText(query_.PromptId() != 0 ? General::LoadResText(query_.PromptId())
                                                    : QString());
}

QVariant frmRecordiaQuery::ShownValue() const {
    // isHidden tells whether the picker itself was hidden. isVisible would also be false while the
    // dialog is not on screen, and the wrong control would be read.
    if (!DTPicker->isHidden()) return DTPicker->Value();
    return cmbSearchString->currentText();
}

void frmRecordiaQuery::cmbFieldList_Click(int index) {
    RunGuarded(this, [&] {
        if (query_.View() != 4 || index < 0 || index >= static_cast<int>(fields_.size())) return;
        const QueryField& field = fields_[static_cast<size_t>(index)];
        // Asked before ChooseField alters the query, so that it tells whether the user had entered
        // a value under the former field.
        const bool hadValue = query_.HasValue();
        query_.ChooseField(field);
        cmbCriteria->clear();
        for (const int32_t id : QueryBuilder::CriteriaTextIds(field.Kind))
            cmbCriteria->addItem(General::LoadResText(id));
        // Adding the first item selects it, so the builder's own criterion is set once the list is
        // full.
        cmbCriteria->setCurrentIndex(query_.Criterion());
        const bool date = FieldKind::IsDate(field.Kind);
        if (date) DTPicker->SetCustomFormat(QueryBuilder::DatePattern(field.Kind));
        // The switch must come before ShownValue below, which picks its control by what is hidden.
        // With "12" typed and a date field then chosen, the value becomes the picker's date and no
        // longer the text.
        DTPicker->setVisible(date);
        cmbSearchString->setVisible(!date);
        // A value entered before stays entered: it becomes what the control now shown holds,
        // so that the words and the condition show the same value as the dialog.
        if (hadValue) query_.EnterValue(ShownValue());
        ShowQueryState();
    });
}

void frmRecordiaQuery::cmbCriteria_Click(int index) {
    // The index is the row in the list that cmbFieldList_Click filled, so it follows the order of
    // CriteriaTextIds for the field's kind.
    query_.ChooseCriterion(index);
    ShowQueryState();
}

void frmRecordiaQuery::cmbSearchString_Change() {
    query_.EnterValue(cmbSearchString->currentText());
    ShowQueryState();
}

void frmRecordiaQuery::DTPicker_Change() {
    // A change reported while the picker is hidden must not replace the text typed in the other
    // box.
    if (DTPicker->isHidden()) return;
    query_.EnterValue(DTPicker->Value());
    ShowQueryState();
}

void frmRecordiaQuery::cmbKeywords_Click(int element) {
    RunGuarded(this, [&] {
        const QString text = cmbKeywords[element]->currentText();
        if (text.isEmpty() || owner_ == nullptr) return;
        // Also runs for the card view's list, where the picture label lies in the hidden
        // key-pictures frame and so is not seen.
        ShowKeyPicture(text);
        query_.ChooseKeyword(text, owner_->GetKeywordIDFromKeywordString(text));
        ShowQueryState();
    });
}

// The keyword's stored picture, fitted into the frame's picture box; none when the keyword
// has no picture or its bytes are no picture.
void frmRecordiaQuery::ShowKeyPicture(const QString& keyword) {
    // Cleared first, so that each early return below leaves an empty box and not the previous
    // keyword's picture.
    picKeyPicture->clear();
    jet::Recordset* keywords = owner_->KeywordTable();
    if (keywords == nullptr) return;
    // The index has to be set before Seek, which searches along it. A match becomes the table's
    // current record, and the size and bytes below are read from that record.
    keywords->SetIndex(QStringLiteral("KeyText"));
    keywords->Seek(QStringLiteral("="), keyword);
    if (keywords->NoMatch()) return;
    const int field = keywords->FieldIndex(QStringLiteral("KeyPicture"));
    if (!StoredPicture::HoldsPicture(keywords->FieldSize(field))) return;
    // Read as the picture library reads it, metafiles included.
    const PictureFile picture = PictureFile::FromBytes(StoredPicture::FileBytes(*keywords, field));
    if (picture.IsNull()) return;
    const QSize natural = picture.NaturalTwips();
    const QRect fitted =
        General::FitPictureRect(natural.width(), natural.height(), kPictureBoxWidth,
                                kPictureBoxHeight, kPictureCentreX, kPictureCentreY);
    // The fitted rectangle is in twips and relative to the frame. As the label scales its
    // contents, its size alone sets how large the picture appears.
    picKeyPicture->setGeometry(Px(fitted));
    picKeyPicture->setPixmap(QPixmap::fromImage(picture.Image()));
}

void frmRecordiaQuery::cmdAND_Click() {
    ResetCriterion(Conjunction::And);
}

void frmRecordiaQuery::cmdOR_Click() {
    ResetCriterion(Conjunction::Or);
}

void frmRecordiaQuery::cmdCreate_Click() {
    RunGuarded(this, [&] {
        if (!query_.CanCreate() || owner_ == nullptr) return;
        const QString condition = query_.Condition();
        const QString name = txtQuery->text().trimmed();
        QString refusal = QueryNames::Problem(name);
        // The owner is asked about duplicates only when the name itself has no problem, so the
        // user sees one reason at a time.
        if (refusal.isEmpty() && owner_->QueryNameExists(name))
            refusal = General::LoadResText(kNameInUse);
        if (!refusal.isEmpty()) {
            MessageBox::Show(this, refusal, MessageBox::kExclamation);
            // After a refusal the dialog stays open with the query as built, and only the name
            // needs changing.
            txtQuery->setFocus();
            return;
        }
        owner_->CreateSubset(condition, name, 0);
        // Reached only when CreateSubset has not thrown. An error skips it and goes to the guard,
        // so the dialog stays open with its entries.
        accept();
    });
}
