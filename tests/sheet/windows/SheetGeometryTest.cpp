/*
 * Checks sheet geometry in twips, at 15 to a pixel: finding the cell under a point, summing widths
 * and heights, and rounding to pixels. The drag band is checked with twip rectangles that come out
 * in pixels. The grid tests share a fixture whose header column is fixed at 600 twips, so expected
 * sums can be written out.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/controls/FlexGrid.h"
#include "sheet/windows/DragBand.h"
#include "sheet/windows/SheetGeometry.h"

namespace {

// A grid shaped as the sheet's: 256 rows, 26 columns, one header row and column.
class SheetGrid : public ::testing::Test {
  protected:
    SheetGrid() : grid(257, 27, 1, 1) {
        grid.resize(800, 400);
        grid.SetColWidth(0, 600);
    }
    FlexGrid grid;
};

}  // namespace

TEST_F(SheetGrid, CellFromPointFindsHeadersEdgesAndBeyond) {
    const int colA = grid.ColPos(1);
    const int row1 = grid.RowPos(1);
    struct Row {
        const char* name;
        float x;
        float y;
        CellRef expected;
    };
    // Column A is 1200 twips wide, so colA + 1300 falls 100 inside B. The last point is past
    // everything and is held to the last row and column.
    const Row rows[] = {
        {"left of column A, above row 1", 0.0F, 0.0F, {0, 0}},
        {"just left of column A", colA - 1.0F, row1 + 10.0F, {1, 0}},
        {"on column A's left edge", static_cast<float>(colA), static_cast<float>(row1), {1, 1}},
        {"inside B2", colA + 1300.0F, row1 + 310.0F, {2, 2}},
        {"far right and below", 1.0e7F, 1.0e7F, {256, 26}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, SheetGeometry::CellFromPoint(grid, row.x, row.y));
    }
    EXPECT_EQ(26, SheetGeometry::CellFromPoint(grid, grid.ColPos(26) + 1.0F, 0.0F).Col);
}

TEST_F(SheetGrid, SumsIncludeTheHeaders) {
    grid.SetColWidth(2, 2400);
    grid.SetRowHeight(1, 450);
    // The second argument counts columns from the header on: 3 takes in columns 0, 1 and 2.
    EXPECT_EQ(0, SheetGeometry::SumColWidths(grid, 0));
    EXPECT_EQ(600, SheetGeometry::SumColWidths(grid, 1));
    EXPECT_EQ(600 + 1200 + 2400, SheetGeometry::SumColWidths(grid, 3));
    EXPECT_EQ(600 + 1200 * 25 + 2400, SheetGeometry::SumColWidths(grid, 27));
    EXPECT_EQ(grid.RowHeight(0) + 450, SheetGeometry::SumRowHeights(grid, 2));
}

TEST(SheetGeometry, TwipsAndPixelsRoundHalfToEven) {
    struct Row {
        double twips;
        int32_t pixels;
    };
    // Ties go to the even pixel: 7.5 twips is 0.5 and gives 0, 22.5 is 1.5 and gives 2.
    const Row rows[] = {{7.5, 0}, {22.5, 2}, {-7.5, 0}, {15.0, 1}, {29.0, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.twips);
        EXPECT_EQ(row.pixels, SheetGeometry::ToPixels(row.twips));
    }
    // (750 - 300) / 15 is 30, yet the corner is 29, because QRect's bottom right is inclusive.
    EXPECT_EQ(QRect(QPoint(10, 20), QPoint(29, 49)),
              SheetGeometry::WindowPixels({450, 600, 750, 1050}, 300, 300));
}

TEST(DragBand, DrawingTwiceAtTheSamePlaceErases) {
    QWidget parent;
    parent.resize(300, 200);
    DragBand band(&parent);
    const SheetRect rect{150, 150, 1500, 1500};
    DrawDragRect(band, rect, 0, 0);
    ASSERT_EQ(1U, band.Shown().size());
    EXPECT_EQ(QRect(QPoint(10, 10), QPoint(99, 99)), band.Shown().front());
    DrawDragRect(band, {150, 150, 3000, 1500}, 0, 0);
    EXPECT_EQ(2U, band.Shown().size());
    DrawDragRect(band, rect, 0, 0);
    DrawDragRect(band, {150, 150, 3000, 1500}, 0, 0);
    EXPECT_TRUE(band.Shown().empty());
    // The parent is not shown, so isVisible() would be false regardless.
    EXPECT_FALSE(band.isVisibleTo(&parent));
}
