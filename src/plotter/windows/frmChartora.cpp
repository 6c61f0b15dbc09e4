/*
 * Runs the plotter's document window: it builds the controls, menus and toolbar, wires them to the
 * handlers, and loads, saves and closes graph files. One Graph object lives as long as the window
 * and holds the data; loading refills it, then the boxes, grid and picture follow. The constructor
 * builds the widgets, while captions and icons wait for Form_Load, which the first SetTag or
 * SetFileName triggers. The modified mark decides whether closing or opening another file first
 * asks about saving.
 */
#include "plotter/windows/frmChartora.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>

#include "chart/engine/Graph.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/base/FileReading.h"
#include "platform/controls/BusyCursor.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ToolbarLayout.h"
#include "platform/controls/UnkeptCharacters.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"
#include "plotter/model/PlotterLayout.h"
#include "plotter/windows/PictureBox.h"
#include "plotter/windows/frmChartoraSupport.h"

using namespace ChartoraSupport;

// The order matters: connectSignals walks the menu lists and buttons, so they must exist by then.
frmChartora::frmChartora(QWidget* parent) : QWidget(parent), objGraph(std::make_unique<Graph>()) {
    // Form_Initialize: the graph comes with the window.
    objGraph->SetGraphTitle(General::LoadResText(570));
    setAcceptDrops(true);
    CreateControls();
    CreateMenus();
    CreateToolbar();
    connectSignals();
    resize(sizeHint());
}

QSize frmChartora::sizeHint() const {
    // The sum reaches the right and bottom edges of picGraph as CreateControls places it: 10380 by
    // 5640 twips.
    return QSize(Px(4980 + 5400), Px(PlotterLayout::kPaneTop + 4920));
}

frmChartora::~frmChartora() {
    General::FreeSlot(*this);
    // QWidget deletes the child widgets after this class's members are gone, so their late signals
    // must not reach handlers that use those members.
    General::DisconnectChildren(*this);
}

// Creation -------------------------------------------------------------------------------------

void frmChartora::CreateControls() {
    picInputFields = new QWidget(this);
    picInputFields->setGeometry(0, Px(PlotterLayout::kPaneTop), Px(4695), Px(5655));
    const QFont boxFont(QStringLiteral("Arial"), 10);
    const int captions[3] = {575, 571, 572};
    for (int i = 0; i < 3; ++i) {
        lblFieldLabel[i] = new QLabel(picInputFields);
        General::SetTag(lblFieldLabel[i], QString::number(captions[i]));
        lblFieldLabel[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Rows lie 480 twips apart, and a label sits 120 below the top of its box: labels at 120,
        // 600 and 1080, boxes at 0, 480 and 960.
        lblFieldLabel[i]->setGeometry(Px(120), Px(120 + 480 * i), Px(1215), Px(255));
    }
    txtGraphTitle = new LimitedLineEdit(30, picInputFields);
    txtLabel[0] = new LimitedLineEdit(30, picInputFields);
    txtLabel[1] = new LimitedLineEdit(30, picInputFields);
    LimitedLineEdit* boxes[3] = {txtGraphTitle, txtLabel[0], txtLabel[1]};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setGeometry(Px(1440), Px(480 * i), Px(2295), Px(375));
        boxes[i]->setFont(boxFont);
        // As event filter, the window sees the boxes' events before the boxes do; txtEdit and
        // cmdResize are watched in the same way.
        boxes[i]->installEventFilter(this);
        lblFieldLabel[i]->setBuddy(boxes[i]);
    }

    DataGrid = new FlexGrid(PlotterLayout::kGridRows, 3, 1, 1, picInputFields);
    DataGrid->setGeometry(0, Px(1440), Px(3615), Px(3975));
    txtEdit = new LimitedLineEdit(20, picInputFields);
    txtEdit->hide();
    txtEdit->installEventFilter(this);

    cmdResize = new QPushButton(this);
    cmdResize->setCheckable(true);
    cmdResize->setCursor(Qt::SizeHorCursor);
    // Without focus of its own, the bar can be pressed while the text box in use keeps the focus.
    cmdResize->setFocusPolicy(Qt::NoFocus);
    cmdResize->setGeometry(Px(4800), Px(PlotterLayout::kPaneTop), Px(PlotterLayout::kBarWidth),
                           Px(4935));
    cmdResize->installEventFilter(this);

    picGraph = new PictureBox(this);
    picGraph->setGeometry(Px(4980), Px(PlotterLayout::kPaneTop), Px(5400), Px(4920));
    picGraph->Paint = [this](QPainter& painter) { picGraph_Paint(painter); };
    // A left press merely arms a drag and notes where it began; MouseMove decides whether it
    // becomes one.
    picGraph->MouseDown = [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) {
            dragStart_ = event->position().toPoint();
            dragArmed_ = true;
        }
    };
    picGraph->MouseMove = [this](QMouseEvent* event) {
        if (!dragArmed_ || !(event->buttons() & Qt::LeftButton)) return;
        // The distance is the sum of both directions: with a start distance of 10, a move of 6
        // across and 5 down makes 11 and starts the drag. Smaller moves leave it armed, so a
        // slightly shaky click takes nothing out.
        if ((event->position().toPoint() - dragStart_).manhattanLength() <
            QApplication::startDragDistance()) {
            return;
        }
        // Disarmed before the drag starts, so later moves of the same press cannot start a second
        // one.
        dragArmed_ = false;
        if (!objGraph->GraphHasData()) return;  // no picture to take out
        RunGuarded(this, [this] { picGraph_OLEStartDrag(); });
    };
    picGraph->MouseUp = [this](QMouseEvent* event) {
        // Releasing a button ends the armed state, whether or not the pop-up menu follows.
        dragArmed_ = false;
        if (event->button() == Qt::RightButton) {
            mnuPopup->popup(picGraph->mapToGlobal(event->position().toPoint()));
        }
    };
    picGraph->Drop = [this](const QMimeData* data, bool drop) { return HandleOLEDrop(data, drop); };
}

