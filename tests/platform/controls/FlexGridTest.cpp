/*
 * Drives a FlexGrid with setters, simulated keys and mouse events, and checks its current cell,
 * selection, signals, contents, geometry and painting. MakeGrid gives a test a shown grid; tests
 * that need another shape, a hidden grid or a parent window build their own. To click a cell, a
 * test moves there with MoveQuietly, reads the centre with CentreOfCurrentCell, moves back and
 * then clicks, so that the move under test comes from the click. CellEventLog turns the cell
 * signals into strings, which lets a test compare their order and the cell that was current at
 * each signal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "common/WindowDriving.h"
#include "platform/base/AppError.h"
#include "platform/controls/FlexGrid.h"

namespace {

// A 257 x 27 grid with one header row and column, as the sheet uses, sized to show some cells.
std::unique_ptr<FlexGrid> MakeGrid() {
    // Both counts include the headers: rows run from 0 to 256 and columns from 0 to 26, so the
    // data cells are 1,1 to 256,26. The limits expected by the tests below come from these
    // numbers.
    auto grid = std::make_unique<FlexGrid>(257, 27, 1, 1);
    grid->resize(640, 400);
    grid->show();
    return grid;
}

// Records LeaveCell and EnterCell with the current cell each saw.
struct CellEventLog {
    // The connections capture the log's address, so the log must stay where it was built and still
    // exist whenever the grid raises either signal. The grid is their context object, so they end
    // with the grid and not with the log.
    explicit CellEventLog(FlexGrid& grid) {
        QObject::connect(&grid, &FlexGrid::LeaveCell, &grid, [this, &grid] {
            entries.push_back(QStringLiteral("leave %1,%2").arg(grid.Row()).arg(grid.Col()));
        });
        QObject::connect(&grid, &FlexGrid::EnterCell, &grid, [this, &grid] {
            entries.push_back(QStringLiteral("enter %1,%2").arg(grid.Row()).arg(grid.Col()));
        });
    }
    std::vector<QString> entries;
};

// Adds half the size while still in twips and divides down to pixels last: a cell at 600 that is
// 1005 wide gives (600 + 502) / 15 = 73. The tests click at this point in the viewport, so the
// cell must be in view when it is measured.
QPoint CentreOfCurrentCell(const FlexGrid& grid) {
    return QPoint((grid.CellLeft() + grid.CellWidth() / 2) / FlexGrid::kTwipsPerPixel,
                  (grid.CellTop() + grid.CellHeight() / 2) / FlexGrid::kTwipsPerPixel);
}

}  // namespace

// With one header row and column, the first data cell is 1,1. The selection starts as that same
// cell, and the fill style starts at 0, where changes go to the current cell alone.
TEST(FlexGrid, StartsOnTheFirstDataCell) {
    auto grid = MakeGrid();
    EXPECT_EQ(1, grid->Row());
    EXPECT_EQ(1, grid->Col());
    EXPECT_EQ(1, grid->RowSel());
    EXPECT_EQ(1, grid->ColSel());
    EXPECT_EQ(1, grid->TopRow());
    EXPECT_EQ(1, grid->LeftCol());
    EXPECT_EQ(0, grid->FillStyle());
}

// SetRow and SetCol are separate moves with a pair of events each, so going from 1,1 to 5,3 passes
// through 5,1. LeaveCell must come while the old cell is still current, since handlers read Row
// and Col to learn what they are leaving.
TEST(FlexGrid, ProgramMovesLeaveTheOldCellBeforeEnteringTheNew) {
    auto grid = MakeGrid();
    CellEventLog log(*grid);
    grid->SetRow(5);
    grid->SetCol(3);
    grid->SetCol(3);  // unchanged: no events
    const std::vector<QString> expected = {"leave 1,1", "enter 5,1", "leave 5,1", "enter 5,3"};
    EXPECT_EQ(expected, log.entries);
}

TEST(FlexGrid, UserMovesLeaveTheOldCellBeforeEnteringTheNew) {
    auto grid = MakeGrid();
    CellEventLog log(*grid);
    // The key moves 1,1 to 2,1, which gives the first two entries expected below.
    QTest::keyClick(grid.get(), Qt::Key_Down);
    // Visits 2,3 just to measure it. The step back to 2,1 matters: without it the click would land
    // on the cell that is already current and there would be no move to log.
    grid->MoveQuietly(2, 3);
    const QPoint target = CentreOfCurrentCell(*grid);
    grid->MoveQuietly(2, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, target);
    const std::vector<QString> expected = {"leave 1,1", "enter 2,1", "leave 2,1", "enter 2,3"};
    EXPECT_EQ(expected, log.entries);
}

// A program can run through the rows, far past the ones in view, without setting off handlers. The
// selection follows the quiet move, which is why ColSel is 26 at the end.
TEST(FlexGrid, QuietMovesRaiseNoEvents) {
    auto grid = MakeGrid();
    CellEventLog log(*grid);
    QSignalSpy scrolls(grid.get(), &FlexGrid::Scroll);
    for (int r = 1; r <= 256; ++r) grid->MoveQuietly(r, 26);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(0, scrolls.count());
    EXPECT_EQ(256, grid->Row());
    EXPECT_EQ(26, grid->ColSel());
}

// A Click handler reads Row and Col to learn what was clicked, so the move has to be finished by
// then. The logged "click 3,2" shows the new cell, not the 1,1 that was current before the mouse
// went down.
TEST(FlexGrid, ClickComesAfterTheMoveOnRelease) {
    auto grid = MakeGrid();
    std::vector<QString> order;
    QObject::connect(grid.get(), &FlexGrid::EnterCell, [&] { order.push_back("enter"); });
    QObject::connect(grid.get(), &FlexGrid::Click, [&] {
        order.push_back(QStringLiteral("click %1,%2").arg(grid->Row()).arg(grid->Col()));
    });
    grid->MoveQuietly(3, 2);
    const QPoint target = CentreOfCurrentCell(*grid);
    grid->MoveQuietly(1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, target);
    const std::vector<QString> expected = {"enter", "click 3,2"};
    EXPECT_EQ(expected, order);
}

TEST(FlexGrid, SettingRowOrColCollapsesTheSelection) {
    auto grid = MakeGrid();
    // Setting the far corner leaves the current cell alone, so the selection now spans 1,1 to
    // 10,4.
    grid->SetRowSel(10);
    grid->SetColSel(4);
    EXPECT_EQ(1, grid->Row());
    EXPECT_EQ(10, grid->RowSel());
    // Moving the row alone collapses both directions: RowSel follows to 2, and ColSel falls back
    // from 4 to the current column, 1.
    grid->SetRow(2);
    EXPECT_EQ(2, grid->RowSel());
    EXPECT_EQ(1, grid->ColSel());
}

// The current cell stays the anchor at 1,1 while the far corner goes to 2,1 and then 2,2. As the
// anchor stays put, no cell is left or entered.
TEST(FlexGrid, ShiftArrowsExtendTheSelectionWithoutMoving) {
    auto grid = MakeGrid();
    CellEventLog log(*grid);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(1, grid->Row());
    EXPECT_EQ(2, grid->RowSel());
    EXPECT_EQ(2, grid->ColSel());
}

TEST(FlexGrid, HeaderClicksSelectWholeColumnsRowsOrSheet) {
    auto grid = MakeGrid();
    struct Row {
        const char* name;
        int row;
        int col;
        int expectRow, expectCol, expectRowSel, expectColSel;
    };
    // After the name come the cell clicked and then the expected Row, Col, RowSel and ColSel. A
    // header click puts the current cell on the first data cell of the stretch and the far corner
    // on its last, so headers stay outside the selection: column 3 gives 1,3 to 256,3.
    const Row rows[] = {
        {"column header", 0, 3, 1, 3, 256, 3},
        {"row header", 4, 0, 4, 1, 4, 26},
        {"corner", 0, 0, 1, 1, 256, 26},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // MoveQuietly accepts header cells, so they can be measured like data cells. The return to
        // 1,1 gives each case the same starting point, whatever the case before it selected.
        grid->MoveQuietly(row.row, row.col);
        const QPoint target = CentreOfCurrentCell(*grid);
        grid->MoveQuietly(1, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, target);
        EXPECT_EQ(row.expectRow, grid->Row());
        EXPECT_EQ(row.expectCol, grid->Col());
        EXPECT_EQ(row.expectRowSel, grid->RowSel());
        EXPECT_EQ(row.expectColSel, grid->ColSel());
    }
}

TEST(FlexGrid, FillStyleChoosesCurrentCellOrWholeSelection) {
    auto grid = MakeGrid();
    grid->MoveQuietly(2, 2);
    // The selection becomes the block 2,2 to 3,3, with 2,2 as the current cell.
    grid->SetRowSel(3);
    grid->SetColSel(3);
    // With fill style 0 the text and colour go to 2,2 alone, so 3,3 at the other corner keeps its
    // empty text and its colour of 0.
    grid->SetText(QStringLiteral("one"));
    grid->SetCellBackColor(0x0000FF);
    EXPECT_EQ(QStringLiteral("one"), grid->TextMatrix(2, 2));
    EXPECT_EQ(QString(), grid->TextMatrix(3, 3));
    EXPECT_EQ(0, grid->CellBackColorAt(3, 3));

    // From here the same setters write to the whole block of four cells, replacing "one" in 2,2 as
    // well.
    grid->SetFillStyle(1);
    grid->SetText(QStringLiteral("all"));
    grid->SetCellFontBold(true);
    grid->SetCellAlignment(FlexGrid::kAlignRightCentre);
    for (int r = 2; r <= 3; ++r) {
        for (int c = 2; c <= 3; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            EXPECT_EQ(QStringLiteral("all"), grid->TextMatrix(r, c));
            EXPECT_TRUE(grid->CellFontAt(r, c).bold());
            // 7 is the number behind kAlignRightCentre. Writing it out pins the constant's value
            // as well as the cell's setting.
            EXPECT_EQ(7, grid->CellAlignmentAt(r, c));
        }
    }
    // These cells lie just outside the block, so a fill that ran one row too far would show here.
    EXPECT_FALSE(grid->CellFontAt(4, 4).bold());
    EXPECT_EQ(QString(), grid->TextMatrix(4, 3));
}

TEST(FlexGrid, HeaderCellsHoldTextToo) {
    auto grid = MakeGrid();
    grid->SetTextMatrix(0, 1, QStringLiteral("A"));
    grid->SetTextMatrix(256, 0, QStringLiteral("256"));
    EXPECT_EQ(QStringLiteral("A"), grid->TextMatrix(0, 1));
    EXPECT_EQ(QStringLiteral("256"), grid->TextMatrix(256, 0));
    // A program may make a header cell current, though a user's click there selects data cells.
    // The column is still 1, so Text reads cell 0,1.
    grid->SetRow(0);
    EXPECT_EQ(QStringLiteral("A"), grid->Text());
}

// The current cell is 1,1 throughout, so it follows column 1. Once it has an alignment of its own,
// a later change to the column no longer reaches it.
TEST(FlexGrid, CellsFollowTheirColumnsAlignmentUntilGivenTheirOwn) {
    auto grid = MakeGrid();
    EXPECT_EQ(FlexGrid::kAlignGeneral, grid->CellAlignment());
    grid->SetColAlignment(1, FlexGrid::kAlignCentre);
    EXPECT_EQ(FlexGrid::kAlignCentre, grid->CellAlignment());
    grid->SetCellAlignment(FlexGrid::kAlignLeftCentre);
    grid->SetColAlignment(1, FlexGrid::kAlignRightCentre);
    EXPECT_EQ(FlexGrid::kAlignLeftCentre, grid->CellAlignment());
}

// Sizes keep their twips as set; only the drawing rounds them, along the running edges so
// that the rounding never builds up across the grid.
TEST(FlexGrid, SizesAndPositionsAreInTwips) {
    // At 15 twips to the pixel, column 1 runs from 600 to 1600 twips, which is pixel 40 to 106.7,
    // drawn to 107. Its drawn width is therefore 67 pixels, or 1005 twips, and column 2 starts at
    // 107 * 15 = 1605.
    auto grid = MakeGrid();
    grid->SetColWidth(0, 600);
    grid->SetColWidth(1, 1000);  // 66.7 pixels: drawn 67 wide, kept as 1000 twips
    grid->SetRowHeight(0, 300);
    grid->SetRowHeight(1, 450);
    grid->SetRowHeight(2, 1009);
    EXPECT_EQ(1000, grid->ColWidth(1));
    EXPECT_EQ(1009, grid->RowHeight(2));
    EXPECT_EQ(600, grid->CellLeft());
    EXPECT_EQ(300, grid->CellTop());
    EXPECT_EQ(1005, grid->CellWidth());  // the rectangle as drawn
    EXPECT_EQ(450, grid->CellHeight());
    EXPECT_EQ(1605, grid->ColPos(2));
    EXPECT_EQ(750, grid->RowPos(2));
    // Twelve columns of 1000 twips end 12,000 twips on, not 12 times 67 pixels.
    for (int c = 1; c <= 12; ++c) grid->SetColWidth(c, 1000);
    // The edge is at 12,600 twips, exactly pixel 840. Adding up widths already rounded to 67 would
    // put it at 40 + 804 = 844.
    EXPECT_EQ(600 + 12000, grid->ColPos(13));
    int row = 0;
    int col = 0;
    // Pixel 839 is the last of column 12 and pixel 840 the first of column 13, so hit testing must
    // use the same edges as drawing. A height of 5 lies in the header row, which is 20 pixels
    // high.
    ASSERT_TRUE(grid->CellAtPoint(QPoint((600 + 12000) / 15 - 1, 5), &row, &col));
    EXPECT_EQ(12, col);
    ASSERT_TRUE(grid->CellAtPoint(QPoint((600 + 12000) / 15, 5), &row, &col));
    EXPECT_EQ(13, col);
    // A width of -1 stands for the standard width, and reading it back gives that width rather
    // than -1.
    grid->SetColWidth(1, -1);
    EXPECT_EQ(FlexGrid::kStandardColWidth, grid->ColWidth(1));
}

TEST(FlexGrid, ScrollingMovesTheDataCellsOnly) {
    auto grid = MakeGrid();
    QSignalSpy scrolls(grid.get(), &FlexGrid::Scroll);
    grid->SetTopRow(11);
    EXPECT_EQ(11, grid->TopRow());
    EXPECT_EQ(1, scrolls.count());
    // Row 11 is now the first data row shown, so its top lies directly under the header, which has
    // not scrolled.
    grid->SetRow(11);
    EXPECT_EQ(grid->RowHeight(0), grid->CellTop());
    grid->SetTopRow(11);  // unchanged
    EXPECT_EQ(1, scrolls.count());
    // The last page still has to be filled, so the top row stops short of 256. The bounds are
    // loose because the number of rows that fit depends on the row height and the viewport.
    grid->SetTopRow(1000);  // held at the last page
    EXPECT_LT(grid->TopRow(), 256);
    EXPECT_GT(grid->TopRow(), 200);
}

// Unlike MoveQuietly, a move by key must bring its target into view. Ctrl+End goes to the last
// cell, whose bottom edge must then be inside the viewport, and Ctrl+Home brings both scroll
// positions back to 1.
TEST(FlexGrid, KeyboardMovesScrollTheCurrentCellIntoView) {
    auto grid = MakeGrid();
    QSignalSpy scrolls(grid.get(), &FlexGrid::Scroll);
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(256, grid->Row());
    EXPECT_EQ(26, grid->Col());
    EXPECT_GE(scrolls.count(), 1);
    const int bottom = (grid->CellTop() + grid->CellHeight()) / FlexGrid::kTwipsPerPixel;
    EXPECT_LE(bottom, grid->viewport()->height());
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(1, grid->TopRow());
    EXPECT_EQ(1, grid->LeftCol());
}

TEST(FlexGrid, KeyEventsCarryRuntimeCodesAndCanBeCancelled) {
    auto grid = MakeGrid();
    std::vector<int> downs;
    std::vector<int> presses;
    QObject::connect(grid.get(), &FlexGrid::KeyDown, [&](int& keyCode, int shift) {
        // Packs both arguments into one number, so Down, code 40 without Shift, gives 400 and
        // Delete, code 46 with Shift, gives 461.
        downs.push_back(keyCode * 10 + shift);
        // The code is passed by reference, and setting it to 0 tells the grid to ignore the key,
        // so Row is still 1 after Down.
        keyCode = 0;  // cancels the move
    });
    QObject::connect(grid.get(), &FlexGrid::KeyPress,
                     [&](int& keyAscii) { presses.push_back(keyAscii); });
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ShiftModifier);
    QTest::keyClick(grid.get(), Qt::Key_X);
    QTest::keyClick(grid.get(), Qt::Key_Backspace);
    EXPECT_EQ(1, grid->Row());
    const std::vector<int> expectedDowns = {400, 161, 461, 880, 80};  // Shift itself too
    EXPECT_EQ(expectedDowns, downs);
    // Down and Delete make no character and so no KeyPress, while Backspace gives 8. Cancelling
    // the KeyDown of X does not hold back its KeyPress.
    const std::vector<int> expectedPresses = {'x', 8};
    EXPECT_EQ(expectedPresses, presses);
}

TEST(FlexGrid, CellsOutsideTheGridAreRefused) {
    auto grid = MakeGrid();
    struct Row {
        int row;
        int col;
    };
    // One step past each end in both directions. Row 257 and column 27 equal the counts and so are
    // already outside, while 0 is a valid header index.
    const Row rows[] = {{-1, 0}, {257, 1}, {1, 27}, {0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.row << "," << row.col);
        EXPECT_THROW(grid->TextMatrix(row.row, row.col), AppError);
        EXPECT_THROW(grid->MoveQuietly(row.row, row.col), AppError);
    }
}

// Built without MakeGrid because that shows the grid. A program may ask for the cell's place
// earlier, and it must already account for the header sizes.
TEST(FlexGrid, CellRectangleIsRightBeforeTheGridIsShown) {
    FlexGrid grid(257, 27, 1, 1);
    EXPECT_EQ(grid.ColWidth(0), grid.CellLeft());
    EXPECT_EQ(grid.RowHeight(0), grid.CellTop());
}

TEST(FlexGrid, DraggingSelectsAndScrollsPastTheEdge) {
    auto grid = MakeGrid();
    CellEventLog log(*grid);
    const QPoint a1 = CentreOfCurrentCell(*grid);
    grid->MoveQuietly(3, 2);
    const QPoint b3 = CentreOfCurrentCell(*grid);
    grid->MoveQuietly(1, 1);
    // The press lands on 1,1, which is already current, and anchors the drag there without a move.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, a1);
    // The event is built by hand to state that the left button is held during the move: NoButton
    // says that this event presses nothing, LeftButton that the button is still down.
    QMouseEvent toB3(QEvent::MouseMove, b3, grid->viewport()->mapToGlobal(b3), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &toB3);
    EXPECT_EQ(3, grid->RowSel());
    EXPECT_EQ(2, grid->ColSel());
    const QPoint below(b3.x(), grid->viewport()->height() + 10);
    // Holds the first row shown before the drag passes the edge. A pointer 10 pixels below the
    // viewport must scroll further rows in, so TopRow has to grow.
    const int lastShown = grid->TopRow();
    QMouseEvent pastBottom(QEvent::MouseMove, below, grid->viewport()->mapToGlobal(below),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &pastBottom);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, below);
    EXPECT_GT(grid->TopRow(), lastShown);
    EXPECT_EQ(1, grid->Row());
    EXPECT_EQ(1, grid->Col());
    const std::vector<QString> none;
    EXPECT_EQ(none, log.entries);  // the current cell never moved
}

TEST(FlexGrid, ReshapingKeepsTheCellsThatRemain) {
    FlexGrid grid(41, 3, 1, 1);
    grid.SetTextMatrix(2, 2, QStringLiteral("kept"));
    grid.SetCellBackColorAt(2, 2, 0x00FF00);
    grid.SetColWidth(2, 900);
    grid.MoveQuietly(40, 2);
    // Adding columns must keep text, colour and width in their places, although the number of
    // cells in a row changes. The new columns get the standard width.
    grid.SetCols(6);
    EXPECT_EQ(6, grid.Cols());
    EXPECT_EQ(QStringLiteral("kept"), grid.TextMatrix(2, 2));
    EXPECT_EQ(0x00FF00, grid.CellBackColorAt(2, 2));
    EXPECT_EQ(900, grid.ColWidth(2));
    EXPECT_EQ(FlexGrid::kStandardColWidth, grid.ColWidth(5));
    // The current cell was 40,2. Ten rows leave 9 as the last index and two columns leave 1, so it
    // is pulled back in each direction.
    grid.SetRows(10);
    grid.SetCols(2);
    EXPECT_EQ(9, grid.Row());  // moved to the last row left
    EXPECT_EQ(1, grid.Col());
    EXPECT_THROW(grid.TextMatrix(2, 2), AppError);
    grid.SetCols(0);  // one data column always stays
    EXPECT_EQ(2, grid.Cols());
}

// Underline and strikethrough are drawn on their own text, at any row height, also when the
// grid does not sit at its window's origin (the sheet's grid lies below a toolbar).
TEST(FlexGrid, TextLinesStayOnTheirOwnText) {
    struct Row {
        const char* name;
        bool underline;
        int rowHeight;
    };
    const Row rows[] = {{"underline, standard row", true, 300},
                        {"underline, tall row", true, 900},
                        {"strikethrough, standard row", false, 300},
                        {"strikethrough, tall row", false, 900}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(420, 460);
        // The grid is a child of the window but also lives on the stack. Declared after the
        // window, it is destroyed first and takes itself off the window's list of children, so it
        // is not deleted twice.
        FlexGrid grid(12, 4, 1, 1, &window);
        grid.setGeometry(0, 100, 420, 360);
        grid.SetGridFont(QFont(QStringLiteral("Arial"), 10));
        QFont font(QStringLiteral("Arial"), 10);
        font.setUnderline(row.underline);
        font.setStrikeOut(!row.underline);
        grid.SetRowHeight(2, row.rowHeight);
        grid.SetTextMatrix(2, 1, QStringLiteral("lined"));
        grid.SetCellFontAt(2, 1, font);
        grid.MoveQuietly(11, 3);  // the current cell's frame away from the cells looked at
        window.show();
        const QImage image = window.grab().toImage();
        // The image covers the whole window, so cell positions need the viewport's offset in it.
        // The grid sits 100 pixels down, which would expose a line drawn in the wrong coordinates.
        const QPoint origin = grid.viewport()->mapTo(&window, QPoint(0, 0));
        // Leaves out a pixel on each side, so that the grid lines do not count as dark.
        const auto cellRect = [&](int r, int c) {
            return QRect(origin.x() + grid.ColPos(c) / FlexGrid::kTwipsPerPixel + 1,
                         origin.y() + grid.RowPos(r) / FlexGrid::kTwipsPerPixel + 1,
                         grid.ColWidth(c) / FlexGrid::kTwipsPerPixel - 2,
                         grid.RowHeight(r) / FlexGrid::kTwipsPerPixel - 2);
        };
        const auto darkIn = [&](const QRect& rect) {
            int dark = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    if (qGray(image.pixel(x, y)) < 100) ++dark;
                }
            }
            return dark;
        };
        // The line: a dark run along the text, wider than any letter.
        const QRect lined = cellRect(2, 1);
        // Counts unbroken dark pixels along each pixel row and keeps the longest run. A light
        // pixel sets the count back to 0, so letters with gaps between them cannot add up to a
        // line.
        int longestRun = 0;
        for (int y = lined.top(); y <= lined.bottom(); ++y) {
            int run = 0;
            for (int x = lined.left(); x <= lined.right(); ++x) {
                run = qGray(image.pixel(x, y)) < 100 ? run + 1 : 0;
                longestRun = std::max(longestRun, run);
            }
        }
        EXPECT_GT(longestRun, 20);
        // The other data cells looked at are empty, so a dark pixel there means the line was drawn
        // away from its text. Rows 10 and 11 are left out because the current cell's frame is at
        // 11,3.
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 3; ++c) {
                if (r == 2 && c == 1) continue;
                EXPECT_EQ(0, darkIn(cellRect(r, c))) << "cell " << r << "," << c;
            }
        }
    }
}

using WindowDriving::PaintLog;

// A new text repaints its own cell and nothing else; the same text, or a cell scrolled out of
// view, repaints nothing.
TEST(FlexGrid, ChangedTextRepaintsOnlyItsCell) {
    auto grid = MakeGrid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    grid->SetTextMatrix(3, 2, QStringLiteral("before"));
    // Makes the cell current so that its rectangle can be read. Events are then processed to get
    // the pending repaints done before the log starts.
    grid->SetRow(3);
    grid->SetCol(2);
    QCoreApplication::processEvents();
    const QPoint origin = grid->viewport()->pos();
    const QRect cell(grid->CellLeft() / FlexGrid::kTwipsPerPixel - origin.x(),
                     grid->CellTop() / FlexGrid::kTwipsPerPixel - origin.y(),
                     grid->CellWidth() / FlexGrid::kTwipsPerPixel,
                     grid->CellHeight() / FlexGrid::kTwipsPerPixel);
    // Attached after the rectangle is measured, and to the viewport, whose coordinates the
    // rectangle was converted to.
    PaintLog log(grid->viewport());

    grid->SetTextMatrix(3, 2, QStringLiteral("after"));
    QCoreApplication::processEvents();
    // Stops the test if there is no region, as front() on an empty list is undefined.
    ASSERT_EQ(1U, log.regions.size());
    EXPECT_EQ(QRegion(cell), log.regions.front());

    // The two changes below share one check: neither the unchanged text nor the cell out of view
    // may cause a paint. The last line shows that the unseen text was stored all the same.
    log.regions.clear();
    grid->SetTextMatrix(3, 2, QStringLiteral("after"));
    grid->SetTextMatrix(250, 20, QStringLiteral("far below"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.regions.empty());
    EXPECT_EQ("far below", grid->TextMatrix(250, 20));
}
