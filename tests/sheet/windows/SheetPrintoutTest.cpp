/*
 * Prints small sheets to a PDF and checks what comes out, by page count or by the colours found on
 * the page. A test builds a sheet, hands it to the fixture's Print, which writes out.pdf in a
 * temporary folder and returns the number of pages, and then has FirstPage turn that file into an
 * image. Print must therefore run before FirstPage, and each further Print in a test replaces the
 * file that FirstPage reads.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include "chart/engine/MetaFilePicture.h"
#include "common/PdfPrinting.h"
#include "sheet/windows/SheetPrintout.h"

namespace {

// Red sits in the low byte, so 0x0000FF is red and 0xFF0000 is blue, the reverse of the usual RGB
// notation.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;

// A sheet of the header row and column and cell A1, 2000 twips wide and 600 high.
SheetPrintout::Sheet OneCellSheet(const SheetPrintout::CellLook& a1) {
    SheetPrintout::Sheet sheet;
    sheet.ColWidths = {600, 2000};
    sheet.RowHeights = {300, 600};
    const QFont font(QStringLiteral("Arial"), 20);
    sheet.GridFont = font;
    // Cells run row by row with the headers included: index = row * columns + column. With two
    // columns, index 3 is row 1, column 1, which is A1.
    sheet.Cells = {{"", 0, 0, font}, {"A", 0, 0, font}, {"1", 0, 0, font}, a1};
    return sheet;
}

class SheetPrintoutPdf : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    int Print(const SheetPrintout::Sheet& sheet, const SheetPrintout::Options& options) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("out.pdf"));
        return SheetPrintout::Print(printer, sheet, options);
    }

    // The first page at 72 dpi.
    QImage FirstPage() { return PdfPageImage(folder.filePath("out.pdf"), 1, 72); }

    QTemporaryDir folder;
};

// Pixels close to the colour (colour reference, red in the low byte).
int PixelsOf(const QImage& image, int32_t colour) {
    const QColor wanted(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // White cannot pass for red or blue, as at least one of its channels is 255 away from
            // the wanted 0.
            if (std::abs(pixel.red() - wanted.red()) < 40 &&
                std::abs(pixel.green() - wanted.green()) < 40 &&
                std::abs(pixel.blue() - wanted.blue()) < 40) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace

TEST_F(SheetPrintoutPdf, CellColoursFallBackToTheGrid) {
    struct Row {
        const char* name;
        int32_t back;
        int32_t fore;
        int32_t gridBack;
        int32_t gridFore;
        int32_t colourSeen;
    };
    // A 0 in the cell's own colour stands for "use the grid's". In the last row the grid writes in
    // red and the cell in blue, so finding blue shows that the cell's colour wins.
    const Row rows[] = {
        {"own back colour", kRed, 0, 0xFFFFFF, 0, kRed},
        {"back colour 0 fills with the grid's", 0, 0, kBlue, 0, kBlue},
        {"fore colour 0 writes in the grid's", 0, 0, 0xFFFFFF, kRed, kRed},
        {"own fore colour", 0, kBlue, 0xFFFFFF, kRed, kBlue},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SheetPrintout::Sheet sheet =
            OneCellSheet({"Hello", row.back, row.fore, QFont(QStringLiteral("Arial"), 20)});
        sheet.BackColour = row.gridBack;
        sheet.ForeColour = row.gridFore;
        SheetPrintout::Options options;
        // Without grid lines the counted pixels can come only from the fill or the text.
        options.GridLines = false;
        ASSERT_EQ(1, Print(sheet, options));
        const QImage page = FirstPage();
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(PixelsOf(page, row.colourSeen), 5);
    }
}

TEST_F(SheetPrintoutPdf, AGraphWithAnEmptyFramePrintsNoPage) {
    SheetPrintout::Sheet sheet = OneCellSheet({});
    const RectL none{0, 0, 0, 0};
    const RectL frame{0, 0, 10583, 10583};  // 400 pixels square
    // Only the second of the three entries adds a page: the first has a frame without area and the
    // last is null. The sheet's page and one graph make the 2 expected below.
    sheet.Graphs = {std::make_shared<MetaFilePicture>(none, RectL{0, 0, -1, -1}, DisplayList{}),
                    std::make_shared<MetaFilePicture>(frame, RectL{0, 0, -1, -1}, DisplayList{}),
                    nullptr};
    SheetPrintout::Options options;
    options.Graphs = true;
    EXPECT_EQ(2, Print(sheet, options));
    options.Graphs = false;
    EXPECT_EQ(1, Print(sheet, options));
}

TEST_F(SheetPrintoutPdf, CellTextIsClippedToItsCell) {
    // Header column and columns A and B, header row and rows 1 and 2: A1 holds a text far wider
    // and taller than its cell.
    SheetPrintout::Sheet sheet;
    sheet.ColWidths = {600, 1500, 3000};
    sheet.RowHeights = {300, 300, 1500};
    const QFont small(QStringLiteral("Arial"), 8);
    sheet.GridFont = small;
    const SheetPrintout::CellLook empty{"", 0, 0, small};
    // Three rows of three columns; A1 is index 1 * 3 + 1 = 4.
    sheet.Cells.assign(9, empty);
    // The cell is 1500 by 300 twips, or 75 by 15 points, so twenty letters at 36 points overflow
    // it both ways.
    sheet.Cells[4] = {"WWWWWWWWWWWWWWWWWWWW", 0, kRed, QFont(QStringLiteral("Arial"), 36)};
    SheetPrintout::Options options;
    options.GridLines = false;
    QRectF paint;
    {
        // This printer prints nothing. It is there to give the page margins, which the test takes
        // to be the same as those of the printer made in Print.
        QPrinter printer(QPrinter::HighResolution);
        paint = printer.pageLayout().paintRect(QPageLayout::Point);  // pixels at 72 dpi
    }
    ASSERT_EQ(1, Print(sheet, options));
    const QImage page = FirstPage();
    ASSERT_FALSE(page.isNull());
    // An inch has 1440 twips and 72 pixels here, so 600 twips are 30 pixels. A1 starts 30 pixels
    // right of and 15 below the printable corner and measures 75 by 15.
    constexpr double kPixelsPerTwip = 72.0 / 1440.0;
    const QRectF a1(paint.left() + 600 * kPixelsPerTwip, paint.top() + 300 * kPixelsPerTwip,
                    1500 * kPixelsPerTwip, 300 * kPixelsPerTwip);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // Only strong red counts. Paler edge pixels, where the letters blend into the white
            // paper, are left out, and the cell is widened by one pixel on each side to allow for
            // rounding.
            if (pixel.red() < 200 || pixel.green() > 80 || pixel.blue() > 80) continue;
            (a1.adjusted(-1, -1, 1, 1).contains(x, y) ? inside : outside) += 1;
        }
    }
    // Some red must be inside, or a blank page would pass the check for none outside.
    EXPECT_GT(inside, 5);
    EXPECT_EQ(0, outside);
}
