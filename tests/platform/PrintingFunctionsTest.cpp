/*
 * Checks how a dialog's printer list is filled, which printer counts as current, and how rich text
 * is fitted to a box on the page. The printer tests install a made-up source, let the functions
 * read it, and look at the combo box and the OK button afterwards. The drawing test paints into an
 * image and searches it for ink, so no real printer is involved.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>

#include "platform/Printer.h"
#include "platform/PrintingFunctions.h"

namespace {

// Installs a fixed list of printers for one test and restores the system's afterwards.
class ScopedPrinters {
  public:
    ScopedPrinters(QStringList names, QString systemDefault, bool offerPdf) {
        // Both lambdas hold copies, so the source stays valid after the constructor's arguments
        // are gone.
        Printers::SetSource(
            {[names] { return names; }, [systemDefault] { return systemDefault; }, offerPdf});
    }
    ~ScopedPrinters() { Printers::ResetSource(); }
};

}  // namespace

TEST(FillPrinterList, ListsEveryPrinterWithTheCurrentOneSelected) {
    ScopedPrinters printers({"Laser", "Inkjet", "Plotter"}, "Laser", false);
    Printers::SetCurrentDeviceName("Inkjet");
    QComboBox box;
    QPushButton ok;
    General::FillPrinterList(&box, &ok);
    ASSERT_EQ(3, box.count());
    EXPECT_EQ("Laser", box.itemText(0));
    EXPECT_EQ("Plotter", box.itemText(2));
    // Inkjet is at index 1. The chosen name wins over the system default, Laser.
    EXPECT_EQ(1, box.currentIndex());
    EXPECT_TRUE(box.isEnabled());
    EXPECT_TRUE(ok.isEnabled());
}

TEST(FillPrinterList, SelectsNothingWhenNoPrinterCarriesTheCurrentName) {
    ScopedPrinters printers({"Laser", "Inkjet"}, "", false);
    Printers::SetCurrentDeviceName("Gone");
    QComboBox box;
    QPushButton ok;
    General::FillPrinterList(&box, &ok);
    EXPECT_EQ(2, box.count());
    EXPECT_EQ(-1, box.currentIndex());
    EXPECT_TRUE(box.isEnabled());
    EXPECT_TRUE(ok.isEnabled());
}

TEST(FillPrinterList, NoPrinterAtAllDisablesTheListAndOk) {
    ScopedPrinters printers({}, "", false);
    QComboBox box;
    QPushButton ok;
    General::FillPrinterList(&box, &ok);
    // The single entry is a message, not a printer, which is why the list and OK are both
    // disabled.
    ASSERT_EQ(1, box.count());
    EXPECT_EQ("No Printers", box.itemText(0));
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(ok.isEnabled());
}

TEST(Printers, ThePdfPrinterComesAfterTheSystemsPrinters) {
    ScopedPrinters printers({"Laser"}, "Laser", true);
    EXPECT_EQ(QStringList({"Laser", Printers::kPdfPrinterName}), Printers::DeviceNames());
    EXPECT_EQ("Laser", Printers::CurrentDeviceName());
}

TEST(Printers, WithoutSystemPrintersThePdfPrinterIsCurrent) {
    ScopedPrinters printers({}, "", true);
    EXPECT_EQ(Printers::kPdfPrinterName, Printers::CurrentDeviceName());
}

TEST(RichTextPageRect, RightAndBottomComeFromTheUnroundedSums) {
    // The result holds edges, not sizes: 1440 + 2880 = 4320 on the right and 1440 + 1440 = 2880 at
    // the bottom.
    EXPECT_EQ((General::PageRect{1440, 1440, 4320, 2880}),
              General::RichTextPageRect(1440, 1440, 2880, 1440));
    // 0.5 + 0.5 = 1 although both halves round to 0.
    EXPECT_EQ((General::PageRect{0, 0, 1, 2}), General::RichTextPageRect(0.5, 0.5, 0.5, 1.5));
}

TEST(PrintRichText, DrawsOnlyInsideTheBox) {
    // A 1440-dpi image makes one pixel one twip.
    QImage page(6000, 4000, QImage::Format_RGB32);
    // The image wants dots per metre, and an inch is 0.0254 metres.
    page.setDotsPerMeterX(qRound(1440 / 0.0254));
    page.setDotsPerMeterY(qRound(1440 / 0.0254));
    page.fill(Qt::white);
    QTextDocument text;
    QString many;
    // About 10,800 characters at 12 points, far more than a box of two inches by one can hold, so
    // the text has to be cut off.
    for (int i = 0; i < 400; ++i) many += QStringLiteral("Lorem ipsum dolor sit amet ");
    text.setHtml(QStringLiteral("<p style='font-size:12pt'>%1</p>").arg(many));
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&page);
        General::PrintRichText(painter, text, QRect(1440, 1440, 2880, 1440));
    }
    auto inkIn = [&page](const QRect& area) {
        // Looking at every third pixel in both directions is enough to meet printed letters and
        // keeps the search short.
        for (int y = area.top(); y <= area.bottom(); y += 3) {
            for (int x = area.left(); x <= area.right(); x += 3) {
                if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
            }
        }
        return false;
    };
    // Rules out an empty page, on which the three checks below would pass as well.
    EXPECT_TRUE(inkIn(QRect(1440, 1440, 2880, 1440)));
    EXPECT_FALSE(inkIn(QRect(0, 2900, 6000, 1100)));  // below the box
    EXPECT_FALSE(inkIn(QRect(4330, 0, 1670, 4000)));  // right of the box
    EXPECT_FALSE(inkIn(QRect(0, 0, 6000, 1430)));     // above the box
}
