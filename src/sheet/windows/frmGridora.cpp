/*
 * Builds the spreadsheet window around its grid and routes menu, toolbar, keyboard and grid events
 * to the sheet's handlers. The constructor makes the controls and connections; texts, headers,
 * pictures, graphs and cursors wait for Form_Load, which SetTag and SetFileName trigger and which
 * does its work once. A menu handler knows an item by its position in its list, and apart from the
 * two checkable buttons the toolbar clicks end in the same menu handlers. Closing has two stages:
 * QueryUnload may ask and save but gives nothing up, then Form_Unload drops the window's state,
 * once, from the close event or the destructor.
 */
#include "sheet/windows/frmGridora.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>

#include "chart/engine/Graph.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ToolbarLayout.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"
#include "sheet/model/SheetCursors.h"
#include "sheet/windows/GraphFrame.h"
#include "sheet/windows/GridHandlers.h"

namespace {

const QString kAppTitle = QStringLiteral("Tabulon");
// The layout constants and the grid's measures are in twips; dividing by this gives the pixels
// that Qt geometry takes.
constexpr int kTwips = FlexGrid::kTwipsPerPixel;
// The handle is 75 twips wide but starts 90 before the cell's edge, so 15 twips of the cell stay
// clear beyond it.
constexpr int kFillHandleTwips = 75;
constexpr int kFillHandleInset = 90;  // from the cell's right and bottom edges to the handle
constexpr int kStatusWidthTwips = 4095;
constexpr int kStatusHeightTwips = 495;
constexpr int kStatusTopTwips = 1200;
constexpr int kProgressHeightTwips = 375;
constexpr int kProgressTopTwips = 1800;
// Toolbar buttons as laid out at design time; 4 and 10 are separators. Each with its picture
// in the shared toolbar pictures.
struct ToolbarButton {
    // Stored as the action's data, so a click is recognised by this number wherever the user has
    // moved the button.
    int button;
    // With 0, createToolbar adds a separator and Form_Load sets no icon.
    int image;
};
constexpr ToolbarButton kToolbarButtons[] = {{1, 1},  {2, 2},  {3, 3},  {4, 0},  {5, 14}, {6, 15},
                                             {7, 16}, {8, 17}, {9, 18}, {10, 0}, {11, 4}};
constexpr int kFormulaButton = 8;
constexpr int kCopyCellButton = 9;

// The items start without text, which LoadCaptions fills in later. The menu owns them; the list
// keeps their order, which is the index the click handlers receive.
QList<QAction*> AddItems(QMenu* menu, int count) {
    QList<QAction*> items;
    for (int i = 0; i < count; ++i) items.append(menu->addAction(QString()));
    return items;
}

// Sets a flag for the lifetime of the object.
class FlagScope {
  public:
    // The flag ends as false whatever it was before, also when an exception leaves the block.
    // Scopes on the same flag must therefore not be nested: the inner one would clear it while the
    // outer still counts on it.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    // A copy would clear the flag at its own end, before the original scope is over.
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

  private:
    // Must outlive the scope, since the destructor writes through it.
    bool& flag_;
};

}  // namespace

// connectSignals has to come last: it uses the grid, the editor, the toolbar and the item lists
// that the calls before it create.
frmGridora::frmGridora(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    createControls();
    createMenus();
    createToolbar();
    connectSignals();
}

// Form_Unload does nothing here if the window was closed before. The child widgets are deleted
// only by the base class destructor, when this class's members are already gone, so a signal from
// one of them must no longer reach a handler here.
frmGridora::~frmGridora() {
    Form_Unload();
    General::DisconnectChildren(*this);
}

// Construction ------------------------------------------------------------------------------

