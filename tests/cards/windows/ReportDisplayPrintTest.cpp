// A long label report printed from the report display into a PDF file, read back page by page
// with poppler's pdftotext: every line of the report is on exactly one page, in order, the
// first line of each page the one after the last of the page before, at page 5,800 as at 1.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>
#include <vector>

#include "cards/model/CardReport.h"
#include "cards/model/ReportTestSupport.h"
#include "cards/windows/frmReportDisplay.h"
#include "common/HeapUse.h"
#include "common/PdfPrinting.h"
#include "platform/controls/RichTextBox.h"

namespace {

// Enough cards for more pages than Qt's own pages kept their lines apart on (5,528).
constexpr int kCards = 36000;

// The lines of a text with something on them, without the blanks around them.
QStringList Lines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines << trimmed;
    }
    return lines;
}

}  // namespace

TEST(ReportDisplayPrinting, EveryLineOfALongLabelReportIsOnExactlyOnePageInOrder) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    ScopedPdfPrinter printer(pdf);
    auto display = std::make_unique<frmReportDisplay>();
    display->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(display.get()));
    display->SetExportType(CardReport::kReport);
    display->SetWrap(true);
    display->SetReportPieces(LabelReportOfFindViewCards(kCards));
    const QStringList shown = Lines(display->txtRichText->Text());
    const size_t heapBefore = HeapInUse();
    const size_t heapPeak = HeapPeakWhile([&] {
        QTest::mouseClick(display->Toolbar->widgetForAction(display->Buttons[2]), Qt::LeftButton);
    });
    ASSERT_GT(heapPeak, heapBefore) << "printing reads as no heap";
    // Printing goes a piece of the report at a time: beside the report shown it held 90 MiB of
    // heap at its height when it went a batch of every reading thread's pieces at a time.
    EXPECT_LT(Mebibytes(heapPeak - heapBefore), 60) << "of heap held at the height of printing";

    // Every page's text at once; pdftotext ends each page with a form feed.
    const QString text = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    ASSERT_EQ(pages.size(), PdfPages(pdf));
    ASSERT_GT(pages.size(), 5600);
    qsizetype next = 0;  // the report's line the next page must begin with
    for (qsizetype page = 0; page < pages.size(); ++page) {
        const QStringList lines = Lines(pages[page]);
        ASSERT_FALSE(lines.isEmpty()) << "page " << page + 1 << " is empty";
        ASSERT_LT(next, shown.size()) << "page " << page + 1 << " is beyond the report";
        ASSERT_EQ(lines.front(), shown[next])
            << "page " << page + 1 << " begins with " << lines.front().toStdString()
            << ", the line after the last of the page before is " << shown[next].toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i], shown.value(next + i)) << "page " << page + 1 << ", line " << i;
        }
        next += lines.size();
    }
    EXPECT_EQ(next, shown.size()) << "every line printed";
}
