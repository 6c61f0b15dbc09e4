#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "frame/ToolWindow.h"
#include "sheet/model/SheetDocument.h"
#include "sheet/model/SheetFormats.h"
#include "sheet/model/SheetModel.h"
#include "sheet/windows/GraphSlot.h"
#include "sheet/windows/SheetGeometry.h"

class DragBand;
class FlexGrid;
class GraphFrame;
class Graph;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QProgressBar;
class QToolBar;
class frmCopyCell;
class frmFormula;
class frmGridoraPrint;

// The spreadsheet window: one sheet of 256 rows by 26 columns in a grid with a header row and
// column, its toolbar and menus, the in-cell editor, the fill handle and the status label and
// progress bar that long operations show in place of the grid. The document opener creates it
// for document kind 5.
class frmGridora : public QWidget, public ToolWindow {
    Q_OBJECT

  public:
    explicit frmGridora(QWidget* parent = nullptr);
    ~frmGridora() override;

    // Controls, reached by the sheet's dialogs through their owner.
    QToolBar* Toolbar = nullptr;
    QWidget* picGridContainer = nullptr;
    FlexGrid* DataGrid = nullptr;
    QLineEdit* txtEdit = nullptr;
    QWidget* imgFill = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar = nullptr;
    std::array<GraphFrame*, 4> picPicture{};  // frames of graphs 1-4

    // Menus, their items as the string table numbers them, and the graph frames' pop-up menu.
    QMenu* FileMenu = nullptr;
    QMenu* FormatMenu = nullptr;
    QMenu* DataMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QList<QAction*> SubFileMenu;
    QList<QAction*> SubFormatMenu;
    QList<QAction*> SubDataMenu;
    QList<QAction*> SubHelpMenu;
    QMenu* mnuPopup = nullptr;
    QAction* mnuSubPopup = nullptr;

    // The sheet's cells (with their used extent and default number format).
    SheetModel Cells;
    // State of the sheet window.
    int16_t CurRow = 1;
    int16_t CurCol = 1;
    bool Editing = false;
    bool FormulaIncomplete = false;
    bool Repositioning = false;
    int32_t ScrollX = 0;
    int32_t ScrollY = 0;
    QString FilePath;
    // The sheet's Create Formula and Copy Cell windows (at most one of them shown), made on
    // first use.
    frmFormula* FormulaWindow = nullptr;
    frmCopyCell* CopyCellWindow = nullptr;
    // The cell under the fill handle during the last fill drag.
    CellRef FillTarget;
    // The graphs of the sheet's four graph slots; graph n is objGraph[n - 1].
    std::array<std::unique_ptr<Graph>, 4> objGraph;

    // The rubber band of a drag (a graph frame, the fill handle) in sheet coordinates, and the
    // overlay it is drawn on (made on first use).
    SheetRect DragRect;
    DragBand* DragDC = nullptr;
    // Draws DragRect as the rubber band; drawing it again at the same place erases it.
    void DrawDragRect();
    // The cell under a point of the grid window (twips); 0 for a header.
    CellRef CellFromPoint(float x, float y) const;
    // Widths of columns 0 to n - 1 and heights of rows 0 to n - 1, header included.
    int32_t SumColWidths(int32_t n) const;
    int32_t SumRowHeights(int32_t n) const;