void frmGridora::createControls() {
    // Common parent of the grid, the editor, the fill handle and the graph frames, so that all of
    // them share one coordinate system with the grid at its origin.
    picGridContainer = new QWidget(this);
    lblStatus = new QLabel(picGridContainer);
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setFrameShape(QFrame::Box);
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    lblStatus->setGeometry(0, kStatusTopTwips / kTwips, kStatusWidthTwips / kTwips,
                           kStatusHeightTwips / kTwips);
    ProgressBar = new QProgressBar(picGridContainer);
    ProgressBar->setRange(0, 100);
    ProgressBar->setGeometry(0, kProgressTopTwips / kTwips, kStatusWidthTwips / kTwips,
                             kProgressHeightTwips / kTwips);

    // One fixed row and column plus 256 rows and 26 columns of cells. Being created after the
    // label and the progress bar, the grid stacks above them; the editor, the handle and the graph
    // frames follow and lie above the grid.
    DataGrid = new FlexGrid(257, 27, 1, 1, picGridContainer);
    DataGrid->move(0, 0);

    txtEdit = new QLineEdit(picGridContainer);
    // A click can focus the editor, but the Tab key does not stop at it.
    txtEdit->setFocusPolicy(Qt::ClickFocus);
    txtEdit->setFrame(false);
    txtEdit->hide();

    imgFill = new QWidget(picGridContainer);
    imgFill->resize(kFillHandleTwips / kTwips, kFillHandleTwips / kTwips);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // dark red would not show.
    imgFill->setAutoFillBackground(true);
    QPalette darkRed = imgFill->palette();
    darkRed.setColor(QPalette::Window, QColor(64, 0, 0));
    imgFill->setPalette(darkRed);
    // A press on the handle leaves the keyboard on the grid: were the click to focus the sheet
    // window itself, the grid's losing the focus would hide the handle under the mouse and end
    // the drag before it began.
    imgFill->setFocusPolicy(Qt::ClickFocus);
    imgFill->setFocusProxy(DataGrid);
    imgFill->hide();

    for (size_t g = 0; g < picPicture.size(); ++g) {
        // Frames count from 1, the array from 0: picPicture[0] is the frame that reports itself as
        // 1.
        picPicture[g] = new GraphFrame(static_cast<int>(g) + 1, picGridContainer);
    }
}

void frmGridora::createMenus() {
    FileMenu = new QMenu(this);
    // The counts set the highest index a handler can receive: 11 File items give 0 to 10, and 10
    // is the case that closes the frame. Adding an item in the middle shifts the cases in the
    // handler, the shortcuts below and the numbers the toolbar passes on.
    SubFileMenu = AddItems(FileMenu, 11);
    FormatMenu = new QMenu(this);
    SubFormatMenu = AddItems(FormatMenu, 3);
    DataMenu = new QMenu(this);
    SubDataMenu = AddItems(DataMenu, 5);
    HelpMenu = new QMenu(this);
    SubHelpMenu = AddItems(HelpMenu, 1);
    mnuPopup = new QMenu(this);
    mnuSubPopup = mnuPopup->addAction(QStringLiteral("&Copy to Clipboard"));

    // The numbers are the cases of SubFileMenu_Click: 0 new, 1 open, 4 save, 8 print.
    const std::pair<int, QKeySequence> shortcuts[] = {{0, QKeySequence(Qt::CTRL | Qt::Key_N)},
                                                      {1, QKeySequence(Qt::CTRL | Qt::Key_O)},
                                                      {4, QKeySequence(Qt::CTRL | Qt::Key_S)},
                                                      {8, QKeySequence(Qt::CTRL | Qt::Key_P)}};
    for (const auto& [index, keys] : shortcuts) {
        QAction* item = SubFileMenu[index];
        item->setShortcut(keys);
        // Each sheet answers its own keys: two open sheets must not make them ambiguous.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut's context is measured from the widgets the action belongs to. The sheet
        // itself must be one of them, or the keys would not work while the grid has the focus.
        addAction(item);
    }
}

void frmGridora::createToolbar() {
    Toolbar = new QToolBar(this);
    Toolbar->setMovable(false);
    Toolbar->setIconSize(QSize(16, 16));
    for (const ToolbarButton& button : kToolbarButtons) {
        QAction* action =
            button.image == 0 ? Toolbar->addSeparator() : Toolbar->addAction(QString());
        // Separators are numbered too, so the numbers run through the design-time layout without
        // gaps.
        action->setData(button.button);
        if (button.button == kFormulaButton || button.button == kCopyCellButton) {
            action->setCheckable(true);
        }
    }
    ToolbarLayout::EnableCustomizing(Toolbar, [this] { Toolbar_Change(); });
}

