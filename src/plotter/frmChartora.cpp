/*
 * Edits a graph through a title box, two axis label boxes and a data grid on the left, and paints
 * the result on the right, with a draggable bar between. The Graph object holds the document:
 * edits are written to it, the modified mark is set when its value really changed, and a repaint
 * follows, while loading and sorting flow back into the controls through FillFromGraph. Menus,
 * toolbar and pop-up lead to shared command methods. Controls must be created before
 * connectSignals runs, and the first SetTag or SetFileName runs Form_Load, which supplies captions
 * and layout.
 */
#include "plotter/frmChartora.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QUrl>

#include "chart/Graph.h"
#include "chart/MetaFilePicture.h"
#include "chart/MetaFilePlayer.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/AppError.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Globals.h"
#include "platform/HandlerGuard.h"
#include "platform/InterfaceTexts.h"
#include "platform/LimitedLineEdit.h"
#include "platform/MessageBox.h"
#include "platform/SharedFunctions.h"
#include "platform/ToolbarImages.h"
#include "platform/ToolbarLayout.h"
#include "plotter/PictureBox.h"
#include "plotter/PlotterLayout.h"

namespace {

constexpr int kTwips = FlexGrid::kTwipsPerPixel;
constexpr int kToolbarHeightPx = 24;        // 360 twips
constexpr int kRowNumberColumnTwips = 600;  // room for "40" beside the data
const QString kAppTitle = QStringLiteral("Tabulon");
const QString kCaptionPrefix = QStringLiteral("Chartora - ");

// Layout numbers are in twips and widgets take pixels. The argument is a double, so the fraction
// survives the division and is rounded to the nearest pixel. The toolbar height above, 24 pixels
// for 360 twips, gives 15 twips to the pixel, so Px(4695) is 313.
int Px(double twips) {
    return General::NearestInt(twips / kTwips);
}

// The common dialog of the frame, or one of the window's own where there is no frame.
CommonDialog& Dialog() {
    // The dialog object is shared, so a filter, flag or file name left by one command is still
    // there for the next. Callers therefore set the fields they depend on before showing it.
    if (frmMDI* frame = MDIForm()) return frame->CommonDialog;
    static CommonDialog standalone;
    return standalone;
}

QString FrameCaption() {
    return MDIForm() != nullptr ? MDIForm()->Caption() : kAppTitle;
}

// The character code of a key event's text; 0 when it carries none.
int KeyAsciiOf(const QKeyEvent* event) {
    // Longer texts and characters above 255 also give 0, which eventFilter takes to mean that the
    // key is passed on untouched: "é" returns 233, "€" returns 0.
    const QString text = event->text();
    if (text.size() != 1) return 0;
    const char16_t c = text.at(0).unicode();
    return c < 256 ? c : 0;
}

// The position in the list is the number the click handlers switch on, so the order of the calls
// decides which command an entry runs. The menu owns the action; the list only refers to it.
QAction* AddItem(QMenu* menu, QList<QAction*>& items) {
    QAction* item = menu->addAction(QString());
    items << item;
    return item;
}

}  // namespace

frmChartora::frmChartora(QWidget* parent) : QWidget(parent), objGraph(std::make_unique<Graph>()) {
    // Form_Initialize: the graph comes with the window.
    objGraph->SetGraphTitle(General::LoadResText(570));
    setAcceptDrops(true);
    // connectSignals walks the lists and pointers filled by these three calls, so it has to come
    // last among them. The graph received its title before any signal was connected, so that step
    // cannot mark the new document as changed.
    CreateControls();
    CreateMenus();
    CreateToolbar();
    connectSignals();
    resize(sizeHint());
}

// The width is the picture's left edge plus its width: 4980 + 5400 = 10380 twips, or 692 pixels.
// The height follows the picture as well; Form_Resize later gives the input panel the same height.
QSize frmChartora::sizeHint() const {
    return QSize(Px(4980 + 5400), Px(PlotterLayout::kPaneTop + 4920));
}

// The slot is freed while the window is still whole, since members such as objGraph are destroyed
// only after this body has run.
frmChartora::~frmChartora() {
    General::FreeSlot(*this);
}

// Creation -------------------------------------------------------------------------------------

