// The card window's field properties, field lists and field controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

#include "cards/model/CardFile.h"
#include "cards/model/CardLayout.h"
#include "cards/model/FieldLayout.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmEditFields.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;
using FieldKind::Control;

namespace {

// Reads and writes the properties that describe a field, and builds the window's controls from
// them. CreateFieldControls drops the old controls, reads a FieldLayout from the card table, then
// goes through its fields: some use a fixed control of the window, the others get a new one
// modelled on element 0 of the matching list. That element is a template that is never deleted and
// stands for no field. Every control used is added to DataControls and tagged with its field's
// ordinal plus 1, which is how other methods get from a control back to its field.
constexpr const char* kFormatProperty = "tabulonFieldFormat";

// An invalid variant from GetProperty turns into an empty string here, so callers need no separate
// test for it.
QString TextProperty(const jet::Field& field, const char* name) {
    return CardFile::GetProperty(field.FieldProperties(), QLatin1String(name)).toString();
}

// Gives an element loaded from a template its place: the template's height, the stored
// width (the template's when none is stored).
void Place(QWidget* element, const QWidget* pattern, const QPoint& twips, int widthTwips) {
    // Stored widths are in twips and need Px; the template's width is in pixels already. A stored
    // width of 0 or less takes the template's.
    const int width = widthTwips > 0 ? Px(widthTwips) : pattern->width();
    element->setGeometry(Px(twips.x()), Px(twips.y()), width, pattern->height());
}

// Deletes from the end until only the template at index 0 is left; an empty list is left alone.
// Each pointer leaves the list before its control is deleted. The template parameter hides
// FieldKind::Control inside this function.
template <typename Control>
void UnloadLoadedElements(QList<Control*>& elements) {
    while (elements.size() > 1) delete elements.takeLast();
}

}  // namespace

// Field properties -------------------------------------------------------------------------

int32_t frmRecordia::FieldType(const jet::Field& field) const {
    return CardFile::GetProperty(field.FieldProperties(), QStringLiteral("FieldType")).toInt();
}

void frmRecordia::SetFieldType(const jet::Field& field, int32_t kind) {
    CardFile::SetProperty(field.FieldProperties(), QStringLiteral("FieldType"),
                          QVariant::fromValue<qint32>(kind));
}

QString frmRecordia::FieldFormat(const jet::Field& field) const {
    return TextProperty(field, "FieldFormat");
}

void frmRecordia::SetFieldFormat(const jet::Field& field, const QString& format) {
    CardFile::SetProperty(field.FieldProperties(), QStringLiteral("FieldFormat"), format);
}

QString frmRecordia::FieldLabel(const jet::Field& field) const {
    return TextProperty(field, "FieldLabel");
}

void frmRecordia::SetFieldLabel(const jet::Field& field, const QString& label) {
    CardFile::SetProperty(field.FieldProperties(), QStringLiteral("FieldLabel"), label);
}

QString frmRecordia::FieldChoices(const jet::Field& field) const {
    return TextProperty(field, "FieldChoices");
}

void frmRecordia::SetFieldChoices(const jet::Field& field, const QString& choices) {
    CardFile::SetProperty(field.FieldProperties(), QStringLiteral("FieldChoices"), choices);
}

// Looks through all fields of the table definition, not just the user fields, and the first match
// wins. An empty text matches the first field whose label reads as empty.
std::optional<jet::Field> frmRecordia::FieldWithLabel(const QString& text) const {
    for (const jet::Field& field : MainTableDef().Fields()) {
        if (FieldLabel(field).compare(text, Qt::CaseInsensitive) == 0) return field;
    }
    return std::nullopt;
}

// Each entry carries its field's ordinal as item data, so two fields with the same label can still
// be told apart. Entries are added to those already in the list.
void frmRecordia::BuildFieldList(QComboBox* list) const {
    for (const int ordinal : cardSet_.UserFields())
        list->addItem(FieldLabel(MainField(ordinal)), ordinal);
}

void frmRecordia::BuildFieldList(QListWidget* list) const {
    for (const int ordinal : cardSet_.UserFields()) {
        // Passing the list to the constructor inserts the item and makes the list its owner.
        auto* item = new QListWidgetItem(FieldLabel(MainField(ordinal)), list);
        item->setData(Qt::UserRole, ordinal);
    }
}