void frmGridora::connectSignals() {
    // The handler and the position are copied into the lambda, because it runs long after the loop
    // and this function have ended.
    auto connectItems = [this](const QList<QAction*>& items, void (frmGridora::*handler)(int)) {
        for (int i = 0; i < items.size(); ++i) {
            connect(items[i], &QAction::triggered, this,
                    [this, handler, i] { RunGuarded(this, [&] { (this->*handler)(i); }); });
        }
    };
    connectItems(SubFileMenu, &frmGridora::SubFileMenu_Click);
    connectItems(SubFormatMenu, &frmGridora::SubFormatMenu_Click);
    connectItems(SubDataMenu, &frmGridora::SubDataMenu_Click);
    connectItems(SubHelpMenu, &frmGridora::SubHelpMenu_Click);
    connect(Toolbar, &QToolBar::actionTriggered, this, [this](QAction* action) {
        RunGuarded(this, [&] { Toolbar_ButtonClick(action->data().toInt()); });
    });
    connect(DataGrid, &FlexGrid::Click, this,
            [this] { RunGuarded(this, [&] { DataGrid_Click(); }); });
    // The key code travels by reference through the signal, so a change made by the handler
    // reaches the grid. That works only with a direct connection, within one thread.
    connect(DataGrid, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        RunGuarded(this, [&] { DataGrid_KeyDown(keyCode, shift); });
    });
    connect(DataGrid, &FlexGrid::KeyPress, this,
            [this](int& keyAscii) { RunGuarded(this, [&] { DataGrid_KeyPress(keyAscii); }); });
    connect(txtEdit, &QLineEdit::textChanged, this,
            [this] { RunGuarded(this, [&] { txtEdit_Change(); }); });
    // The filter sees the editor's events before the editor does, which lets a key be used up
    // before it changes the text.
    txtEdit->installEventFilter(this);
    connect(&Cells, &SheetModel::CellShown, this, &frmGridora::Cells_CellShown);
    connect(&Cells, &SheetModel::Modified, this, &frmGridora::Cells_Modified);
    connect(&Cells, &SheetModel::RecalculationFailed, this, [this](const QString& message) {
        MessageBox::Show(this, message, MessageBox::kExclamation, kAppTitle);
    });
    connect(DataGrid, &FlexGrid::EnterCell, this,
            [this] { RunGuarded(this, [&] { DataGrid_EnterCell(); }); });
    connect(DataGrid, &FlexGrid::LeaveCell, this,
            [this] { RunGuarded(this, [&] { DataGrid_LeaveCell(); }); });
    connect(DataGrid, &FlexGrid::Scroll, this,
            [this] { RunGuarded(this, [&] { DataGrid_Scroll(); }); });
    connect(DataGrid, &FlexGrid::LostFocus, this, [this] { HideFillHandle(); });
    connectCopyCommands();
}

// Loading -----------------------------------------------------------------------------------

void frmGridora::Form_Load() {
    if (loaded_) return;
    // Set before the work starts, so that a call arriving during the load returns at once.
    loaded_ = true;
    const int rows = DataGrid->Rows();
    const int cols = DataGrid->Cols();
    DataGrid->SetColWidth(0, General::NearestInt(FlexGrid::kStandardColWidth / 2.0));
    for (int r = 1; r < rows; ++r) DataGrid->SetTextMatrix(r, 0, QString::number(r));
    // SetCellAlignment takes no position and acts on the current cell. The header row is therefore
    // made current first, and the loop moves the column along.
    DataGrid->SetRow(0);
    for (int c = 1; c < cols; ++c) {
        // 64 + c is the letter's character code: column 1 gives 65, "A", and column 26 gives 90,
        // "Z". The rule ends there; a 27th column would not get a letter.
        DataGrid->SetTextMatrix(0, c, QString(QChar(static_cast<char16_t>(64 + c))));
        DataGrid->SetColAlignment(c, FlexGrid::kAlignGeneral);
        DataGrid->SetCol(c);
        DataGrid->SetCellAlignment(FlexGrid::kAlignCentre);
    }
    DataGrid->SetGridFont(QFont(QStringLiteral("Arial"), 10));
    // The loop left the last header cell current; the sheet starts at A1.
    DataGrid->SetCol(1);
    DataGrid->SetRow(1);
    // Formats apply to the whole selection from the start, as every later step expects.
    DataGrid->SetFillStyle(1);
    txtEdit->clear();
    for (QAction* action : Toolbar->actions()) {
        // Buttons are matched by number, not by position. An action without data reads as 0, which
        // is in no entry, and so gets no icon.
        for (const ToolbarButton& button : kToolbarButtons) {
            if (action->data().toInt() == button.button && button.image != 0) {
                action->setIcon(General::ToolbarImage(button.image));
            }
        }
    }
    LoadCaptions();
    picGridContainer->setCursor(SheetCursors::GridCursor());
    for (int graph = 1; graph <= 4; ++graph) {
        // Graph n lives in objGraph[n - 1]. The lambda copies the number, so each graph's redraw
        // reaches its own frame.
        auto& slot = objGraph[static_cast<size_t>(graph - 1)];
        slot = std::make_unique<Graph>();
        connect(slot.get(), &Graph::RedrawGraph, this,
                [this, graph] { RunGuarded(this, [&] { objGraph_RedrawGraph(graph); }); });
    }
    ConnectGraphs();
    imgFill->setCursor(SheetCursors::FillHandleCursor());
    // Undone by UnhookGrid in Form_Unload.
    mHandlers::HookGrid(this);
    Form_Resize();
    PositionFillHandle();
}