void frmChartora::CreateControls() {
    // The sizes set here are starting values; Form_Resize and the bar stretch them later. Parents
    // own their child widgets, so nothing here is deleted by hand.
    picInputFields = new QWidget(this);
    picInputFields->setGeometry(0, Px(PlotterLayout::kPaneTop), Px(4695), Px(5655));
    const QFont boxFont(QStringLiteral("Arial"), 10);
    // The labels carry only these numbers as tags for now. LoadCaptions calls ApplyTagCaptions on
    // the window once the form loads.
    const int captions[3] = {575, 571, 572};
    for (int i = 0; i < 3; ++i) {
        lblFieldLabel[i] = new QLabel(picInputFields);
        General::SetTag(lblFieldLabel[i], QString::number(captions[i]));
        lblFieldLabel[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblFieldLabel[i]->setGeometry(Px(120), Px(120 + 480 * i), Px(1215), Px(255));
    }
    txtGraphTitle = new LimitedLineEdit(30, picInputFields);
    txtLabel[0] = new LimitedLineEdit(30, picInputFields);
    txtLabel[1] = new LimitedLineEdit(30, picInputFields);
    // The order must match the labels above, because label i becomes the buddy of box i. The event
    // filter installed on each box is what applies its text when the focus leaves it.
    LimitedLineEdit* boxes[3] = {txtGraphTitle, txtLabel[0], txtLabel[1]};
    for (int i = 0; i < 3; ++i) {
        boxes[i]->setGeometry(Px(1440), Px(480 * i), Px(2295), Px(375));
        boxes[i]->setFont(boxFont);
        boxes[i]->installEventFilter(this);
        lblFieldLabel[i]->setBuddy(boxes[i]);
    }

    // Row 0 holds the headings and column 0 the row numbers, so the data starts at cell (1, 1) and
    // a grid cell (r, c) stands for Data(r - 1, c - 1) of the graph.
    DataGrid = new FlexGrid(PlotterLayout::kGridRows, 3, 1, 1, picInputFields);
    DataGrid->setGeometry(0, Px(1440), Px(3615), Px(3975));
    // One editor serves all cells. It is a sibling of the grid, not its child, so StartCellEdit
    // has to add the grid's own position when it places the box over a cell.
    txtEdit = new LimitedLineEdit(20, picInputFields);
    txtEdit->hide();
    txtEdit->installEventFilter(this);

    cmdResize = new QPushButton(this);
    cmdResize->setCheckable(true);
    cmdResize->setCursor(Qt::SizeHorCursor);
    // Without a focus policy a press on the bar leaves the focus where it is, so starting to
    // resize does not end the typing in one of the boxes.
    cmdResize->setFocusPolicy(Qt::NoFocus);
    cmdResize->setGeometry(Px(4800), Px(PlotterLayout::kPaneTop), Px(PlotterLayout::kBarWidth),
                           Px(4935));
    cmdResize->installEventFilter(this);

    picGraph = new PictureBox(this);
    picGraph->setGeometry(Px(4980), Px(PlotterLayout::kPaneTop), Px(5400), Px(4920));
    picGraph->Paint = [this](QPainter& painter) { picGraph_Paint(painter); };
    // A press only arms the drag. It starts in MouseMove once the pointer has gone far enough, so
    // a plain click never writes the drag file.
    picGraph->MouseDown = [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) {
            dragStart_ = event->position().toPoint();
            dragArmed_ = true;
        }
    };
    picGraph->MouseMove = [this](QMouseEvent* event) {
        if (!dragArmed_ || !(event->buttons() & Qt::LeftButton)) return;
        // The distance is the sum of both offsets: with a start distance of 10, a move by (5, 4)
        // is still a click and one by (6, 4) starts the drag.
        if ((event->position().toPoint() - dragStart_).manhattanLength() <
            QApplication::startDragDistance()) {
            return;
        }
        // Disarmed first, because the drag runs its own event loop and further moves must not
        // start a second one.
        dragArmed_ = false;
        // WriteDragFile can throw, and an exception must not leave a Qt event handler, so the call
        // goes through RunGuarded.
        RunGuarded(this, [this] { picGraph_OLEStartDrag(); });
    };
    picGraph->MouseUp = [this](QMouseEvent* event) {
        dragArmed_ = false;
        if (event->button() == Qt::RightButton) {
            mnuPopup->popup(picGraph->mapToGlobal(event->position().toPoint()));
        }
    };
    // The picture uses the same routine as the window's own drop events, so a graph file can be
    // dropped on either.
    picGraph->Drop = [this](const QMimeData* data, bool drop) { return HandleOLEDrop(data, drop); };
}

void frmChartora::CreateMenus() {
    FileMenu = new QMenu(this);
    // Entries are counted from 0 and SubFileMenu_Click knows them by number; 3, 7 and 9 have no
    // case there. The shortcuts below rely on the same numbers, so inserting an entry shifts all
    // of them.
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
    // Entries 0 to 3 are the graph types and 5 is the 3D switch. They are in no action group, so
    // UpdateGraphTypeControls has to keep a single type checked.
    for (int i = 0; i <= 3; ++i) SubGraphMenu[i]->setCheckable(true);
    SubGraphMenu[5]->setCheckable(true);
    SubGraphMenu[0]->setChecked(true);
    // Entries 3 and 7 start disabled; each paint of the picture sets their state anew.
    SubGraphMenu[3]->setEnabled(false);
    SubGraphMenu[7]->setEnabled(false);

    DataMenu = new QMenu(this);
    for (int i = 0; i <= 4; ++i) AddItem(DataMenu, SubDataMenu);

    HelpMenu = new QMenu(this);
    AddItem(HelpMenu, SubHelpMenu);

    // The picture's pop-up menu keeps its own fixed captions.
    mnuPopup = new QMenu(this);
    // The dashes take an index too, so the three commands arrive in SubPopupMenu_Click as 0, 2 and
    // 4.
    const char* popup[] = {"&New Graph...", "-", "&Copy Graph", "-", "&Print..."};
    for (const char* caption : popup) {
        General::SetCaption(AddItem(mnuPopup, mnuSubPopup), QString::fromLatin1(caption));
    }
}

void frmChartora::CreateToolbar() {
    Toolbar = new QToolBar(this);
    Toolbar->setGeometry(0, 0, width(), kToolbarHeightPx);
    Toolbar->setIconSize(QSize(16, 16));
    TypeButtons = new QActionGroup(this);
    // Buttons are counted from 1 and the separators keep their numbers 4 and 10, which the icon
    // table in Form_Load and the switch in Toolbar_ButtonClick both count on. The number is also
    // stored in the action itself.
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
    // Graph type t belongs to button t + 5, so type 0 is button 5 and type 3 is button 8. The
    // group lets a click check one of them and releases the others.
    for (int index = 5; index <= 8; ++index) {
        Buttons[index]->setCheckable(true);
        TypeButtons->addAction(Buttons[index]);
    }
    Buttons[5]->setChecked(true);
    // The 3D button stays outside the group, since it is switched independently of the type.
    Buttons[9]->setCheckable(true);
    ToolbarLayout::EnableCustomizing(Toolbar, [this] { Toolbar_Change(); });
}