    // The sheet's graphs: slot g is Graphs[g - 1], shown in picPicture[g - 1]
    // (frmGridoraGraphCommands.cpp).
    std::array<GraphSlot, 4> Graphs{};
    int32_t SelectedGraph = 0;  // the frame with the focus, 0 for none
    int32_t PopupGraph = 0;     // the frame whose pop-up menu was opened last
    int32_t PressX = 0;         // the last left press in a frame, frame coordinates
    int32_t PressY = 0;
    bool DragLeft = false;  // the edges that follow the mouse; all four move the frame
    bool DragRight = false;
    bool DragTop = false;
    bool DragBottom = false;
    // Makes a graph in the first free slot from the selected rows (all rows for a single
    // cell) of two columns.
    void MakeGraph(int32_t labelColumn, int32_t valueColumn, bool showLabels, bool& countMode,
                   int16_t& groups);
    // Refills graph g (1 to 4) from the cells; its frame shows the new picture.
    void RefreshGraph(int32_t g);
    // Places and clips every frame in use at the grid's present scroll and size.
    void PositionGraphs();
    // The frames' handlers (index 1 to 4).
    void picPicture_Paint(int index, QPainter& painter);
    void picPicture_Resize(int index);
    void picPicture_GotFocus(int index);
    void picPicture_LostFocus(int index);
    void picPicture_KeyUp(int index, int keyCode);
    void picPicture_DblClick(int index);
    void picPicture_Click(int index);
    void picPicture_MouseDown(int index, int button, float x, float y);
    void picPicture_MouseMove(int index, int button, float x, float y);
    void picPicture_MouseUp(int index, int button, float x, float y);
    // The pop-up menu's "Copy to Clipboard": the picture of the frame it was opened on.
    void mnuSubPopup_Click();

    // ToolWindow
    QWidget* Widget() override { return this; }
    QString Tag() const override;
    void SetTag(const QString& tag) override;
    void SetCaption(const QString& caption) override;
    void SetFileName(const QString& fileName) override;
    bool QueryUnload() override;
    QList<QMenu*> Menus() override;
    QSize sizeHint() const override;

    // Runs the window's load once (the opener's first touch, SetTag, does it too).
    void Form_Load();
    bool Loaded() const { return loaded_; }

    // True when the current cell is A1 and the selection corner Z256 (not the other way round).
    bool AllCellsSelected() const;

    // Places the fill handle at the current cell's corner again.
    void ColumnRowResized();
    void PositionFillHandle();
    // The rectangle of a cell of the grid on the screen (global pixels), as it is scrolled now.
    QRect CellRectOnScreen(int row, int col) const;

    // Busy pointer on the window and over the grid.
    void SetBusy(bool busy);

    void RememberCurrentCell();
    void RestoreCurrentCell();
    // Lets the pending events through in the middle of an operation (an entry, a load, an
    // import...): paints, timers and the program's own events, while the user's keys and clicks
    // wait for the operation to end.
    static void LetPendingEventsThrough();

    // Cell entry: commits text to the cell (CurRow, CurCol). A failure is shown and leaves the
    // editor open with its text; returns whether the entry was made.
    bool EnterCellText(const QString& text);
    // Opens the editor over the current cell with text, unless it is open or the cell locked.
    void StartCellEdit(const QString& text);
    // Hides the in-cell editor without committing.
    void EndCellEdit();
    // The text the editor starts with for the grid's current cell.
    QString GetCellEditText() const;

    // The editor's keys (runtime key codes); a handler that sets the code to 0 has used it.
    void txtEdit_KeyDown(int& keyCode, int shift);
    void txtEdit_KeyPress(int& keyAscii);

    // Menu items, by their index in the menu.
    void SubFileMenu_Click(int index);
    void SubFormatMenu_Click(int index);
    void SubDataMenu_Click(int index);
    void SubHelpMenu_Click(int index);
    // Toolbar button, counted from 1 as laid out at design time.
    void Toolbar_ButtonClick(int button);
    // The user rearranged the toolbar: its layout is saved.
    void Toolbar_Change();

    // Format commands and the members their dialogs call (each marks the sheet modified).
    // The selection rectangle of the grid, whichever corner it was started from.
    CellRect SelectionRect() const;
    // The sheet's default number format; every number of the used extent is shown again.
    void SetNumberFormat(const QString& format);
    // The own number format of every selected cell.
    void SetCellNumberFormat(const QString& format);
    void SetCellLocked(bool locked);
    void TextStyle();
    void CellStyleDialog();
    void NumberFormatDialog();
    // Row heights of rows r1 to r2 after a text style over columns c1 to c2 (corners in any
    // order); the current cell becomes (r1, c1) of the ordered corners.
    void AutoRowHeights(int r1, int c1, int r2, int c2);

