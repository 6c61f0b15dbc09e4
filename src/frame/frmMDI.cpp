#include "frame/frmMDI.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "frame/DatabaseCompaction.h"
#include "frame/DialogFocusReturn.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "frame/FileKinds.h"
#include "frame/LinkRequest.h"
#include "frame/LinkServer.h"
#include "frame/ToolWindow.h"
#include "frame/frmAbout.h"
#include "frame/frmNewFile.h"
#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/controls/BusyCursor.h"
#include "platform/controls/DropDownLetters.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/UnclaimedAltKeys.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

frmMDI* theFrame = nullptr;

// Flags of both frame dialogs: long names, explorer style, file and path must exist, no
// read-only box, overwrite prompt.
constexpr int32_t kOpenDialogFlags = 0x281806;

// The message for a file that could not be opened, naming it.
QString CannotOpenText(const QString& path, const AppError& error) {
    return QStringLiteral("Cannot open the file %1\n\n%2").arg(path, error.MessageText());
}

}  // namespace

frmMDI* MDIForm() {
    return theFrame;
}

frmMDI::frmMDI() {
    theFrame = this;
    setWindowTitle(caption_);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setBackground(palette().brush(QPalette::Dark));
    // A document window that closes hands the keyboard to the one used last, as in any
    // multiple-document frame; in its default order the area took the next one created. The
    // window list (subWindowList()) keeps the order of creation.
    mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea_);
    new DialogFocusReturn(*this, *mdiArea_);
    UnclaimedAltKeys::InstallWhereAltNeverTypes(this, QGuiApplication::platformName());
    createMenus();
    connectSignals();
    updateMenus();
    new DropDownLetters(this);
}

frmMDI::~frmMDI() {
    // Children go first, while the frame is still whole, so their clean-up can reach it; also
    // those already closed and waiting to be deleted, which the area no longer lists.
    const QList<QMdiSubWindow*> subs = mdiArea_->findChildren<QMdiSubWindow*>();
    const QList<QPointer<QMdiSubWindow>> alive(subs.begin(), subs.end());
    for (const QPointer<QMdiSubWindow>& sub : alive) delete sub.data();
    if (theFrame == this) theFrame = nullptr;
    General::DisconnectChildren(*this);
}

frmMDI* frmMDI::Load(bool showChooser) {
    if (theFrame != nullptr) return theFrame;
    auto* frame = new frmMDI;
    frame->MDIForm_Load(showChooser);
    return frame;
}

void frmMDI::createMenus() {
    FileMenu = new QMenu(this);
    for (int i = 0; i < 4; ++i) SubFileMenu << FileMenu->addAction(QString());
    SubFileMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    SubFileMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    UtilitiesMenu = new QMenu(this);
    SubUtilitiesMenu << UtilitiesMenu->addAction(QString());
    HelpMenu = new QMenu(this);
    SubHelpMenu << HelpMenu->addAction(QString());
}

void frmMDI::connectSignals() {
    connect(SubFileMenu[0], &QAction::triggered, this, &frmMDI::ShowNewFileChooser);
    connect(SubFileMenu[1], &QAction::triggered, this, [this] { FileOpen(1); });
    connect(SubFileMenu[3], &QAction::triggered, this, &QWidget::close);
    connect(SubUtilitiesMenu[0], &QAction::triggered, this, [this] { SubUtilitiesMenu_Click(0); });
    connect(SubHelpMenu[0], &QAction::triggered, this, &frmMDI::ShowAbout);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frmMDI::updateMenus);
}