// An item's place in its list is the index its click handler receives, so inserting or moving an
// item shifts the meaning of the ones behind it. Keep the lists, the handlers and the shortcuts
// set here in step.
void frmChartora::CreateMenus() {
    FileMenu = new QMenu(this);
    for (int i = 0; i <= 10; ++i) AddItem(FileMenu, SubFileMenu);
    SubFileMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    SubFileMenu[1]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SubFileMenu[4]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SubFileMenu[8]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    EditMenu = new QMenu(this);
    for (int i = 0; i <= 2; ++i) AddItem(EditMenu, SubEditMenu);
    SubEditMenu[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    GraphMenu = new QMenu(this);
    for (int i = 0; i <= 7; ++i) AddItem(GraphMenu, SubGraphMenu);
    // Items 0 to 3 and 5 can show a tick. Item 0 starts ticked, just as button 5 does in
    // CreateToolbar.
    for (int i = 0; i <= 3; ++i) SubGraphMenu[i]->setCheckable(true);
    SubGraphMenu[5]->setCheckable(true);
    SubGraphMenu[0]->setChecked(true);
    SubGraphMenu[3]->setEnabled(false);
    SubGraphMenu[7]->setEnabled(false);

    DataMenu = new QMenu(this);
    for (int i = 0; i <= 4; ++i) AddItem(DataMenu, SubDataMenu);

    HelpMenu = new QMenu(this);
    AddItem(HelpMenu, SubHelpMenu);

    // The picture's pop-up menu keeps its own fixed captions.
    mnuPopup = new QMenu(this);
    const char* popup[] = {"&New Graph...", "-", "&Copy Graph", "-", "&Print..."};
    for (const char* caption : popup) {
        General::SetCaption(AddItem(mnuPopup, mnuSubPopup), QString::fromLatin1(caption));
    }
}

// Buttons is filled from index 1, and places 4 and 10 hold separators. The same numbers pick the
// icons in Form_Load and reach Toolbar_ButtonClick, so a change here must be carried through to
// both.
void frmChartora::CreateToolbar() {
    Toolbar = new QToolBar(this);
    Toolbar->setGeometry(0, 0, width(), kToolbarHeightPx);
    Toolbar->setIconSize(QSize(16, 16));
    TypeButtons = new QActionGroup(this);
    for (int index = 1; index <= 11; ++index) {
        QAction* button = nullptr;
        if (index == 4 || index == 10) {
            button = Toolbar->addSeparator();
        } else {
            button = Toolbar->addAction(QString());
        }
        button->setData(index);
        Buttons[index] = button;
    }
    // An action group is exclusive by default: ticking one of the buttons 5 to 8 unticks the
    // others. Button 9 stays outside the group and toggles by itself.
    for (int index = 5; index <= 8; ++index) {
        Buttons[index]->setCheckable(true);
        TypeButtons->addAction(Buttons[index]);
    }
    Buttons[5]->setChecked(true);
    Buttons[9]->setCheckable(true);
    // Toolbar_Change stores the layout that SetFileName later restores.
    ToolbarLayout::EnableCustomizing(Toolbar, [this] { Toolbar_Change(); });
}

// The loop index is captured by value, as the loop is long over when a handler runs. The signal
// triggered comes from a user's action and not from setChecked, so code can set ticks without
// running the click handlers.
void frmChartora::connectSignals() {
    for (int i = 0; i < SubFileMenu.size(); ++i) {
        connect(SubFileMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SubFileMenu_Click(i); }); });
    }
    for (int i = 0; i < SubEditMenu.size(); ++i) {
        connect(SubEditMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SubEditMenu_Click(i); }); });
    }
    for (int i = 0; i < SubGraphMenu.size(); ++i) {
        connect(SubGraphMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SubGraphMenu_Click(i); }); });
    }
    for (int i = 0; i < SubDataMenu.size(); ++i) {
        connect(SubDataMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SubDataMenu_Click(i); }); });
    }
    connect(SubHelpMenu[0], &QAction::triggered, this, [this] { SubHelpMenu_Click(0); });
    for (int i = 0; i < mnuSubPopup.size(); ++i) {
        connect(mnuSubPopup[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SubPopupMenu_Click(i); }); });
    }
    // The commands are brought up to date just before a menu opens; the pop-up menu shares the
    // update with the File menu.
    connect(FileMenu, &QMenu::aboutToShow, this, [this] { UpdatePictureCommands(); });
    connect(EditMenu, &QMenu::aboutToShow, this, [this] { EditMenu_Click(); });
    connect(mnuPopup, &QMenu::aboutToShow, this, [this] { UpdatePictureCommands(); });
    connect(DataMenu, &QMenu::aboutToShow, this, [this] { DataMenu_Click(); });
    for (int index = 1; index <= 11; ++index) {
        // Separators have nothing to click.
        if (index == 4 || index == 10) continue;
        connect(Buttons[index], &QAction::triggered, this,
                [this, index] { RunGuarded(this, [this, index] { Toolbar_ButtonClick(index); }); });
    }
    // The key is passed on by reference, so a change made by DataGrid_KeyPress is seen by the grid
    // that sent it.
    connect(DataGrid, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        RunGuarded(this, [this, &keyAscii] { DataGrid_KeyPress(keyAscii); });
    });
    connect(DataGrid, &FlexGrid::LeaveCell, this,
            [this] { RunGuarded(this, [this] { DataGrid_LeaveCell(); }); });
    connect(DataGrid, &FlexGrid::Scroll, this, [this] { DataGrid_Scroll(); });
    connect(txtGraphTitle, &QLineEdit::returnPressed, this, [this] {
        // Return arrives as its own signal here and is turned into key code 13, the carriage
        // return, for the key handler.
        int key = 13;
        txtGraphTitle_KeyPress(key);
    });
    for (int i = 0; i < 2; ++i) {
        connect(txtLabel[i], &QLineEdit::returnPressed, this, [this, i] {
            int key = 13;
            txtLabel_KeyPress(i, key);
        });
    }
    // These connections last for the life of the window because loading a file refills this Graph
    // instead of replacing it. Swapping in a new object would mean connecting again.
    connect(objGraph.get(), &Graph::RedrawGraph, this, [this] {
        // A dialog of the graph changed a setting that the file stores.
        MarkChanged();
        RefreshGraph();
    });
    connect(objGraph.get(), &Graph::PlotTypeChanged, this, [this] { UpdateGridHeadings(); });
}