void frmChartora::connectSignals() {
    for (int i = 0; i < SubFileMenu.size(); ++i) {
        connect(SubFileMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SubFileMenu_Click(i); }); });
    }
    for (int i = 0; i < SubEditMenu.size(); ++i) {
        connect(SubEditMenu[i], &QAction::triggered, this,
                [this, i] { RunGuarded(this, [this, i] { SubEditMenu_Click(i); }); });
    }
    // The triggered signal comes from a user's choice and not from setChecked, so
    // UpdateGraphTypeControls can set the check marks without running the command again.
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
    // These two menus work out which entries are available at the moment they open, so edits need
    // not keep them up to date.
    connect(EditMenu, &QMenu::aboutToShow, this, [this] { EditMenu_Click(); });
    connect(DataMenu, &QMenu::aboutToShow, this, [this] { DataMenu_Click(); });
    for (int index = 1; index <= 11; ++index) {
        if (index == 4 || index == 10) continue;
        connect(Buttons[index], &QAction::triggered, this,
                [this, index] { RunGuarded(this, [this, index] { Toolbar_ButtonClick(index); }); });
    }
    connect(DataGrid, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        RunGuarded(this, [this, &keyAscii] { DataGrid_KeyPress(keyAscii); });
    });
    connect(DataGrid, &FlexGrid::LeaveCell, this,
            [this] { RunGuarded(this, [this] { DataGrid_LeaveCell(); }); });
    connect(DataGrid, &FlexGrid::Scroll, this, [this] { DataGrid_Scroll(); });
    // Return in a line edit arrives as a signal and is passed on as character code 13, so the text
    // is applied without leaving the box.
    connect(txtGraphTitle, &QLineEdit::returnPressed, this, [this] {
        int key = 13;
        txtGraphTitle_KeyPress(key);
    });
    for (int i = 0; i < 2; ++i) {
        connect(txtLabel[i], &QLineEdit::returnPressed, this, [this, i] {
            int key = 13;
            txtLabel_KeyPress(i, key);
        });
    }
    connect(objGraph.get(), &Graph::RedrawGraph, this, [this] {
        // A dialog of the graph changed a setting that the file stores.
        MarkChanged();
        RefreshGraph();
    });
    // A change of plot type can alter both the number of columns and what their headings say.
    connect(objGraph.get(), &Graph::PlotTypeChanged, this, [this] { UpdateGridHeadings(); });
}

// ToolWindow -----------------------------------------------------------------------------------

QString frmChartora::Tag() const {
    return tag_;
}

void frmChartora::SetTag(const QString& tag) {
    tag_ = tag;
    // Whichever of SetTag and SetFileName comes first loads the form; loaded_ keeps the other from
    // doing it again.
    if (!loaded_) Form_Load();
}

void frmChartora::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

QList<QMenu*> frmChartora::Menus() {
    return {FileMenu, EditMenu, GraphMenu, DataMenu, HelpMenu};
}

Graph* frmChartora::GraphObject() {
    return objGraph.get();
}

void frmChartora::Form_Load() {
    // Set before the work starts, so a call that comes back during loading does not load a second
    // time.
    loaded_ = true;
    LoadCaptions();
    QFont gridFont(QStringLiteral("Arial"), 10);
    DataGrid->SetGridFont(gridFont);
    DataGrid->SetColWidth(0, kRowNumberColumnTwips);
    DataGrid->SetRow(1);
    DataGrid->SetCol(1);
    txtEdit->clear();
    // Indexed by button number, hence the leading 0. A 0 means that no icon is set, as for the
    // separators 4 and 10.
    const int images[12] = {0, 1, 2, 3, 0, 4, 5, 6, 7, 8, 0, 19};
    for (int index = 1; index <= 11; ++index) {
        if (images[index] > 0) Buttons[index]->setIcon(General::ToolbarImage(images[index]));
    }
    UpdateGridHeadings();
    Form_Resize();
}

void frmChartora::LoadCaptions() {
    FileMenu->setTitle(General::LoadResText(500));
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
    // The constructor gave the graph this same text, so the box and the graph start out alike and
    // leaving the untouched box does not count as a change.
    txtGraphTitle->setText(General::LoadResText(570));
}

void frmChartora::SetFileName(const QString& fileName) {
    // An empty name means a new graph, and only the toolbar layout is restored. If the file fails
    // to load, the AppError goes on to the caller and the lines after the load are skipped.
    if (!loaded_) Form_Load();
    if (!fileName.isEmpty()) {
        // The opener reports a file that cannot be loaded, naming it.
        if (!LoadFileOrRaise(fileName)) return;
    }
    QCoreApplication::processEvents();
    ToolbarLayout::Restore(Toolbar, ToolbarLayoutKey());
}

QString frmChartora::ToolbarLayoutKey() {
    return kAppTitle + QStringLiteral("/chToolbar");
}

void frmChartora::Toolbar_Change() {
    ToolbarLayout::Save(Toolbar, ToolbarLayoutKey());
}

// Modified mark --------------------------------------------------------------------------------

bool frmChartora::Modified() const {
    // The document slot has the last word. The window's own flag counts only when it has no slot,
    // and SetModified writes both so that they agree.
    if (const DocumentSlot* slot = General::SlotOf(*this)) return slot->Modified;
    return modified_;
}

void frmChartora::SetModified(bool modified) {
    modified_ = modified;
    if (DocumentSlot* slot = General::SlotOf(*this)) slot->Modified = modified;
    setWindowModified(modified);
}

void frmChartora::MarkChanged() {
    SetModified(true);
}

// Documents ------------------------------------------------------------------------------------

bool frmChartora::LoadFileOrRaise(const QString& path) {
    // Failures leave here as AppError; LoadFile is the variant that shows them to the user
    // instead. A return value of false does not occur.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AppError(RuntimeError::kFileNotFound, file.errorString());
    }
    const QByteArray text = file.readAll();
    // Check the file before anything of the present document is given up.
    Graph probe;
    // The probe throws on text it cannot read, while objGraph, the file name and the controls are
    // still those of the present document.
    probe.LoadGraphDataText(text);

    // Override cursors are stacked, so each one set must be taken off again. The local object does
    // this on a normal return and also when something below throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restoreCursor;
    // The open editor is closed without being written, since its text belongs to the old document.
    // Left open, it could be committed into the new graph when FillFromGraph moves the current
    // cell.
    EndCellEdit();
    objGraph->InitialiseVariables();
    objGraph->LoadGraphDataText(text);
    GraphFileName = path;
    QCoreApplication::processEvents();
    FillFromGraph();
    // Cleared only after the controls are filled, so a mark set by a signal during loading does
    // not make a freshly opened file look edited.
    SetModified(false);
    SetCaption(kCaptionPrefix + General::FileTitle(GraphFileName));
    RefreshGraph();
    return true;
}

