/*
 * Plays a whole session with a sheet: cells typed from the keyboard, a sum built in the formula
 * window, a graph made from a selection, then saving and opening the file in a second window. The
 * first sheet stays open so that the reopened one can be compared with it. Dialogs are answered by
 * responders, which have to be set before the command that shows the dialog.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "SheetWindowFixture.h"
#include "chart/engine/Graph.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "platform/base/Globals.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "sheet/windows/GraphFrame.h"
#include "sheet/windows/SheetDialogs.h"
#include "sheet/windows/frmFormula.h"
#include "sheet/windows/frmGridora.h"
#include "sheet/windows/frmGridoraGraph.h"

namespace {

constexpr int kSaveAs = 5;
constexpr int kCreateFormula = 0;
constexpr int kMakeGraph = 2;

// A user's session: sheets opened through the document opener, filled from the keyboard,
// saved and opened again; every window is closed without questions at the end.
class SheetRoundTrip : public SheetGraphFixture {
  protected:
    // Clears the file dialog's responder here as well, so that one left by a test that stopped
    // early does not answer for the next test.
    void TearDown() override {
        CommonDialog::SetResponder({});
        SheetGraphFixture::TearDown();
    }

    static frmGridora* Open(const QString& fileName) {
        frmGridora* sheet = OpenSheetWindow(fileName);
        sheet->resize(900, 700);
        return sheet;
    }

    // Moves to the cell, types the text on the grid and ends it with Return.
    static void Type(frmGridora& sheet, int row, int col, const QString& text) {
        sheet.DataGrid->SetRow(row);
        sheet.DataGrid->SetCol(col);
        // The first character goes to the grid and opens the editor, the rest goes to the editor
        // itself. The text must not be empty, and it cannot start with "=", which opens the
        // formula window instead.
        QTest::keyClicks(sheet.DataGrid, text.left(1));
        ASSERT_TRUE(sheet.Editing);
        QTest::keyClicks(sheet.txtEdit, text.mid(1));
        QTest::keyClick(sheet.txtEdit, Qt::Key_Return);
        ASSERT_FALSE(sheet.Editing);
    }

    static void ClickCell(frmGridora& sheet, int row, int col) {
        sheet.DataGrid->SetRow(row);
        sheet.DataGrid->SetCol(col);
        // The signal carries no position, so the current cell has to be set before it is emitted.
        emit sheet.DataGrid->Click();
    }

    // "=SUM(first:last)" built in the formula window for the cell at (row, col).
    static void SumThroughTheFormulaWindow(frmGridora& sheet, int row, int col, int firstRow,
                                           int lastRow, int sumCol) {
        sheet.DataGrid->SetRow(row);
        sheet.DataGrid->SetCol(col);
        sheet.SubDataMenu[kCreateFormula]->trigger();
        ASSERT_NE(nullptr, sheet.FormulaWindow);
        // Function 0 is SUM. It leaves both ends of the range open, and the two clicks that follow
        // fill in the first and the last cell.
        sheet.FormulaWindow->cmdFunction[0]->click();
        ClickCell(sheet, firstRow, sumCol);
        ClickCell(sheet, lastRow, sumCol);
        // OK only places the formula in the cell's editor; the Return after it enters the formula
        // in the sheet.
        sheet.FormulaWindow->cmdOK->click();
        ASSERT_TRUE(sheet.Editing);
        QTest::keyClick(sheet.txtEdit, Qt::Key_Return);
        ASSERT_FALSE(sheet.Editing);
    }

    QString PathOf(const QString& name) const { return folder_.filePath(name); }
};

}  // namespace

TEST_F(SheetRoundTrip, TypedCellsFormulaAndGraphComeBackFromTheSavedFile) {
    frmGridora* sheet = Open(QString());
    const QStringList labels = {"Fruit", "Apples", "Pears", "Plums", "Figs"};
    const QStringList values = {"Sold", "12", "30", "7", "18.5"};
    // Labels fill A1:A5 and values B1:B5. Row 1 holds the headings, which is why the sum starts at
    // row 2.
    for (int i = 0; i < labels.size(); ++i) {
        Type(*sheet, i + 1, 1, labels[i]);
        Type(*sheet, i + 1, 2, values[i]);
    }
    // Puts =SUM(B2:B5) in C1: 12 + 30 + 7 + 18.5 = 67.5.
    SumThroughTheFormulaWindow(*sheet, 1, 3, 2, 5, 2);
    ASSERT_EQ(CellKind::Formula, sheet->Cells.Cell(1, 3).Kind);
    EXPECT_DOUBLE_EQ(67.5, sheet->Cells.Cell(1, 3).Value);

    // Selects A1:B5, the current cell being one corner and RowSel and ColSel the other.
    sheet->DataGrid->SetRow(1);
    sheet->DataGrid->SetCol(1);
    sheet->DataGrid->SetRowSel(5);
    sheet->DataGrid->SetColSel(2);
    SheetDialogs::ScopedResponder ok(
        [](QDialog& dialog) { static_cast<frmGridoraGraph&>(dialog).cmdOK->click(); });
    sheet->SubDataMenu[kMakeGraph]->trigger();
    ASSERT_TRUE(sheet->Graphs[0].InUse);

    const QString path = PathOf(QStringLiteral("fruit.tbg"));
    // Answers the save dialog with the path and returns true, as a user who picks a file and
    // accepts.
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    sheet->SubFileMenu_Click(kSaveAs);
    CommonDialog::SetResponder({});
    EXPECT_FALSE(General::SlotOf(*sheet)->Modified);

    // The first window is still open, so the same document must appear in a new window rather than
    // in that one.
    frmGridora* reopened = Open(path);
    ASSERT_NE(sheet, reopened);
    EXPECT_EQ(QStringLiteral("Gridora - fruit"), General::DocumentCaption(*reopened));
    EXPECT_FALSE(General::SlotOf(*reopened)->Modified);
    const FlexGrid& grid = *reopened->DataGrid;
    for (int i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(labels[i], grid.TextMatrix(i + 1, 1));
        EXPECT_EQ(values[i], grid.TextMatrix(i + 1, 2));
    }
    // The number itself is compared too, since the grid's text alone would not show that the cell
    // came back as a value.
    EXPECT_DOUBLE_EQ(18.5, reopened->Cells.Cell(5, 2).Value);
    const CellRecord& sum = reopened->Cells.Cell(1, 3);
    EXPECT_EQ(CellKind::Formula, sum.Kind);
    EXPECT_EQ(QStringLiteral("=SUM(B2:B5)"), sum.Formula);
    EXPECT_DOUBLE_EQ(67.5, sum.Value);

    const GraphSlot& graph = reopened->Graphs[0];
    ASSERT_TRUE(graph.InUse);
    EXPECT_EQ(sheet->Graphs[0].Left, graph.Left);
    EXPECT_EQ(sheet->Graphs[0].Top, graph.Top);
    EXPECT_EQ(sheet->Graphs[0].Right, graph.Right);
    EXPECT_EQ(sheet->Graphs[0].Bottom, graph.Bottom);
    EXPECT_EQ(QStringLiteral("fruit"), graph.Graph->GraphTitle());
    // Graph data leaves out the heading row: Data(r, c) is the cell at row r + 2, column c + 1.
    // Data(0, 0) is thus A2, "Apples", and Data(3, 1) is B5, "18.5".
    EXPECT_EQ(QStringLiteral("Apples"), graph.Graph->Data(0, 0));
    EXPECT_EQ(QStringLiteral("18.5"), graph.Graph->Data(3, 1));
    // isVisibleTo asks whether the picture would show if the sheet did, so the sheet itself need
    // not be on screen.
    EXPECT_TRUE(reopened->picPicture[0]->isVisibleTo(reopened));

    // The reopened sheet still follows its cells: the sum and the graph take a new value.
    reopened->DataGrid->SetRow(3);
    reopened->DataGrid->SetCol(2);
    // Empties B3 first, so that the new number is typed into a blank cell.
    QTest::keyClick(reopened->DataGrid, Qt::Key_Delete);
    Type(*reopened, 3, 2, QStringLiteral("40"));
    // 67.5 - 30 + 40 = 77.5.
    EXPECT_DOUBLE_EQ(77.5, reopened->Cells.Cell(1, 3).Value);
    EXPECT_EQ(QStringLiteral("40"), graph.Graph->Data(1, 1));
}