// ToolWindow -----------------------------------------------------------------------------------

QString frmChartora::Tag() const {
    return tag_;
}

void frmChartora::SetTag(const QString& tag) {
    tag_ = tag;
    // SetTag and SetFileName both make this check, so the window is loaded by whichever comes
    // first and not a second time.
    if (!loaded_) Form_Load();
}

void frmChartora::SetCaption(const QString& caption) {
    General::SetDocumentCaption(*this, caption);
}

QList<QMenu*> frmChartora::Menus() {
    return {FileMenu, EditMenu, GraphMenu, DataMenu, HelpMenu};
}

Graph* frmChartora::GraphObject() {
    return objGraph.get();
}

void frmChartora::Form_Load() {
    // Set before the work starts, so a call that comes back here through SetTag or SetFileName
    // does not load again.
    loaded_ = true;
    LoadCaptions();
    QFont gridFont(QStringLiteral("Arial"), 10);
    DataGrid->SetGridFont(gridFont);
    DataGrid->SetColWidth(0, kRowNumberColumnTwips);
    // Row 0 and column 0 hold headings and row numbers, so the first data cell is (1, 1).
    DataGrid->SetRow(1);
    DataGrid->SetCol(1);
    txtEdit->clear();
    // Indexed by button number, with 0 for no picture: button 5 gets picture 4, button 11 gets 19,
    // and the separators 4 and 10 get none.
    const int images[12] = {0, 1, 2, 3, 0, 4, 5, 6, 7, 8, 0, 19};
    for (int index = 1; index <= 11; ++index) {
        if (images[index] > 0) Buttons[index]->setIcon(General::ToolbarImage(images[index]));
    }
    // Headings and sizes come last, once the captions and the grid's font are in place.
    UpdateGridHeadings();
    Form_Resize();
}

