/*
 * Checks how numbers become cell text, and how formats, colours, row heights and font sizes
 * convert between the stored and the shown form. The format tests go through a SheetModel, setting
 * a cell's format or entering cells and then reading the text back; the others call the functions
 * of SheetFormats directly. Where a test loops over a table, SCOPED_TRACE names the row that
 * failed. The expected texts hold only while the default locale is en_GB, which no test here sets.
 */
#include <gtest/gtest.h>

#include "sheet/model/SheetFormats.h"
#include "sheet/model/SheetModel.h"

namespace {

// Both strings are UTF-8 and must be read with fromUtf8, because the currency rows hold a pound
// sign.
struct FormatRow {
    const char* format;
    double value;
    const char* shown;
};

// Named formats and patterns as a cell shows them in en_GB: a positive number, a negative
// one, zero and a fraction. 1234.5 is 18 May 1903, 12:00; -1234.5 is 13 August 1896, 12:00.
constexpr FormatRow kShown[] = {
    {"", 1234.5, "1234.5"},
    {"", -1234.5, "-1234.5"},
    {"", 0, "0"},
    {"", 0.3333333, "0.3333"},
    {"Fixed", 1234.5, "1234.50"},
    {"Fixed", -1234.5, "-1234.50"},
    {"Fixed", 0, "0.00"},
    {"Fixed", 0.125, "0.13"},
    {"Currency", 1234.5, "£1,234.50"},
    {"Currency", -1234.5, "(£1,234.50)"},
    {"Currency", 0, "£0.00"},
    {"Currency", 0.125, "£0.13"},
    {"Percent", 1234.5, "123450.00%"},
    {"Percent", -1234.5, "-123450.00%"},
    {"Percent", 0, "0.00%"},
    {"Percent", 0.125, "12.50%"},
    {"General Date", 1234.5, "18/05/1903 12:00:00"},
    {"General Date", -1234.5, "13/08/1896 12:00:00"},
    {"General Date", 0, "00:00:00"},
    {"General Date", 0.25, "06:00:00"},
    {"General Date", 2, "01/01/1900"},
    {"Short Date", 1234.5, "18/05/1903"},
    {"Short Date", -1234.5, "13/08/1896"},
    {"Short Date", 0, "30/12/1899"},
    {"Medium Date", 1234.5, "18-May-03"},
    {"Long Date", 1234.5, "Monday, 18 May 1903"},
    {"Short Time", 1234.5, "12:00"},
    {"Short Time", 0.75, "18:00"},
    {"Medium Time", 0.75, "06:00 pm"},
    {"Long Time", 0.75, "18:00:00"},
    {"Long Time", 0, "00:00:00"},
    {"0.00", 3.14159, "3.14"},
    {"0.00", -3.14159, "-3.14"},
    {"0.00", 0, "0.00"},
    {"#,##0.00;(#,##0.00);\"nil\"", 1234.5, "1,234.50"},
    {"#,##0.00;(#,##0.00);\"nil\"", -1234.5, "(1,234.50)"},
    {"#,##0.00;(#,##0.00);\"nil\"", 0, "nil"},
    {"#,##0.00;(#,##0.00);\"nil\"", 0.125, "0.13"},
    {"0%;-0%", 0.125, "13%"},
    {"0%;-0%", -0.5, "-50%"},
    {"0.00E+00", 1234.5, "1.23E+03"},
    {"0.00E+00", -0.00125, "-1.25E-03"},
    {"#0.##cm", 12, "12cm"},
    {"#0.##cm", 1.5, "1.5cm"},
};

}  // namespace

// The value is passed as an argument and never entered, so only the cell's format decides the
// text. One cell serves the whole table because each row overwrites the format of the row before.
TEST(SheetNumberFormats, CellsShowEachFormatInTheLocale) {
    SheetModel cells;
    for (const FormatRow& row : kShown) {
        SCOPED_TRACE(std::string(row.format) + " " + std::to_string(row.value));
        cells.Cell(1, 1).NumberFormat = QString::fromUtf8(row.format);
        EXPECT_EQ(QString::fromUtf8(row.shown), cells.FormatCellValue(row.value, 1, 1));
    }
}

// Only the exact spelling "General" becomes the empty format; "general" is kept as an ordinary
// format text.
TEST(SheetNumberFormats, GeneralIsStoredAsTheEmptyFormat) {
    EXPECT_EQ(QString(), SheetFormats::StoredNumberFormat(QStringLiteral("General")));
    EXPECT_EQ(QStringLiteral("Fixed"), SheetFormats::StoredNumberFormat(QStringLiteral("Fixed")));
    EXPECT_EQ(QStringLiteral("general"),
              SheetFormats::StoredNumberFormat(QStringLiteral("general")));
    EXPECT_EQ(QStringLiteral("General"), SheetFormats::ShownNumberFormat(QString()));
    // The count and the last name pin the list, so a format added to it has to be added here too.
    EXPECT_EQ(11, SheetFormats::OfferedNumberFormats().size());
    EXPECT_EQ(QStringLiteral("Long Time"), SheetFormats::OfferedNumberFormats().back());
}

