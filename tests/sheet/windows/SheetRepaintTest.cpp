/*
 * Checks that committing a cell entry repaints the cells that depend on it and nothing else. The
 * test works out the expected region from the grid's cell positions, records what the viewport
 * paints while the entry is committed, and compares the two regions in both directions.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <vector>

#include "SheetWindowFixture.h"
#include "common/WindowDriving.h"
#include "platform/controls/FlexGrid.h"
#include "sheet/model/SheetModel.h"
#include "sheet/windows/frmGridora.h"

namespace {

// Where a cell lies in the grid's viewport (made the current cell to ask).
QRect ViewportRectOf(FlexGrid& grid, int row, int col) {
    // This moves the current cell, so a caller has to set it again before typing.
    grid.SetRow(row);
    grid.SetCol(col);
    const QPoint origin = grid.viewport()->pos();
    // Cell positions come in twips and are measured from the grid control, so they are turned into
    // pixels and then shifted by the viewport's own offset.
    return QRect(grid.CellLeft() / FlexGrid::kTwipsPerPixel - origin.x(),
                 grid.CellTop() / FlexGrid::kTwipsPerPixel - origin.y(),
                 grid.CellWidth() / FlexGrid::kTwipsPerPixel,
                 grid.CellHeight() / FlexGrid::kTwipsPerPixel);
}

class SheetRepaint : public SheetSessionFixture {};

}  // namespace

// A number typed into A1 and Enter repaint A1 and the cells whose values follow from it, not the
// rest of the grid.
TEST_F(SheetRepaint, AnEntryRepaintsOnlyTheCellsWhoseTextChanged) {
    frmGridora* sheet = OpenSheetWindow();
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    SheetModel& cells = sheet->Cells;
    cells.EnterCellText(1, 2, QStringLiteral("=A1*2"));
    cells.EnterCellText(5, 3, QStringLiteral("=A1+1"));
    // C6 follows A2, not A1. It is a formula that must stay unpainted.
    cells.EnterCellText(6, 3, QStringLiteral("=A2+1"));
    for (int row = 2; row <= 12; ++row) cells.EnterCellText(row, 1, QStringLiteral("100"));
    FlexGrid& grid = *sheet->DataGrid;
    const QRegion changed = QRegion(ViewportRectOf(grid, 1, 1)) | ViewportRectOf(grid, 1, 2) |
                            ViewportRectOf(grid, 5, 3);
    grid.SetRow(1);
    grid.SetCol(1);
    grid.setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(&grid, QStringLiteral("7"));
    ASSERT_TRUE(sheet->Editing);
    // Lets the paints caused by opening the editor finish before the log starts, or they would
    // count against the entry.
    QCoreApplication::processEvents();

    WindowDriving::PaintLog log(grid.viewport());
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ("14", grid.TextMatrix(1, 2));
    EXPECT_EQ("8", grid.TextMatrix(5, 3));
    // The first check finds changed cells left unpainted, the second finds paint outside them.
    EXPECT_TRUE((changed - log.Painted()).isEmpty());
    EXPECT_TRUE((log.Painted() - changed).isEmpty()) << "painted beyond the changed cells";
}