bool frmChartora::LoadFile(const QString& path) {
    // Used by the open dialog and by drops, where no caller would report the error. Only AppError
    // is turned into a message; other exceptions pass through.
    try {
        return LoadFileOrRaise(path);
    } catch (const AppError& error) {
        ShowFileError(QStringLiteral("opened"), path, error.Description());
        return false;
    }
}

void frmChartora::ShowFileError(const QString& action, const QString& path, const QString& reason) {
    // The three values go into one arg call, which fills all places in a single pass. With chained
    // calls a path containing "%2" would itself be replaced.
    MessageBox::Show(this,
                     QStringLiteral("The graph file \"%1\" could not be %2.\n%3")
                         .arg(QDir::toNativeSeparators(path), action, reason),
                     MessageBox::kExclamation);
}

bool frmChartora::AskToSave() {
    // True means the caller may give up the document. Cancel returns false, and so does Yes when
    // the save fails or its file dialog is cancelled.
    if (!Modified()) return true;
    const QString text =
        General::LoadResText(573) + QStringLiteral("\r\n") + General::LoadResText(574);
    const int answer = MessageBox::Show(
        this, text, MessageBox::kYesNoCancel | MessageBox::kExclamation, FrameCaption());
    if (answer == MessageBox::kCancel) return false;
    if (answer == MessageBox::kYes) return SaveFile();
    // The user chose to drop the changes, so the mark is cleared and a later QueryUnload does not
    // ask again.
    SetModified(false);
    return true;
}

void frmChartora::OpenFileDialog() {
    CommonDialog& dialog = Dialog();
    dialog.DialogTitle = General::LoadResText(551);
    dialog.Filter = General::LoadResText(583);
    dialog.FilterIndex = 1;
    dialog.Flags = 0x281806;
    // A default extension may remain from the save or export command, which use the same dialog
    // object.
    dialog.DefaultExt.clear();
    dialog.FileName = GraphFileName;
    if (!dialog.ShowOpen(DialogParent())) return;
    if (!AskToSave()) return;
    LoadFile(dialog.FileName);
}

bool frmChartora::SaveFileAs() {
    CommonDialog& dialog = Dialog();
    dialog.DialogTitle = General::LoadResText(1007);
    dialog.Filter = General::LoadResText(584);
    dialog.DefaultExt = QStringLiteral("TBH");
    dialog.FilterIndex = 1;
    dialog.Flags = 0x288806;
    dialog.FileName = GraphFileName;
    if (!dialog.ShowSave(DialogParent())) return false;
    // SaveFile writes to GraphFileName, so the new name has to be in place before the call. If
    // writing fails the old name returns, and the next save does not go to a path that never
    // worked.
    const QString previous = GraphFileName;
    GraphFileName = dialog.FileName;
    if (SaveFile()) return true;
    GraphFileName = previous;
    return false;
}

bool frmChartora::SaveFile() {
    // An unnamed graph goes to SaveFileAs, which obtains a name and calls back here to write the
    // file.
    if (GraphFileName.isEmpty()) return SaveFileAs();
    // Text still in the cell editor is not yet in the graph and would be missing from the file.
    CommitCellEdit();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        objGraph->SaveGraphData(GraphFileName);
    } catch (const AppError& error) {
        // The wait cursor is taken off before the message opens, so the user does not answer it
        // under an hourglass.
        QApplication::restoreOverrideCursor();
        ShowFileError(QStringLiteral("saved"), GraphFileName, error.Description());
        return false;
    }
    QApplication::restoreOverrideCursor();
    SetCaption(kCaptionPrefix + General::FileTitle(GraphFileName));
    SetModified(false);
    return true;
}

bool frmChartora::QueryUnload() {
    // False tells the caller not to go on with closing: the user cancelled, or the requested save
    // did not succeed.
    if (Modified()) return AskToSave();
    SetModified(false);
    return true;
}

QWidget* frmChartora::DialogParent() {
    return MDIForm() != nullptr ? static_cast<QWidget*>(MDIForm()) : this;
}

// Data grid ------------------------------------------------------------------------------------

bool frmChartora::IsValueColumn(int col) const {
    // Columns from 2 on hold values and have their keys filtered. Column 1 takes free text, as it
    // can hold category names.
    return col >= 2;
}

int frmChartora::GridWidthTwips() const {
    return DataGrid->width() * kTwips;
}

void frmChartora::UpdateGridHeadings() {
    // Read before SetCols, because the comparison further down needs the old count to tell whether
    // columns were added.
    const int before = DataGrid->Cols();
    const int32_t type = objGraph->GraphType();
    const bool xyTable = PlotterLayout::IsXYTable(type, objGraph->XYPlot());
    const int cols = PlotterLayout::GridColumnCount(type, objGraph->NumberOfDataSeries());
    DataGrid->SetCols(cols);
    if (xyTable) {
        DataGrid->SetTextMatrix(0, 1, QStringLiteral("X"));
        if (cols > 2) DataGrid->SetTextMatrix(0, 2, QStringLiteral("Y"));
    } else {
        DataGrid->SetTextMatrix(0, 1, QStringLiteral("Categories"));
        // Series count from 1 and begin in grid column 2, so column 2 shows the label of series 1
        // and column 4 that of series 3.
        for (int c = 2; c < cols; ++c)
            DataGrid->SetTextMatrix(0, c, objGraph->DataSeriesLabel(c - 1));
    }
    for (int c = 1; c < cols; ++c) DataGrid->SetCellAlignmentAt(0, c, FlexGrid::kAlignCentre);
    for (int r = 1; r < PlotterLayout::kGridRows; ++r) {
        DataGrid->SetTextMatrix(r, 0, QString::number(r));
    }
    // Added columns are filled from the graph. FillFromGraph calls this method again, but by then
    // the count no longer grows, so the recursion ends.
    if (cols > before) FillFromGraph();
    SetColumnWidths(GridWidthTwips());
}