void frmMDI::MDIForm_Load(bool showChooser) {
    CommonDialog.InitDir = QDir::currentPath();
    toolbarImages_.clear();
    for (int i = 1; i <= General::kToolbarImageCount; ++i) {
        toolbarImages_ << General::ToolbarImage(i);
    }
    General::SetCaption(FileMenu, General::LoadResText(400));
    General::LoadMenuCaptions(SubFileMenu, 401);
    General::SetCaption(UtilitiesMenu, General::LoadResText(410));
    General::LoadMenuCaptions(SubUtilitiesMenu, 411);
    General::SetCaption(HelpMenu, General::LoadResText(420));
    General::LoadMenuCaptions(SubHelpMenu, 421);
    StartLinkServer();
    // The whole screen also where no window manager maximises windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    showMaximized();
    ReportShownForTiming();
    if (showChooser) ShowNewFileChooser();
}

// The start-up timing program sets TABULON_STARTUP_PROBE and waits for this line.
void frmMDI::ReportShownForTiming() {
    if (!qEnvironmentVariableIsSet("TABULON_STARTUP_PROBE")) return;
    QTimer::singleShot(0, this, [] {
        std::fputs("TABULON_FRAME_SHOWN\n", stdout);
        std::fflush(stdout);
    });
}

void frmMDI::StartLinkServer() {
    if (linkServer_ != nullptr) return;
    linkServer_ = new LinkServer(
        LinkServer::DefaultName(), [this](const QString& request) { MDIForm_LinkExecute(request); },
        this);
    linkServer_->Listen();
}

QIcon frmMDI::ToolbarImage(int index) const {
    if (index < 1 || index > toolbarImages_.size()) return {};
    return toolbarImages_[index - 1];
}

void frmMDI::updateMenus() {
    QList<QMenu*> menus;
    if (ToolWindow* tool = ActiveToolWindow()) menus = tool->Menus();
    if (menus.isEmpty()) menus = {FileMenu, UtilitiesMenu, HelpMenu};
    menuBar()->clear();
    for (QMenu* menu : menus) menuBar()->addMenu(menu);
    ShowModifiedMarkOfMaximisedChild();
}

// A maximised child's caption stands in the frame's, with the child's modified mark. A
// sub-window that goes clears the frame's mark as it is destroyed, also when another maximised
// child has set it by then: the mark is set again from the active child.
void frmMDI::ShowModifiedMarkOfMaximisedChild() {
    const QMdiSubWindow* active = mdiArea_->activeSubWindow();
    const bool named = windowTitle().contains(QLatin1String("[*]"));
    setWindowModified(named && active != nullptr && active->isMaximized() &&
                      active->isWindowModified());
}

ToolWindow* frmMDI::ActiveToolWindow() const {
    return children_.value(mdiArea_->activeSubWindow(), nullptr);
}

// The sub-window's size for a tool window: the size the tool gave its window, else its size
// hint, else a good part of the frame; with room for the sub-window's frame and title bar,
// and never larger than the frame's work area.
QSize frmMDI::ChildWindowSize(const QWidget& widget, const QMdiSubWindow& sub) const {
    QSize content = widget.testAttribute(Qt::WA_Resized) ? widget.size() : widget.sizeHint();
    if (!content.isValid() || content.width() < 160 || content.height() < 120) {
        content = content.expandedTo(mdiArea_->size() * 0.6).expandedTo(QSize(320, 240));
    }
    const int border = sub.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &sub);
    const int title = sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &sub);
    const QSize whole(content.width() + 2 * border, content.height() + title + border);
    return whole.boundedTo(mdiArea_->viewport()->size().expandedTo(QSize(160, 120)));
}