void frmGridora::LoadCaptions() {
    FileMenu->setTitle(General::LoadResText(400));
    General::LoadMenuCaptions(SubFileMenu, 1201);
    FormatMenu->setTitle(General::LoadResText(1220));
    General::LoadMenuCaptions(SubFormatMenu, 1221);
    DataMenu->setTitle(General::LoadResText(1230));
    General::LoadMenuCaptions(SubDataMenu, 1231);
    HelpMenu->setTitle(General::LoadResText(420));
    General::LoadMenuCaptions(SubHelpMenu, 421);
    General::SetToolbarTooltips(Toolbar, 1250);
}

// ToolWindow --------------------------------------------------------------------------------

QString frmGridora::Tag() const {
    return tag_;
}

void frmGridora::SetTag(const QString& tag) {
    // From here on QueryUnload and Form_Unload look up the sheet's document slot; with an empty
    // tag both leave it alone.
    tag_ = tag;
    General::SetTag(this, tag);
    Form_Load();
}

void frmGridora::SetCaption(const QString& caption) {
    General::SetDocumentCaption(*this, caption);
}

void frmGridora::SetFileName(const QString& fileName) {
    // The headers and graph objects must exist before a file is read into them; if SetTag has
    // loaded the window already, this does nothing. An empty name skips the file and gives a new
    // sheet, which still gets the saved toolbar layout.
    Form_Load();
    if (!fileName.isEmpty()) {
        LoadFile(fileName);
        LetPendingEventsThrough();
    }
    ToolbarLayout::Restore(Toolbar, ToolbarLayoutKey());
    LetPendingEventsThrough();
}

// Room for the toolbar and about eight columns by twenty rows of a new sheet.
QSize frmGridora::sizeHint() const {
    return QSize(720, 480);
}

QList<QMenu*> frmGridora::Menus() {
    return {FileMenu, FormatMenu, DataMenu, HelpMenu};
}

QString frmGridora::ToolbarLayoutKey() {
    QString subKey = General::RegistryKey;
    // A slash separates the groups of a settings key, so a RegistryKey of A\B gives
    // "Tabulon/A/B/grToolbar". No sheet name is part of it: all sheets share one layout.
    subKey.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return kAppTitle + QLatin1Char('/') + subKey + QStringLiteral("/grToolbar");
}

// Closing -----------------------------------------------------------------------------------

bool frmGridora::QueryUnload() {
    // A sheet without a tag or slot counts as unmodified and closes without a question.
    DocumentSlot* slot = tag_.isEmpty() ? nullptr : General::SlotOf(*this);
    if (slot != nullptr && slot->Modified) {
        const QString question =
            General::LoadResText(1271) + QLatin1Char('\r') + General::LoadResText(1272);
        const QString title = MDIForm() != nullptr ? MDIForm()->Caption() : kAppTitle;
        const int answer = MessageBox::Show(
            this, question, MessageBox::kYesNoCancel | MessageBox::kQuestion, title);
        if (answer == MessageBox::kYes) {
            // SaveFile returns nothing, so its success is read from the slot's Modified flag, with
            // the slot looked up again after the save.
            RunGuarded(this, [&] { SaveFile(); });
            // A cancelled or failed save leaves the sheet modified: it stays open.
            slot = General::SlotOf(*this);
            if (slot != nullptr && slot->Modified) return false;
        } else if (answer != MessageBox::kNo) {
            return false;  // Cancel, or the box closed without an answer
        }
    }
    // What No gives up, the changes and an open edit, goes only when the window does
    // (Form_Unload): a close cancelled later, by another window of the frame, loses nothing.
    return true;
}

