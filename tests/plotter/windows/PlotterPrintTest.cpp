/*
 * Checks how a graph and its table become a printed page. The GraphPrintout tests record the page
 * and look up its text items by string and position, so they can expect exact coordinates. The
 * window tests fill the graph, refresh the window from it and print through the dialog's own
 * handlers; where a PDF results, an image of its page is measured for ink. The PDF printer has to
 * be set up before OK is clicked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QRadioButton>

#include "chart/engine/DisplayList.h"
#include "chart/engine/MetaFilePicture.h"
#include "common/PdfPrinting.h"
#include "common/TestSupport.h"
#include "frame/PrintDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "platform/printing/Printer.h"
#include "plotter/windows/GraphPrintout.h"
#include "plotter/windows/PlotterTestSupport.h"
#include "plotter/windows/frmChartoraPrint.h"

namespace {

// The share of non-white pixels in a part of the picture.
double Ink(const QImage& image, const QRect& area) {
    int inked = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++all;
            // A grey value of 200 or more counts as blank, so a pale 220 is no ink although it is
            // not white.
            if (qGray(image.pixel(x, y)) < 200) ++inked;
        }
    }
    // An empty area gives 0 instead of a division by zero.
    return all == 0 ? 0 : static_cast<double>(inked) / all;
}

// Item n gets the value n + 1, so Item 12 has 13 and no value equals its own item number.
void FillItems(Graph& graph, int items) {
    for (int i = 0; i < items; ++i) {
        graph.SetData(i, 0, QStringLiteral("Item %1").arg(i + 1));
        graph.SetData(i, 1, QString::number(i + 2));
    }
}

// The first text item with that text at or right of minX, at or below minY (the table, not
// the graph's own labels).
const DisplayItem* FindText(const DisplayList& list, const QString& text, int minX = 0,
                            int minY = 0) {
    // The whole text must match, so Item 1 does not find Item 12. The result points into the list
    // and is valid only while the page that holds it lives.
    for (const DisplayItem& item : list.Items) {
        if (item.Op != DisplayOp::TextOut || item.Text != text) continue;
        if (item.Points[0].x() >= minX && item.Points[0].y() >= minY) return &item;
    }
    return nullptr;
}

}  // namespace

TEST(GraphPrintout, RowPitch) {
    EXPECT_EQ(24, GraphPrintout::RowPitch(false, 12));
    // Forty rows at 24 would need 960 units; at 7 they take 280.
    EXPECT_EQ(7, GraphPrintout::RowPitch(true, 40));
    EXPECT_EQ(24, GraphPrintout::RowPitch(true, 1));
    EXPECT_EQ(0, GraphPrintout::RowPitch(true, 0));
}

TEST(GraphPrintout, LandscapeTableOfTwelveItemsStandsRightOfTheGraph) {
    Graph graph;
    FillItems(graph, 12);
    GraphPrintout::Table table{"Item", "Count", {}};
    for (int i = 0; i < 12; ++i) table.Rows.emplace_back(graph.Data(i, 0), graph.Data(i, 1));
    const MetaFileHandle page = GraphPrintout::Record(graph, false, true, table);
    const int32_t w = graph.Width();
    EXPECT_EQ(2 * w, page->Width());
    EXPECT_EQ(graph.Height(), page->Height());
    const DisplayList& list = page->List();
    const DisplayItem* heading = FindText(list, "Item", w);
    ASSERT_NE(nullptr, heading);
    EXPECT_EQ(w + 20, heading->Points[0].x());
    EXPECT_EQ(20, heading->Points[0].y());
    EXPECT_EQ(700, list.FontOf(heading->Font).Weight);
    const DisplayItem* first = FindText(list, "Item 1", w);
    ASSERT_NE(nullptr, first);
    // The heading is row 0 at 20 and row n stands at 20 + 24 * n + 4: Item 1 at 48, Item 12 at
    // 312.
    EXPECT_EQ(20 + 24 + 4, first->Points[0].y());
    EXPECT_EQ(-21, list.FontOf(first->Font).Height);  // 16 points
    const DisplayItem* twelfth = FindText(list, "Item 12", w);
    ASSERT_NE(nullptr, twelfth);
    EXPECT_EQ(20 + 24 * 12 + 4, twelfth->Points[0].y());
}

TEST(GraphPrintout, EmptyRowsArePrintedWithoutGaps) {
    Graph graph;
    FillItems(graph, 5);
    // Rows three and four are blank, so e is the fifth entry but the third printed: 20 + 24 * 3 +
    // 4 = 96 below the graph, where kept gaps would give 144.
    GraphPrintout::Table table{"", "", {{"a", "1"}, {"b", "2"}, {"", ""}, {"", ""}, {"e", "5"}}};
    const MetaFileHandle page = GraphPrintout::Record(graph, true, true, table);
    const DisplayItem* e = FindText(page->List(), "e", 0, graph.Height());
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(graph.Height() + 20 + 24 * 3 + 4, e->Points[0].y());
}

TEST(GraphPrintout, AGraphWithoutItemsPrintsNoTableAndNoPicture) {
    Graph graph;
    GraphPrintout::Table table{"X", "Y", {{"a", "1"}}};
    // The table has a row, but a graph without items drops it along with the headings, and the
    // page grows no higher than the graph.
    const MetaFileHandle page = GraphPrintout::Record(graph, true, true, table);
    EXPECT_EQ(graph.Height(), page->Height());
    EXPECT_EQ(nullptr, FindText(page->List(), "a"));
    EXPECT_EQ(nullptr, FindText(page->List(), "X"));
}

TEST_F(PlotterWindowTest, PrintsLandscapeWithItsTableToPdf) {
    FillItems(*window->GraphObject(), 12);
    window->GetDataFromGraphObject();
    const QString pdf = folder.filePath("landscape.pdf");
    ScopedPdfPrinter printer(pdf);
    frmChartoraPrint& dialog = PrintDialogInstance<frmChartoraPrint>();
    dialog.SetFormOwner(window);
    // Neither option is set here, so the dialog must come up with landscape and the table already
    // chosen.
    EXPECT_TRUE(dialog.optLandscape->isChecked());
    EXPECT_TRUE(dialog.chkPrintLegend->isChecked());
    dialog.cmdOK_Click();
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage page = PdfPageImage(pdf, 1, 30);
    ASSERT_FALSE(page.isNull());
    page.save(TestSupport::ArtefactPath("plotter-print-landscape.png"));
    EXPECT_GT(page.width(), page.height());
    // The right part takes the remaining columns, so an odd width loses none: 331 splits into 165
    // and 166.
    const int half = page.width() / 2;
    EXPECT_GT(Ink(page, QRect(0, 0, half, page.height())), 0.001);                    // the graph
    EXPECT_GT(Ink(page, QRect(half, 0, page.width() - half, page.height())), 0.001);  // table
    dialog.cmdCancel_Click();
}

TEST_F(PlotterWindowTest, PrintsPortraitWithoutTheTableAcrossThePageWidth) {
    FillItems(*window->GraphObject(), 6);
    window->GetDataFromGraphObject();
    const QString pdf = folder.filePath("portrait.pdf");
    ScopedPdfPrinter printer(pdf);
    frmChartoraPrint& dialog = PrintDialogInstance<frmChartoraPrint>();
    dialog.SetFormOwner(window);
    dialog.optPortrait->setChecked(true);
    dialog.chkPrintLegend->setChecked(false);
    dialog.cmdOK_Click();
    const QImage page = PdfPageImage(pdf, 1, 30);
    ASSERT_FALSE(page.isNull());
    page.save(TestSupport::ArtefactPath("plotter-print-portrait.png"));
    EXPECT_LT(page.width(), page.height());
    // A 400 x 420 graph fills the width from the top: the lower part of the page stays empty.
    EXPECT_GT(Ink(page, QRect(0, 0, page.width(), page.height() / 2)), 0.001);
    // Exactly 0.0 allows not one inked pixel in the lowest quarter, less the page's last row.
    EXPECT_EQ(0.0, Ink(page, QRect(0, page.height() * 3 / 4, page.width(), page.height() / 4 - 1)));
    dialog.cmdCancel_Click();
}

TEST_F(PlotterWindowTest, APrinterFailureIsReportedAndThePrintEnds) {
    FillItems(*window->GraphObject(), 3);
    window->GetDataFromGraphObject();
    ScopedPdfPrinter printer(folder.filePath("no-such-folder/out.pdf"));
    frmChartoraPrint& dialog = PrintDialogInstance<frmChartoraPrint>();
    dialog.SetFormOwner(window);
    MessageBox::ScopedResponder boxes;
    dialog.cmdOK_Click();
    EXPECT_EQ(1u, boxes.Boxes().size());
    // A null override cursor means that no wait cursor was left behind by the failure.
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    dialog.cmdCancel_Click();
}