void frmChartora::SetColumnWidths(int width) {
    // The result covers the data columns alone: widths[0] belongs to grid column 1. The row number
    // column keeps its width, which is passed in so that it can be taken into account.
    const std::vector<int> widths = PlotterLayout::ColumnWidths(
        width, DataGrid->ColWidth(0), DataGrid->Cols(), objGraph->XYPlot());
    for (size_t c = 0; c < widths.size(); ++c) {
        DataGrid->SetColWidth(static_cast<int>(c) + 1, widths[c]);
    }
}

void frmChartora::GetDataFromGraphObject() {
    // FillFromGraph also serves loading and so does not set the mark itself. This variant is for
    // data that was changed in the graph and counts as an edit.
    FillFromGraph();
    MarkChanged();
}

void frmChartora::FillFromGraph() {
    txtGraphTitle->setText(objGraph->GraphTitle());
    txtLabel[0]->setText(objGraph->HorizontalAxisLabel());
    txtLabel[1]->setText(objGraph->VerticalAxisLabel());
    // The grid must have its final number of columns before the loop below runs up to Cols().
    UpdateGridHeadings();
    for (int r = 1; r < PlotterLayout::kGridRows; ++r) {
        for (int c = 1; c < DataGrid->Cols(); ++c) {
            DataGrid->SetTextMatrix(r, c, objGraph->Data(r - 1, c - 1));
        }
    }
    DataGrid->SetCol(1);
    DataGrid->SetRow(1);
    UpdateGraphTypeControls();
}

// Decides which key opens the cell editor and with what text. A typed character is added to the
// cell's content rather than replacing it: "5" on a cell holding "12" opens the editor with "125".
void frmChartora::DataGrid_KeyPress(int& keyAscii) {
    const int k = keyAscii;
    const QString text = DataGrid->Text();
    // Backspace (8) and Escape (27) open the editor with the text unchanged.
    if (k == 8 || k == 27) {
        StartCellEdit(text);
        return;
    }
    // Code 61, the equals sign, is left out and opens nothing; neither do control codes such as
    // 13.
    if ((k >= 32 && k <= 60) || (k >= 62 && k <= 255)) {
        int kept = k;
        // A result of 0 means the character is not accepted in a value column. The editor still
        // opens, but with the old text alone.
        if (IsValueColumn(DataGrid->Col())) kept = General::FilterKey(static_cast<int16_t>(k), "R");
        StartCellEdit(kept != 0 ? text + QChar(kept) : text);
    }
}

void frmChartora::StartCellEdit(const QString& text) {
    // A second start would overwrite what has been typed so far.
    if (Editing) return;
    txtEdit->setText(text);
    // Cell positions are given in twips relative to the grid; the grid's own offset makes them
    // positions in the panel that holds the editor.
    txtEdit->setGeometry(DataGrid->x() + Px(DataGrid->CellLeft()),
                         DataGrid->y() + Px(DataGrid->CellTop()), Px(DataGrid->CellWidth()),
                         Px(DataGrid->CellHeight()));
    txtEdit->setFont(DataGrid->CellFontAt(DataGrid->Row(), DataGrid->Col()));
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setCursorPosition(static_cast<int>(text.size()));
    txtEdit->setFocus();
    Editing = true;
}

void frmChartora::EndCellEdit() {
    // Closes the editor without writing anything, which is what Escape needs. Code that wants to
    // keep the text has to go through CommitCellEdit.
    if (!Editing) return;
    txtEdit->hide();
    Editing = false;
    // With the focus back on the grid, the next key reaches DataGrid_KeyPress and can open the
    // editor again.
    DataGrid->setFocus();
}

void frmChartora::CommitCellEdit() {
    // The grid's LeaveCell signal and the processEvents call below can lead back here while a
    // commit is running; such a nested call does nothing.
    if (committing_) return;
    committing_ = true;
    if (Editing) {
        QString t = txtEdit->text();
        // Blanks only are trimmed.
        while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        // Unchanged text touches neither the graph nor the modified mark. Otherwise the grid and
        // the graph are both updated, as each keeps its own copy: an edit in cell (3, 2) goes to
        // Data(2, 1).
        if (t != DataGrid->Text()) {
            DataGrid->SetText(t);
            objGraph->SetData(DataGrid->Row() - 1, DataGrid->Col() - 1, t);
            SetModified(true);
            RefreshGraph();
        }
    }
    EndCellEdit();
    QCoreApplication::processEvents();
    committing_ = false;
}

void frmChartora::DataGrid_LeaveCell() {
    // The commit writes to the grid's current row and column, so it has to happen while these
    // still name the cell that was edited.
    CommitCellEdit();
}

void frmChartora::DataGrid_Scroll() {
    // The editor stands at a fixed place and would not follow its cell when the grid scrolls, so
    // it is closed, and its text is not written.
    EndCellEdit();
}

bool frmChartora::txtEdit_KeyDown(int key) {
    // The position is read before any commit, since that processes pending events and may move the
    // current cell. The new cell is then counted from where the editing took place. The method
    // returns true when the key has been used up.
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    const int lastCol = DataGrid->Cols() - 1;
    const int lastRow = DataGrid->Rows() - 1;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CommitCellEdit();
            // Return moves right, then to the first data column of the next row. With three grid
            // columns it goes from (4, 1) to (4, 2) and on to (5, 1); in the last cell of the last
            // row it stays.
            if (col < lastCol) {
                DataGrid->SetCol(col + 1);
            } else if (row < lastRow) {
                DataGrid->SetRow(row + 1);
                DataGrid->SetCol(1);
            }
            return true;
        case Qt::Key_Escape:
            EndCellEdit();
            return true;
        case Qt::Key_Left:
            // Left leaves the cell only with the cursor before the first character, and Right only
            // after the last; elsewhere they move within the text.
            if (txtEdit->cursorPosition() != 0) return false;
            CommitCellEdit();
            if (col > DataGrid->FixedCols()) {
                if (col - 1 >= 1) DataGrid->SetCol(col - 1);
            }
            return true;
        case Qt::Key_Right:
            if (txtEdit->cursorPosition() != txtEdit->text().size()) return false;
            CommitCellEdit();
            if (col < lastCol) DataGrid->SetCol(col + 1);
            return true;
        case Qt::Key_Up:
            // Up and Down have no use inside a single line, so they leave the cell wherever the
            // cursor stands. At the first or last row the text is committed but the cell stays.
            CommitCellEdit();
            if (row > DataGrid->FixedRows()) {
                if (row - 1 >= 1) DataGrid->SetRow(row - 1);
            }
            return true;
        case Qt::Key_Down:
            CommitCellEdit();
            if (row < lastRow) DataGrid->SetRow(row + 1);
            return true;
        default:
            return false;
    }
}

