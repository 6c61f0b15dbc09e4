#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <cstdint>

#include "frame/frmNewFile.h"
#include "platform/controls/CommonDialog.h"

class LinkServer;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class ToolWindow;

// The program's main window: a multiple-document frame over QMdiArea whose children are the
// tool windows. It owns the File, Utilities and Help menus (replaced by the active child's own
// menus while one is active), the shared toolbar pictures, the program's common dialog, the
// open command with its mapping of file names to document kinds, the compaction of card files
// and the server for open requests from outside. Closing it closes every child, after asking
// each one first; unloading it ends the program.
class frmMDI : public QMainWindow {
    Q_OBJECT

  public:
    frmMDI();
    ~frmMDI() override;

    // Creates the frame and runs its load, unless it exists already (then nothing happens).
    static frmMDI* Load(bool showChooser = true);

    // Steps of the load: captions, pictures, showing itself maximised, the open-request server,
    // and the new-file chooser shown modally (the call returns when it has closed or been
    // hidden). Tests pass false to leave the chooser out.
    void MDIForm_Load(bool showChooser = true);

    // Shows the open dialog with that filter selected and opens the chosen file.
    void FileOpen(int32_t filterIndex);
    // Compacts the card file at path in place; errors reach the caller.
    void MDICompactDatabase(const QString& path);

    // One open request from outside ("[open(path)]"); true when the request is refused.
    bool MDIForm_LinkExecute(const QString& request);

    // The common dialog every tool uses for its file, colour and font boxes.
    ::CommonDialog CommonDialog;
    // The 24 shared toolbar pictures, index 1 to 24 as the tools count them.
    QIcon ToolbarImage(int index) const;
    const QList<QIcon>& ToolbarImages() const { return toolbarImages_; }

    // The frame's caption, the title of the tools' save prompts. The title bar adds a maximised
    // child's caption to it; the caption stays the frame's own.
    QString Caption() const { return caption_; }

    // Puts a tool window into the frame as a child and shows it (the document opener's step).
    void ShowChildWindow(ToolWindow& window);
    // The tool window of the active child; nullptr when none is active.
    ToolWindow* ActiveToolWindow() const;
    QMdiArea* MdiArea() const { return mdiArea_; }

    // File > New and the tools' New commands: the chooser, shown modally.
    void ShowNewFileChooser();
    // Help > About and the tools' About commands.
    void ShowAbout();
    // The chooser while it is shown; nullptr otherwise.
    frmNewFile* NewFileChooser() const { return chooser_; }

    // The frame's own menus and their items, as the string table numbers them.
    QMenu* FileMenu = nullptr;
    QMenu* UtilitiesMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QList<QAction*> SubFileMenu;
    QList<QAction*> SubUtilitiesMenu;
    QList<QAction*> SubHelpMenu;

    // Utilities > Compact Database.
    void SubUtilitiesMenu_Click(int index);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createMenus();
    void connectSignals();
    void updateMenus();
    void ShowModifiedMarkOfMaximisedChild();
    void HandOnFromHiddenChild(QObject* watched);
    // The tool window opened; nullptr for a name of no known kind.
    ToolWindow* OpenFileByName(const QString& path);
    void OpenFileReporting(const QString& path);
    bool MDIForm_QueryUnload();
    bool AskChild(ToolWindow& tool);
    bool AskEveryChild();
    bool CloseEveryChild();
    void MDIForm_Unload();
    void StartLinkServer();
    QSize ChildWindowSize(const QWidget& widget, const QMdiSubWindow& sub) const;
    void ReportShownForTiming();

    QMdiArea* mdiArea_ = nullptr;
    QList<QIcon> toolbarImages_;
    QHash<QMdiSubWindow*, ToolWindow*> children_;
    QSet<QMdiSubWindow*> confirmedChildren_;
    QPointer<frmNewFile> chooser_;
    LinkServer* linkServer_ = nullptr;
    bool closingConfirmed_ = false;
    QString caption_ = QStringLiteral("Tabulon Plus");
};

// The one frame of the program, for the tools; nullptr before it is loaded and after it goes.
frmMDI* MDIForm();
