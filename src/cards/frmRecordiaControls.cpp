// The card window's fixed controls, field templates, menus, toolbar and captions.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "cards/CardLayout.h"
#include "cards/RecordiaSupport.h"
#include "cards/frmRecordia.h"
#include "frame/frmMDI.h"
#include "platform/DateTimePicker.h"
#include "platform/HandlerGuard.h"
#include "platform/InterfaceTexts.h"
#include "platform/LimitedLineEdit.h"
#include "platform/ToolbarImages.h"
#include "platform/ToolbarLayout.h"

using namespace RecordiaSupport;

namespace {

QLabel* SideLabel(QWidget* parent, int32_t captionId, const QRect& twips) {
    auto* label = General::Tagged(new QLabel(parent), captionId);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(Px(twips));
    return label;
}

QAction* AddItem(QMenu* menu, QList<QAction*>& items) {
    QAction* action = menu->addAction(QString());
    items.append(action);
    return action;
}

QMenu* MenuOf(QWidget* owner, QList<QAction*>& items, int count) {
    auto* menu = new QMenu(owner);
    for (int i = 0; i < count; ++i) AddItem(menu, items);
    return menu;
}

}  // namespace

void frmRecordia::CreateControls() {
    lblCardName = SideLabel(this, 820, CardLayout::kCardNameLabel);
    txtName = new LimitedLineEdit(30, this);
    txtName->setGeometry(Px(CardLayout::kCardName));
    lblRecordNo = SideLabel(this, 821, CardLayout::kRecordNoLabel);
    txtRecordNo = new LimitedLineEdit(5, this);
    txtRecordNo->setGeometry(Px(CardLayout::kRecordNo));
    lblNoOfRecords = new QLabel(this);
    lblNoOfRecords->setGeometry(Px(CardLayout::kNoOfRecords));
    txtFreeText = new QTextEdit(this);
    txtFreeText->setGeometry(Px(CardLayout::kFreeText));
    txtFreeText->setAcceptRichText(true);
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
        button->setIconSize(QSize(32, 32));
        buttons->append(button);
    }
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->resize(Px(CardLayout::kFieldLabel.width()), Px(CardLayout::kFieldLabel.height()));
    lblFieldLabel.append(label);
    for (QWidget* element : std::initializer_list<QWidget*>{text, date, check, list, cmdURL[0],
                                                            cmdResource[0], label}) {
        element->hide();
    }
}

void frmRecordia::CreateMenus() {
    FileMenu = MenuOf(this, SubFileMenu, 11);
    ExportMenu = MenuOf(this, SubExportMenu, 2);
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
    for (int i = 0; i <= 2; ++i) SubViewMenu[i]->setCheckable(true);

    RecordMenu = MenuOf(this, SubRecordMenu, 9);
    RemoveMenu = MenuOf(this, SubRemoveMenu, 1);
    SubRecordMenu[8]->setMenu(RemoveMenu);

    DataMenu = MenuOf(this, SubDataMenu, 6);
    HelpMenu = MenuOf(this, SubHelpMenu, 1);
}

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
    for (int index = 12; index <= 14; ++index) Buttons[index]->setCheckable(true);
    ToolbarLayout::EnableCustomizing(dbToolbar, [this] {
        if (!restoringToolbar_) ToolbarLayout::Save(dbToolbar, ToolbarLayoutKey());
    });
}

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
    SubRemoveMenu[0]->setText(QStringLiteral("&Picture"));
    DataMenu->setTitle(General::LoadResText(540));
    General::LoadMenuCaptions(SubDataMenu, 751);
    HelpMenu->setTitle(General::LoadResText(420));
    General::LoadMenuCaptions(SubHelpMenu, 421);
    General::SetToolbarTooltips(dbToolbar, 800);
    cmdResource[0]->setToolTip(General::LoadResText(861));
}

void frmRecordia::connectSignals() {
    for (int i = 0; i <= 2; ++i) {
        connect(SubViewMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SetView(2 + i); }); });
    }
    connect(SubFileMenu[2], &QAction::triggered, this, [this] {
        QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
        frame->close();
    });
    connect(SubHelpMenu[0], &QAction::triggered, this, [] {
        if (frmMDI* frame = MDIForm()) frame->ShowAbout();
    });
}

// The commands whose handlers the window does not have yet stay disabled whatever their
// enabling rule says, so that no menu item or button does nothing when chosen.
void frmRecordia::DisableCommandsWithoutHandlers() {
    static const int fileItems[] = {0, 1, 4, 5, 6, 8, 10};
    for (const int i : fileItems) SubFileMenu[i]->setEnabled(false);
    for (QAction* item : SubEditMenu) item->setEnabled(false);
    SubViewMenu[3]->setEnabled(false);
    SubViewMenu[5]->setEnabled(false);
    for (QAction* item : SubRecordMenu) item->setEnabled(false);
    for (QAction* item : SubDataMenu) item->setEnabled(false);
    for (int index = 1; index <= 17; ++index) Buttons[index]->setEnabled(false);
}
