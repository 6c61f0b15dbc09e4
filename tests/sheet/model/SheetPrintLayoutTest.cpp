/*
 * Splits a sheet into printed pages and checks each step with plain numbers: sizes become band
 * breaks, breaks become pages, and sizes add up to offsets. Band k covers the entries from
 * breaks[k] up to but not including breaks[k + 1], and in the band tables the first size is the
 * header's. Text placement and the formula list are checked on their own; the list alone needs a
 * SheetModel.
 */
#include <gtest/gtest.h>

#include "sheet/model/SheetModel.h"
#include "sheet/model/SheetPrintLayout.h"

using SheetPrintLayout::Breaks;

TEST(SheetPrintLayout, BandBreaks) {
    struct Row {
        const char* name;
        std::vector<int32_t> sizes;
        int32_t printable;
        std::vector<int32_t> breaks;
    };
    const std::vector<int32_t> six(6, 2000);
    auto withHeader = [&](int32_t header) {
        std::vector<int32_t> sizes{header};
        sizes.insert(sizes.end(), six.begin(), six.end());
        return sizes;
    };
    // With a header of 500, four columns reach 8500 and a fifth would make 10500, so the first
    // band ends at 5. With a header of 0, five columns make exactly 10000 and still fit. A lone
    // {0} means no band.
    const Row rows[] = {
        {"header and six columns", withHeader(500), 10000, {0, 5, 7}},
        {"a column exactly filling the page stays", withHeader(0), 10000, {0, 6, 7}},
        {"everything fits", {600, 1200, 1200}, 10000, {0, 3}},
        {"one band per column", {3000, 3000, 3000}, 3000, {0, 1, 2, 3}},
        {"a column wider than the page gets a band of its own",
         {600, 12000, 1200},
         10000,
         {0, 1, 2, 3}},
        {"a header wider than the page", {12000, 1200}, 10000, {0, 1, 2}},
        {"nothing to print", {0, 0}, 10000, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.breaks, Breaks(row.sizes, row.printable));
    }
}

TEST(SheetPrintLayout, TwentySixOneColumnBandsNeedTwentyEightBreaks) {
    const std::vector<int32_t> sizes(27, 5000);  // header column and A to Z
    const std::vector<int32_t> breaks = Breaks(sizes, 5000);
    ASSERT_EQ(28u, breaks.size());
    for (int32_t k = 0; k < 28; ++k) EXPECT_EQ(k, breaks[static_cast<size_t>(k)]);
}

TEST(SheetPrintLayout, PagesGoRowBandByRowBand) {
    using Page = SheetPrintLayout::Page;
    const std::vector<Page> expected = {{0, 4, 0, 5}, {0, 4, 5, 7}, {4, 9, 0, 5}, {4, 9, 5, 7}};
    // Each page is first row, end row, first column, end column, and the column bands change
    // fastest. Offsets returns one entry more than its sizes, the last being the total, 4500.
    EXPECT_EQ(expected, SheetPrintLayout::Pages({0, 4, 9}, {0, 5, 7}));
    EXPECT_EQ(std::vector<int32_t>({0, 500, 2500, 4500}),
              SheetPrintLayout::Offsets({500, 2000, 2000}));
}

TEST(SheetPrintLayout, TextPlacement) {
    struct Row {
        const char* name;
        bool number;
        bool header;
        int32_t left;
    };
    // A cell from 1000 with width 1200, text 200 wide.
    const Row rows[] = {
        {"number right-aligned", true, false, 1000 + 1200 - 200 - 40},
        {"row number of the header column", true, true, 1000 + 1200 - 200 - 40},
        {"column letter centred", false, true, 1000 + 500},
        {"text left-aligned", false, false, 1000 + 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The number flag decides before the header flag. Centring leaves (1200 - 200) / 2 = 500
        // on either side.
        EXPECT_EQ(row.left, SheetPrintLayout::TextLeft(row.number, row.header, 1000, 1200, 200));
    }
}

TEST(SheetPrintLayout, FormulasAreListedColumnByColumn) {
    SheetModel cells;
    cells.EnterCellText(5, 1, "=1+1");
    cells.EnterCellText(1, 2, "=2+2");
    cells.EnterCellText(2, 1, "=3+3");
    cells.EnterCellText(3, 1, "text");
    cells.EnterCellText(4, 2, "7");
    // CellRef is row, then column: A2 and A5 come before B1, although B1 has the smallest row.
    const std::vector<CellRef> expected = {{2, 1}, {5, 1}, {1, 2}};
    EXPECT_EQ(expected, SheetPrintLayout::FormulaCells(cells));
    EXPECT_TRUE(SheetPrintLayout::FormulaCells(SheetModel()).empty());
}
