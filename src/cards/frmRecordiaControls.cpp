// The card window's fixed controls, field templates, menus, toolbar and captions.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "cards/CardLayout.h"
#include "cards/RecordiaSupport.h"
#include "cards/frmPictureLibrary.h"
#include "cards/frmRecordia.h"
#include "frame/frmMDI.h"
#include "platform/DateTimePicker.h"
#include "platform/HandlerGuard.h"
#include "platform/InterfaceTexts.h"
#include "platform/LimitedLineEdit.h"
#include "platform/RichTextBox.h"
#include "platform/SharedFunctions.h"
#include "platform/ToolbarImages.h"
#include "platform/ToolbarLayout.h"

using namespace RecordiaSupport;

namespace {

// A right-aligned caption beside a box. It gets only its text number here; SetCaptions supplies
// the words through ApplyTagCaptions. The rectangle is in twips, which Px turns into pixels.
QLabel* SideLabel(QWidget* parent, int32_t captionId, const QRect& twips) {
    auto* label = General::Tagged(new QLabel(parent), captionId);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(Px(twips));
    return label;
}

// The action starts without text, which SetCaptions fills in. Its place in the list equals its
// place in the menu, and the rest of the window addresses commands by that index.
QAction* AddItem(QMenu* menu, QList<QAction*>& items) {
    QAction* action = menu->addAction(QString());
    items.append(action);
    return action;
}

// The owner is the menu's Qt parent and deletes it; the list only refers to the actions.
QMenu* MenuOf(QWidget* owner, QList<QAction*>& items, int count) {
    auto* menu = new QMenu(owner);
    for (int i = 0; i < count; ++i) AddItem(menu, items);
    return menu;
}

}  // namespace

