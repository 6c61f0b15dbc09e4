// The plotter window's data grid with its in-cell editor, the title and axis-label boxes and the
// graph-type controls.
#include "plotter/windows/frmChartora.h"

#include <QAction>
#include <QCoreApplication>
#include <QScopeGuard>

#include "chart/engine/Graph.h"
#include "frame/Documents.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/text/SharedFunctions.h"
#include "plotter/model/PlotterLayout.h"
#include "plotter/windows/frmChartoraSupport.h"

using namespace ChartoraSupport;

// Data grid ------------------------------------------------------------------------------------

bool frmChartora::IsValueColumn(int col) const {
    // Column 0 holds the row numbers and column 1 the categories or X. Column 1 counts as text
    // even under the heading X, so its keys are not filtered.
    return col >= 2;
}

int frmChartora::GridWidthTwips() const {
    return DataGrid->width() * kTwips;
}

// Sets column count, headings, row numbers and widths from the graph's type and series. It is
// called by FillFromGraph and UpdateGraphTypeControls and can itself call FillFromGraph, so the
// column test near the end matters.
void frmChartora::UpdateGridHeadings() {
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
        // Series labels count from 1 and series columns from 2: column 2 shows the label of series
        // 1.
        for (int c = 2; c < cols; ++c)
            DataGrid->SetTextMatrix(0, c, objGraph->DataSeriesLabel(c - 1));
    }
    for (int c = 1; c < cols; ++c) DataGrid->SetCellAlignmentAt(0, c, FlexGrid::kAlignCentre);
    for (int r = 1; r < PlotterLayout::kGridRows; ++r) {
        DataGrid->SetTextMatrix(r, 0, QString::number(r));
    }
    // New columns have no data yet, so the grid is refilled. FillFromGraph comes back into this
    // method, but by then the column count is already the new one, the test fails and the
    // recursion ends.
    if (cols > before) FillFromGraph();
    SetColumnWidths(GridWidthTwips());
}

void frmChartora::SetColumnWidths(int width) {
    // The row-number column keeps its width and is only passed in. The result starts with the
    // first data column, so widths[0] belongs to column 1.
    const std::vector<int> widths = PlotterLayout::ColumnWidths(
        width, DataGrid->ColWidth(0), DataGrid->Cols(), objGraph->XYPlot());
    for (size_t c = 0; c < widths.size(); ++c) {
        DataGrid->SetColWidth(static_cast<int>(c) + 1, widths[c]);
    }
}

void frmChartora::GetDataFromGraphObject() {
    FillFromGraph();
    MarkChanged();
    // Filled from outside (Make Graph): the picture shows the new data.
    RefreshGraph();
}

void frmChartora::FillFromGraph() {
    txtGraphTitle->setText(objGraph->GraphTitle());
    txtLabel[0]->setText(objGraph->HorizontalAxisLabel());
    txtLabel[1]->setText(objGraph->VerticalAxisLabel());
    // Must come before the loop, which runs to the column count set here.
    UpdateGridHeadings();
    for (int r = 1; r < PlotterLayout::kGridRows; ++r) {
        for (int c = 1; c < DataGrid->Cols(); ++c) {
            // The graph counts rows and columns from 0, the grid's data cells from 1: cell (1, 2)
            // shows item 0, column 1.
            DataGrid->SetTextMatrix(r, c, objGraph->Data(r - 1, c - 1));
        }
    }
    DataGrid->SetCol(1);
    DataGrid->SetRow(1);
    UpdateGraphTypeControls();
}

void frmChartora::DataGrid_KeyPress(int& keyAscii) {
    const int k = keyAscii;
    const QString text = DataGrid->Text();
    // Backspace (8) and Escape (27) open the editor with the cell's text unchanged; Backspace
    // removes nothing at this point.
    if (k == 8 || k == 27) {
        StartCellEdit(text);
        return;
    }
    // Code 61, the equals sign, is left out and opens no editor.
    if ((k >= 32 && k <= 60) || (k >= 62 && k <= 255)) {
        int kept = k;
        // A refused key comes back as 0, and the editor still opens, with the old text alone. In a
        // cell holding "12", an accepted 5 opens it with "125", a refused key with "12".
        if (IsValueColumn(DataGrid->Col())) kept = General::FilterKey(static_cast<int16_t>(k), "R");
        StartCellEdit(kept != 0 ? text + QChar(kept) : text);
    }
}

