/*
 * Checks the plotter's layout arithmetic against fixed numbers, without creating a window or a
 * grid.
 */
#include <gtest/gtest.h>

#include "plotter/model/PlotterLayout.h"

TEST(PlotterLayout, ColumnWidthsShareTheRoomBesideTheFixedColumn) {
    struct Row {
        const char* name;
        int width;
        int columns;
        bool xy;
        std::vector<int> expected;
    };
    // The column count includes the fixed column, 600 wide here, so 3 columns give two widths.
    // Without x-y the label column takes two shares: 2678 is twice 1339. At 2000 wide just 1400 is
    // left beside the fixed column, yet the minimums 1995 and 990 are returned.
    const Row rows[] = {
        {"label and one series, 4000 wide", 4000, 3, false, {2024, 1012}},
        {"narrow grid keeps the minimums", 2000, 3, false, {1995, 990}},
        {"x-y columns take one share each", 4000, 3, true, {1520, 1520}},
        {"four series", 9000, 6, false, {2678, 1339, 1339, 1339, 1339}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, PlotterLayout::ColumnWidths(row.width, 600, row.columns, row.xy));
    }
}

TEST(PlotterLayout, SplitterKeepsTwoThousandTwipsFromEitherEdge) {
    struct Row {
        const char* name;
        double split, x, window, expected;
    };
    // The result is split plus x, held between 2000 and window - 2000: 4800 - 9000 gives 2000. In
    // a window of 3000 the bounds cross, 2000 against 1000, and 1000 is returned.
    const Row rows[] = {
        {"inside the range", 4800, 300, 10000, 5100},
        {"far left stops at 2000", 4800, -9000, 10000, 2000},
        {"far right stops 2000 before the edge", 4800, 9000, 10000, 8000},
        {"a narrow window: the right bound wins", 2500, 0, 3000, 1000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_DOUBLE_EQ(row.expected, PlotterLayout::SplitPosition(row.split, row.x, row.window));
    }
}

TEST(PlotterLayout, PictureIsAnchoredTopLeftWithItsAspectKept) {
    // The smaller of the two ratios scales both sides: 400 * 400/420 is 380.95, rounded to 381.
    EXPECT_EQ(QRect(0, 0, 381, 400), PlotterLayout::PictureRect(400, 420, 800, 400));
    EXPECT_EQ(QRect(0, 0, 200, 210), PlotterLayout::PictureRect(400, 420, 200, 900));
    EXPECT_TRUE(PlotterLayout::PictureRect(0, 420, 800, 400).isEmpty());
    EXPECT_TRUE(PlotterLayout::PictureRect(400, 420, 0, 400).isEmpty());
}

TEST(PlotterLayout, XYTablesAndColumnCounts) {
    EXPECT_TRUE(PlotterLayout::IsXYTable(3, false));
    EXPECT_TRUE(PlotterLayout::IsXYTable(2, true));
    EXPECT_FALSE(PlotterLayout::IsXYTable(2, false));
    EXPECT_FALSE(PlotterLayout::IsXYTable(0, true));
    EXPECT_EQ(3, PlotterLayout::GridColumnCount(3, 4));
    EXPECT_EQ(4, PlotterLayout::GridColumnCount(0, 2));
}