void frmGridora::closeEvent(QCloseEvent* event) {
    // Inside the frame, the frame has asked QueryUnload already; a window on its own asks here.
    const bool inFrame = qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr;
    if (!inFrame && !QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

void frmGridora::Form_Unload() {
    // Both closeEvent and the destructor come here; the second call must not free the slot or
    // unhook the grid again.
    if (unloaded_) return;
    unloaded_ = true;
    // An open edit is dropped, not committed: this only hides the editor.
    EndCellEdit();
    Editing = false;
    CloseFormulaAndCopyWindows();
    mHandlers::UnhookGrid(this);
    if (!tag_.isEmpty()) General::FreeSlot(*this);
}

void frmGridora::CloseWindow() {
    // Inside the frame closeEvent does not ask about changes, so calling close() on the sheet
    // itself would skip the question. The close has to start at the subwindow.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

// Layout and focus --------------------------------------------------------------------------

void frmGridora::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmGridora::Form_Resize() {
    Toolbar->setGeometry(0, 0, width(), Toolbar->sizeHint().height());
    const int top = Toolbar->height();
    // A window lower than its toolbar would give a negative height: 20 pixels with a toolbar of 30
    // gives 0, not -10.
    picGridContainer->setGeometry(0, top, width(), std::max(height() - top, 0));
    for (QWidget* centred :
         {static_cast<QWidget*>(ProgressBar), static_cast<QWidget*>(lblStatus)}) {
        // Only the horizontal place changes: a 300 pixel control in a 700 pixel container goes to
        // 200. The height set in createControls stays.
        centred->move((picGridContainer->width() - centred->width()) / 2, centred->y());
    }
    DataGrid->resize(width(), picGridContainer->height());
    // Comes after the grid's resize, because the frames are clipped to the grid's present size.
    PositionGraphs();
}

void frmGridora::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Long operations show the label and progress bar in place of the grid; a hidden grid is not
    // given the focus.
    if (DataGrid->isVisible()) DataGrid->setFocus();
}

// Busy pointer and current cell -------------------------------------------------------------

void frmGridora::SetBusy(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
        // The container has a cursor of its own and does not take over the window's, so both are
        // set. Calls are not counted: a single SetBusy(false) ends the busy state.
        picGridContainer->setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
        picGridContainer->setCursor(SheetCursors::GridCursor());
    }
}

void frmGridora::RememberCurrentCell() {
    // Rows reach 256 and columns 26, so the narrowing loses nothing.
    CurRow = static_cast<int16_t>(DataGrid->Row());
    CurCol = static_cast<int16_t>(DataGrid->Col());
}

void frmGridora::LetPendingEventsThrough() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The input held back is taken at the event loop's next turn, also when nothing else
    // arrives to wake the loop.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->wakeUp();
    }
}

void frmGridora::RestoreCurrentCell() {
    // Row and column are set one after the other, so a cell in between is current for a moment:
    // going from B2 to D5 passes B5. The flag marks these moves as the program's own and stays set
    // until the pending events have run.
    FlagScope repositioning(Repositioning);
    DataGrid->SetRow(CurRow);
    DataGrid->SetCol(CurCol);
    LetPendingEventsThrough();
    LetPendingEventsThrough();
}

bool frmGridora::AllCellsSelected() const {
    // With 257 rows and 27 columns, one of each fixed, this tests for row 1, column 1, row 256 and
    // column 26.
    return DataGrid->Row() == DataGrid->FixedRows() && DataGrid->Col() == DataGrid->FixedCols() &&
           DataGrid->RowSel() == DataGrid->Rows() - 1 && DataGrid->ColSel() == DataGrid->Cols() - 1;
}

// Fill handle -------------------------------------------------------------------------------