void frmChartora::StartCellEdit(const QString& text) {
    // With the editor already open, its text and place are left alone.
    if (Editing) return;
    txtEdit->setText(text);
    // The cell's place is given in twips from the grid's corner, so it is converted to pixels and
    // the grid's own position is added.
    txtEdit->setGeometry(DataGrid->x() + Px(DataGrid->CellLeft()),
                         DataGrid->y() + Px(DataGrid->CellTop()), Px(DataGrid->CellWidth()),
                         Px(DataGrid->CellHeight()));
    txtEdit->setFont(DataGrid->CellFontAt(DataGrid->Row(), DataGrid->Col()));
    txtEdit->show();
    txtEdit->raise();
    // The cursor goes to the end so that further typing follows the character that opened the
    // editor.
    txtEdit->setCursorPosition(static_cast<int>(text.size()));
    txtEdit->setFocus();
    Editing = true;
}

void frmChartora::EndCellEdit() {
    // Closes the editor without writing its text; CommitCellEdit stores the text before it calls
    // this.
    if (!Editing) return;
    txtEdit->hide();
    // Cleared before the focus moves, so that code run by the focus change finds the editor
    // closed.
    Editing = false;
    DataGrid->setFocus();
}

bool frmChartora::CommitCellEdit() {
    // A commit already under way (letting events through) is not started again; the caller
    // goes on as before.
    if (committing_) return true;
    committing_ = true;
    // Clears the flag on each way out, including the early return below and an exception; a flag
    // left set would make later commits do nothing.
    const auto done = qScopeGuard([this] { committing_ = false; });
    if (Editing) {
        QString t = txtEdit->text();
        // Blanks only are trimmed.
        while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        // An unchanged entry writes nothing and leaves the document unmarked: " 7 " typed over "7"
        // is equal once trimmed.
        if (t != DataGrid->Text()) {
            const int item = DataGrid->Row() - 1;
            const int column = DataGrid->Col() - 1;
            // Returns before the grid or the graph is touched, with Editing still true, so the
            // editor stays open. Callers must not move to another cell after a false result.
            if (!AgreesToDropSeries(item, column, t)) return false;
            DataGrid->SetText(t);
            objGraph->SetData(item, column, t);
            SetModified(true);
            RefreshGraph();
        }
    }
    EndCellEdit();
    // Waiting events, the repaint among them, run before the caller moves on. The flag is still
    // set here, so a commit started by one of them returns at once.
    QCoreApplication::processEvents();
    return true;
}

// An entry that makes the table an x-y table leaves the graph its first series only; the user is
// asked first, with the number of series that go. No keeps the entry out of the graph.
bool frmChartora::AgreesToDropSeries(int item, int column, const QString& text) {
    const int series = objGraph->NumberOfDataSeries();
    // No question is needed with fewer than two series, in a graph that is already an x-y plot, or
    // for an entry that does not make it one.
    if (series < 2 || objGraph->XYPlot() || !objGraph->MakesXYTable(item, column, text)) {
        return true;
    }
    // The number leaves out the series that stays: with three series the text speaks of the other
    // 2.
    const QString question =
        QStringLiteral(
            "This entry makes the graph an x-y plot, which keeps only the first series: the "
            "other %1 series will be removed from the graph. Do you want to enter it?")
            .arg(series - 1);
    // No is the default button, so a hasty Return does not remove series; an answer other than Yes
    // also keeps the entry out.
    return MessageBox::Show(DialogParent(), question,
                            MessageBox::kYesNo | MessageBox::kQuestion |
                                MessageBox::kDefaultButton2) == MessageBox::kYes;
}

void frmChartora::DataGrid_LeaveCell() {
    // The grid moves on all the same: an entry the user kept out of the graph is dropped.
    if (!CommitCellEdit()) EndCellEdit();
}

void frmChartora::DataGrid_Scroll() {
    // The editor's place is worked out only when it opens and would not follow the cell, so
    // scrolling closes it and drops what was typed.
    EndCellEdit();
}

