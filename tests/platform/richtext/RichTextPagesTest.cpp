// Rich text on printed pages, laid out paragraph by paragraph: the first page is Qt's own page,
// pixel for pixel, and a part of a text given after another goes on as if given with it.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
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

// A page of A4 at the dots an inch given, white.
QImage Page(double dpi) {
    QImage page(qRound(8.27 * dpi), qRound(11.69 * dpi), QImage::Format_RGB32);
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
std::vector<QImage> PagerPages(const std::vector<QString>& parts, double dpi) {
    std::vector<QImage> pages{Page(dpi)};
    auto painter = std::make_unique<QPainter>(&pages.back());
    const double scale = dpi / kReferenceDpi;
    const QSizeF body(pages.back().width() / scale, pages.back().height() / scale);
    RichTextPrinting::Pages printing(*painter, body, kMargin, scale, scale, [&] {
        painter->end();
        pages.push_back(Page(dpi));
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