void frmChartora::txtEdit_KeyPress(int& keyAscii) {
    if (IsValueColumn(DataGrid->Col())) {
        // Setting the code to 0 makes eventFilter swallow the key before the editor sees it.
        keyAscii = General::FilterKey(static_cast<int16_t>(keyAscii), "R");
    }
}

// Title, labels and type controls ----------------------------------------------------------------

void frmChartora::txtGraphTitle_KeyPress(int& keyAscii) {
    if (keyAscii == 13) txtGraphTitle_LostFocus();
}

void frmChartora::txtGraphTitle_LostFocus() {
    // Both values compared come from the graph, so what counts is what it stored and not what the
    // box shows. The repaint follows in either case.
    const QString before = objGraph->GraphTitle();
    objGraph->SetGraphTitle(txtGraphTitle->text());
    if (objGraph->GraphTitle() != before) MarkChanged();
    RefreshGraph();
}

void frmChartora::txtLabel_KeyPress(int index, int& keyAscii) {
    // Two callers lead here: returnPressed with 13, and eventFilter with a semicolon, which is set
    // to 0 so that it does not enter the label.
    if (keyAscii == 13) {
        ApplyAxisLabel(index);
    } else if (keyAscii == ';') {
        keyAscii = 0;
    }
}

void frmChartora::txtLabel_LostFocus(int index) {
    ApplyAxisLabel(index);
}

void frmChartora::ApplyAxisLabel(int index) {
    // Index 0 is the horizontal axis and 1 the vertical one, the same order as the two boxes.
    if (index == 0) {
        const QString before = objGraph->HorizontalAxisLabel();
        objGraph->SetHorizontalAxisLabel(txtLabel[0]->text());
        if (objGraph->HorizontalAxisLabel() != before) MarkChanged();
    } else {
        const QString before = objGraph->VerticalAxisLabel();
        objGraph->SetVerticalAxisLabel(txtLabel[1]->text());
        if (objGraph->VerticalAxisLabel() != before) MarkChanged();
    }
    RefreshGraph();
}

void frmChartora::UpdateGraphTypeControls() {
    const int32_t type = objGraph->GraphType();
    // All marks are cleared first, then one menu entry and one button are set: type 2 checks
    // SubGraphMenu[2] and Buttons[7]. A type outside 0 to 3 leaves none checked.
    for (int i = 0; i <= 3; ++i) {
        SubGraphMenu[i]->setChecked(false);
        Buttons[i + 5]->setChecked(false);
    }
    if (type >= 0 && type <= 3) {
        SubGraphMenu[type]->setChecked(true);
        Buttons[type + 5]->setChecked(true);
    }
    Buttons[9]->setEnabled(objGraph->CanBe3D());
    Buttons[9]->setChecked(objGraph->Graph3D());
    SubGraphMenu[5]->setChecked(objGraph->Graph3D());
    UpdateGridHeadings();
}

void frmChartora::SetGraphType(int type) {
    const int32_t before = objGraph->GraphType();
    const bool before3D = objGraph->Graph3D();
    objGraph->SetGraphType(type);
    // The mark follows what the graph reports after the call, not what was asked for. The 3D
    // setting is compared as well, in case it changes along with the type.
    if (objGraph->GraphType() != before || objGraph->Graph3D() != before3D) MarkChanged();
    RefreshGraph();
    // Needed even when the type stayed the same: clicking a checked menu entry unchecks it, and
    // this puts the mark back.
    UpdateGraphTypeControls();
}

void frmChartora::SetGraph3D(bool on) {
    const bool before = objGraph->Graph3D();
    objGraph->SetGraph3D(on);
    if (objGraph->Graph3D() != before) MarkChanged();
    RefreshGraph();
    UpdateGraphTypeControls();
}

// Layout and picture ---------------------------------------------------------------------------

void frmChartora::cmdResize_MouseDown() {
    Resizing = true;
    SplitPosition = cmdResize->x() * kTwips;
}

void frmChartora::cmdResize_MouseMove(int xTwips) {
    if (!Resizing) return;
    const double windowWidth = width() * kTwips;
    // xTwips is measured from the bar's own left edge. Since the bar moves along with each step,
    // the next position is worked out from the one just reached and not from where the drag began.
    SplitPosition = PlotterLayout::SplitPosition(SplitPosition, xTwips, windowWidth);
    const double panelWidth =
        std::max(0.0, SplitPosition - picInputFields->x() * kTwips - PlotterLayout::kPanelToBar);
    picInputFields->resize(Px(panelWidth), picInputFields->height());
    // The picture begins beyond the bar, with the same gap as between panel and bar. Its width
    // takes what is left of the window and stops at 0.
    const double graphLeft = SplitPosition + PlotterLayout::kPanelToBar + PlotterLayout::kBarWidth;
    picGraph->setGeometry(Px(graphLeft), picGraph->y(), std::max(0, width() - Px(graphLeft)),
                          picGraph->height());
    cmdResize->move(Px(SplitPosition), cmdResize->y());
    picInputFields_Resize();
}

void frmChartora::cmdResize_MouseUp() {
    Resizing = false;
    cmdResize->setChecked(false);
}