void frmMDI::ShowChildWindow(ToolWindow& window) {
    QWidget* widget = window.Widget();
    const bool sized = widget->testAttribute(Qt::WA_Resized);
    const QSize size = widget->size();
    QMdiSubWindow* sub = mdiArea_->addSubWindow(widget);
    if (sized) widget->resize(size);
    sub->resize(ChildWindowSize(*widget, *sub));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(this);
    widget->installEventFilter(this);
    children_.insert(sub, &window);
    ToolWindow* tool = &window;
    connect(sub, &QObject::destroyed, this, [this, sub, tool] {
        children_.remove(sub);
        confirmedChildren_.remove(sub);
        General::ForgetWindow(tool);  // the window is gone: compare, never call it
        updateMenus();
    });
    // A tool window deleted on its own leaves an empty sub-window behind: forget the window at
    // once and let the empty frame go from the event loop (unless it is going already).
    connect(widget, &QObject::destroyed, this, [this, sub, tool] {
        if (children_.remove(sub) == 0) return;
        General::ForgetWindow(tool);
        QTimer::singleShot(0, sub, [sub] {
            if (sub->widget() == nullptr) sub->deleteLater();
        });
        updateMenus();
    });
    // The slot is freed by the window itself or, at the latest, when its sub-window goes; the
    // window's own clean-up may run first, in which case FreeSlot finds nothing to do.
    widget->show();
    sub->show();
    updateMenus();
}

// Every close of a child passes here, whether its sub-window's close box or the tool window
// itself (its own Close command) asked for it: the tool is asked once, and a tool window that
// closes itself takes its sub-window along.
bool frmMDI::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) HandOnFromHiddenChild(watched);
    if (event->type() != QEvent::Close || closingConfirmed_) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (sub == nullptr) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget());
        }
    }
    ToolWindow* tool = children_.value(sub, nullptr);
    if (tool == nullptr || confirmedChildren_.contains(sub)) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (!AskChild(*tool)) {
        event->ignore();
        return true;
    }
    if (watched == sub) {
        // The sub-window now closes its tool window, which must not be asked again; should the
        // tool still refuse in its own close handler, the next close asks afresh.
        confirmedChildren_.insert(sub);
        QTimer::singleShot(0, sub, [this, sub] { confirmedChildren_.remove(sub); });
        return QMainWindow::eventFilter(watched, event);
    }
    event->ignore();
    QTimer::singleShot(0, sub, [this, sub] {
        confirmedChildren_.insert(sub);
        if (!sub->close()) confirmedChildren_.remove(sub);
    });
    return true;
}

// A document window hidden while it is the active one (a card window asking for the name of its
// new file) hands the keyboard to the one used last; the area itself would keep the hidden one
// active. A window that closes has handed it on already.
void frmMDI::HandOnFromHiddenChild(QObject* watched) {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (sub == nullptr || !sub->isHidden() || mdiArea_->activeSubWindow() != sub) return;
    mdiArea_->activatePreviousSubWindow();
}

void frmMDI::ShowNewFileChooser() {
    if (chooser_ != nullptr) {
        chooser_->raise();
        return;
    }
    frmNewFile chooser(this);
    chooser_ = &chooser;
    chooser.exec();
    chooser_ = nullptr;
}

void frmMDI::ShowAbout() {
    frmAbout about(this);
    about.exec();
}

void frmMDI::FileOpen(int32_t filterIndex) {
    CommonDialog.DialogTitle = General::LoadResText(551);
    CommonDialog.Filter = General::LoadResText(452);
    CommonDialog.FilterIndex = filterIndex;
    CommonDialog.Flags = kOpenDialogFlags;
    CommonDialog.FileName.clear();
    if (!CommonDialog.ShowOpen(this)) return;
    OpenFileReporting(CommonDialog.FileName);
}

ToolWindow* frmMDI::OpenFileByName(const QString& path) {
    const int32_t type = General::DocumentTypeOfFile(path);
    if (type == 0) return nullptr;
    const int32_t slot = General::OpenDocumentWindow(type, path);
    // The window's slot forgets it should it have gone meanwhile.
    return General::Documents.at(static_cast<size_t>(slot)).Form;
}

void frmMDI::OpenFileReporting(const QString& path) {
    try {
        OpenFileByName(path);
    } catch (const AppError& error) {
        MessageBox::Show(this, CannotOpenText(path, error), MessageBox::kExclamation);
    } catch (const std::exception& error) {
        MessageBox::Show(this,
                         CannotOpenText(path, AppError(0, QString::fromLocal8Bit(error.what()))),
                         MessageBox::kExclamation);
    }
}