// B2 shows 3.14 and A3, worth 6.28318, shows 6.28, while the text in A1 stays as it is.
TEST(SheetNumberFormats, DefaultFormatRedisplaysNumbersOfTheUsedExtentOnly) {
    SheetModel cells;
    cells.EnterCellText(2, 2, QStringLiteral("3.14159"));
    cells.EnterCellText(3, 1, QStringLiteral("=B2*2"));
    cells.EnterCellText(1, 1, QStringLiteral("text"));
    // These two lines write the record directly. Only the entries above grew the extent, to row 3
    // and column 2, so the redisplay never reaches this cell and its text stays empty.
    cells.Cell(10, 10).Value = 7;  // outside the used extent
    cells.Cell(10, 10).Kind = CellKind::Number;
    SheetFormats::SetDefaultNumberFormat(cells, QStringLiteral("0.00"));
    EXPECT_EQ(QStringLiteral("0.00"), cells.DefaultNumberFormat());
    EXPECT_EQ(QStringLiteral("3.14"), cells.Cell(2, 2).Text);
    EXPECT_EQ(QStringLiteral("6.28"), cells.Cell(3, 1).Text);
    EXPECT_EQ(QStringLiteral("text"), cells.Cell(1, 1).Text);
    EXPECT_EQ(QString(), cells.Cell(10, 10).Text);
}

// Stored 0 means the grid's own colour and stored 1 means black. The grid is compared first, so
// black on a black grid is stored as 0 and not as 1.
TEST(SheetCellColours, GridColourAndBlackHaveTheirCodes) {
    struct Row {
        const char* name;
        int32_t chosen;
        int32_t gridBack;
        int32_t stored;
    };
    constexpr Row kRows[] = {
        {"grid background", 0xFFFFFF, 0xFFFFFF, 0},
        {"black", 0x000000, 0xFFFFFF, 1},
        {"other", 0x00FF00, 0xFFFFFF, 0x00FF00},
        {"black on a black grid follows the grid", 0x000000, 0x000000, 0},
        {"white on a yellow grid", 0xFFFFFF, 0x00FFFF, 0xFFFFFF},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const int32_t stored = SheetFormats::StoredBackColour(row.chosen, row.gridBack);
        EXPECT_EQ(row.stored, stored);
        // Decoding with the same grid colour must give back the chosen colour.
        EXPECT_EQ(row.chosen, SheetFormats::ShownBackColour(stored, row.gridBack));
    }
    EXPECT_EQ(1, SheetFormats::StoredForeColour(0));
    EXPECT_EQ(0, SheetFormats::ShownForeColour(1, 0x0000FF));
    // Stored 0 takes whatever default colour the caller passes.
    EXPECT_EQ(0x0000FF, SheetFormats::ShownForeColour(0, 0x0000FF));
}

// A row gets 30 twips for each whole point of font: 24 points give 720 and 8 give 240. A chosen
// 10.5 comes out as 10 points, 300 twips, and so does a current height of 314. With only some
// columns chosen, the height may grow but does not drop to a smaller font.
TEST(SheetRowHeights, FollowTheLargestFontUnlessEveryColumnIsStyled) {
    struct Row {
        const char* name;
        int current;
        bool allColumns;
        double chosen;
        // Column 3 alone has this size; the callback answers 8 for the other columns.
        double largestCellFont;
        int height;
    };
    constexpr Row kRows[] = {
        {"grows to a larger font", 300, false, 24, 24, 720},
        {"never shrinks for a partial range", 720, false, 8, 24, 720},
        {"partial range keeps its height over small fonts", 720, false, 8, 8, 720},
        {"every column takes the chosen size", 720, true, 8, 24, 240},
        {"chosen size to the nearest point", 300, true, 10.5, 10.5, 300},
        {"odd twips round to the nearest point", 314, false, 8, 8, 300},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.height, SheetFormats::AutoRowHeight(
                                  row.current, row.allColumns, row.chosen,
                                  [&](int col) { return col == 3 ? row.largestCellFont : 8.0; }));
    }
}

TEST(SheetFontSizes, AreHeldBetweenSixAndSeventyTwo) {
    EXPECT_EQ(6.0, SheetFormats::HeldFontSize(2));
    // NaN fails every comparison, so two plain limit checks would let it through; it has to come
    // out as the minimum.
    EXPECT_EQ(6.0, SheetFormats::HeldFontSize(std::nan("")));
    EXPECT_EQ(10.0, SheetFormats::HeldFontSize(10));
    EXPECT_EQ(72.0, SheetFormats::HeldFontSize(100));
}
