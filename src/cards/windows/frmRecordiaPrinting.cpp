// The card window's card printing: the print dialog, and each card as a page laid out as the
// window lays out the card shown.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

#include "cards/model/CardLayout.h"
#include "cards/model/FieldValues.h"
#include "cards/model/StoredPicture.h"
#include "cards/windows/CardPrintout.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/BusyCursor.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"
#include "platform/printing/Printer.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/richtext/Rtf.h"
#include "platform/text/SharedFunctions.h"

using CardPrintout::Align;
using RecordiaSupport::DialogParent;
using RecordiaSupport::Twips;

namespace {

// Labels on the window stand 60 twips lower than the boxes beside them; printed, their tops
// meet.
constexpr int kLabelRise = -60;
// A field's label ends this far left of its field.
constexpr int kLabelGap = 105;
// An on/off field's caption starts after its tick box.
constexpr int kCheckCaption = 360;

QRect TwipsOf(const QWidget* control) {
    const QRect pixels = control->geometry();
    return {static_cast<int>(Twips(pixels.x())), static_cast<int>(Twips(pixels.y())),
            static_cast<int>(Twips(pixels.width())), static_cast<int>(Twips(pixels.height()))};
}

// The printer takes the control's font name, size and boldness.
QFont PrinterFont(const QWidget* control) {
    const QFont& shown = control->font();
    const double points =
        shown.pointSizeF() > 0 ? shown.pointSizeF() : shown.pixelSize() * 72.0 / 96.0;
    QFont font(shown.family());
    font.setPointSizeF(points);
    font.setBold(shown.bold());
    return font;
}

CardPrintout::Text TextAt(const QWidget* control, Align align, int dx, int dy,
                          const QString& text) {
    return {TwipsOf(control), align, dx, dy, PrinterFont(control), text};
}

// A label's own caption, at its place.
CardPrintout::Text LabelText(const QLabel* label, Align align) {
    return TextAt(label, align, 0, kLabelRise, label->text());
}

// The picture stored in a field; none when it holds none the program can show.
PictureFile StoredImage(const jet::Recordset& record, int field) {
    if (!StoredPicture::HoldsPicture(record.FieldSize(field))) return {};
    return PictureFile::FromBytes(StoredPicture::FileBytes(record, field));
}

}  // namespace

void frmRecordia::PrintCards(const CardPrintRange& range) {
    if (!SettleForReading()) return;
    const std::unique_ptr<jet::Recordset> cards = CardReader();
    if (!cards) return;
    const CardPrintout::Positions positions =
        CardPrintout::Resolve(range, MainTable()->AbsolutePosition(), cards->RecordCount());
    if (positions.First > positions.Last) return;
    const std::unique_ptr<QPrinter> printer = Printers::StartPrinter();
    if (!printer) return;  // the PDF file's name was not given
    const BusyCursor busy;
    const auto failed = [&printer] {
        return AppError(482, QStringLiteral("The cards could not be printed on %1.")
                                 .arg(Printers::CurrentDeviceName()));
    };
    // The painter ends the document however printing ends.
    QPainter painter;
    if (!painter.begin(printer.get())) throw failed();
    bool firstPage = true;
    for (int position = positions.First; position <= positions.Last; ++position) {
        CardPrintout::Page page;
        try {
            cards->SetAbsolutePosition(position);
            page = PrintedCard(*cards, position);
        } catch (const AppError& error) {
            if (error.Number() != jet::Error::kRecordDeleted) throw;
            continue;  // another user has deleted the card meanwhile
        }
        if (!firstPage && !printer->newPage()) throw failed();
        firstPage = false;
        CardPrintout::PrintPage(painter, page);
    }
    if (!painter.end() || printer->printerState() == QPrinter::Error) throw failed();
}