void frmChartora::LoadCaptions() {
    FileMenu->setTitle(General::LoadResText(500));
    // A menu's items take their texts from the number right after its title: 500 names the File
    // menu and 501 starts its items.
    General::LoadMenuCaptions(SubFileMenu, 501);
    EditMenu->setTitle(General::LoadResText(520));
    General::LoadMenuCaptions(SubEditMenu, 521);
    GraphMenu->setTitle(General::LoadResText(530));
    General::LoadMenuCaptions(SubGraphMenu, 531);
    DataMenu->setTitle(General::LoadResText(540));
    General::LoadMenuCaptions(SubDataMenu, 541);
    HelpMenu->setTitle(General::LoadResText(420));
    General::LoadMenuCaptions(SubHelpMenu, 421);
    General::SetToolbarTooltips(Toolbar, 550);
    General::ApplyTagCaptions(this);
    // The same text as the constructor gives the graph, so box and graph start out with equal
    // titles.
    txtGraphTitle->setText(General::LoadResText(570));
}

// An empty name leaves the graph as it is and still restores the toolbar.
void frmChartora::SetFileName(const QString& fileName) {
    if (!loaded_) Form_Load();
    if (!fileName.isEmpty()) {
        // The opener reports a file that cannot be loaded, naming it.
        if (!LoadFileOrRaise(fileName)) return;
    }
    QCoreApplication::processEvents();
    ToolbarLayout::Restore(Toolbar, ToolbarLayoutKey());
}

// Saving and restoring both take the key from here; a layout stored under another key would not be
// found.
QString frmChartora::ToolbarLayoutKey() {
    return QString::fromLatin1(kAppTitle) + QStringLiteral("/chToolbar");
}

void frmChartora::Toolbar_Change() {
    ToolbarLayout::Save(Toolbar, ToolbarLayoutKey());
}

// Modified mark --------------------------------------------------------------------------------

bool frmChartora::Modified() const {
    // A window with a document slot answers from the slot; modified_ serves a window that has
    // none.
    if (const DocumentSlot* slot = General::SlotOf(*this)) return slot->Modified;
    return modified_;
}

void frmChartora::SetModified(bool modified) {
    modified_ = modified;
    General::SetDocumentModified(*this, modified);
}

void frmChartora::MarkChanged() {
    SetModified(true);
}

// Documents ------------------------------------------------------------------------------------

bool frmChartora::LoadFileOrRaise(const QString& path) {
    const QByteArray text = General::ReadFileBytes(path, Graph::kMaxDataFileBytes);
    // Check the file before anything of the present document is given up.
    Graph probe;
    probe.LoadGraphDataText(text);

    const BusyCursor busy;
    // An edit still open belongs to the old data and must be over before the graph is emptied and
    // the grid refilled.
    EndCellEdit();
    objGraph->InitialiseVariables();
    objGraph->LoadGraphDataText(text);
    GraphFileName = path;
    QCoreApplication::processEvents();
    FillFromGraph();
    // Cleared after the boxes and grid are filled, so a mark set during the filling does not
    // remain.
    SetModified(false);
    SetCaption(QString::fromLatin1(kCaptionPrefix) + General::FileTitle(GraphFileName));
    RefreshGraph();
    return true;
}

bool frmChartora::LoadFile(const QString& path) {
    try {
        return LoadFileOrRaise(path);
    } catch (const AppError& error) {
        ShowFileError(QStringLiteral("opened"), path, error.Description());
        return false;
    }
}