    // Puts a formula into the editor at the remembered cell (CurRow, CurCol), unless locked.
    void SetFormula(const QString& text);
    // Copies the remembered cell into every cell from start to end (ascending only); a failure
    // is shown and stops the copy.
    void CopyCellToRange(const CellRef& start, const CellRef& end);
    // Toolbar button (counted from 1) shown pressed or released.
    void SetToolbarButtonPressed(int button, bool pressed);
    // The fill handle's mouse events: x and y in twips from the handle's corner.
    void imgFill_MouseDown(int button, int shift, int x, int y);
    void imgFill_MouseMove(int button, int shift, int x, int y);
    void imgFill_MouseUp(int button, int shift, int x, int y);

    // Delimited text: reads a chosen file into the sheet from A1 on; writes the used range.
    void ImportData();
    void ExportData();
    // Prints the used range in page bands, then, as the print dialog asks, each graph on a
    // page of its own and a listing of the formulas.
    void PrintSheet();
    // The shared print dialog set up for this sheet: its owner and Print Graphs.
    frmGridoraPrint& PreparePrintDialog();
    // Saves the sheet to its file (Save As for an untitled sheet); the slot stays modified when
    // it does not succeed.
    void SaveFile();

    // The sheet as its file stores it, and back (file commands). Applying replaces all the
    // window held (cells, their look, sizes, graphs) and returns the graphs (1 to 4) whose
    // graph data text cannot be read: they are left out.
    void FillDocument(SheetDocument& document) const;
    std::vector<int32_t> ApplyDocument(const SheetDocument& document);

    // The settings key ("<title>/<RegistryKey>/grToolbar") of the toolbar layout.
    static QString ToolbarLayoutKey();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void createControls();
    void createMenus();
    void createToolbar();
    void connectSignals();
    void connectCopyCommands();
    // Opens the Create Formula window, with the keyboard unless the user goes on typing in the
    // in-cell editor.
    void CreateFormulaDialog(bool takeKeyboard = true);
    void CopyCellDialog();
    void CloseFormulaAndCopyWindows();
    // Toolbar button 8 or 9 was clicked: pressed shows its window, released unloads it.
    void ToggleFormulaOrCopyWindow(int button);
    // The visible Create Formula or Copy Cell window is told of a click on a cell.
    void PassCellClick(bool formulaWindow, int row, int col);
    void LoadCaptions();
    void Form_Resize();
    void Form_Unload();
    void CloseWindow();
    void DataGrid_Click();
    void FormulaIncompleteClick();
    void DataGrid_EnterCell();
    void DataGrid_LeaveCell();
    void DataGrid_Scroll();
    void DataGrid_KeyDown(int& keyCode, int shift);
    void DataGrid_KeyPress(int& keyAscii);
    void txtEdit_Change();
    void Cells_CellShown(int row, int col, const QString& text, int alignment);
    void Cells_Modified();
    bool IsDataCell(int row, int col) const;
    void HideFillHandle();
    void objGraph_RedrawGraph(int graph);
    void ShowPrintDialog();
    void ConnectGraphs();
    void MakeGraphDialog();
    void SaveAs();
    bool WriteSheetFile();
    // Loads a sheet file; AppError (with what was read discarded) when it cannot be read or is
    // no valid sheet file. A newer file shows its message and leaves the sheet untitled.
    void LoadFile(const QString& path);
    void ShowFileProgress(const QString& status);
    void EndFileProgress();
    std::vector<int32_t> ApplyGraphs(const SheetDocument& document);
    // Tells which graphs (1 to 4) of a file could not be read and were left out.
    void ReportLeftOutGraphs(std::vector<int32_t> graphs);
    void AfterLoad();

    QString tag_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool fillDragging_ = false;
    bool committing_ = false;
    // The editor's selection when it lost the focus (a click on a cell takes it), which the
    // click's cell name replaces; length 0 for none.
    qsizetype keptSelectionStart_ = 0;
    qsizetype keptSelectionLength_ = 0;
};