CardPrintout::Page frmRecordia::PrintedCard(const jet::Recordset& cards, int position) {
    CardPrintout::Page page;
    page.Frame = TwipsOf(this).size();
    for (QWidget* control : DataControls) {
        const int ordinal = General::Tag(control).toInt() - 1;
        const auto keyword = std::find(std::begin(txtKeyWord), std::end(txtKeyWord), control);
        if (keyword != std::end(txtKeyWord)) {
            // Keyword boxes are printed whether they show or not.
            const int slot = static_cast<int>(keyword - std::begin(txtKeyWord));
            AddPrintedKeyword(page, slot, GetKeywordString(cards.Value(ordinal)));
        } else if (control->isVisibleTo(this)) {
            if (control == picPicture) {
                const PictureFile picture = StoredImage(cards, ordinal);
                if (!picture.IsNull()) {
                    page.Items.emplace_back(CardPrintout::Picture{
                        CardLayout::CardPicturePlace(picture.NaturalTwips()), picture.Image()});
                }
            } else {
                AddPrintedField(page, control, cards.Value(ordinal), ordinal);
            }
        }
    }
    page.Items.emplace_back(LabelText(lblRecordNo, Align::Right));
    page.Items.emplace_back(
        TextAt(txtRecordNo, Align::Centre, 0, 0, QString::number(position + 1)));
    page.Items.emplace_back(TextAt(lblNoOfRecords, Align::Left, 0, kLabelRise,
                                   QStringLiteral("/") + QString::number(cards.RecordCount())));
    if (viewType_ == 2) page.Items.emplace_back(LabelText(lblKeyPictures, Align::Right));
    if (viewType_ == 3) page.Items.emplace_back(LabelText(lblKeyWords, Align::Right));
    return page;
}

void frmRecordia::AddPrintedField(CardPrintout::Page& page, QWidget* control, const QVariant& value,
                                  int ordinal) {
    QString shown;
    if (control == txtName) {
        page.Items.emplace_back(LabelText(lblCardName, Align::Right));
        page.Items.emplace_back(
            TextAt(txtName, Align::Centre, 0, 0, FieldValues::FieldString(value)));
        return;
    }
    if (control == txtFreeText) {
        std::shared_ptr<QTextDocument> text(txtFreeText->document()->clone());
        try {
            Rtf::Read(FieldValues::FieldString(value), *text);
        } catch (const AppError&) {
            text->clear();  // too long to read: printed empty, as it shows
        }
        page.Items.emplace_back(CardPrintout::RichText{TwipsOf(txtFreeText), std::move(text)});
        return;
    }
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        page.Items.emplace_back(TextAt(check, Align::Left, kCheckCaption, 0, check->text()));
        return;
    }
    if (auto* picker = qobject_cast<DateTimePicker*>(control)) {
        shown = DateTimePicker::DisplayText(value, ControlFormat(picker));
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // A list shows a stored text only when it is one of its choices.
        const QString text = FieldValues::FieldString(value);
        if (list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) shown = text;
    } else if (qobject_cast<LimitedLineEdit*>(control) != nullptr) {
        shown = FieldValues::DisplayText(value, ControlFormat(control));
    } else {
        return;  // web-address and linked-file buttons print nothing
    }
    page.Items.emplace_back(TextAt(control, Align::Left, 0, 0, shown));
    page.Items.emplace_back(TextAt(control, Align::Right, -TwipsOf(control).width() - kLabelGap, 0,
                                   FieldLabel(MainField(ordinal))));
}

void frmRecordia::AddPrintedKeyword(CardPrintout::Page& page, int slot, const QString& text) {
    if (viewType_ == 3) {
        page.Items.emplace_back(TextAt(txtKeyWord[slot], Align::Centre, 0, 0, text));
    } else if (viewType_ == 2) {
        page.Items.emplace_back(TextAt(lblKeyPicture[slot], Align::Centre, 0, 0, text));
        if (text.isEmpty() || !keywordTable_) return;
        // The keyword table stands on the keyword just looked up.
        const PictureFile picture =
            StoredImage(*keywordTable_, keywordTable_->FieldIndex(QStringLiteral("KeyPicture")));
        if (!picture.IsNull()) {
            page.Items.emplace_back(CardPrintout::Picture{
                CardLayout::KeyPicturePlace(slot, picture.NaturalTwips()), picture.Image()});
        }
    }
}