// Every control is a child of the window, so Qt deletes them with it. CardLayout holds the
// positions in twips, hence the Px around each one. The controls have to exist before SetCaptions
// and connectSignals run, since both use these pointers unchecked.
void frmRecordia::CreateControls() {
    lblCardName = SideLabel(this, 820, CardLayout::kCardNameLabel);
    txtName = new LimitedLineEdit(30, this);
    txtName->setGeometry(Px(CardLayout::kCardName));
    lblRecordNo = SideLabel(this, 821, CardLayout::kRecordNoLabel);
    txtRecordNo = new LimitedLineEdit(5, this);
    txtRecordNo->setGeometry(Px(CardLayout::kRecordNo));
    lblNoOfRecords = new QLabel(this);
    lblNoOfRecords->setGeometry(Px(CardLayout::kNoOfRecords));
    txtFreeText = new RichTextBox(this);
    txtFreeText->setGeometry(Px(CardLayout::kFreeText));
    picPicture = new QLabel(this);
    picPicture->setFrameShape(QFrame::Box);
    picPicture->setScaledContents(true);
    picPicture->setGeometry(Px(CardLayout::kPicture));

    lblKeyPictures =
        SideLabel(this, 822, QRect(CardLayout::kKeyPicturesLabel, CardLayout::kSideLabel));
    lblKeyWords = SideLabel(this, 823, QRect(CardLayout::kKeywordsLabel, CardLayout::kSideLabel));
    for (int k = 0; k < 6; ++k) {
        picKeyPicture[k] = new QLabel(this);
        picKeyPicture[k]->setFrameShape(QFrame::Box);
        picKeyPicture[k]->setScaledContents(true);
        const QPoint centre = CardLayout::KeyPictureCentre(k);
        const int side = CardLayout::kKeyPictureSide;
        // The layout gives the centre of the square, so half the side is taken off for its corner:
        // a side of 480 around x = 1000 would start at 760.
        picKeyPicture[k]->setGeometry(
            Px(QRect(centre.x() - side / 2, centre.y() - side / 2, side, side)));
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
    // Only the size matters here, as a template has no place on the card. It takes index 0 because
    // the lists are still empty; the last loop relies on that when it reads cmdURL[0] and
    // cmdResource[0].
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
    // The two kinds of link button share one pattern, and each list gets its own button.
    for (QList<QToolButton*>* buttons : {&cmdURL, &cmdResource}) {
        auto* button = new QToolButton(this);
        button->resize(Px(CardLayout::kLinkButton.width()), Px(CardLayout::kLinkButton.height()));
        button->setIconSize(QSize(32, 32));
        buttons->append(button);
    }
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->resize(Px(CardLayout::kFieldLabel.width()), Px(CardLayout::kFieldLabel.height()));
    lblFieldLabel.append(label);
    for (QWidget* element : std::initializer_list<QWidget*>{text, date, check, list, cmdURL[0],
                                                            cmdResource[0], label}) {
        // Without an explicit hide, Qt would show these children together with the window.
        element->hide();
    }
}

// Creates the menus with empty items; the counts must cover every index used in SetCaptions,
// connectSignals and DisableCommandsWithoutHandlers. Inserting an item in the middle shifts the
// ones after it, and all of those places must follow.
void frmRecordia::CreateMenus() {
    FileMenu = MenuOf(this, SubFileMenu, 11);
    ExportMenu = MenuOf(this, SubExportMenu, 2);
    // Item 6 opens the export menu instead of running a command.
    SubFileMenu[6]->setMenu(ExportMenu);
    SubFileMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    SubFileMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SubFileMenu[8]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    EditMenu = MenuOf(this, SubEditMenu, 9);
    SubEditMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    SubEditMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    SubEditMenu[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    SubEditMenu[4]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    SubEditMenu[5]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    ViewMenu = MenuOf(this, SubViewMenu, 6);
    // These three choose the view: connectSignals maps items 0, 1 and 2 to views 2, 3 and 4.
    for (int i = 0; i <= 2; ++i) SubViewMenu[i]->setCheckable(true);

    RecordMenu = MenuOf(this, SubRecordMenu, 9);
    RemoveMenu = MenuOf(this, SubRemoveMenu, 1);
    SubRecordMenu[8]->setMenu(RemoveMenu);

    DataMenu = MenuOf(this, SubDataMenu, 6);
    HelpMenu = MenuOf(this, SubHelpMenu, 1);
}

// Buttons are numbered from 1, and separators take numbers too: 3, 8, 11 and 15 are separators,
// leaving 13 real buttons. The number is also stored as the action's data, so it stays known if
// the action is moved on the bar.
void frmRecordia::CreateToolbar() {
    dbToolbar = new QToolBar(this);
    dbToolbar->setGeometry(0, 0, width(), Px(CardLayout::kToolbarHeight));
    dbToolbar->setIconSize(QSize(16, 16));
    for (int index = 1; index <= 17; ++index) {
        QAction* button = index == 3 || index == 8 || index == 11 || index == 15
                              ? dbToolbar->addSeparator()
                              : dbToolbar->addAction(QString());
        button->setData(index);
        Buttons[index] = button;
    }
    // Button 14 has to be checkable: its handler shows or hides the picture library by the checked
    // state that triggered passes.
    for (int index = 12; index <= 14; ++index) Buttons[index]->setCheckable(true);
    ToolbarLayout::EnableCustomizing(dbToolbar, [this] {
        // While a stored layout is being put back, the changes come from the program, so they are
        // not saved again.
        if (!restoringToolbar_) ToolbarLayout::Save(dbToolbar, ToolbarLayoutKey());
    });
}

// Fills in the texts the creating methods left empty, so it must run after the controls, menus and
// toolbar are made. Each menu takes its title and its items from separate resource numbers.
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
    // This text is fixed in the code, not read from the resources.
    SubRemoveMenu[0]->setText(QStringLiteral("&Picture"));
    DataMenu->setTitle(General::LoadResText(540));
    General::LoadMenuCaptions(SubDataMenu, 751);
    HelpMenu->setTitle(General::LoadResText(420));
    General::LoadMenuCaptions(SubHelpMenu, 421);
    General::SetToolbarTooltips(dbToolbar, 800);
    cmdResource[0]->setToolTip(General::LoadResText(861));
}

// Ties the controls to their handlers and is meant to run once, since a second run would make each
// command act twice. Handlers that work on cards or the picture library go through RunGuarded.
void frmRecordia::connectSignals() {
    ConnectChange(txtName);
    ConnectChange(txtFreeText);
    for (LimitedLineEdit* box : txtKeyWord) ConnectChange(box);
    // The number box is left out of ConnectChange because typing there is not an edit of the card;
    // eventFilter handles its keys.
    txtRecordNo->installEventFilter(this);
    // One move code serves a menu item and a button: code 3, the next card, belongs to
    // SubRecordMenu[2] and Buttons[6].
    for (int where = 1; where <= 4; ++where) {
        auto move = [this, where] { RunGuarded(this, [this, where] { MoveRecord(where); }); };
        connect(SubRecordMenu[where - 1], &QAction::triggered, this, move);
        connect(Buttons[where + 3], &QAction::triggered, this, move);
    }
    connect(SubRecordMenu[5], &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { AddRecord(); }); });
    connect(Buttons[17], &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { RefreshDatabase(); }); });
    for (int i = 0; i <= 2; ++i) {
        connect(SubViewMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SetView(2 + i); }); });
    }
    connect(SubFileMenu[2], &QAction::triggered, this, [this] {
        // When the card window sits inside another window, that outer one is closed, so no empty
        // frame stays behind.
        QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
        frame->close();
    });
    connect(SubViewMenu[5], &QAction::triggered, this,
            [this] { RunGuarded(this, [this] { ShowPictureLibrary(); }); });
    connect(Buttons[14], &QAction::triggered, this, [this](bool pressed) {
        RunGuarded(this, [this, pressed] {
            if (pressed) {
                ShowPictureLibrary();
            } else if (pictureLibrary_) {
                // The library is only hidden, not destroyed; if it was never made there is nothing
                // to do.
                pictureLibrary_->hide();
            }
        });
    });
    connect(SubHelpMenu[0], &QAction::triggered, this, [] {
        if (frmMDI* frame = MDIForm()) frame->ShowAbout();
    });
}

