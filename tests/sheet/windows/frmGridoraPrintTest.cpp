/*
 * Drives the sheet's print dialog so that it prints to a PDF file, then inspects that file with
 * poppler's command-line tools. The fixture directs the printer to sheet.pdf in a temporary
 * folder; a test fills cells, sets the dialog's choices and presses OK. The helpers then count
 * pages with pdfinfo, turn a page into a picture with pdftoppm or read its text with pdftotext.
 * The dialog and the printer settings are shared between tests, so teardown unloads the one and
 * resets the other.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "chart/engine/Geometry.h"
#include "chart/engine/Graph.h"
#include "common/TestSupport.h"
#include "platform/printing/Printer.h"
#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"
#include "sheet/model/SheetPrintLayout.h"
#include "sheet/windows/SheetWindowFixture.h"
#include "sheet/windows/frmGridoraPrint.h"

namespace {

// Prints to a PDF file in the test's folder, with no system printer.
class ScopedPdfPrinter {
  public:
    explicit ScopedPdfPrinter(const QString& path) {
        // Both callbacks answer with nothing, so the PDF printer chosen next does not depend on
        // what is installed on the machine.
        Printers::SetSource({[] { return QStringList(); }, [] { return QString(); }, true});
        Printers::SetCurrentDeviceName(QString::fromLatin1(Printers::kPdfPrinterName));
        Printers::SetPdfOutputFile(path);
    }
    // The printer settings outlive this object, so they are put back here; otherwise a later test
    // would print into a folder that is gone.
    ~ScopedPdfPrinter() {
        Printers::SetPdfOutputFile(QString());
        Printers::ResetSource();
    }
};

// Gives the program's standard output, or an empty string when it cannot start, runs longer than
// 60 seconds or ends with a non-zero code. Callers see a failed run as missing output.
QString RunPoppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the number after "Pages:" in pdfinfo's output. A failed run gives -1, which equals no
// expected count, so the comparison in the test fails.
int PageCount(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(R"(Pages:\s+(\d+))").match(RunPoppler("pdfinfo", {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Page n of a PDF (from 1) as a picture, through poppler's pdftoppm.
QImage Page(const QString& pdf, int n, const QString& stem) {
    const QString number = QString::number(n);
    // With -singlefile pdftoppm adds no page digits of its own, so the picture is exactly stem +
    // number + ".png". Its standard output is not needed; if it fails, the load below gives a null
    // image.
    RunPoppler("pdftoppm",
               {"-r", "30", "-png", "-singlefile", "-f", number, "-l", number, pdf, stem + number});
    return QImage(stem + number + ".png");
}

// The share of non-white pixels of the picture.
double Ink(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pale greys from 200 up count as paper, so faint smoothing at the edges of strokes
            // adds no ink.
            if (qGray(image.pixel(x, y)) < 200) ++inked;
        }
    }
    // A null image has no pixels to divide by and counts as blank. An A4 page at 30 dots per inch
    // has about 351 x 248 pixels, so a share of 0.005 is some 435 dark pixels.
    return image.isNull() ? 0 : static_cast<double>(inked) / (image.width() * image.height());
}

// Sheet printing to the PDF printer.
class SheetPrinting : public SheetFixture {
  protected:
    void SetUp() override {
        // What start-up fills for every graph: the projections and the shipped colours.
        Geometry::InitProjections();
        General::LoadColourTable(Resources::kDefaultColours);
        SheetFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath("sheet.pdf");
        // Made last because it needs the path set just above, which in turn needs the folder to be
        // valid.
        printer = std::make_unique<ScopedPdfPrinter>(pdf);
    }
    void TearDown() override {
        // Cancel unloads the shared dialog: the next test starts from its design states.
        PrintDialogInstance<frmGridoraPrint>().cmdCancel_Click();
        // Objects passed to deleteLater wait for an event loop, and none runs here. Sending the
        // event now finishes them while the printer and the sheet still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        printer.reset();
        SheetFixture::TearDown();
    }

    // A sheet of 40 rows by 8 columns of 3000 twips.
    void FillWideSheet() {
        // Eight columns make 24000 twips, or 16.7 inches at 1440 to the inch, which is wider than
        // an A4 landscape page of 11.7 inches.
        for (int c = 1; c <= 8; ++c) grid->SetColWidth(c, 3000);
        for (int r = 1; r <= 40; ++r) {
            for (int c = 1; c <= 8; ++c) {
                ASSERT_TRUE(sheet->Cells.EnterCellText(r, c, QString::number(r * 10 + c)));
            }
        }
    }

    // Prints through the dialog's OK as the user would.
    frmGridoraPrint& Dialog() { return sheet->PreparePrintDialog(); }
    // The tests open the PDF as soon as this returns, so the click has to complete the file before
    // it comes back.
    void Print(frmGridoraPrint& dialog) { dialog.cmdOK_Click(); }

    // How many pages the used range takes on this printer's landscape page.
    int ExpectedSheetPages() const {
        // A separate printer supplies the page area, so the expected count follows Qt's default
        // paper and margins instead of fixed numbers.
        QPrinter reference(QPrinter::HighResolution);
        reference.setOutputFormat(QPrinter::PdfFormat);
        reference.setPageOrientation(QPageLayout::Landscape);
        const QRect area = reference.pageLayout().paintRectPixels(reference.resolution());
        // Column widths and row heights are in twips, 1440 to the inch, while the page area is in
        // printer pixels. At 1200 dots per inch one pixel is 1.2 twips.
        const double twipsPerPixel = 1440.0 / reference.resolution();
        std::vector<int32_t> widths;
        std::vector<int32_t> heights;
        // Both loops start at 0 because the header column and the header row take up space on the
        // paper too.
        for (int c = 0; c <= sheet->Cells.LastCol(); ++c) widths.push_back(grid->ColWidth(c));
        for (int r = 0; r <= sheet->Cells.LastRow(); ++r) heights.push_back(grid->RowHeight(r));
        const auto cols = SheetPrintLayout::Breaks(widths, qRound(area.width() * twipsPerPixel));
        const auto rows = SheetPrintLayout::Breaks(heights, qRound(area.height() * twipsPerPixel));
        // Breaks gives the band borders, one more than there are bands. Three borders each way
        // make 2 x 2 = 4 pages.
        return static_cast<int>((cols.size() - 1) * (rows.size() - 1));
    }

    // A graph over four rows of labels and values in two columns, made as Make Graph does.
    void MakeGraph(int labelColumn, int valueColumn) {
        for (int r = 1; r <= 4; ++r) {
            ASSERT_TRUE(
                sheet->Cells.EnterCellText(r, labelColumn, QStringLiteral("Item %1").arg(r)));
            ASSERT_TRUE(sheet->Cells.EnterCellText(r, valueColumn, QString::number(r + 2)));
        }
        // The selection covers the four label cells alone; the value column, holding 3 to 6, is
        // passed by its number.
        Select(1, labelColumn, 4, labelColumn);
        bool countMode = false;
        int16_t groups = 5;
        sheet->MakeGraph(labelColumn, valueColumn, false, countMode, groups);
    }

    QTemporaryDir folder;
    QString pdf;
    std::unique_ptr<ScopedPdfPrinter> printer;
};

}  // namespace

TEST_F(SheetPrinting, DialogStartsWithLandscapeGridLinesAndNoGraphs) {
    frmGridoraPrint& dialog = Dialog();
    EXPECT_EQ("Print", dialog.windowTitle());
    EXPECT_TRUE(dialog.optLandscape->isChecked());
    EXPECT_EQ("Print Grid &Lines", dialog.chkPrintGridLines->text());
    EXPECT_TRUE(dialog.chkPrintGridLines->isChecked());
    EXPECT_EQ("Print &Graphs", dialog.chkPrintGraph->text());
    EXPECT_FALSE(dialog.chkPrintGraph->isEnabled());
    EXPECT_FALSE(dialog.chkPrintGraph->isChecked());
    EXPECT_EQ("Print &Formula", dialog.chkPrintFormula->text());
    EXPECT_FALSE(dialog.chkPrintFormula->isChecked());
    EXPECT_EQ(Printers::kPdfPrinterName, dialog.cmbPrinters->currentText());
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    MakeGraph(3, 4);
    // The graph check box is updated while the dialog is being prepared, so the dialog is prepared
    // anew after the graph is made.
    EXPECT_TRUE(Dialog().chkPrintGraph->isEnabled());
    EXPECT_TRUE(Dialog().chkPrintGraph->isChecked());
}

TEST_F(SheetPrinting, FortyRowsOfEightWideColumnsPrintInBands) {
    FillWideSheet();
    // A current cell away from A1 lets the last two checks notice if printing moves it and fails
    // to move it back.
    grid->SetRow(3);
    grid->SetCol(2);
    const int expected = ExpectedSheetPages();
    EXPECT_EQ(4, expected);  // two column bands by two row bands on an A4 page
    Print(Dialog());
    ASSERT_EQ(expected, PageCount(pdf));
    for (int n = 1; n <= expected; ++n) {
        SCOPED_TRACE(n);
        const QImage page = Page(pdf, n, folder.filePath("band"));
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(page.width(), page.height());
        // Each band holds cell text, so a blank page would mean that the wrong part of the grid
        // was drawn.
        EXPECT_GT(Ink(page), 0.005);
        if (n == 1) page.save(TestSupport::ArtefactPath("sheet-print-band1.png"));
    }
    // The grid's current cell is where it was.
    EXPECT_EQ(3, grid->Row());
    EXPECT_EQ(2, grid->Col());
}

TEST_F(SheetPrinting, GraphsAddOnePageEachAndFormulasAreListedByColumn) {
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 1, "3"));
    // The formulas are entered as A5, B1, A2, so neither the order of entry nor a row by row
    // listing could give the expected A2, A5, B1.
    ASSERT_TRUE(sheet->Cells.EnterCellText(5, 1, "=A1*2"));
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 2, "=A1+1"));
    ASSERT_TRUE(sheet->Cells.EnterCellText(2, 1, "=A1-1"));
    MakeGraph(4, 5);
    MakeGraph(6, 7);
    frmGridoraPrint& dialog = Dialog();
    dialog.chkPrintFormula->setChecked(true);
    Print(dialog);
    // One page for the sheet, two for the graphs and one for the formula listing, in that order.
    ASSERT_EQ(1 + 2 + 1, PageCount(pdf));
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const QImage page = Page(pdf, n, folder.filePath("graph"));
        EXPECT_GT(Ink(page), 0.01);
        if (n == 2) page.save(TestSupport::ArtefactPath("sheet-print-graph.png"));
    }
    const QString listing = RunPoppler("pdftotext", {"-f", "4", "-l", "4", pdf, "-"});
    const qsizetype a2 = listing.indexOf("A2: =A1-1");
    const qsizetype a5 = listing.indexOf("A5: =A1*2");
    const qsizetype b1 = listing.indexOf("B1: =A1+1");
    // Checking a2 alone for -1 is enough: a missing a5 or b1 would be -1 and break one of the two
    // comparisons that follow.
    EXPECT_GE(a2, 0) << listing.toStdString();
    EXPECT_LT(a2, a5);
    EXPECT_LT(a5, b1);
}

TEST_F(SheetPrinting, TheCurrentFormulaCellPrintsItsValue) {
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 1, "21"));
    ASSERT_TRUE(sheet->Cells.EnterCellText(2, 1, "=A1*2"));
    grid->SetRow(2);
    grid->SetCol(1);
    // The current cell shows its formula in the grid. Printing has to put the value 42 on paper
    // and leave this text as it was.
    ASSERT_EQ("=A1*2", grid->TextMatrix(2, 1));
    frmGridoraPrint& dialog = Dialog();
    dialog.chkPrintGridLines->setChecked(false);
    Print(dialog);
    ASSERT_EQ(1, PageCount(pdf));
    const QString page = RunPoppler("pdftotext", {pdf, "-"});
    EXPECT_TRUE(page.contains("42")) << page.toStdString();
    EXPECT_FALSE(page.contains("=A1")) << page.toStdString();
    EXPECT_EQ("=A1*2", grid->TextMatrix(2, 1));
}

TEST_F(SheetPrinting, NoFormulasAddNoListingPage) {
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 1, "text"));
    frmGridoraPrint& dialog = Dialog();
    // The choice is on, but the sheet holds plain text, so no page may be added for an empty
    // listing.
    dialog.chkPrintFormula->setChecked(true);
    Print(dialog);
    EXPECT_EQ(1, PageCount(pdf));
}

TEST_F(SheetPrinting, ThePrintItemOpensTheDialogWhoseOKPrintsInPortrait) {
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 1, "portrait"));
    bool shown = false;
    // The menu item below blocks in the modal dialog's own event loop. The timer is set beforehand
    // so that this code runs inside that loop and presses OK.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmGridoraPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        shown = true;
        dialog->optPortrait->setChecked(true);
        dialog->cmdOK_Click();
    });
    sheet->SubFileMenu[8]->trigger();
    // A failed assertion inside the timer's function leaves just that function, so the flag tells
    // the test whether the dialog was really reached.
    ASSERT_TRUE(shown);
    EXPECT_FALSE(PrintDialogInstance<frmGridoraPrint>().isVisible());
    ASSERT_EQ(1, PageCount(pdf));
    const QImage page = Page(pdf, 1, folder.filePath("portrait"));
    EXPECT_LT(page.width(), page.height());
    // The dialog keeps its choices for the next print.
    EXPECT_TRUE(PrintDialogInstance<frmGridoraPrint>().optPortrait->isChecked());
}