bool frmChartora::txtEdit_KeyDown(int key) {
    // Position and limits are read before the commit, which lets other events run, so the move
    // starts from the cell that was edited.
    const int row = DataGrid->Row();
    const int col = DataGrid->Col();
    const int lastCol = DataGrid->Cols() - 1;
    const int lastRow = DataGrid->Rows() - 1;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!CommitCellEdit()) return true;
            // Return goes right, then to the first data column of the next row: with three grid
            // columns, (5, 2) leads to (6, 1). In the last cell it stays.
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
            // Away from the start of the text the key is left to the editor, which moves its
            // cursor. Right does the same away from the end.
            if (txtEdit->cursorPosition() != 0) return false;
            if (!CommitCellEdit()) return true;
            if (col > DataGrid->FixedCols()) {
                if (col - 1 >= 1) DataGrid->SetCol(col - 1);
            }
            return true;
        case Qt::Key_Right:
            if (txtEdit->cursorPosition() != txtEdit->text().size()) return false;
            if (!CommitCellEdit()) return true;
            if (col < lastCol) DataGrid->SetCol(col + 1);
            return true;
        case Qt::Key_Up:
            if (!CommitCellEdit()) return true;
            // Up and Down commit wherever the cursor stands, since a one-line editor has no use
            // for them.
            if (row > DataGrid->FixedRows()) {
                if (row - 1 >= 1) DataGrid->SetRow(row - 1);
            }
            return true;
        case Qt::Key_Down:
            if (!CommitCellEdit()) return true;
            if (row < lastRow) DataGrid->SetRow(row + 1);
            return true;
        default:
            return false;
    }
}

void frmChartora::txtEdit_KeyPress(int& keyAscii) {
    if (IsValueColumn(DataGrid->Col())) {
        // A refused key becomes 0, which eventFilter takes as the sign to swallow it.
        keyAscii = General::FilterKey(static_cast<int16_t>(keyAscii), "R");
    }
}

// Title, labels and type controls ----------------------------------------------------------------

void frmChartora::txtGraphTitle_KeyPress(int& keyAscii) {
    // Return (13) applies the title at once, while the focus stays in the box.
    if (keyAscii == 13) txtGraphTitle_LostFocus();
}

void frmChartora::txtGraphTitle_LostFocus() {
    const QString before = objGraph->GraphTitle();
    objGraph->SetGraphTitle(txtGraphTitle->text());
    if (objGraph->GraphTitle() != before) MarkChanged();
    RefreshGraph();
}

void frmChartora::txtLabel_KeyPress(int index, int& keyAscii) {
    if (keyAscii == 13) {
        ApplyAxisLabel(index);
    } else if (keyAscii == ';') {
        // A semicolon is refused in axis labels: 0 makes eventFilter swallow the key.
        keyAscii = 0;
    }
}

void frmChartora::txtLabel_LostFocus(int index) {
    ApplyAxisLabel(index);
}

void frmChartora::CommitTitleAndLabels() {
    // Only boxes that differ from the graph are applied, which spares a repaint for each of the
    // others.
    if (txtGraphTitle->text() != objGraph->GraphTitle()) txtGraphTitle_LostFocus();
    if (txtLabel[0]->text() != objGraph->HorizontalAxisLabel()) ApplyAxisLabel(0);
    if (txtLabel[1]->text() != objGraph->VerticalAxisLabel()) ApplyAxisLabel(1);
}

void frmChartora::ApplyAxisLabel(int index) {
    // Index 0 is the horizontal axis; any other index is taken as the vertical one.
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
    // All four pairs are cleared before the present type is checked; menu item i belongs to button
    // i + 5. A type outside 0 to 3 leaves them all unchecked.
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
    // The number of columns and their headings depend on the type, so they follow each change of
    // it.
    UpdateGridHeadings();
}

void frmChartora::SetGraphType(int type) {
    const int32_t before = objGraph->GraphType();
    // The 3D state is compared too, because setting the type may change it.
    const bool before3D = objGraph->Graph3D();
    objGraph->SetGraphType(type);
    if (objGraph->GraphType() != before || objGraph->Graph3D() != before3D) MarkChanged();
    RefreshGraph();
    // Also runs when the type stayed the same, so that the check marks match the graph again after
    // a click.
    UpdateGraphTypeControls();
}

void frmChartora::SetGraph3D(bool on) {
    const bool before = objGraph->Graph3D();
    objGraph->SetGraph3D(on);
    // Compares what the graph now reports, not what was asked for: a request that changes nothing
    // leaves no mark, and the controls below return to the graph's state.
    if (objGraph->Graph3D() != before) MarkChanged();
    RefreshGraph();
    UpdateGraphTypeControls();
}
