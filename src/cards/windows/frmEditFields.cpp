/*
 * Runs a tool palette that edits the field selected in a card window, with its label, type, number
 * format and list choices, and offers four sources for dragging. RefreshControls fills the palette
 * from currentDatabase_, and the storing methods write back through that same window. Between the
 * two, editedField_ and fieldType_ remember what is being edited. The modified flags of the label
 * and format boxes mark text not yet stored; StorePending stores it before another window or field
 * takes over. While refreshing_ is set, nothing is stored, so filling the boxes does not count as
 * an edit.
 */
#include "cards/windows/frmEditFields.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include "cards/model/CardIcons.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/ControlDrag.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

using namespace RecordiaSupport;

namespace {

// Inner size in twips. The frames start at 120 and are 5415 wide, which leaves 90 free at the
// right.
constexpr QSize kClient{5625, 7800};

// The kinds the type list offers, with their rows' texts.
constexpr struct {
    const char* Text;
    // This goes into the combo box as the row's data. RefreshControls finds the row by it and
    // cmbFieldType_Click reads it back, so the order of the rows carries no meaning.
    int32_t Kind;
} kTypeRows[] = {
    {"Text", FieldKind::kText},
    {"Whole Number", FieldKind::kWholeNumber},
    {"Decimal Number", FieldKind::kDecimalNumber},
    {"Currency", FieldKind::kCurrency},
    {"Date", FieldKind::kDate},
    {"Drop-down List", FieldKind::kList},
};

// The label gets only its caption number here; Form_Load applies the captions for all tagged
// controls at once.
QLabel* SideLabel(QWidget* parent, int32_t captionId, const QRect& twips,
                  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* label = General::Tagged(new QLabel(parent), captionId);
    label->setGeometry(Px(twips));
    label->setAlignment(alignment);
    return label;
}

QPushButton* Button(QWidget* parent, int32_t captionId, const QRect& twips) {
    auto* button = General::Tagged(new QPushButton(parent), captionId);
    button->setGeometry(Px(twips));
    return button;
}

}  // namespace

// The signals are connected before Form_Load fills the controls, so handlers can run during that
// first fill and have to cope with there being no card window yet.
frmEditFields::frmEditFields(QWidget* owner) : QWidget(owner) {
    // CustomizeWindowHint drops the default title bar buttons, so only the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    setFixedSize(Px(kClient.width()), Px(kClient.height()));
    CreateControls();
    ConnectSignals();
    Form_Load();
    if (owner != nullptr) {
        const QRect frame = owner->window()->geometry();
        // Puts centre on centre. For an owner 800 wide at x 100 the centre is 499, for a palette
        // 400 wide it is 199, so the palette goes to x 300.
        move(frame.center() - rect().center());
    }
}

frmEditFields::~frmEditFields() = default;

