// The card window's fixed controls, field templates, menus, toolbar and captions.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "cards/model/CardCommandRules.h"
#include "cards/model/CardLayout.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/ToolbarLayout.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/pictures/PictureFile.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

using namespace RecordiaSupport;

namespace {

// The label gets no text here: it carries captionId as its tag, and SetCaptions fills in the
// tagged captions later. The rectangle is in twips, and Px turns it into pixels.
QLabel* SideLabel(QWidget* parent, int32_t captionId, const QRect& twips) {
    auto* label = General::Tagged(new QLabel(parent), captionId);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(Px(twips));
    return label;
}

// The action goes into the menu and the list together, so its place in the list is its place in
// the menu. Wiring, enabling and captions address items by that index, so an item put in the
// middle shifts the numbers after it.
QAction* AddItem(QMenu* menu, QList<QAction*>& items) {
    QAction* action = menu->addAction(QString());
    items.append(action);
    return action;
}

// Makes a menu of count blank items; their texts come from SetCaptions. The count must exceed the
// highest index WireCommands and UpdateCommands use: the File menu has 11 items because its last
// command is item 10.
QMenu* MenuOf(QWidget* owner, QList<QAction*>& items, int count) {
    auto* menu = new QMenu(owner);
    for (int i = 0; i < count; ++i) AddItem(menu, items);
    return menu;
}

}  // namespace

// Controls become children of the window as they are made, which is how childEvent hooks them to
// eventFilter. This has to run before SetCaptions and connectSignals, which use the pointers set
// here.
void frmRecordia::CreateControls() {
    lblCardName = SideLabel(this, 820, CardLayout::kCardNameLabel);
    txtName = new LimitedLineEdit(30, this);
    txtName->setGeometry(Px(CardLayout::kCardName));
    lblRecordNo = SideLabel(this, 821, CardLayout::kRecordNoLabel);
    txtRecordNo = new LimitedLineEdit(5, this);
    txtRecordNo->setGeometry(Px(CardLayout::kRecordNo));
    // Digits only, pasted, dropped or composed as well as typed (eventFilter).
    txtRecordNo->SetKeyFilter([](char16_t typed) -> char16_t {
        // Tested before the cast to int16_t, where a code above 0x7FFF would turn negative. A
        // result of 0 drops the character: an e with an accent (0xE9) stops here, while 7 (0x37)
        // goes on to FilterKey.
        if (typed >= 0x80) return 0;
        return static_cast<char16_t>(
            General::FilterKey(static_cast<int16_t>(typed), QStringLiteral("N")));
    });
    lblNoOfRecords = new QLabel(this);
    lblNoOfRecords->setGeometry(Px(CardLayout::kNoOfRecords));
    txtFreeText = new RichTextBox(this);
    txtFreeText->setGeometry(Px(CardLayout::kFreeText));
    picPicture = new QLabel(this);
    picPicture->setFrameShape(QFrame::Box);
    // A picture is stretched to the box whatever its proportions. The wrapping and centring set
    // below matter for text shown in its place.
    picPicture->setScaledContents(true);
    // Why a stored picture cannot be shown, in lines that fit the box.
    picPicture->setWordWrap(true);
    picPicture->setAlignment(Qt::AlignCenter);
    picPicture->setGeometry(Px(CardLayout::kPicture));

    lblKeyPictures =
        SideLabel(this, 822, QRect(CardLayout::kKeyPicturesLabel, CardLayout::kSideLabel));
    lblKeyWords = SideLabel(this, 823, QRect(CardLayout::kKeywordsLabel, CardLayout::kSideLabel));
    // One index ties a key picture, its label and its keyword box together: slot k of the three
    // arrays belongs to the same keyword.
    for (int k = 0; k < 6; ++k) {
        picKeyPicture[k] = new QLabel(this);
        picKeyPicture[k]->setFrameShape(QFrame::Box);
        picKeyPicture[k]->setScaledContents(true);
        const QPoint centre = CardLayout::KeyPictureCentre(k);
        const int side = CardLayout::kKeyPictureSide;
        // The layout gives the centre, but QRect wants the top left corner, so half the side is
        // taken off both ways: with a side of 400 and a centre at x = 1000, the left edge is at
        // 800. The sum is done in twips, before Px rounds.
        picKeyPicture[k]->setGeometry(
            Px(QRect(centre.x() - side / 2, centre.y() - side / 2, side, side)));
        // Hidden explicitly, so showing the window does not show it; its label and keyword box are
        // not hidden here and appear with the window.
        picKeyPicture[k]->hide();
        lblKeyPicture[k] = new QLabel(this);
        lblKeyPicture[k]->setAlignment(Qt::AlignCenter);
        lblKeyPicture[k]->setGeometry(
            Px(QRect(CardLayout::KeyPictureLabelPos(k), CardLayout::kKeyPictureLabel)));
        txtKeyWord[k] = new LimitedLineEdit(20, this);
        txtKeyWord[k]->setGeometry(
            Px(QRect(CardLayout::KeywordBoxPos(k), CardLayout::kKeywordBox)));
    }
    CreateTemplates();
}

