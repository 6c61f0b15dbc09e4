#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>

#include "frame/ToolWindow.h"

class FlexGrid;
class Graph;
class LimitedLineEdit;
class PictureBox;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QToolBar;

// The graph plotter window: one graph document in a frame child. A left pane holds the title
// and axis-label boxes and the data grid (rows 1 to 40 of the graph's table) with an in-cell
// editor; a splitter bar divides it from the picture of the graph; a toolbar and menus carry
// the commands. The window is a view of its Graph: committed edits write the graph, and the
// picture is the graph's recording played scaled into the box.
class frmChartora : public QWidget, public ToolWindow {
    Q_OBJECT

  public:
    explicit frmChartora(QWidget* parent = nullptr);
    ~frmChartora() override;

    // ToolWindow.
    QWidget* Widget() override { return this; }
    QString Tag() const override;
    void SetTag(const QString& tag) override;
    void SetCaption(const QString& caption) override;
    // Loads the graph file (raising AppError, with no message of its own, when it cannot), then
    // restores the toolbar layout.
    void SetFileName(const QString& fileName) override;
    bool QueryUnload() override;
    QList<QMenu*> Menus() override;
    Graph* GraphObject() override;
    // The design size of the window (10380 by 5640 twips).
    QSize sizeHint() const override;
    // Brings the boxes, the grid and the type controls into line with the graph after a caller
    // filled it (the card tool's Make Graph); the document counts as changed.
    void GetDataFromGraphObject() override;

    void UpdateGridHeadings();
    // Copies the graph into the boxes and grid, as after loading (the mark is not touched).
    void RefillFromGraph() { FillFromGraph(); }
    void PrintGraph();

    // Controls.
    QToolBar* Toolbar = nullptr;
    QAction* Buttons[12] = {};  // by button index 1 to 11 (4 and 10 are separators)
    QActionGroup* TypeButtons = nullptr;
    QWidget* picInputFields = nullptr;
    QLabel* lblFieldLabel[3] = {};
    LimitedLineEdit* txtGraphTitle = nullptr;
    LimitedLineEdit* txtLabel[2] = {};
    FlexGrid* DataGrid = nullptr;
    LimitedLineEdit* txtEdit = nullptr;
    QPushButton* cmdResize = nullptr;
    PictureBox* picGraph = nullptr;

    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* GraphMenu = nullptr;
    QMenu* DataMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QMenu* mnuPopup = nullptr;
    QList<QAction*> SubFileMenu;
    QList<QAction*> SubEditMenu;
    QList<QAction*> SubGraphMenu;
    QList<QAction*> SubDataMenu;
    QList<QAction*> SubHelpMenu;
    QList<QAction*> mnuSubPopup;

    // State.
    QString GraphFileName;
    bool Editing = false;
    bool Resizing = false;
    double SplitPosition = 0;

    // The slot's modified mark (kept here too for a window without a slot).
    bool Modified() const;
    // Marks the document changed when a command changed something the file stores.
    void MarkChanged();

    // Documents.
    bool LoadFile(const QString& path);
    // Loads a graph file; AppError when it cannot be read or is no graph file, and then the
    // present document is kept whole.
    bool LoadFileOrRaise(const QString& path);
    void OpenFileDialog();
    bool SaveFile();
    bool SaveFileAs();

    // Data grid and in-cell editing.
    void SetColumnWidths(int width);
    void StartCellEdit(const QString& text);
    void EndCellEdit();
    // False when the user kept the entry out of the graph; the editor then stays open with it.
    bool CommitCellEdit();
    void DataGrid_KeyPress(int& keyAscii);
    void DataGrid_LeaveCell();
    void DataGrid_Scroll();
    // Keys of the editor: key is a Qt key code; returns true when the key was handled.
    bool txtEdit_KeyDown(int key);
    void txtEdit_KeyPress(int& keyAscii);

    // Title, axis labels and type controls.
    void UpdateGraphTypeControls();
    void ApplyAxisLabel(int index);
    void txtGraphTitle_KeyPress(int& keyAscii);
    void txtGraphTitle_LostFocus();
    void txtLabel_KeyPress(int index, int& keyAscii);
    void txtLabel_LostFocus(int index);
    // The title and axis labels as typed so far go into the graph, as the boxes losing the
    // focus would take them.
    void CommitTitleAndLabels();

    // Layout and picture.
    void cmdResize_MouseDown();
    void cmdResize_MouseMove(int xTwips);
    void cmdResize_MouseUp();
    void Form_Resize();
    void picInputFields_Resize();
    void picGraph_Paint(QPainter& painter);
    void RefreshGraph();

    // Commands.
    void SubFileMenu_Click(int index);
    void EditMenu_Click();
    // Export Graph, Copy Graph and the pop-up's Copy Graph are offered only with data: without
    // it the graph holds no picture of its own, only an earlier one.
    void UpdatePictureCommands();
    void SubEditMenu_Click(int index);
    void SubGraphMenu_Click(int index);
    void DataMenu_Click();
    void SubDataMenu_Click(int index);
    void SubHelpMenu_Click(int index);
    void SubPopupMenu_Click(int index);
    void Toolbar_ButtonClick(int index);
    void Toolbar_Change();
    void ExportGraphDialog();
    void TextStyle();
    void ShowPrintDialog();
    void EditDataSeries();
    // Checks (and with drop, loads) data dragged onto the window: exactly one ".tbh" file.
    bool HandleOLEDrop(const QMimeData* data, bool drop);
    // Writes the picture to "Graph.emf" in the temporary folder and starts dragging it out.
    void picGraph_OLEStartDrag();
    // Writes the file a drag takes out and returns its path; AppError when it cannot be
    // written (no drag starts then).
    QString WriteDragFile();

    // The settings key of the toolbar layout.
    static QString ToolbarLayoutKey();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void CreateControls();
    void CreateMenus();
    void CreateToolbar();
    void connectSignals();
    void Form_Load();
    void LoadCaptions();
    // Copies the graph into the boxes and grid without touching the modified mark.
    void FillFromGraph();
    void SetModified(bool modified);
    bool IsValueColumn(int col) const;
    bool AgreesToDropSeries(int item, int column, const QString& text);
    int GridWidthTwips() const;
    // Asks whether to save a modified document; false when the user cancelled (or the save
    // failed), so that what was about to replace or close it must not go on.
    bool AskToSave();
    void ShowFileError(const QString& action, const QString& path, const QString& reason);
    void SetGraphType(int type);
    void SetGraph3D(bool on);
    void SortBy(int column);
    QWidget* DialogParent();

    std::unique_ptr<Graph> objGraph;
    QString tag_;
    bool loaded_ = false;
    bool modified_ = false;
    bool committing_ = false;
    QPoint dragStart_;
    bool dragArmed_ = false;
};