QString frmRecordia::ControlFormat(const QWidget* control) {
    return control->property(kFormatProperty).toString();
}

std::optional<jet::Field> frmRecordia::GetFirstField() const {
    const int ordinal = cardSet_.FirstUserField();
    if (ordinal < 0) return std::nullopt;
    return MainField(ordinal);
}

// The design selection ----------------------------------------------------------------------

void frmRecordia::SelectFieldControl(QWidget* control) {
    // Outside design mode the selection is always cleared, whatever control is passed.
    selectedControl_ = designMode_ ? control : nullptr;
    if (myEditFieldsForm_) myEditFieldsForm_->RefreshControls();
    update();
}

std::optional<jet::Field> frmRecordia::SelectedField() const {
    if (selectedControl_ == nullptr) return std::nullopt;
    // Undoes the plus 1 that CreateFieldControls put into the tag.
    return MainField(General::Tag(selectedControl_).toInt() - 1);
}

// Field controls ----------------------------------------------------------------------------

// Rebuilds the controls and labels of every field of the card table. A failure shows the
// engine's message and leaves the controls built so far.
void frmRecordia::CreateFieldControls() {
    try {
        highestFieldNumber_ = highestURLNumber_ = highestResourceNumber_ = 0;
        // Must come before ClearFieldControls: the selected control may be one of those deleted
        // there, and selectedControl_ would then point to freed memory.
        SelectFieldControl(nullptr);
        ClearFieldControls();
        const FieldLayout layout = FieldLayout::Read(MainTableDef(), designMode_);
        highestFieldNumber_ = layout.HighestFieldNumber;
        highestURLNumber_ = layout.HighestURLNumber;
        highestResourceNumber_ = layout.HighestResourceNumber;
        int keyword = 0;
        for (const FieldPlacement& field : layout.Fields) {
            QWidget* control = nullptr;
            switch (field.Control) {
                case Control::None:
                    // A field without a control gets no tag and no place in DataControls.
                    continue;
                case Control::Name:
                    control = txtName;
                    break;
                case Control::FreeText:
                    control = txtFreeText;
                    break;
                case Control::Picture:
                    control = picPicture;
                    break;
                case Control::Keyword:
                    // Keyword fields take the boxes in layout order, the first one box 0, so the
                    // layout may not hold more keyword fields than there are boxes.
                    control = txtKeyWord[keyword++];
                    break;
                default:
                    control = CreateFieldControl(field);
                    if (field.HasLabel) CreateFieldLabel(field);
                    break;
            }
            DataControls.append(control);
            // The field with ordinal 0 gets tag "1"; SelectedField and txtField_KeyPress subtract
            // the 1 again.
            General::SetTag(control, QString::number(field.Ordinal + 1));
        }
        for (int k = 0; k < 6; ++k) {
            txtKeyWord[k]->move(Px(CardLayout::KeywordBoxPos(k).x()),
                                Px(CardLayout::KeywordBoxPos(k).y()));
            lblKeyPicture[k]->move(Px(CardLayout::KeyPictureLabelPos(k).x()),
                                   Px(CardLayout::KeyPictureLabelPos(k).y()));
        }
        lblKeyPictures->move(Px(CardLayout::kKeyPicturesLabel.x()),
                             Px(CardLayout::kKeyPicturesLabel.y()));
        lblKeyWords->move(Px(CardLayout::kKeywordsLabel.x()), Px(CardLayout::kKeywordsLabel.y()));
        // Has to follow the loop, because it walks the lists that CreateFieldControl fills and new
        // controls start out editable.
        SetDataControlsReadOnly(readOnlyFile_);
    } catch (const AppError& error) {
        MessageBox::Show(DialogParent(this), error.Description());
    }
}

void frmRecordia::ClearFieldControls() {
    // Emptied first, so that DataControls never holds a deleted control. The fixed controls, such
    // as txtName, only leave this list and live on.
    DataControls.clear();
    UnloadLoadedElements(txtField);
    UnloadLoadedElements(DTPicker);
    UnloadLoadedElements(chkField);
    UnloadLoadedElements(cmbField);
    UnloadLoadedElements(cmdURL);
    UnloadLoadedElements(cmdResource);
    UnloadLoadedElements(lblFieldLabel);
}