void frmChartora::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmChartora::Form_Resize() {
    // CreateToolbar is the last of the creating steps, so once the toolbar exists the other
    // controls used here do too.
    if (Toolbar == nullptr) return;
    Toolbar->setGeometry(0, 0, width(), kToolbarHeightPx);
    const int minimum = Px(PlotterLayout::kMinPicture);
    // The picture fills the space to the right and bottom but keeps a minimum, even if it then
    // reaches past the window's edge. At the starting size it gets 692 - 332 = 360 pixels. The
    // panel's width is left to the bar.
    const int graphWidth = std::max(width() - picGraph->x(), minimum);
    const int graphHeight = std::max(height() - picGraph->y(), minimum);
    picGraph->resize(graphWidth, graphHeight);
    picInputFields->resize(picInputFields->width(), graphHeight);
    cmdResize->resize(cmdResize->width(), graphHeight);
    picInputFields_Resize();
    RefreshGraph();
}

void frmChartora::picInputFields_Resize() {
    const int w = picInputFields->width() * kTwips;
    const int h = picInputFields->height() * kTwips;
    // When the panel becomes narrower than the grid the columns are fitted first, otherwise after
    // the grid has grown, so that they are not left wider than the grid between the two steps.
    const bool shrinkFirst = DataGrid->width() * kTwips > w;
    if (shrinkFirst) SetColumnWidths(w);
    const int gridTop = DataGrid->y() * kTwips;
    DataGrid->resize(Px(std::max(w, PlotterLayout::kMinPicture)),
                     Px(std::max(h - gridTop, PlotterLayout::kMinPicture)));
    // The boxes reach from their left edge to that of the panel's right side: 4695 - 1440 = 3255
    // twips, or 217 pixels. A panel narrower than that left edge gives 0.
    const int boxWidth = std::max(0, Px(w - txtGraphTitle->x() * kTwips));
    txtGraphTitle->resize(boxWidth, txtGraphTitle->height());
    txtLabel[0]->resize(boxWidth, txtLabel[0]->height());
    txtLabel[1]->resize(boxWidth, txtLabel[1]->height());
    if (!shrinkFirst) SetColumnWidths(w);
}

void frmChartora::RefreshGraph() {
    // Editing methods call this after changing the graph. The drawing itself, and the state of the
    // commands that depend on the data, are handled in picGraph_Paint.
    picGraph->Refresh();
}

void frmChartora::picGraph_Paint(QPainter& painter) {
    // A graph without data shows the empty white box, never a stale picture.
    if (objGraph->GraphHasData()) {
        if (const MetaFileHandle picture = objGraph->hMF()) {
            // The graph's size and the control's size together give the area to draw in; an empty
            // area is skipped.
            const QRect target = PlotterLayout::PictureRect(objGraph->Width(), objGraph->Height(),
                                                            picGraph->width(), picGraph->height());
            if (!target.isEmpty()) MetaFilePlayer::Play(painter, *picture, target);
        }
    }
    // The states that follow the picture.
    SubGraphMenu[3]->setEnabled(Buttons[8]->isEnabled());
    // The options command, menu entry 7 and button 11, is offered only while the graph has data.
    const bool hasData = objGraph->GraphHasData();
    SubGraphMenu[7]->setEnabled(hasData);
    Buttons[11]->setEnabled(hasData);
}

// Events ---------------------------------------------------------------------------------------

bool frmChartora::eventFilter(QObject* watched, QEvent* event) {
    // True means that the event stops here; false lets the watched widget handle it as usual.
    // Presses and releases of the bar go on to the button, while its moves are used up.
    if (watched == cmdResize) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                cmdResize_MouseDown();
                break;
            case QEvent::MouseMove:
                cmdResize_MouseMove(static_cast<QMouseEvent*>(event)->position().x() * kTwips);
                return true;
            case QEvent::MouseButtonRelease:
                cmdResize_MouseUp();
                break;
            default:
                break;
        }
        return false;
    }
    if (watched == txtEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Navigation keys come first, because they may close the editor. What remains is checked
        // as a character, and one that was set to 0 is swallowed.
        if (txtEdit_KeyDown(key->key())) return true;
        int keyAscii = KeyAsciiOf(key);
        if (keyAscii == 0) return false;
        txtEdit_KeyPress(keyAscii);
        return keyAscii == 0;
    }
    if (watched == txtGraphTitle && event->type() == QEvent::FocusOut) {
        txtGraphTitle_LostFocus();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != txtLabel[i]) continue;
        if (event->type() == QEvent::FocusOut) {
            txtLabel_LostFocus(i);
        } else if (event->type() == QEvent::KeyPress) {
            int keyAscii = KeyAsciiOf(static_cast<QKeyEvent*>(event));
            // Only the semicolon needs a check before the box receives it; Return comes through
            // the returnPressed connection.
            if (keyAscii == ';') {
                txtLabel_KeyPress(i, keyAscii);
                return keyAscii == 0;
            }
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void frmChartora::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The window has nothing to type into by itself, so the keyboard goes on to the grid.
    if (DataGrid->isVisible()) DataGrid->setFocus();
}

