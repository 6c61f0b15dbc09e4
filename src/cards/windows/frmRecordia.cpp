// The card window's life: load, FileName, a new card file, closing.
#include "cards/windows/frmRecordia.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiSubWindow>

#include "cards/model/CardFile.h"
#include "cards/model/CardLayout.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmPictureLibrary.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/base/FreedMemory.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/ToolbarLayout.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

using namespace RecordiaSupport;

namespace {

constexpr int32_t kSaveDialogFlags = 0x288804;

}  // namespace

frmRecordia::frmRecordia(int32_t docType, QWidget* parent)
    : QWidget(parent), docType_(docType), viewType_(CardLayout::ViewFor(docType).Code) {
    CreateControls();
    CreateMenus();
    CreatePictureMenu();
    CreateToolbar();
    connectSignals();
    SetClientTwips(CardLayout::ViewFor(viewType_).Client.isEmpty()
                       ? QSize(8190, 6600)
                       : CardLayout::ViewFor(viewType_).Client);
}

frmRecordia::~frmRecordia() {
    Form_Unload();
    General::FreeSlot(*this);
    General::DisconnectChildren(*this);
    // The card set, its caches and its controls are gone once the loop is back.
    General::ReturnFreedMemoryWhenIdle();
}

void frmRecordia::SetTag(const QString& tag) {
    tag_ = tag;
    if (!loaded_) Form_Load();
}

void frmRecordia::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

QList<QMenu*> frmRecordia::Menus() {
    return {FileMenu, EditMenu, ViewMenu, RecordMenu, DataMenu, HelpMenu};
}

QString frmRecordia::ToolbarLayoutKey() {
    return QString::fromLatin1(kAppTitle) + QStringLiteral("/dbToolbar");
}

void frmRecordia::Form_Load() {
    loaded_ = true;
    const int images[18] = {0, 1, 3, 0, 9, 10, 11, 12, 0, 22, 23, 0, 13, 24, 20, 0, 4, 21};
    for (int index = 1; index <= 17; ++index) {
        if (images[index] > 0) Buttons[index]->setIcon(General::ToolbarImage(images[index]));
    }
    SetCaptions();
    recordShown_ = true;
    satellites_.Window(Satellite::PictureLibrary);
}

QPoint frmRecordia::KeyPictureCentres(int k) const {
    return CardLayout::KeyPictureCentre(k);
}

void frmRecordia::SetFileName(const QString& fileName) {
    if (!loaded_) Form_Load();
    if (fileName.isEmpty()) {
        NewDatabase();
        if (cardFilePath_.isEmpty()) return;  // the window has been unloaded
    } else {
        cardFilePath_ = fileName;
        SetFileTitle();
        OpenDatabase(cardFilePath_, false);
        SetView(TableProperty(QStringLiteral("ViewType")).toInt());
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    restoringToolbar_ = true;
    ToolbarLayout::Restore(dbToolbar, ToolbarLayoutKey());
    restoringToolbar_ = false;
}

void frmRecordia::SetFileTitle() {
    cardFileTitle_ = General::FileTitle(cardFilePath_);
}

// Asks for the name of a new card file and creates it. Cancel closes the window; a file that
// cannot be created is reported and closes it too.
void frmRecordia::NewDatabase() {
    QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    frame->hide();
    CommonDialog& dialog = Dialog();
    dialog.DialogTitle = General::LoadResText(1007);
    dialog.Filter = General::LoadResText(843);
    dialog.DefaultExt = QStringLiteral("TBR");
    dialog.FilterIndex = 1;
    dialog.FileName.clear();
    dialog.Flags = kSaveDialogFlags;
    if (!dialog.ShowSave(DialogParent(this))) return Unload();
    while (QFileInfo::exists(dialog.FileName)) {
        MessageBox::Show(
            DialogParent(this),
            General::LoadResText(844) + QStringLiteral("\r\n") + General::LoadResText(845),
            MessageBox::kExclamation);
        if (!dialog.ShowSave(DialogParent(this))) return Unload();
    }
    cardFilePath_ = dialog.FileName;
    SetFileTitle();
    try {
        CreateNewDataBase(cardFilePath_);
    } catch (const AppError& error) {
        MessageBox::Show(DialogParent(this),
                         QStringLiteral("The card file '%1' could not be created.\n%2")
                             .arg(cardFilePath_, error.Description()),
                         MessageBox::kExclamation);
        cardFilePath_.clear();
        return Unload();
    }
    frame->show();
    SetView(TableProperty(QStringLiteral("ViewType")).toInt());
}

void frmRecordia::Unload() {
    cardFilePath_.clear();
    Form_Unload();
    General::FreeSlot(*this);
    // The opener may still be on the stack: the window goes once the event loop has it back.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->deleteLater();
    } else {
        deleteLater();
    }
}

bool frmRecordia::IsInNormalState() const {
    const QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    return !(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
}

QSize frmRecordia::ClientTwips() const {
    return {static_cast<int>(Twips(width())), static_cast<int>(Twips(height()))};
}

// Any close request. Only a pending card that cannot be saved, or a Cancel to the question about
// its queries, keeps the window open. Nothing is given up here: a card the user chose not to save
// stays in its edit until the window goes (Form_Unload), so that a Cancel later in this close, or
// in the frame's close of every window, leaves the card as it was typed.
bool frmRecordia::Form_QueryUnload() {
    try {
        // The companions go first, hidden or not; a failed save below leaves the window open
        // without them.
        UnloadCompanions();
        SettleDateTyping();
        jet::Recordset* cards = MainTable();
        if (cards != nullptr && cards->EditMode() != jet::Recordset::kEditNone) {
            // A blank new card that nobody touched holds nothing to save.
            const bool worthAsking =
                cards->EditMode() == jet::Recordset::kEditInProgress || CardHasContent();
            if (worthAsking &&
                MessageBox::Show(DialogParent(this), General::LoadResText(854),
                                 MessageBox::kYesNo | MessageBox::kQuestion) == MessageBox::kYes &&
                !SaveRecord()) {
                return false;
            }
        }
        if (!AskToSaveQueries()) return false;
    } catch (const AppError&) {
        // The window closes whatever else went wrong; it gives its slot back as it goes.
    }
    return true;
}

// The close goes ahead: the find view keeps its size in the file, and the slot is given back.
void frmRecordia::closeEvent(QCloseEvent* event) {
    try {
        if (viewType_ == 4 && IsInNormalState() && cardFile_ && !readOnlyFile_) {
            // Written straight through the file: the card set stays as it is.
            const QSize client = ClientTwips();
            cardFile_->SetTableProperty(
                QStringLiteral("FormWidth"),
                QVariant::fromValue(CardLayout::StoredSize(client.width())));
            cardFile_->SetTableProperty(
                QStringLiteral("FormHeight"),
                QVariant::fromValue(CardLayout::StoredSize(client.height())));
        }
    } catch (const AppError&) {
        // A size that cannot be stored keeps the one stored before.
    }
    General::FreeSlot(*this);
    QWidget::closeEvent(event);
}

void frmRecordia::Form_Unload() {
    DetachEditFields();
    UnloadCompanions();
    CloseDatabase();
}