// Element 0 of each control array: hidden, the pattern the field controls are made from.
void frmRecordia::CreateTemplates() {
    // The templates get a size but no position. They are appended, so they are element 0 only if
    // the arrays are still empty: this must run once, before a field control is added.
    auto* text = new LimitedLineEdit(50, this);
    text->resize(Px(CardLayout::kTextField.width()), Px(CardLayout::kTextField.height()));
    txtField.append(text);
    auto* date = new DateTimePicker(this);
    date->resize(Px(CardLayout::kDateField.width()), Px(CardLayout::kDateField.height()));
    DTPicker.append(date);
    auto* check = new QCheckBox(this);
    check->resize(Px(CardLayout::kCheckField.width()), Px(CardLayout::kCheckField.height()));
    chkField.append(check);
    auto* list = new QComboBox(this);
    list->setEditable(false);
    list->resize(Px(CardLayout::kListField.width()), Px(CardLayout::kListField.height()));
    cmbField.append(list);
    for (QList<QToolButton*>* buttons : {&cmdURL, &cmdResource}) {
        auto* button = new QToolButton(this);
        button->resize(Px(CardLayout::kLinkButton.width()), Px(CardLayout::kLinkButton.height()));
        // In pixels, unlike the button's own size, which is converted from twips.
        button->setIconSize(QSize(32, 32));
        buttons->append(button);
    }
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->resize(Px(CardLayout::kFieldLabel.width()), Px(CardLayout::kFieldLabel.height()));
    lblFieldLabel.append(label);
    // The element type is spelled out because the pointers are of different classes, from which a
    // plain braced list could not deduce one.
    for (QWidget* element : std::initializer_list<QWidget*>{text, date, check, list, cmdURL[0],
                                                            cmdResource[0], label}) {
        // Without an explicit hide Qt would show the templates along with the window.
        element->hide();
    }
}