void frmChartora::ShowFileError(const QString& action, const QString& path, const QString& reason) {
    MessageBox::Show(this,
                     QStringLiteral("The graph file \"%1\" could not be %2.\n%3")
                         .arg(QDir::toNativeSeparators(path), action, reason),
                     MessageBox::kExclamation);
}

// True means that the caller may go on. Cancel stops it, and so does Yes when the save fails or
// its file dialog is cancelled, since the answer is then SaveFile's result.
bool frmChartora::AskToSave() {
    if (!Modified()) return true;
    General::BringDocumentToFront(*this);
    const QString text =
        General::LoadResText(573) + QStringLiteral("\r\n") + General::LoadResText(574);
    const int answer = MessageBox::Show(
        this, text, MessageBox::kYesNoCancel | MessageBox::kExclamation, FrameCaption());
    if (answer == MessageBox::kCancel) return false;
    if (answer == MessageBox::kYes) return SaveFile();
    // No gives the changes up only with the act it was asked for: the graph stays marked until
    // the window closes or another file is loaded into it, so that a close cancelled later (by
    // another window of the frame) or a file that cannot be loaded loses nothing.
    return true;
}

void frmChartora::OpenFileDialog() {
    CommonDialog& dialog = Dialog();
    dialog.DialogTitle = General::LoadResText(551);
    dialog.Filter = General::LoadResText(583);
    dialog.FilterIndex = 1;
    dialog.Flags = 0x281806;
    dialog.DefaultExt.clear();
    dialog.FileName = GraphFileName;
    // The file is chosen before the question about saving, so cancelling this dialog asks nothing
    // and changes nothing in the graph.
    if (!dialog.ShowOpen(DialogParent())) return;
    if (!AskToSave()) return;
    LoadFile(dialog.FileName);
}

// Works as a pair with SaveFile: an unnamed graph is sent here for a name, and SaveFile is then
// called again to write under it.
bool frmChartora::SaveFileAs() {
    CommonDialog& dialog = Dialog();
    dialog.DialogTitle = General::LoadResText(1007);
    dialog.Filter = General::LoadResText(584);
    dialog.DefaultExt = QStringLiteral("TBH");
    dialog.FilterIndex = 1;
    dialog.Flags = 0x288806;
    dialog.FileName = GraphFileName;
    if (!dialog.ShowSave(DialogParent())) return false;
    const QString previous = GraphFileName;
    GraphFileName = dialog.FileName;
    if (SaveFile()) return true;
    // After a failed save the graph keeps its old name, so the next plain save does not go to the
    // file that could not be written.
    GraphFileName = previous;
    return false;
}

bool frmChartora::SaveFile() {
    if (GraphFileName.isEmpty()) return SaveFileAs();
    // Text still being typed in a cell has to reach the graph before it is written; if the cell
    // cannot be committed, no file is touched.
    if (!CommitCellEdit()) return false;
    // Nothing is lost without a word: a text the file's code page cannot keep is named first.
    if (const std::optional<Graph::UnkeptText> unkept = objGraph->FirstUnkeptText()) {
        if (!Cp1252::AskToSaveUnkept(this, unkept->Place, unkept->Text)) return false;
    }
    try {
        // The busy pointer goes before any message.
        const BusyCursor busy;
        // An AppError from here skips the lines after the try block, so caption and mark change
        // only after a successful write.
        objGraph->SaveGraphData(GraphFileName);
    } catch (const AppError& error) {
        ShowFileError(QStringLiteral("saved"), GraphFileName, error.Description());
        return false;
    }
    SetCaption(QString::fromLatin1(kCaptionPrefix) + General::FileTitle(GraphFileName));
    SetModified(false);
    return true;
}

// False keeps the window open.
bool frmChartora::QueryUnload() {
    // What is being typed counts, in a cell or in the title and label boxes: it is committed,
    // and then the question is asked. A box closing with its window never loses the focus.
    if (!CommitCellEdit()) return false;
    CommitTitleAndLabels();
    // Asked after both commits, because they can turn an unchanged graph into a changed one.
    if (Modified()) return AskToSave();
    SetModified(false);
    return true;
}

QWidget* frmChartora::DialogParent() {
    // Dialogs belong to the frame window if there is one, otherwise to this window.
    return MDIForm() != nullptr ? static_cast<QWidget*>(MDIForm()) : this;
}
