#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "cards/windows/CardTool.h"
#include "chart/dialogs/GraphOptionWindows.h"
#include "frame/CommandLine.h"
#include "frame/LinkServer.h"
#include "frame/frmMDI.h"
#include "frame/frmSplash.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/ThreadsAtExit.h"
#include "plotter/windows/PlotterTool.h"
#include "sheet/windows/SheetTool.h"

namespace {

QStringList OpenRequests(const QStringList& files) {
    QStringList requests;
    for (const QString& file : files) {
        if (file.contains(QLatin1Char('\n')) || file.contains(QLatin1Char('\r'))) {
            std::fprintf(stderr, "tabulon: a file name with a line break cannot be opened\n");
            continue;
        }
        requests << LinkServer::OpenRequest(file);
    }
    return requests;
}

// Runs the open requests through the frame, as if they had come from outside.
void OpenAtStart(const QStringList& requests) {
    frmMDI* frame = MDIForm();
    if (frame == nullptr) return;
    for (const QString& request : requests) frame->MDIForm_LinkExecute(request);
}

}  // namespace

int main(int argc, char* argv[]) {
    General::KeepFreedMemoryReturnable();
    General::LetThreadsEndBeforeTheLeakCheck();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tabulon"));
    QApplication::setOrganizationName(QStringLiteral("Morvane Soft"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tabulon.svg")));
    // The frame ends the program when it unloads; the splash window closing must not.
    QApplication::setQuitOnLastWindowClosed(false);

    const CommandLine commandLine = CommandLine::Parse(QApplication::arguments().mid(1));
    const QStringList requests = OpenRequests(commandLine.Files);
    if (!requests.isEmpty() && LinkServer::Send(LinkServer::DefaultName(), requests)) return 0;

    RegisterGraphOptionWindows();
    // The splash window comes first: making it fills the shared state the tools rely on. With
    // documents to open, the frame shows no new-file chooser: the first request would hide it
    // before the window manager had mapped it, and the chooser's activation, still pending,
    // would arrive after it had gone and leave the program with no active window while the
    // keyboard stays on the frame, so that the menus' keys type into the document.
    auto* splash = new frmSplash(commandLine.LoadFrameAtOnce, requests.isEmpty());
    RegisterPlotterTool();
    RegisterCardTool();
    RegisterSheetTool();
    splash->Form_Load();
    // The splash picture shows once the event loop runs, and the documents open after it. Shown
    // before the loop, a splash window has Qt process the pending events inside show(): an open
    // run there that shows a message runs the message's loop inside show(), the splash timer
    // unloads the splash in it, and show() then goes on with a window that is gone.
    QTimer::singleShot(0, splash, &QWidget::show);
    if (!requests.isEmpty()) QTimer::singleShot(0, [requests] { OpenAtStart(requests); });
    const int result = QApplication::exec();
    delete MDIForm();
    return result;
}