// Builds the items and their shortcuts only. Texts come from SetCaptions, commands from
// WireCommands and the enabled state from UpdateCommands, and these rely on the item counts given
// here.
void frmRecordia::CreateMenus() {
    FileMenu = MenuOf(this, SubFileMenu, 11);
    ExportMenu = MenuOf(this, SubExportMenu, 2);
    // Item 6 just opens the Export submenu. It gets no command of its own, so UpdateCommands
    // derives its state from the submenu's items.
    SubFileMenu[6]->setMenu(ExportMenu);
    SubFileMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    SubFileMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SubFileMenu[8]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    EditMenu = MenuOf(this, SubEditMenu, 9);
    // A text box with the focus claims the standard editing keys before Qt treats them as menu
    // shortcuts, so these three do not replace the box's own handling.
    SubEditMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    SubEditMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    SubEditMenu[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    SubEditMenu[4]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    SubEditMenu[5]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    ViewMenu = MenuOf(this, SubViewMenu, 6);
    // Qt flips the check mark of a chosen item by itself, and no action group makes the three
    // exclusive, so code must set the marks to match the view.
    for (int i = 0; i <= 2; ++i) SubViewMenu[i]->setCheckable(true);

    RecordMenu = MenuOf(this, SubRecordMenu, 9);
    RemoveMenu = MenuOf(this, SubRemoveMenu, 1);
    SubRecordMenu[8]->setMenu(RemoveMenu);

    DataMenu = MenuOf(this, SubDataMenu, 6);
    HelpMenu = MenuOf(this, SubHelpMenu, 1);
}

// Buttons are numbered from 1, and separators use up numbers too (3, 8, 11 and 15), so the first
// button after the first separator is 4. WireCommands and UpdateCommands depend on this numbering.
void frmRecordia::CreateToolbar() {
    dbToolbar = new QToolBar(this);
    dbToolbar->setGeometry(0, 0, width(), Px(CardLayout::kToolbarHeight));
    dbToolbar->setIconSize(QSize(16, 16));
    for (int index = 1; index <= 17; ++index) {
        QAction* button = index == 3 || index == 8 || index == 11 || index == 15
                              ? dbToolbar->addSeparator()
                              : dbToolbar->addAction(QString());
        // The number travels with the action, so a button can still be identified after the user
        // has moved it.
        button->setData(index);
        Buttons[index] = button;
    }
    // These three switch companion windows on and off (ToggleCompanion), so they can stay pressed.
    for (int index = 12; index <= 14; ++index) Buttons[index]->setCheckable(true);
    ToolbarLayout::EnableCustomizing(dbToolbar, [this] { dbToolbar_Change(); });
}

// Needs the controls, menus and toolbar to exist already: it goes through their pointers and
// element 0 of cmdResource without checking them.
void frmRecordia::SetCaptions() {
    General::ApplyTagCaptions(this);
    FileMenu->setTitle(General::LoadResText(500));
    General::LoadMenuCaptions(SubFileMenu, 701);
    General::LoadMenuCaptions(SubExportMenu, 715);
    EditMenu->setTitle(General::LoadResText(520));
    General::LoadMenuCaptions(SubEditMenu, 721);
    ViewMenu->setTitle(General::LoadResText(730));
    General::LoadMenuCaptions(SubViewMenu, 731);
    RecordMenu->setTitle(General::LoadResText(740));
    General::LoadMenuCaptions(SubRecordMenu, 741);
    // A fixed text rather than a resource; the ampersand makes P the item's access key.
    SubRemoveMenu[0]->setText(QStringLiteral("&Picture"));
    DataMenu->setTitle(General::LoadResText(540));
    General::LoadMenuCaptions(SubDataMenu, 751);
    HelpMenu->setTitle(General::LoadResText(420));
    General::LoadMenuCaptions(SubHelpMenu, 421);
    General::SetToolbarTooltips(dbToolbar, 800);
    cmdResource[0]->setToolTip(General::LoadResText(861));
}

// Edits to the name, free text and keywords lead to BeginEdit. The record number is left out: its
// keys go through eventFilter to txtRecordNo_KeyPress.
void frmRecordia::connectSignals() {
    ConnectChange(txtName);
    ConnectChange(txtFreeText);
    for (LimitedLineEdit* box : txtKeyWord) ConnectChange(box);
    // States are worked out afresh just before a menu opens. Help is not in the list because its
    // single command depends on neither the card nor a satellite window. Shortcuts and toolbar
    // buttons go by the state the last UpdateCommands left.
    for (QMenu* menu : {FileMenu, EditMenu, ViewMenu, RecordMenu, DataMenu})
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    WireCommands();
}

// The command of each menu item and toolbar button (the menus' item handlers and the
// toolbar's button handler).
void frmRecordia::WireCommands() {
    // A Satellite argument names the window a command depends on; while that window is not
    // registered, Available keeps the item disabled. Items without a command, such as File items
    // 3, 7 and 9, are not wired.
    frmRecordia* const window = this;
    Wire(SubFileMenu[0], [] {
        if (MDIForm() != nullptr) MDIForm()->ShowNewFileChooser();
    });
    Wire(SubFileMenu[1], [] {
        if (MDIForm() != nullptr) MDIForm()->FileOpen(3);
    });
    Wire(SubFileMenu[2], [window] {
        // When the window sits inside a parent, the parent is closed instead; a window without one
        // closes itself.
        QWidget* frame = window->parentWidget() != nullptr ? window->parentWidget() : window;
        frame->close();
    });
    Wire(SubFileMenu[4], [window] { window->LoadCardPicture(); });
    Wire(SubFileMenu[5], [window] { window->ExportCardPicture(); });
    Wire(SubExportMenu[0], Satellite::Report, [window] { window->ShowExportDialog(0); });
    Wire(SubExportMenu[1], Satellite::Report, [window] { window->ShowExportDialog(1); });
    Wire(SubFileMenu[8], Satellite::Print, [window] { window->ShowPrintDialog(); });
    Wire(SubFileMenu[10], [] {
        if (MDIForm() != nullptr) MDIForm()->close();
    });

    Wire(SubEditMenu[0], [window] { window->EditCut(); });
    Wire(SubEditMenu[1], [window] { window->EditCopy(); });
    Wire(SubEditMenu[2], [window] { window->EditPaste(); });
    Wire(SubEditMenu[4], Satellite::FindCard, [window] { window->ShowFindCard(); });
    Wire(SubEditMenu[5], Satellite::CreateQuery, [window] { window->OpenCreateQueryDialog(); });
    Wire(SubEditMenu[6], Satellite::Queries, [window] { window->ShowQueriesWindow(); });
    Wire(SubEditMenu[8], Satellite::EditFields, [window] { window->EditFields(); });

    // Items 0, 1 and 2 select views 2, 3 and 4.
    for (int i = 0; i <= 2; ++i) Wire(SubViewMenu[i], [window, i] { window->SetView(2 + i); });
    Wire(SubViewMenu[3], Satellite::TableView, [window] { window->ShowTableView(); });
    Wire(SubViewMenu[5], Satellite::PictureLibrary, [window] { window->ShowPictureLibrary(); });

    // One move serves a menu item and a toolbar button: where = 1 gives Record item 0 and button
    // 4, where = 4 gives item 3 and button 7. The lambdas copy where, since the loop variable is
    // gone when they run.
    for (int where = 1; where <= 4; ++where) {
        Wire(SubRecordMenu[where - 1], [window, where] { window->MoveRecord(where); });
        Wire(Buttons[where + 3], [window, where] { window->MoveRecord(where); });
    }
    Wire(SubRecordMenu[5], [window] { window->AddRecord(); });
    Wire(SubRecordMenu[6], [window] { window->DeleteRecord(); });
    Wire(SubRemoveMenu[0], [window] { window->RemoveCardPicture(); });

    Wire(SubDataMenu[0], Satellite::Count, [window] { window->ShowCountWindow(); });
    Wire(SubDataMenu[1], Satellite::CountOptions, [window] { window->ShowCountOptions(); });
    Wire(SubDataMenu[3], Satellite::Count, [window] { window->MakeCountGraph(); });
    Wire(SubDataMenu[5], Satellite::Sort, [window] { window->ShowSortDialog(); });

    Wire(SubHelpMenu[0], [] {
        if (MDIForm() != nullptr) MDIForm()->ShowAbout();
    });

    Wire(Buttons[1], [] {
        if (MDIForm() != nullptr) MDIForm()->FileOpen(3);
    });
    Wire(Buttons[2], Satellite::Print, [window] { window->ShowPrintDialog(); });
    Wire(Buttons[9], Satellite::FindCard, [window] { window->ShowFindCard(); });
    Wire(Buttons[10], Satellite::CreateQuery, [window] { window->OpenCreateQueryDialog(); });
    Wire(Buttons[12], Satellite::Count, [window] { window->ToggleCompanion(Satellite::Count); });
    Wire(Buttons[13], Satellite::Queries,
         [window] { window->ToggleCompanion(Satellite::Queries); });
    Wire(Buttons[14], Satellite::PictureLibrary,
         [window] { window->ToggleCompanion(Satellite::PictureLibrary); });
    Wire(Buttons[16], Satellite::Count, [window] { window->MakeCountGraph(); });
    Wire(Buttons[17], [window] { window->RefreshDatabase(); });
}

// The order matters: the other Wire replaces the whole entry and clears Needs, so Needs has to be
// set after it.
void frmRecordia::Wire(QAction* item, Satellite needs, std::function<void()> run) {
    Wire(item, std::move(run));
    commands_[item].Needs = needs;
}

// Wiring an item again replaces its command but does not connect it again; a second connection
// would run the command twice per click.
void frmRecordia::Wire(QAction* item, std::function<void()> run) {
    // Must be asked before the assignment below, which inserts the item.
    const bool first = !commands_.contains(item);
    commands_[item] = Command{std::move(run), std::nullopt};
    if (!first) return;
    connect(item, &QAction::triggered, this, [this, item] {
        // Looked up at the moment of the click, so the command wired last is the one that runs.
        const auto found = commands_.constFind(item);
        if (found == commands_.constEnd()) return;
        const std::function<void()> run = found->Run;  // the command may rewire the table
        // Export items count as File commands, because their menu hangs under File. For other
        // items the error is thrown on to RunGuarded.
        const bool fileMenu = SubFileMenu.contains(item) || SubExportMenu.contains(item);
        RunGuarded(this, [&] {
            try {
                run();
            } catch (const AppError&) {
                // The File menu's commands end silently on a failure; each says itself what
                // the user must know.
                if (!fileMenu) throw;
            }
        });
    });
}

// An item that was never wired is unavailable; one that needs no satellite is available as soon as
// it is wired.
bool frmRecordia::Available(const QAction* item) const {
    const auto found = commands_.constFind(item);
    if (found == commands_.constEnd()) return false;
    return !found->Needs || SatelliteWindows::IsRegistered(*found->Needs);
}

void frmRecordia::Enable(QAction* item, bool rule) {
    item->setEnabled(rule && Available(item));
}

// Collects the window's state, lets CardCommandRules decide what it permits, and applies the
// answers through Enable, which also demands that the command is available. Passing true leaves
// availability as the sole condition.
void frmRecordia::UpdateCommands() {
    CardCommandRules::State state;
    state.View = viewType_;
    state.ReadOnly = readOnlyFile_;
    state.HasCardSet = MainTable() != nullptr;
    state.HasPicture = !CardPicture().IsNull();
    state.HasFile = cardFile_ != nullptr;
    const CardCommandRules rules = CardCommandRules::For(state);

    for (const int i : {0, 1, 2, 8, 10}) Enable(SubFileMenu[i], true);
    Enable(SubFileMenu[4], rules.LoadPicture);
    Enable(SubFileMenu[5], rules.ExportPicture);
    for (QAction* item : SubExportMenu) Enable(item, true);
    // Set directly, because item 6 has no command and Enable would always disable it. One usable
    // export is enough to open the submenu.
    SubFileMenu[6]->setEnabled(Available(SubExportMenu[0]) || Available(SubExportMenu[1]));

    for (const int i : {0, 1, 2, 4, 5, 6}) Enable(SubEditMenu[i], true);
    Enable(SubEditMenu[8], rules.EditFields);

    for (int i = 0; i <= 2; ++i) Enable(SubViewMenu[i], true);
    Enable(SubViewMenu[3], rules.TableView);
    Enable(SubViewMenu[5], rules.PictureLibrary);

    // The moves backward follow the card shown (GetRecordData).
    for (const int i : {2, 3}) Enable(SubRecordMenu[i], true);
    Enable(SubRecordMenu[5], rules.AddRecord);
    Enable(SubRecordMenu[6], rules.DeleteRecord);
    Enable(SubRemoveMenu[0], rules.RemovePicture);
    // Also a submenu's parent without a command, so the rule is combined with the state of the
    // submenu's one item.
    SubRecordMenu[8]->setEnabled(rules.Remove && Available(SubRemoveMenu[0]));

    Enable(SubDataMenu[0], true);
    Enable(SubDataMenu[1], rules.CountOptions);
    Enable(SubDataMenu[3], true);
    Enable(SubDataMenu[5], rules.SortRecords);
    Enable(SubHelpMenu[0], true);

    // Buttons 4 to 7, the card moves, are not touched here, and 3, 8, 11 and 15 are separators.
    for (const int index : {1, 2, 9, 10, 12, 13, 16, 17}) Enable(Buttons[index], true);
    Enable(Buttons[14], rules.PictureLibrary);
}

// The user changed the toolbar's layout (not the restoring of it when a file opens).
void frmRecordia::dbToolbar_Change() {
    if (!restoringToolbar_) ToolbarLayout::Save(dbToolbar, ToolbarLayoutKey());
}

// Chooses the signal by the control's class; a control of another class is left unconnected,
// without an error.
void frmRecordia::ConnectChange(QWidget* control) {
    auto begin = [this] { BeginEdit(); };
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        // textChanged also fires when code sets the text, so filling a box from a record reaches
        // BeginEdit too.
        connect(box, &QLineEdit::textChanged, this, begin);
    } else if (auto* rich = qobject_cast<RichTextBox*>(control)) {
        connect(rich, &RichTextBox::Change, this, begin);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // clicked, like activated for the lists below, comes from the user's action and not from
        // code setting the value.
        connect(check, &QCheckBox::clicked, this, begin);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::activated, this, begin);
    } else if (auto* picker = qobject_cast<DateTimePicker*>(control)) {
        connect(picker, &DateTimePicker::Change, this, begin);
    }
}