// The open editor covers the current cell: the handle would stand over its last characters.
void frmGridora::PositionFillHandle() {
    if (Editing) {
        HideFillHandle();
        return;
    }
    // The grid sits at the container's origin, so its cell positions serve as the handle's too. A
    // cell at 1000 with a width of 900 puts the handle's left edge at 1810 twips, which is then
    // converted to pixels.
    const int left = DataGrid->CellLeft() + DataGrid->CellWidth() - kFillHandleInset;
    const int top = DataGrid->CellTop() + DataGrid->CellHeight() - kFillHandleInset;
    imgFill->move(left / kTwips, top / kTwips);
    // The graph frames were created after the handle and would otherwise cover it.
    imgFill->raise();
    imgFill->show();
}

QRect frmGridora::CellRectOnScreen(int row, int col) const {
    // Takes the position by row and column, so it works for any cell, not just the current one.
    const QRect inGrid(DataGrid->ColPos(col) / kTwips, DataGrid->RowPos(row) / kTwips,
                       DataGrid->ColWidth(col) / kTwips, DataGrid->RowHeight(row) / kTwips);
    return QRect(DataGrid->viewport()->mapToGlobal(inGrid.topLeft()), inGrid.size());
}

void frmGridora::ColumnRowResized() {
    PositionFillHandle();
}

void frmGridora::HideFillHandle() {
    imgFill->hide();
}

// A graph's own dialogs changed a setting: its frame shows the new picture.
void frmGridora::objGraph_RedrawGraph(int graph) {
    // Graphs count from 1 to 4; a 0 would index outside the array. update() only requests a
    // repaint, which follows from the event loop.
    picPicture[static_cast<size_t>(graph - 1)]->update();
}

// Commands ----------------------------------------------------------------------------------

void frmGridora::SubFileMenu_Click(int index) {
    // Null when the sheet is not in the frame. New, open and exit then do nothing, while close,
    // save, export and print still work. Indexes 3, 7 and 9 have no command.
    frmMDI* frame = MDIForm();
    switch (index) {
        case 0:
            if (frame != nullptr) frame->ShowNewFileChooser();
            break;
        case 1:
            if (frame != nullptr) frame->FileOpen(4);
            break;
        case 2:
            CloseWindow();
            break;
        case 4:
            SaveFile();
            break;
        case 6:
            ExportData();
            break;
        case 5:
            SaveAs();
            break;
        case 8:
            ShowPrintDialog();
            break;
        case 10:
            if (frame != nullptr) frame->close();
            break;
        default:
            break;
    }
}

void frmGridora::SubFormatMenu_Click(int index) {
    switch (index) {
        case 0:
            TextStyle();
            break;
        case 1:
            CellStyleDialog();
            break;
        case 2:
            NumberFormatDialog();
            break;
        default:
            break;
    }
}

void frmGridora::SubDataMenu_Click(int index) {
    switch (index) {
        case 0:
            // Uses the default argument, so the formula window takes the keyboard.
            CreateFormulaDialog();
            break;
        case 1:
            CopyCellDialog();
            break;
        case 2:
            MakeGraphDialog();
            break;
        case 4:
            ImportData();
            break;
        default:
            break;
    }
}

void frmGridora::SubHelpMenu_Click(int index) {
    if (index == 0 && MDIForm() != nullptr) MDIForm()->ShowAbout();
}

void frmGridora::Toolbar_ButtonClick(int button) {
    switch (button) {
        case 1:
            SubFileMenu_Click(1);
            break;
        case 2:
            SubFileMenu_Click(4);
            break;
        case 3:
            SubFileMenu_Click(8);
            break;
        case 5:
        case 6:
        case 7:
            // Buttons 5 to 7 are the Format items 0 to 2: button 6 gives index 1, the cell style
            // dialog.
            SubFormatMenu_Click(button - 5);
            break;
        case kFormulaButton:
        case kCopyCellButton:
            // A checkable action has already switched its state when its click arrives, so pressed
            // means show the window and released means unload it.
            ToggleFormulaOrCopyWindow(button);
            break;
        case 11:
            SubDataMenu_Click(2);
            break;
        default:
            break;
    }
}

void frmGridora::Toolbar_Change() {
    ToolbarLayout::Save(Toolbar, ToolbarLayoutKey());
}
