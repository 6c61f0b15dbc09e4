/*
 * Exercises printer lists, printing of rich text into a box given in twips, and the PDF printer's
 * question before it replaces a file. The drawing tests paint into a QImage, whose dots per metre
 * set the resolution, and then search its pixels for dark rows with InkBands; one goes through a
 * real PDF and reads its page back as an image. The printer source, the current printer's name and
 * the output file are set through static calls on Printers, so they reach beyond the test that
 * sets them. The very long text is printed in a child process with a time limit.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "common/ChildScenario.h"
#include "common/PdfPrinting.h"
#include "common/TestSupport.h"
#include "common/WindowDriving.h"
#include "platform/controls/RichTextBox.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrintingFunctions.h"

namespace {

// Installs a fixed list of printers for one test and restores the system's afterwards.
class ScopedPrinters {
  public:
    ScopedPrinters(QStringList names, QString systemDefault, bool offerPdf) {
        // Both lambdas hold copies of the arguments, so the source still answers after this
        // constructor has returned.
        Printers::SetSource(
            {[names] { return names; }, [systemDefault] { return systemDefault; }, offerPdf});
    }
    // Runs as well when a failed ASSERT returns early from the test.
    ~ScopedPrinters() { Printers::ResetSource(); }
};

}  // namespace

TEST(FillPrinterList, ListsEveryPrinterWithTheCurrentOneSelected) {
    ScopedPrinters printers({"Laser", "Inkjet", "Plotter"}, "Laser", false);
    // Differs from the system default on purpose: index 1 can then come only from the current
    // name, as Laser would give 0.
    Printers::SetCurrentDeviceName("Inkjet");
    QComboBox box;
    QPushButton ok;
    General::FillPrinterList(&box, &ok);
    ASSERT_EQ(3, box.count());
    EXPECT_EQ("Laser", box.itemText(0));
    EXPECT_EQ("Plotter", box.itemText(2));
    EXPECT_EQ(1, box.currentIndex());
    EXPECT_TRUE(box.isEnabled());
    EXPECT_TRUE(ok.isEnabled());
}

TEST(FillPrinterList, SelectsNothingWhenNoPrinterCarriesTheCurrentName) {
    ScopedPrinters printers({"Laser", "Inkjet"}, "", false);
    // No entry carries this name, so the box ends at -1, Qt's index for no selection. List and
    // button stay enabled because there are still printers to pick from.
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
    // The single item is a message and no printer, which is why neither the list nor the button
    // may be used.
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
    // The system default is empty here, so the name can only be that of the offered PDF printer.
    EXPECT_EQ(Printers::kPdfPrinterName, Printers::CurrentDeviceName());
}

TEST(RichTextPageRect, RightAndBottomComeFromTheUnroundedSums) {
    // The arguments are left, top, width and height, the result the four edges: 1440 + 2880 = 4320
    // on the right and 1440 + 1440 = 2880 at the bottom.
    EXPECT_EQ((General::PageRect{1440, 1440, 4320, 2880}),
              General::RichTextPageRect(1440, 1440, 2880, 1440));
    // 0.5 + 0.5 = 1 although both halves round to 0.
    EXPECT_EQ((General::PageRect{0, 0, 1, 2}), General::RichTextPageRect(0.5, 0.5, 0.5, 1.5));
}

TEST(PrintRichText, DrawsOnlyInsideTheBox) {
    // A 1440-dpi image makes one pixel one twip.
    QImage page(6000, 4000, QImage::Format_RGB32);
    // QImage keeps its resolution in whole dots per metre: 1440 / 0.0254 = 56692.9 becomes 56693,
    // which still reads back as 1440 dpi.
    page.setDotsPerMeterX(qRound(1440 / 0.0254));
    page.setDotsPerMeterY(qRound(1440 / 0.0254));
    page.fill(Qt::white);
    QTextDocument text;
    QString many;
    // Far more than the box holds: a 12-point line is at least 240 twips high, so 1440 twips take
    // six lines at the most.
    for (int i = 0; i < 400; ++i) many += QStringLiteral("Lorem ipsum dolor sit amet ");
    text.setHtml(QStringLiteral("<p style='font-size:12pt'>%1</p>").arg(many));
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter painter(&page);
        General::PrintRichText(painter, text, QRect(1440, 1440, 2880, 1440));
    }
    // Looks at every third pixel in both directions, and anything not pure white counts, so even
    // the pale edge of a smoothed letter is found.
    auto inkIn = [&page](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); y += 3) {
            for (int x = area.left(); x <= area.right(); x += 3) {
                if (page.pixel(x, y) != qRgb(255, 255, 255)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(1440, 1440, 2880, 1440)));
    // The box ends at 1440 + 1440 = 2880 downwards and at 1440 + 2880 = 4320 to the right. The
    // searched areas begin 20 and 10 pixels further out, and the one above stops 10 pixels short
    // of the box.
    EXPECT_FALSE(inkIn(QRect(0, 2900, 6000, 1100)));  // below the box
    EXPECT_FALSE(inkIn(QRect(4330, 0, 1670, 4000)));  // right of the box
    EXPECT_FALSE(inkIn(QRect(0, 0, 6000, 1430)));     // above the box
}

namespace {

// Rows of the area with ink, gathered into bands of touching rows (lines of text).
std::vector<std::pair<int, int>> InkBands(const QImage& page, const QRect& area) {
    std::vector<std::pair<int, int>> bands;
    // Rows are taken from top to bottom, so the bands come out in page order, each as its first
    // and last row, both included.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x) {
            // Only clearly dark pixels count, so faint smoothing around a letter does not join two
            // lines or widen a band.
            ink = qGray(page.pixel(x, y)) < 160;
        }
        if (!ink) continue;
        // A row that follows directly on the last band extends it, any other starts a new one: ink
        // in rows 5, 6, 7 and 9 gives (5, 7) and (9, 9).
        if (!bands.empty() && bands.back().second == y - 1) {
            bands.back().second = y;
        } else {
            bands.emplace_back(y, y);
        }
    }
    return bands;
}

// A white page with one pixel to the twip, so a box in twips is also the rectangle of pixels to
// search.
QImage TwipPage() {
    QImage page(6000, 9000, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(1440 / 0.0254));
    page.setDotsPerMeterY(qRound(1440 / 0.0254));
    page.fill(Qt::white);
    return page;
}

}  // namespace

// Prints the text twice: first into a box with room for all nine lines, to measure where they
// fall, then into one whose height is worked out from those measurements. No line height is
// written down, so the check does not hang on the exact font metrics.
TEST(PrintRichText, PrintsTheWholeLinesThatFitAndNoPartOfTheNext) {
    QTextDocument text;
    text.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 24));
    QTextCursor cursor(&text);
    for (int i = 1; i <= 9; ++i) {
        // A new document already has one empty paragraph, so only the second and later lines need
        // a block of their own.
        if (i > 1) cursor.insertBlock();
        // The capital X and the descending g together leave no blank row within a line, so each
        // line makes exactly one band.
        cursor.insertText(QStringLiteral("Xg %1").arg(i));
    }
    QImage tall = TwipPage();
    {
        QPainter painter(&tall);
        General::PrintRichText(painter, text, QRect(1440, 1440, 2880, 7000));
    }
    const auto lines = InkBands(tall, QRect(1440, 1440, 2880, 7000));
    ASSERT_EQ(9u, lines.size());
    // The distance from the top of one line's ink to the top of the next.
    const int pitch = lines[1].first - lines[0].first;

    // Room for two and a half lines: two print, nothing of the third.
    const int height = lines[1].second - 1440 + pitch / 2;
    QImage cut = TwipPage();
    {
        QPainter painter(&cut);
        General::PrintRichText(painter, text, QRect(1440, 1440, 2880, height));
    }
    // A text merely clipped at the box's bottom would show the top of the third line as a third
    // band.
    EXPECT_EQ(2u, InkBands(cut, QRect(1440, 1440, 2880, height)).size());
    // Covers the full page width from the box's bottom edge at 1440 + height down to the last row.
    EXPECT_TRUE(InkBands(cut, QRect(0, 1440 + height, 6000, 9000 - 1440 - height)).empty());
}

TEST(PrintRichText, TabStopsAreMeasuredFromTheBoxsLeftEdgeInIndentedAndHangingParagraphs) {
    RichTextBox box;
    // The first four paragraphs reach 2160 twips by a tab, starting from 0, 720, 720 - 360 = 360
    // and 1440 - 1080 = 360. The last two have no tab and get there by their indent: 2160, and
    // 2880 - 720 = 2160.
    box.SetTextRTF(
        "{\\rtf1\\fs24\\pard\\tx2160\\tab X\\par"
        "\\pard\\li720\\tx2160\\tab X\\par"
        "\\pard\\li720\\fi-360\\tx2160\\tab X\\par"
        "\\pard\\li1440\\fi-1080\\tx2160\\tab X\\par"
        "\\pard\\li2160 X\\par"
        "\\pard\\li2880\\fi-720 X\\par}");
    QImage page = TwipPage();
    {
        QPainter painter(&page);
        General::PrintRichText(painter, *box.document(), QRect(1440, 1440, 4320, 4000));
    }
    const QRect area(1440, 1440, 4320, 4000);
    const auto lines = InkBands(page, area);
    ASSERT_EQ(6u, lines.size());
    std::vector<int> starts;
    for (const auto& [top, bottom] : lines) {
        // Finds the leftmost dark pixel of the line. Each row is searched only as far as the best
        // column so far, so left can only shrink.
        int left = area.right();
        for (int y = top; y <= bottom; ++y) {
            for (int x = area.left(); x < left; ++x) {
                if (qGray(page.pixel(x, y)) < 160) left = x;
            }
        }
        starts.push_back(left);
    }
    // Every X stands at the stop or the indent, 2160 twips into the box's text (after its
    // 60-twip margin).
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE(i);
        // 1440 + 60 + 2160 = 3660. The wide tolerance takes in the blank strip a letter has at its
        // own left side; the next check is tighter because every line starts with the same X and
        // so has the same strip.
        EXPECT_NEAR(1440 + 60 + 2160, starts[i], 60);
        EXPECT_NEAR(starts[0], starts[i], 4);
    }
}

TEST(PrintRichText, ABoxPrintsOntoThePdfPrinterAtItsPlaceInTwips) {
    const QString pdf = TestSupport::ArtefactPath("PrintRichText.pdf");
    // A file left by an earlier run must not be taken for this run's output.
    QFile::remove(pdf);
    Printers::SetSource({[] { return QStringList(); }, [] { return QString(); }, true});
    Printers::SetPdfOutputFile(pdf);
    QWidget window;
    RichTextBox box(&window);
    // At 1440, 1440 twips, 2880 by 1440 twips.
    box.setGeometry(96, 96, 192, 96);
    box.setFont(QFont(QStringLiteral("Liberation Sans"), 12));
    box.SetTextRTF("{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs24 {\\b Oak.} " +
                   QStringLiteral("Lorem ipsum dolor sit amet. ").repeated(60) + "}");
    QRectF printable;
    {
        // The painter is declared after the printer and so goes first; both are gone at the end of
        // this scope, before the PDF is read.
        std::unique_ptr<QPrinter> printer = Printers::StartPrinter();
        ASSERT_NE(nullptr, printer);
        // The painter's origin is the corner of the printable area, not of the paper, so this
        // offset is needed to find the box on the page image.
        printable = printer->pageLayout().paintRect(QPageLayout::Point);
        QPainter painter(printer.get());
        // This overload takes the place from the control itself: at 96 pixels an inch, 96 pixels
        // are 1440 twips and 192 are 2880.
        General::PrintRichText(painter, box);
    }
    // Both settings would otherwise carry over into later tests.
    Printers::SetPdfOutputFile(QString());
    Printers::ResetSource();
    const QImage page = PdfPageImage(pdf, 1, 72);
    ASSERT_FALSE(page.isNull()) << "pdftoppm could not read " << pdf.toStdString();
    // A point is a pixel at 72 dpi, and 20 twips.
    const QRect boxOnPage(qRound(printable.left()) + 72, qRound(printable.top()) + 72, 144, 72);
    // The box is 2880 / 20 = 144 by 1440 / 20 = 72 pixels here. One pixel is left out along its
    // edges, inside and outside, to allow for rounding.
    const auto inside = InkBands(page, boxOnPage.adjusted(1, 1, -1, -1));
    EXPECT_GE(inside.size(), 3u);  // several lines of the text
    EXPECT_TRUE(InkBands(page, QRect(0, 0, page.width(), boxOnPage.top() - 1)).empty());
    EXPECT_TRUE(InkBands(page, QRect(0, boxOnPage.bottom() + 2, page.width(),
                                     page.height() - boxOnPage.bottom() - 2))
                    .empty());
    EXPECT_TRUE(InkBands(page, QRect(0, 0, boxOnPage.left() - 1, page.height())).empty());
    EXPECT_TRUE(InkBands(page, QRect(boxOnPage.right() + 2, 0, page.width() - boxOnPage.right() - 2,
                                     page.height()))
                    .empty());
}

// The PDF printer's box asks before replacing a file of the name it would write, and No keeps
// the box open, where Esc cancels the print.
TEST(StartPrinter, ThePdfFilesBoxAsksBeforeReplacingAFile) {
    ScopedPrinters printers({}, QString(), true);
    const QString before = Printers::CurrentDeviceName();
    Printers::SetCurrentDeviceName(QString::fromLatin1(Printers::kPdfPrinterName));
    // With no output file set, StartPrinter has to ask for one in the file dialog.
    Printers::SetPdfOutputFile(QString());
    QTemporaryDir folder;
    {
        // The inner scope closes the file, so its bytes are on disk before the dialog looks for
        // it.
        QFile earlier(folder.filePath(QStringLiteral("lesson.pdf")));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF-1.4 earlier");
    }
    // Must exist before StartPrinter is called, since the question comes up while that call is
    // still running.
    WindowDriving::KeyedAnswers answers({{Qt::Key_N}});
    bool openAfterNo = false;
    WindowDriving::FileDialogSteps steps({[&](QFileDialog& shown) {
        // Typed without an extension, while the question below names lesson.pdf: the suffix has to
        // be added before the check for an existing file.
        WindowDriving::TypeFileName(shown, folder.filePath(QStringLiteral("lesson")));
        WindowDriving::PressEnter(shown);
        openAfterNo = shown.isVisible();
        // Closes the dialog that No left open; without it StartPrinter would go on waiting.
        QTest::keyClick(&WindowDriving::FileNameBox(shown), Qt::Key_Escape);
    }});
    EXPECT_EQ(nullptr, Printers::StartPrinter());
    // Put back before the ASSERT below, which could leave the test early.
    Printers::SetCurrentDeviceName(before);
    ASSERT_EQ(1u, answers.Boxes().size());
    EXPECT_EQ(QStringLiteral("lesson.pdf already exists.\nDo you want to replace it?"),
              answers.Boxes()[0].text);
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(QByteArray("%PDF-1.4 earlier"),
              TestSupport::ReadFile(folder.filePath(QStringLiteral("lesson.pdf"))));
}

namespace {

// The rich text printed into a box as Qt's own layout printed it: the whole text laid out at
// the box's width on the device, indents scaled to it, drawn down to the first line that does
// not fit.
void QtPrintRichText(QPainter& painter, const QTextDocument& text, const QRect& boxTwips) {
    QPaintDevice* device = painter.device();
    // Twips become device pixels: at 600 dpi, 1440 twips are 600 pixels and 4320 are 1800.
    const QRectF target(boxTwips.left() * device->logicalDpiX() / 1440.0,
                        boxTwips.top() * device->logicalDpiY() / 1440.0,
                        boxTwips.width() * device->logicalDpiX() / 1440.0,
                        boxTwips.height() * device->logicalDpiY() / 1440.0);
    // The indents, paint device and width are changed below, so the work is done on a clone and
    // the caller's document stays as it is.
    std::unique_ptr<QTextDocument> copy(text.clone());
    // Block margins are held in pixels of 96 to the inch, so at 600 dpi they grow by 6.25: an
    // indent of 720 twips goes from 48 to 300 pixels.
    const double scale = device->logicalDpiX() / 96.0;
    QTextCursor cursor(copy.get());
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(format.leftMargin() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        format.setTextIndent(format.textIndent() * scale);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    // Set before the width, so that lines are broken with the device's own font metrics.
    copy->documentLayout()->setPaintDevice(device);
    copy->setTextWidth(target.width());
    // Keeping the full height means that everything fits so far; the outer loop stops as soon as
    // cut differs from it.
    double cut = target.height();
    for (QTextBlock block = copy->begin(); block.isValid() && cut == target.height();
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's y counts from its paragraph, so the paragraph's position is added. A line
            // that ends exactly at the box's bottom still fits.
            if (layout->position().y() + line.y() + line.height() > target.height()) {
                cut = layout->position().y() + line.y();
                break;
            }
        }
    }
    painter.save();
    painter.translate(target.topLeft());
    // Ending the clip at the top of the first line that does not fit keeps every part of that line
    // off the page.
    const QRectF clip(0, 0, target.width(), cut);
    painter.setClipRect(clip);
    copy->drawContents(&painter, clip);
    painter.restore();
}

}  // namespace

// Indents, tab stops, paragraph spacing, fonts and sizes, a box too small for the text: a card's
// free text prints as it always has, on a printer's resolution and on the screen's.
TEST(PrintRichText, PrintsAsQtsOwnLayoutPrintedIt) {
    RichTextBox box;
    box.SetTextRTF(
        "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Liberation Serif;}}\\f0\\fs24 "
        "\\pard\\li720\\fi-360\\tx2160 {\\b Oak}\\tab a tree of many years and "
        "many leaves, which grows slowly\\par\\pard\\sb240\\qc {\\f1\\fs32 centred} "
        "line\\line broken\\par\\pard\\ri1440 " +
        QStringLiteral("Lorem ipsum dolor sit amet. ").repeated(20) + "\\par}");
    // At 96 dpi the indents keep their size, at 600 they are scaled by 6.25, so both cases of the
    // scaling are compared.
    for (const double dpi : {96.0, 600.0}) {
        SCOPED_TRACE(dpi);
        const QRect place(1440, 1440, 4320, 2400);
        QImage qt(int(8.5 * dpi), int(4 * dpi), QImage::Format_RGB32);
        qt.setDotsPerMeterX(qRound(dpi / 0.0254));
        qt.setDotsPerMeterY(qRound(dpi / 0.0254));
        qt.fill(Qt::white);
        // Copied while still blank, so both images start with the same size, resolution and
        // background and can differ only by what is drawn.
        QImage ours = qt;
        {
            QPainter painter(&qt);
            QtPrintRichText(painter, *box.document(), place);
        }
        {
            QPainter painter(&ours);
            General::PrintRichText(painter, *box.document(), place);
        }
        EXPECT_EQ(qt, ours);
    }
}

namespace {

// Bounds the whole child run, building the text included, and so lies far above the 5000 given to
// the printing step alone.
constexpr int kLongTextLimitMs = 120000;

}  // namespace

// A free text far taller than Qt's own layout can take at a printer's resolution (60,000
// paragraphs, 20 million device pixels at 1200 dots an inch) prints its first lines into its box
// at once. Run in a child process, so that printing that never returns fails after a time limit.
TEST(PrintRichTextLongText, PrintsItsFirstLinesAtOnce) {
    if (!ChildScenario::InChild()) GTEST_SKIP() << "run in a child process by PrintRichTextLong";
    QTextDocument text;
    text.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    QString lines = QStringLiteral("The first line\n");
    // Adds 60,000 empty paragraphs between the first line and the last.
    for (int i = 0; i < 60000; ++i) lines += QLatin1Char('\n');
    text.setPlainText(lines + QStringLiteral("the last line"));
    QImage page(int(8.5 * 1200), int(3 * 1200), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(1200 / 0.0254));
    page.setDotsPerMeterY(qRound(1200 / 0.0254));
    page.fill(Qt::white);
    ChildScenario::Step("printing", 5000, [&] {
        QPainter painter(&page);
        General::PrintRichText(painter, text, QRect(1440, 1440, 4320, 1440));
    });
    // The first line printed, at the box's top.
    const auto bands = InkBands(page, QRect(1200, 1200, 3600, 1200));
    ASSERT_FALSE(bands.empty());
    // In pixels at 1200 dpi the box's top is at 1200 and the 60-twip margin takes 60 * 1200 / 1440
    // = 50. With 40 more for the blank space above the letters, ink must begin before row 1290.
    EXPECT_LT(bands.front().first, 1200 + 60 * 1200 / 1440 + 40);
}

TEST(PrintRichTextLong, AFreeTextTallerThanQtsLayoutTakesPrintsAtOnce) {
    // The filter names the other suite, not this one, so the child does not start a child of its
    // own.
    ChildScenario::ExpectPassed(
        ChildScenario::Run(QStringLiteral("PrintRichTextLongText.*"), kLongTextLimitMs), 1);
}