// Makes one control in three steps: create it and append it to its list, copy font and size from
// the template, then connect it. Returns null for the kinds that have a fixed control, which the
// caller deals with itself. The window is the parent and so owns the control.
QWidget* frmRecordia::CreateFieldControl(const FieldPlacement& field) {
    QWidget* element = nullptr;
    const QWidget* pattern = nullptr;
    switch (field.Control) {
        case Control::TextBox: {
            auto* box = new LimitedLineEdit(txtField[0]->TypingLimit(), this);
            pattern = txtField[0];
            txtField.append(box);
            element = box;
            break;
        }
        case Control::DatePicker: {
            auto* picker = new DateTimePicker(this);
            pattern = DTPicker[0];
            DTPicker.append(picker);
            element = picker;
            break;
        }
        case Control::CheckBox: {
            auto* check = new QCheckBox(field.Label, this);
            pattern = chkField[0];
            chkField.append(check);
            element = check;
            break;
        }
        case Control::List: {
            auto* list = new QComboBox(this);
            list->addItems(field.Choices);
            // Qt selects the first entry when items are added to an empty combo box; -1 leaves the
            // field without a choice.
            list->setCurrentIndex(-1);
            pattern = cmbField[0];
            cmbField.append(list);
            element = list;
            break;
        }
        case Control::WebAddress:
        case Control::LinkedFile: {
            // A reference, so that the append below reaches the window's own list and not a copy.
            QList<QToolButton*>& buttons =
                field.Control == Control::WebAddress ? cmdURL : cmdResource;
            auto* button = new QToolButton(this);
            button->setIconSize(buttons[0]->iconSize());
            button->setToolTip(buttons[0]->toolTip());
            pattern = buttons[0];
            buttons.append(button);
            element = button;
            break;
        }
        default:
            return nullptr;
    }
    element->setFont(pattern->font());
    // Kept with the control for showing cards: a field's format changes only in design work,
    // which builds the controls again.
    element->setProperty(kFormatProperty, field.Format);
    Place(element, pattern, field.FieldPos, field.FieldWidth);
    // Qt keeps a child created after its parent was shown hidden until it is made visible, so this
    // call is needed for visible fields too.
    element->setVisible(field.Visible);
    // Connected only after the control is filled and placed, so that setting it up does not count
    // as a change by the user.
    ConnectChange(element);
    WatchCountClicks(element);
    WatchFieldControl(element);
    return element;
}

void frmRecordia::CreateFieldLabel(const FieldPlacement& field) {
    auto* label = new QLabel(field.Label, this);
    label->setAlignment(lblFieldLabel[0]->alignment());
    Place(label, lblFieldLabel[0], field.LabelPos, field.LabelWidth);
    // Shown with its field only: the find view leaves a hidden field's label hidden too.
    label->setProperty("tabulonFieldVisible", field.Visible);
    label->setVisible(field.Visible);
    lblFieldLabel.append(label);
}

// A file opened read-only shows its cards but takes no change; the link buttons still open
// their links.
void frmRecordia::SetDataControlsReadOnly(bool readOnly) {
    txtName->setReadOnly(readOnly);
    txtFreeText->SetLocked(readOnly);
    for (LimitedLineEdit* box : txtKeyWord) box->setReadOnly(readOnly);
    // These loops start at 1 to pass over the template, whereas all of txtKeyWord are real fields.
    // Check boxes and combo boxes have no read-only state in Qt and are disabled instead.
    for (qsizetype i = 1; i < txtField.size(); ++i) txtField[i]->setReadOnly(readOnly);
    for (qsizetype i = 1; i < DTPicker.size(); ++i) DTPicker[i]->SetReadOnly(readOnly);
    for (qsizetype i = 1; i < chkField.size(); ++i) chkField[i]->setEnabled(!readOnly);
    for (qsizetype i = 1; i < cmbField.size(); ++i) cmbField[i]->setEnabled(!readOnly);
}