void frmEditFields::CreateControls() {
    Frame[0] = Placed(General::Tagged(new QGroupBox(this), 1091), 120, 120, 5415, 2775);
    lblLabel[5] = SideLabel(Frame[0], 1090, {720, 360, 3975, 615}, Qt::AlignCenter);
    lblLabel[5]->setWordWrap(true);
    lblNewField = Placed(General::Tagged(new QLabel(Frame[0]), 1098), 240, 1080, 4935, 375);
    lblNewField->setObjectName(QStringLiteral("lblNewField"));
    lblNewField->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Filled with the Base colour and framed, the label looks like an empty text box, the thing it
    // stands for when dragged.
    lblNewField->setAutoFillBackground(true);
    lblNewField->setBackgroundRole(QPalette::Base);
    chkNewField = Placed(General::Tagged(new QCheckBox(Frame[0]), 1093), 240, 1560, 4935, 240);
    chkNewField->setObjectName(QStringLiteral("chkNewField"));
    lblLabel[0] = SideLabel(Frame[0], 1094, {360, 2160, 1215, 255});
    cmdNewURL = Placed(new QToolButton(Frame[0]), 1680, 1920, 570, 570);
    cmdNewURL->setObjectName(QStringLiteral("cmdNewURL"));
    lblLabel[1] = SideLabel(Frame[0], 1095, {2400, 2160, 1815, 255});
    cmdNewResource = Placed(new QToolButton(Frame[0]), 4320, 1920, 570, 570);
    cmdNewResource->setObjectName(QStringLiteral("cmdNewResource"));
    for (QToolButton* button : {cmdNewURL, cmdNewResource}) button->setIconSize(QSize(32, 32));

    lblLabel[4] = SideLabel(this, 1099, {240, 3240, 1335, 255});
    txtFieldLabel = Placed(new LimitedLineEdit(50, this), 1680, 3120, 3615, 375);

    Frame[1] = Placed(General::Tagged(new QGroupBox(this), 1092), 120, 3600, 5415, 3615);
    lblLabel[2] = SideLabel(Frame[1], 1096, {240, 480, 1215, 255});
    cmbFieldType = Placed(new QComboBox(Frame[1]), 1560, 360, 3615, 375);
    for (const auto& row : kTypeRows) cmbFieldType->addItem(QLatin1String(row.Text), row.Kind);
    lblLabel[3] = SideLabel(Frame[1], 1097, {240, 960, 1215, 255});
    cmbFormatString = Placed(new QComboBox(Frame[1]), 1560, 840, 3615, 375);
    cmbFormatString->setEditable(true);
    // A format typed by the user is not added to the list, which keeps its three named formats.
    cmbFormatString->setInsertPolicy(QComboBox::NoInsert);
    cmbFormatString->addItems(
        {QStringLiteral("General Number"), QStringLiteral("Fixed"), QStringLiteral("Percent")});
    lblLabel[6] = SideLabel(Frame[1], 1089, {120, 1320, 1335, 495});
    lblLabel[6]->setWordWrap(true);
    lstFieldChoices = Placed(new QListWidget(Frame[1]), 1560, 1320, 3615, 1260);
    lblLabel[7] = SideLabel(Frame[1], 1088, {120, 2760, 1335, 255});
    txtAddChoice = Placed(new LimitedLineEdit(50, Frame[1]), 1560, 2640, 3615, 375);
    cmdAdd = Button(Frame[1], 1111, {2640, 3120, 1215, 375});
    cmdRemove = Button(Frame[1], 1112, {3960, 3120, 1215, 375});
    // Both buttons wait for something to act on: ConnectSignals enables Add once there is text and
    // Remove once a row is current.
    cmdAdd->setEnabled(false);
    cmdRemove->setEnabled(false);

    cmdClose = Button(this, 1072, {4320, 7320, 1215, 375});
    // Enter belongs to the boxes (storing a label, adding a choice), not to a default button.
    for (QPushButton* button : {cmdAdd, cmdRemove, cmdClose}) button->setAutoDefault(false);
}

