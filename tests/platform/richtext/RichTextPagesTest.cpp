// Rich text on printed pages, laid out paragraph by paragraph: the first page is Qt's own page,
// pixel for pixel, and a part of a text given after another goes on as if given with it.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/richtext/RichTextPrinting.h"
#include "platform/richtext/Rtf.h"

namespace {

constexpr double kReferenceDpi = 96;
constexpr double kMargin = 2 / 2.54 * kReferenceDpi;  // 2 cm

// Cards as a label report shows them: a bold name, lines broken by line breaks, a paragraph a
// card, some with space before, some tab stops.
QString Report(int first, int count) {
    QString rtf = QStringLiteral("{\\fswiss\\fs20 ");
    for (int i = first; i < first + count; ++i) {
        rtf += QStringLiteral(
                   "\\pard%1\\tx2880 {\\b Card %2}\\line \\line Colour\\tab red %2"
                   "\\line Legs\\tab %3\\line \\line \\par ")
                   .arg(i % 3 == 0 ? QStringLiteral("\\sb120") : QString())
                   .arg(i)
                   .arg(i % 9);
    }
    return rtf + QLatin1Char('}');
}

void Read(QTextDocument& document, const QString& rtf) {
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
    Rtf::Read(rtf, document);
}

// Page sizes in inches.
const QSizeF kA4(8.27, 11.69);
const QSizeF kLetter(8.5, 11);

// More pages than any test prints: a pager that would go on starting pages stops there.
constexpr size_t kMostPages = 100;

// A page of the size given at the dots an inch given, white.
QImage Page(double dpi, const QSizeF& inches = kA4) {
    QImage page(qRound(inches.width() * dpi), qRound(inches.height() * dpi), QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    page.fill(Qt::white);
    return page;
}

// Page number index of the document as the report display printed it with Qt's own layout:
// the document paginated at the page's size in reference pixels, 2 cm margins, drawn scaled.
QImage QtsPage(const QString& rtf, double dpi, int index) {
    QImage page = Page(dpi);
    QTextDocument document;
    Read(document, rtf);
    const double scale = dpi / kReferenceDpi;
    const QSizeF body(page.width() / scale, page.height() / scale);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(kMargin);
    document.rootFrame()->setFrameFormat(frame);
    document.setPageSize(body);
    QPainter painter(&page);
    painter.scale(scale, scale);
    painter.translate(0, -index * body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, index * body.height()), body);
    document.documentLayout()->draw(&painter, context);
    return page;
}

// The pages the pager draws of the documents given one after another.
std::vector<QImage> PagerPages(const std::vector<QString>& parts, double dpi,
                               const QSizeF& inches = kA4) {
    std::vector<QImage> pages{Page(dpi, inches)};
    auto painter = std::make_unique<QPainter>(&pages.back());
    const double scale = dpi / kReferenceDpi;
    const QSizeF body(pages.back().width() / scale, pages.back().height() / scale);
    RichTextPrinting::Pages printing(*painter, body, kMargin, scale, scale, [&] {
        if (pages.size() >= kMostPages) return false;
        painter->end();
        pages.push_back(Page(dpi, inches));
        painter->begin(&pages.back());
        return true;
    });
    for (const QString& rtf : parts) {
        QTextDocument part;
        Read(part, rtf);
        EXPECT_TRUE(printing.Add(part));
    }
    EXPECT_EQ(printing.Count(), static_cast<int>(pages.size()));
    painter->end();
    return pages;
}

// True when every pixel of the image is white.
bool IsBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(),
                        [](QRgb pixel) { return pixel != qRgb(255, 255, 255); })) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(RichTextPages, TheFirstPageIsQtsOwnPixelForPixel) {
    for (const double dpi : {96.0, 300.0}) {
        SCOPED_TRACE(dpi);
        const QString report = Report(0, 40);
        const std::vector<QImage> pages = PagerPages({report}, dpi);
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(QtsPage(report, dpi, 0), pages[0]);
    }
}

// A long text printed a part at a time (as the report display prints a report, a batch of its
// pieces at a time) gives the pages the whole text gives.
TEST(RichTextPages, APartGivenAfterAnotherGoesOnAsIfGivenWithIt) {
    const std::vector<QImage> whole = PagerPages({Report(0, 60)}, 96);
    const std::vector<QImage> parts =
        PagerPages({Report(0, 25), Report(25, 1), Report(26, 34)}, 96);
    ASSERT_EQ(whole.size(), parts.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(whole[i], parts[i]);
    }
}

// A line taller than the page's body but not than the page (640 points on a letter page with
// 2 cm margins) goes on a page of its own, drawn from the body's top and cut at its bottom, as
// does a line taller than the page; the lines before and after it go on the pages around it as
// they would alone.
TEST(RichTextPages, ALineTallerThanTheBodyGoesOnAPageOfItsOwnCutAtTheBodysBottom) {
    const QString before = QStringLiteral("{\\rtf1 before\\par}");
    const QString after = QStringLiteral("{\\rtf1 after}");
    const struct {
        const char* name;
        QString tall;  // the paragraph of the tall line
    } cases[] = {
        {"640 points", QStringLiteral("{\\fs1280 g}\\par ")},
        {"taller than the page", QStringLiteral("{\\fs1700 g}\\par ")},
    };
    for (const double dpi : {96.0, 300.0}) {
        for (const auto& [name, tall] : cases) {
            SCOPED_TRACE(dpi);
            SCOPED_TRACE(name);
            const QImage beforeAlone = PagerPages({before}, dpi, kLetter).front();
            const QImage afterAlone = PagerPages({after}, dpi, kLetter).front();
            // The tall line alone on a page long enough to hold it whole.
            const QImage whole =
                PagerPages({"{\\rtf1 " + tall + '}'}, dpi, {kLetter.width(), 30}).front();
            const double scale = dpi / kReferenceDpi;
            const double bodyBottom =
                (kLetter.height() * kReferenceDpi - std::round(kMargin)) * scale;
            const int aboveCut = qFloor(bodyBottom) - 1;
            const int belowCut = qCeil(bodyBottom) + 1;
            const int pageHeight = qRound(kLetter.height() * dpi);
            // The line reaches below the body's bottom: the cut shows.
            ASSERT_FALSE(IsBlank(whole.copy(0, belowCut, whole.width(), pageHeight - belowCut)));
            const auto expectCut = [&](const QImage& page) {
                EXPECT_EQ(whole.copy(0, 0, page.width(), aboveCut),
                          page.copy(0, 0, page.width(), aboveCut));
                EXPECT_TRUE(IsBlank(page.copy(0, belowCut, page.width(), pageHeight - belowCut)));
            };

            const std::vector<QImage> between =
                PagerPages({"{\\rtf1 before\\par " + tall + "after}"}, dpi, kLetter);
            ASSERT_EQ(between.size(), 3u);
            EXPECT_EQ(beforeAlone, between[0]);
            expectCut(between[1]);
            EXPECT_EQ(afterAlone, between[2]);

            const std::vector<QImage> first =
                PagerPages({"{\\rtf1 " + tall + "after}"}, dpi, kLetter);
            ASSERT_EQ(first.size(), 2u);
            expectCut(first[0]);
            EXPECT_EQ(afterAlone, first[1]);
        }
    }
}