void frmChartora::dragEnterEvent(QDragEnterEvent* event) {
    // With false as second argument the data is only examined. The action is set to copy so that
    // the source does not treat the drop as a move and remove its file.
    if (HandleOLEDrop(event->mimeData(), false)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmChartora::dragMoveEvent(QDragMoveEvent* event) {
    if (HandleOLEDrop(event->mimeData(), false)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void frmChartora::dropEvent(QDropEvent* event) {
    if (HandleOLEDrop(event->mimeData(), true)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool frmChartora::HandleOLEDrop(const QMimeData* data, bool drop) {
    if (data == nullptr || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    // Exactly one local file is taken; several files or a web address are refused.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return false;
    const QString path = urls.front().toLocalFile();
    if (path.right(3).toLower() != QLatin1String("tbh")) return false;
    // The result says whether the data is of the right kind, so it stays true even when the user
    // cancels the question or the file cannot be loaded.
    if (drop && AskToSave()) LoadFile(path);
    return true;
}

QString frmChartora::WriteDragFile() {
    // Without a folder the path would start at the root of the drive, so the drag is given up with
    // an error.
    if (General::TempPath.isEmpty()) {
        throw AppError(RuntimeError::kPathFileAccess,
                       QStringLiteral("There is no temporary folder for the dragged graph."));
    }
    const QString path = General::TempPath + QStringLiteral("/Graph.emf");
    objGraph->ExportGraph(path);
    return path;
}

void frmChartora::picGraph_OLEStartDrag() {
    // The drag offers the address of a file, so the file must have been written before exec
    // starts. The drag takes over the mime data, and Qt disposes of the drag itself.
    const QString path = WriteDragFile();
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    auto* drag = new QDrag(picGraph);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

// Commands -------------------------------------------------------------------------------------

void frmChartora::SubFileMenu_Click(int index) {
    switch (index) {
        case 0:
            if (MDIForm() != nullptr) MDIForm()->ShowNewFileChooser();
            break;
        case 1:
            OpenFileDialog();
            break;
        case 2:
            // Inside an MDI area the surrounding subwindow has to be closed; closing only this
            // widget would leave an empty frame behind.
            if (parentWidget() != nullptr && parentWidget()->inherits("QMdiSubWindow")) {
                parentWidget()->close();
            } else {
                close();
            }
            break;
        case 4:
            SaveFile();
            break;
        case 5:
            SaveFileAs();
            break;
        case 6:
            ExportGraphDialog();
            break;
        case 8:
            ShowPrintDialog();
            break;
        case 10:
            if (MDIForm() != nullptr) MDIForm()->close();
            break;
        default:
            break;
    }
}

void frmChartora::ExportGraphDialog() {
    CommonDialog& dialog = Dialog();
    dialog.Filter = General::LoadResText(581);
    dialog.DefaultExt = QStringLiteral("EMF");
    dialog.FilterIndex = 1;
    dialog.Flags = 0x288806;
    dialog.DialogTitle = General::LoadResText(582);
    // Cleared so that the dialog does not propose the name of the graph file, which has another
    // format.
    dialog.FileName.clear();
    // A cancelled dialog ends the command; it never falls through to the clipboard.
    if (!dialog.ShowSave(DialogParent()) || dialog.FileName.isEmpty()) return;
    try {
        objGraph->ExportGraph(dialog.FileName);
    } catch (const AppError& error) {
        ShowFileError(QStringLiteral("exported"), dialog.FileName, error.Description());
    }
}

void frmChartora::EditMenu_Click() {
    // Data alone is not enough: the picture must be available as well, since it is what gets
    // copied.
    SubEditMenu[0]->setEnabled(objGraph->GraphHasData() && objGraph->hMF() != nullptr);
}

void frmChartora::SubEditMenu_Click(int index) {
    if (index == 0) {
        try {
            // An empty path sends the picture to the clipboard instead of a file.
            objGraph->ExportGraph(QString());
        } catch (const AppError& error) {
            MessageBox::Show(this,
                             QStringLiteral("The graph could not be copied to the clipboard.\n%1")
                                 .arg(error.Description()),
                             MessageBox::kExclamation);
        }
    } else if (index == 2) {
        TextStyle();
    }
}

void frmChartora::TextStyle() {
    CommonDialog& dialog = Dialog();
    dialog.Flags = 0x30001;
    dialog.FontName = objGraph->GraphFont();
    if (!dialog.ShowFont(DialogParent())) return;
    const QString before = objGraph->GraphFont();
    objGraph->SetGraphFont(dialog.FontName);  // size and styles chosen are not used
    if (objGraph->GraphFont() != before) MarkChanged();
    RefreshGraph();
}

void frmChartora::SubGraphMenu_Click(int index) {
    if (index >= 0 && index <= 3) {
        SetGraphType(index);
    } else if (index == 5) {
        // The new value comes from the graph, because the click has already flipped the entry's
        // own check mark.
        SetGraph3D(!objGraph->Graph3D());
    } else if (index == 7) {
        // Settings changed there come back through the RedrawGraph signal, which sets the mark and
        // repaints.
        objGraph->ShowOptions();
    }
}

void frmChartora::DataMenu_Click() {
    // Series can be edited for types 0 to 2, and not while the graph is an XY plot.
    SubDataMenu[4]->setEnabled(objGraph->GraphType() < 3 && !objGraph->XYPlot());
}

void frmChartora::SortBy(int column) {
    // Comparing the graph's whole text before and after shows whether the sort moved anything;
    // sorting data already in order does not mark the document.
    const QByteArray before = objGraph->GraphDataText();
    objGraph->SortGraph(column);
    FillFromGraph();
    if (objGraph->GraphDataText() != before) MarkChanged();
}

void frmChartora::SubDataMenu_Click(int index) {
    switch (index) {
        case 0:
            SortBy(0);
            break;
        case 1:
            SortBy(1);
            break;
        case 2:
            SortBy(-1);
            break;
        case 4:
            EditDataSeries();
            break;
        default:
            break;
    }
    RefreshGraph();
}

void frmChartora::SubHelpMenu_Click(int) {
    if (MDIForm() != nullptr) MDIForm()->ShowAbout();
}

void frmChartora::SubPopupMenu_Click(int index) {
    // The pop-up forwards to the commands of the menu bar, so both behave alike.
    if (index == 0) SubFileMenu_Click(0);
    if (index == 2) SubEditMenu_Click(0);
    if (index == 4) ShowPrintDialog();
}

void frmChartora::Toolbar_ButtonClick(int index) {
    switch (index) {
        case 1:
            OpenFileDialog();
            break;
        case 2:
            SaveFile();
            break;
        case 3:
            ShowPrintDialog();
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            SetGraphType(index - 5);
            break;
        case 9:
            // The click has already switched the button, so its present state is the one wanted.
            SetGraph3D(Buttons[9]->isChecked());
            break;
        case 11:
            objGraph->ShowOptions();
            break;
        default:
            break;
    }
}