void frmEditFields::ConnectSignals() {
    // These four are the drag sources; eventFilter takes their mouse presses.
    for (QWidget* source :
         std::initializer_list<QWidget*>{lblNewField, chkNewField, cmdNewURL, cmdNewResource}) {
        source->installEventFilter(this);
    }
    // The on/off source never stays ticked.
    connect(chkNewField, &QCheckBox::toggled, this, [this](bool on) {
        // This toggles the box again with on false, so the handler runs a second time and stops
        // there.
        if (on) chkNewField->setChecked(false);
    });
    // The activated signal comes only from a choice by the user. The setCurrentIndex call in
    // RefreshControls does not send it, so a refresh cannot ask for a change of type.
    connect(cmbFieldType, &QComboBox::activated, this,
            [this] { RunGuarded(this, [this] { cmbFieldType_Click(); }); });
    connect(cmbFormatString->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { RunGuarded(this, [this] { StoreFormat(); }); });
    // A format chosen from the list is stored at once, as a typed one is on Enter.
    connect(cmbFormatString, &QComboBox::activated, this,
            [this] { RunGuarded(this, [this] { StoreFormat(); }); });
    // The textEdited signal leaves out text set by the program, so filling the box in
    // RefreshControls does not write to the card. Storing waits for editingFinished, which comes
    // on Enter or when the box loses the focus.
    connect(txtFieldLabel, &QLineEdit::textEdited, this,
            [this](const QString& text) { txtFieldLabel_Change(text); });
    connect(txtFieldLabel, &QLineEdit::editingFinished, this,
            [this] { RunGuarded(this, [this] { StoreLabel(); }); });
    // Here textChanged is right: clearing the box from code must disable the button too.
    connect(txtAddChoice, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdAdd->setEnabled(!text.isEmpty()); });
    connect(txtAddChoice, &QLineEdit::returnPressed, this,
            [this] { RunGuarded(this, [this] { AddChoice(); }); });
    connect(cmdAdd, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { AddChoice(); }); });
    connect(cmdRemove, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { RemoveChoice(); }); });
    connect(lstFieldChoices, &QListWidget::currentRowChanged, this,
            [this](int row) { cmdRemove->setEnabled(row >= 0); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmEditFields::Form_Load() {
    setWindowTitle(General::LoadResText(990));
    General::ApplyTagCaptions(this);
    cmdNewURL->setIcon(CardIcons::Icon(133));
    cmdNewResource->setIcon(CardIcons::Icon(141));
    // No card window is set yet, so this leaves the label box empty and disabled.
    RefreshControls();
}

// The window and its selection ---------------------------------------------------------------

void frmEditFields::SetCurrentDatabase(frmRecordia* window) {
    // Text still pending belongs to the old window and has to be stored while currentDatabase_
    // points to it. Left to the call inside RefreshControls, it would go to the new window.
    StorePending();
    currentDatabase_ = window;
    RefreshControls();
}

// Without a window there is no field, even if editedField_ still holds one. Callers can therefore
// use currentDatabase_ as soon as the result has a value.
std::optional<jet::Field> frmEditFields::EditedField() const {
    return currentDatabase_ ? editedField_ : std::nullopt;
}

// A failure to store is shown; the palette goes on.
void frmEditFields::StorePending() {
    RunGuarded(this, [this] {
        // QLineEdit sets this flag when the user types and clears it in setText, so text that was
        // only filled in is not stored back.
        if (txtFieldLabel->isModified()) StoreLabel();
        if (cmbFormatString->lineEdit()->isModified()) StoreFormat();
    });
}

// Reads all it needs from the card window into locals first and fills the controls afterwards, so
// a failed read leaves an empty palette and not a mixture of two fields.
void frmEditFields::RefreshControls() {
    // Has to come before editedField_ is reset, since the pending text belongs to the field edited
    // until now.
    StorePending();
    // Disabling a box that has the focus can make it report that editing is finished; StoreLabel
    // and StoreFormat return early while this is set.
    refreshing_ = true;
    editedField_.reset();
    fieldType_ = 0;
    QString label;
    QString choices;
    try {
        if (currentDatabase_ && currentDatabase_->SelectedControl() != nullptr) {
            editedField_ = currentDatabase_->SelectedField();
            fieldType_ = currentDatabase_->FieldType(*editedField_);
            label = currentDatabase_->FieldLabel(*editedField_);
            choices = currentDatabase_->FieldChoices(*editedField_);
        }
    } catch (const AppError&) {
        editedField_.reset();  // a window whose file is gone: nothing to edit
        fieldType_ = 0;
    }

    // A kind outside kTypeRows, such as kCardName, gives -1: no row is shown and the whole type
    // frame is disabled.
    const int row = cmbFieldType->findData(fieldType_);
    cmbFieldType->setCurrentIndex(row);
    Frame[1]->setEnabled(row >= 0);
    // RefreshFormat relies on editedField_ and fieldType_, so it can only run once both are set.
    RefreshFormat();

    // Fields of these three kinds get an empty, disabled label box, and StoreLabel leaves them
    // alone because it tests for that.
    const bool labelled = editedField_ && fieldType_ != FieldKind::kCardName &&
                          fieldType_ != FieldKind::kWebAddress &&
                          fieldType_ != FieldKind::kLinkedFile;
    txtFieldLabel->setText(labelled ? label : QString());
    txtFieldLabel->setEnabled(labelled);
    lblLabel[4]->setEnabled(labelled);

    lstFieldChoices->clear();
    const bool list = fieldType_ == FieldKind::kList;
    // Splits the text that SaveChoices joins.
    if (list) lstFieldChoices->addItems(General::SplitCommaList(choices));
    for (QWidget* control :
         std::initializer_list<QWidget*>{lstFieldChoices, txtAddChoice, lblLabel[6], lblLabel[7]}) {
        control->setEnabled(list);
    }
    // A choice typed but not yet added is dropped here; StorePending covers only the label and the
    // format.
    txtAddChoice->clear();
    cmdAdd->setEnabled(false);
    cmdRemove->setEnabled(false);
    refreshing_ = false;
}

void frmEditFields::RefreshFormat() {
    QString format;
    try {
        if (const std::optional<jet::Field> field = EditedField())
            format = currentDatabase_->FieldFormat(*field);
    } catch (const AppError&) {
        format.clear();
    }
    cmbFormatString->setEditText(format);
    // What was just filled in is the stored format, so it must not count as pending.
    cmbFormatString->lineEdit()->setModified(false);
    const bool number =
        fieldType_ == FieldKind::kWholeNumber || fieldType_ == FieldKind::kDecimalNumber;
    // Only whole and decimal numbers take a format here. StoreFormat tests this enabled state, so
    // it decides what may be stored as well as what may be typed.
    cmbFormatString->setEnabled(number);
    lblLabel[3]->setEnabled(number);
}

// Editing the selected field ---------------------------------------------------------------

// A new kind is asked for by the card window, which changes the column and its format only
// when the user agrees; the palette then shows what the field has become.
void frmEditFields::cmbFieldType_Click() {
    const std::optional<jet::Field> field = EditedField();
    const int row = cmbFieldType->currentIndex();
    if (field && row >= 0) {
        const int32_t kind = cmbFieldType->itemData(row).toInt();
        // Choosing the kind the field already has asks for nothing.
        if (kind != fieldType_) currentDatabase_->AlterFieldType(field->Name(), kind, 50);
    }
    RefreshControls();
}

void frmEditFields::StoreFormat() {
    // Cleared before the attempt, so a store that fails is not tried again by the next
    // StorePending.
    cmbFormatString->lineEdit()->setModified(false);
    if (refreshing_ || !cmbFormatString->isEnabled()) return;
    if (const std::optional<jet::Field> field = EditedField())
        currentDatabase_->SetFieldFormat(*field, cmbFormatString->currentText());
}

// The label shows on the card as it is typed: beside a text box, or as an on/off box's caption.
void frmEditFields::txtFieldLabel_Change(const QString& text) {
    if (!currentDatabase_) return;
    QWidget* selected = currentDatabase_->SelectedControl();
    if (auto* check = qobject_cast<QCheckBox*>(selected)) {
        check->setText(text);
        return;
    }
    // The text boxes and their labels share an index: typing for txtField[3] changes
    // lblFieldLabel[3]. A control that is no LimitedLineEdit is not found and gives -1, which the
    // test below turns away together with element 0.
    const qsizetype index =
        currentDatabase_->txtField.indexOf(qobject_cast<LimitedLineEdit*>(selected));
    if (index > 0 && index < currentDatabase_->lblFieldLabel.size())
        currentDatabase_->lblFieldLabel[index]->setText(text);
}

void frmEditFields::StoreLabel() {
    // As in StoreFormat, the flag goes first. The card may already show the typed text; only this
    // method hands it over for keeping.
    txtFieldLabel->setModified(false);
    if (refreshing_ || !txtFieldLabel->isEnabled()) return;
    if (const std::optional<jet::Field> field = EditedField())
        currentDatabase_->SetFieldLabel(*field, txtFieldLabel->text());
}

// The choices are stored as one text joined by commas, so a choice cannot hold one.
void frmEditFields::AddChoice() {
    const QString choice = txtAddChoice->text().trimmed();
    // Enter in the box comes here without passing the Add button, so blank text has to be caught
    // here too.
    if (choice.isEmpty() || !lstFieldChoices->isEnabled()) return;
    // Stored with its comma, "red,dark" would come back as two choices at the next refresh. The
    // refused text stays in the box for correcting.
    if (choice.contains(QLatin1Char(','))) {
        MessageBox::Show(this,
                         QStringLiteral("A choice cannot hold a comma: the choices of a list are "
                                        "kept one after another, separated by commas."),
                         MessageBox::kExclamation);
        return;
    }
    // The row must be in the list before SaveChoices, which collects what the list holds.
    lstFieldChoices->addItem(choice);
    txtAddChoice->clear();
    SaveChoices();
}

void frmEditFields::RemoveChoice() {
    const int row = lstFieldChoices->currentRow();
    if (row < 0) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lstFieldChoices->takeItem(row);
    SaveChoices();
    // After a removal Qt makes a neighbouring row current. Clearing that keeps a second press of
    // Remove from deleting a row the user did not pick.
    lstFieldChoices->setCurrentRow(-1);
    cmdRemove->setEnabled(false);
}

// Writes the whole list anew after each change: rows red, green and blue are stored as
// "red,green,blue", and an empty list as empty text.
void frmEditFields::SaveChoices() {
    const std::optional<jet::Field> field = EditedField();
    if (!field) return;
    QStringList rows;
    for (int i = 0; i < lstFieldChoices->count(); ++i) rows << lstFieldChoices->item(i)->text();
    currentDatabase_->SetFieldChoices(*field, rows.join(QLatin1Char(',')));
}

// Events -----------------------------------------------------------------------------------

// A press on a drag source begins dragging it, whichever button pressed.
bool frmEditFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress) return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    ControlDrag::Start(static_cast<QWidget*>(watched), mouse->position().toPoint(),
                       mouse->button());
    // The source does not see the press, so a tool button does not go down and the check box is
    // not ticked by the mouse.
    return true;
}

void frmEditFields::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape goes through close(), so closeEvent still stores pending text; the key does not
        // discard it.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The palette is kept for the next design work; its closing ends the current one.
void frmEditFields::closeEvent(QCloseEvent* event) {
    // Pending text is stored before EndEditing is sent, while the window and field it belongs to
    // are still set.
    StorePending();
    event->accept();
    emit EndEditing();
}