// The commands whose handlers the window does not have yet stay disabled whatever their
// enabling rule says, so that no menu item or button does nothing when chosen.
void frmRecordia::DisableCommandsWithoutHandlers() {
    // This overrides the enabling rules, so it must run after any code that enables these
    // commands. A command that gains a handler has to leave these lists, or it stays disabled.
    static const int fileItems[] = {0, 1, 4, 5, 6, 8, 10};
    for (const int i : fileItems) SubFileMenu[i]->setEnabled(false);
    for (QAction* item : SubEditMenu) item->setEnabled(false);
    SubViewMenu[3]->setEnabled(false);
    // The picture library serves the picture view of a file that can be written.
    const bool library = viewType_ == 2 && !readOnlyFile_;
    SubViewMenu[5]->setEnabled(library);
    Buttons[14]->setEnabled(library);
    // Disabling item 8 also closes off the Remove menu attached to it.
    for (const int i : {6, 8}) SubRecordMenu[i]->setEnabled(false);
    // Adding a card has a handler, so only a read-only file disables it.
    SubRecordMenu[5]->setEnabled(!readOnlyFile_);
    for (QAction* item : SubDataMenu) item->setEnabled(false);
    // The numbers missing here are the separators, the moves 4 to 7, the library button 14 set
    // above, and refresh, 17.
    for (const int index : {1, 2, 9, 10, 12, 13, 16}) Buttons[index]->setEnabled(false);
}

// Calls BeginEdit on a change, through the signal that suits the control's type; a control of
// another type is silently ignored. QLineEdit's textChanged also fires when the program sets the
// text, so filling a box reaches BeginEdit too unless signals are blocked, while clicked and
// activated fire only on the user's action.
void frmRecordia::ConnectChange(QWidget* control) {
    auto begin = [this] { BeginEdit(); };
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        connect(box, &QLineEdit::textChanged, this, begin);
    } else if (auto* rich = qobject_cast<RichTextBox*>(control)) {
        connect(rich, &RichTextBox::Change, this, begin);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        connect(check, &QCheckBox::clicked, this, begin);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        connect(list, &QComboBox::activated, this, begin);
    } else if (auto* picker = qobject_cast<DateTimePicker*>(control)) {
        connect(picker, &DateTimePicker::Change, this, begin);
    }
}

// Keys the window takes whichever of its boxes lets them by: Page Down and Page Up move to
// the next and previous card, F5 reads the file again.
void frmRecordia::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            // The codes are those of connectSignals: 3 for next, 2 for previous.
            RunGuarded(this, [this] { MoveRecord(3); });
            return;
        case Qt::Key_PageUp:
            RunGuarded(this, [this] { MoveRecord(2); });
            return;
        case Qt::Key_F5:
            RunGuarded(this, [this] { RefreshDatabase(); });
            return;
        default:
            // The base class ignores the key, which lets it travel on to the parent window.
            QWidget::keyPressEvent(event);
    }
}

bool frmRecordia::eventFilter(QObject* watched, QEvent* event) {
    // Picture and field events are offered first; a true result stops the event before the watched
    // control sees it.
    if (PictureEvent(watched, event)) return true;
    if (FieldControlEvent(watched, event)) return true;
    if (watched == txtRecordNo && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (select all, copy, paste) are the box's own.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // The key becomes a character code that the handler may change through the reference:
        // typing 7 passes 55.
        int keyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            keyAscii = 13;
        } else if (key->key() == Qt::Key_Backspace) {
            keyAscii = 8;
        } else if (key->text().size() == 1 && key->text()[0].unicode() < 0x80) {
            keyAscii = key->text()[0].unicode();
        } else {
            return false;  // moving the caret, deleting: the box's own
        }
        RunGuarded(this, [this, &keyAscii] { txtRecordNo_KeyPress(keyAscii); });
        // A code set to 0 swallows the key, and Enter is always consumed here. Otherwise the box
        // handles the original event, so a handler that swaps one character for another has no
        // effect on what is typed.
        return keyAscii == 0 || keyAscii == 13;
    }
    return QWidget::eventFilter(watched, event);
}