bool frmMDI::MDIForm_LinkExecute(const QString& request) {
    const LinkRequest parsed = ParseLinkRequest(request);
    if (parsed.OpenVerbSeen && chooser_ != nullptr) chooser_->hide();
    if (parsed.ErrorNumber != 0) {
        MessageBox::Show(this, General::LoadResText(451) + QString::number(parsed.ErrorNumber));
        return false;
    }
    if (!parsed.OpenPath) return parsed.Refused;
    const QString& path = *parsed.OpenPath;
    try {
        // The document asked for from outside comes up in front, with the keyboard, also
        // when another program's window had it: the document opened, since the area makes no
        // document active while the program lacks the keyboard.
        if (ToolWindow* tool = OpenFileByName(path)) General::BringDocumentToFront(*tool->Widget());
    } catch (const AppError& error) {
        if (error.Number() == RuntimeError::kModalFormOpen) {
            MessageBox::Show(this, General::LoadResText(450), MessageBox::kInformation);
        } else {
            MessageBox::Show(this, CannotOpenText(path, error), MessageBox::kExclamation);
        }
        return false;
    } catch (const std::exception&) {
        MessageBox::Show(this, General::LoadResText(451) + QStringLiteral("0"));
        return false;
    }
    return parsed.Refused;
}

void frmMDI::SubUtilitiesMenu_Click(int index) {
    CommonDialog.Filter = General::LoadResText(453);
    CommonDialog.FilterIndex = 1;
    CommonDialog.Flags = kOpenDialogFlags;
    CommonDialog.FileName.clear();
    if (index == 0) CommonDialog.DialogTitle = General::LoadResText(454);
    if (General::TempPath.isEmpty()) {
        MessageBox::Show(this, General::LoadResText(455), MessageBox::kInformation,
                         QStringLiteral("Tabulon"));
        return;
    }
    if (!CommonDialog.ShowOpen(this)) return;
    try {
        const BusyCursor busy;
        MDICompactDatabase(CommonDialog.FileName);
    } catch (const AppError& error) {
        // The card file is left as it was; the user is told why nothing was compacted.
        MessageBox::Show(
            this,
            QStringLiteral("The database \"%1\" could not be compacted.\n%2")
                .arg(QDir::toNativeSeparators(CommonDialog.FileName), error.Description()),
            MessageBox::kExclamation);
        return;
    }
    MessageBox::Show(this, General::LoadResText(456), MessageBox::kInformation);
}

void frmMDI::MDICompactDatabase(const QString& path) {
    const BusyCursor busy;
    General::CompactDatabaseFile(path, General::TempPath);
}

bool frmMDI::MDIForm_QueryUnload() {
    return true;
}

// The child comes to the front first, so that its question shows which document it is about.
bool frmMDI::AskChild(ToolWindow& tool) {
    if (QWidget* widget = tool.Widget()) General::BringDocumentToFront(*widget);
    bool mayClose = false;
    RunGuarded(this, [&] { mayClose = tool.QueryUnload(); });
    return mayClose;
}

bool frmMDI::AskEveryChild() {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        ToolWindow* tool = children_.value(sub, nullptr);
        if (tool != nullptr && !AskChild(*tool)) return false;
    }
    return true;
}

bool frmMDI::CloseEveryChild() {
    closingConfirmed_ = true;
    bool allClosed = true;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        if (!sub->close()) allClosed = false;
    }
    closingConfirmed_ = false;
    return allClosed;
}

void frmMDI::closeEvent(QCloseEvent* event) {
    if (!MDIForm_QueryUnload() || !AskEveryChild() || !CloseEveryChild()) {
        event->ignore();
        return;
    }
    event->accept();
    MDIForm_Unload();
}

void frmMDI::MDIForm_Unload() {
    if (!General::TempPictureFile.isEmpty()) QFile::remove(General::TempPictureFile);
    // Ends the program's event loop; with none running (tests) there is nothing to end, and an
    // exit then would make every later event loop return at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}