// Keys the window takes whichever of its boxes lets them by: Page Down and Page Up move to
// the next and previous card; the keys of Form_KeyDown.
void frmRecordia::keyPressEvent(QKeyEvent* event) {
    // Page Down and Page Up arrive here after the focused control has let them pass, whereas the
    // keys of Form_KeyDown were already offered in eventFilter. Testing those again covers the
    // window itself having the focus.
    switch (event->key()) {
        case Qt::Key_PageDown:
            RunGuarded(this, [this] { MoveRecord(3); });
            return;
        case Qt::Key_PageUp:
            RunGuarded(this, [this] { MoveRecord(2); });
            return;
        default:
            if (!Form_KeyDown(*event)) QWidget::keyPressEvent(event);
    }
}

// Returning true keeps the event from the control. The window's keys come first, then pictures and
// field controls, and last the record number box, so a key taken earlier does not reach
// txtRecordNo_KeyPress.
bool frmRecordia::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && KeyPreview(watched, *static_cast<QKeyEvent*>(event))) {
        return true;
    }
    if (PictureEvent(watched, event)) return true;
    if (FieldControlEvent(watched, event)) return true;
    if (watched == txtRecordNo && event->type() == QEvent::KeyPress) {
        // The box's filter sees the characters typed only: Tab and Shift+Tab move on, shortcuts
        // (select all, copy, paste), the caret keys and Delete are the box's own or the window's.
        int keyAscii = General::TypedKeyAscii(*static_cast<QKeyEvent*>(event));
        // No typed character: the key goes on to the box untouched.
        if (keyAscii == 0) return false;
        if (keyAscii > 0x7f) keyAscii = 0;  // no digit
        RunGuarded(this, [this, &keyAscii] { txtRecordNo_KeyPress(keyAscii); });
        // Read after the handler has run: 0 means the key is used up, and Enter (13) is kept from
        // the box as well. An accented e (0xE9) was set to 0 above; a 5 (0x35) left unchanged goes
        // on to the box.
        return keyAscii == 0 || keyAscii == 13;
    }
    return QWidget::eventFilter(watched, event);
}
