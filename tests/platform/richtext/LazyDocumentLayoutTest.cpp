// The rich-text box's own layout against Qt's: for documents Qt's layout can take, every
// paragraph's lines, line breaks, tab stops, heights, hit tests and drawn pixels are Qt's.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "common/HeapUse.h"
#include "common/TestSupport.h"
#include "platform/richtext/BlockLines.h"
#include "platform/richtext/LayoutComparison.h"
#include "platform/richtext/LazyDocumentLayout.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfTestSupport.h"

namespace {

// A small document and how it is laid out: wrapped at a page width, or not at all as a box
// with lines not wrapped has it (page width 0, no wrapping).
struct Sample {
    const char* name;
    QString rtf;
    double width;       // 0: lines are not wrapped
    double margin = 4;  // the document's
};

const QString kWords = QStringLiteral(
    "The quick brown fox jumps over the lazy dog while the cat watches from the fence. ");

const Sample kSamples[] = {
    {"plain paragraphs", "{\\rtf1 one\\par two\\par three}", 300},
    {"an empty document", "", 300},
    {"empty paragraphs", "{\\rtf1\\par\\par x\\par\\par}", 300},
    {"tab stops, left and right",
     "{\\rtf1\\pard\\tx1440\\tx2880 a\\tab bb\\tab ccc\\par"
     "\\pard\\li720\\fi-360\\tx2160\\tqr\\tx4320 a\\tab b\\tab right\\par}",
     400},
    {"bold, italic and sizes in a line",
     "{\\rtf1 plain {\\b bold} {\\fs40 big} {\\i italic} {\\fs12 small}\\par last}", 300},
    {"two fonts in a line",
     "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}{\\f1 Liberation Serif;}}\\f0 sans "
     "{\\f1 serif} sans\\par}",
     300},
    {"a wrapped paragraph", "{\\rtf1 " + kWords.repeated(6) + "\\par}", 250},
    {"the same unwrapped", "{\\rtf1 " + kWords.repeated(6) + "\\par}", 0},
    {"line breaks and empty lines", "{\\rtf1 a\\line b\\line\\line c\\line\\par d}", 300},
    {"centred, right and justified",
     "{\\rtf1\\pard\\qc " + kWords + "\\par\\pard\\qr " + kWords + "\\par\\pard\\qj " +
         kWords.repeated(3) + "\\par}",
     280},
    {"indents and a hanging first line",
     "{\\rtf1\\pard\\li720\\ri1440\\fi-360 " + kWords.repeated(3) + "\\par\\pard\\fi720 " +
         kWords.repeated(2) + "\\par}",
     300},
    {"space before and after, collapsing",
     "{\\rtf1\\pard\\sb240\\sa120 one\\par\\pard\\sb60\\sa480 two\\par\\pard\\sb600 three\\par}",
     300},
    {"a word longer than the line",
     "{\\rtf1 short " + QString(120, QLatin1Char('w')) + " after\\par}", 200},
    {"a margin of a fraction of a pixel", "{\\rtf1 one\\par two}", 300, 4.6},
    {"a table report's lines, unwrapped",
     "{\\fswiss\\fs20\\pard \\tx1770\\tx3750 {\\b Card Name\\tab Colour\\tab Legs}\\par \\par "
     "Ant\\tab red\\tab 6\\par Daddy longlegs\\tab brown\\tab 8\\par }",
     0},
};

// The two documents: the same text, one laid out by Qt's layout, one by the box's, for the
// screen or a device of its own resolution (a printer's).
struct Pair {
    QTextDocument qt;
    QTextDocument lazy;
    LazyDocumentLayout* layout = nullptr;

    explicit Pair(const Sample& sample, QPaintDevice* device = nullptr) {
        for (QTextDocument* document : {&qt, &lazy}) {
            document->setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 10));
            QTextOption option;
            option.setWrapMode(sample.width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                : QTextOption::NoWrap);
            document->setDefaultTextOption(option);
            Rtf::Read(sample.rtf, *document);
            document->setDocumentMargin(sample.margin);
        }
        layout = new LazyDocumentLayout(&lazy);
        layout->setPaintDevice(device);
        lazy.setDocumentLayout(layout);
        qt.documentLayout()->setPaintDevice(device);
        for (QTextDocument* document : {&qt, &lazy}) {
            document->setPageSize(QSizeF(sample.width, -1));
        }
    }

    QRectF QtRect(int block) const {
        return qt.documentLayout()->blockBoundingRect(qt.findBlockByNumber(block));
    }
    QRectF LazyRect(int block) const {
        return lazy.documentLayout()->blockBoundingRect(lazy.findBlockByNumber(block));
    }
};

QImage Drawn(QTextDocument& document, const QSize& size, int cursor, int selectionStart,
             int selectionEnd) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(QPointF(0, 0), QSizeF(size));
    context.cursorPosition = cursor;
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = QTextCursor(&document);
    selection.cursor.setPosition(selectionStart);
    selection.cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    selection.format.setBackground(Qt::darkBlue);
    selection.format.setForeground(Qt::white);
    context.selections.append(selection);
    document.documentLayout()->draw(&painter, context);
    return image;
}

// A device at 300 dots per inch, as a printer's pages.
QImage PrinterLike() {
    QImage device(8, 8, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(300 / 0.0254));
    device.setDotsPerMeterY(qRound(300 / 0.0254));
    return device;
}

}  // namespace

TEST(LazyDocumentLayout, LaysOutEveryParagraphAsQtsOwnLayout) {
    QImage printer = PrinterLike();
    for (const Sample& sample : kSamples) {
        for (QPaintDevice* device :
             {static_cast<QPaintDevice*>(nullptr), static_cast<QPaintDevice*>(&printer)}) {
            SCOPED_TRACE(sample.name);
            SCOPED_TRACE(device == nullptr ? "screen" : "300 dpi");
            Pair pair(sample, device);
            ASSERT_EQ(pair.qt.blockCount(), pair.lazy.blockCount());
            for (int i = 0; i < pair.qt.blockCount(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(pair.QtRect(i), pair.LazyRect(i));
                const QTextBlock qtBlock = pair.qt.findBlockByNumber(i);
                const QTextBlock lazyBlock = pair.lazy.findBlockByNumber(i);
                EXPECT_EQ(qtBlock.layout()->position(), lazyBlock.layout()->position());
                EXPECT_EQ(LaidOutLines(qtBlock), LaidOutLines(lazyBlock));
                EXPECT_EQ(CursorXs(qtBlock), CursorXs(lazyBlock));
            }
            EXPECT_TRUE(pair.layout->Settled());
            EXPECT_EQ(pair.qt.documentLayout()->documentSize(),
                      pair.lazy.documentLayout()->documentSize());
            EXPECT_EQ(pair.qt.documentLayout()->frameBoundingRect(pair.qt.rootFrame()),
                      pair.lazy.documentLayout()->frameBoundingRect(pair.lazy.rootFrame()));
        }
    }
}

TEST(LazyDocumentLayout, HitsTheSamePositionsAndDrawsTheSamePixelsAsQtsOwnLayout) {
    QImage printer = PrinterLike();
    for (const Sample& sample : kSamples) {
        for (QPaintDevice* device :
             {static_cast<QPaintDevice*>(nullptr), static_cast<QPaintDevice*>(&printer)}) {
            SCOPED_TRACE(sample.name);
            SCOPED_TRACE(device == nullptr ? "screen" : "300 dpi");
            Pair pair(sample, device);
            const QSizeF size = pair.qt.documentLayout()->documentSize();
            // Points over the whole document and around it, every 3 by 2 pixels.
            for (double y = -4; y < size.height() + 8; y += 2) {
                for (double x = -4; x < size.width() + 8; x += 3) {
                    const QPointF point(x, y);
                    for (const Qt::HitTestAccuracy accuracy : {Qt::FuzzyHit, Qt::ExactHit}) {
                        ASSERT_EQ(pair.qt.documentLayout()->hitTest(point, accuracy),
                                  pair.lazy.documentLayout()->hitTest(point, accuracy))
                            << x << "," << y << " exact " << (accuracy == Qt::ExactHit);
                    }
                }
            }
            // The text, a selection across paragraphs and the cursor, drawn by each layout.
            const int end = pair.qt.characterCount() - 1;
            const QSize image = size.toSize() + QSize(20, 20);
            // On the screen (the box draws on nothing else) every pixel is Qt's.
            if (device == nullptr) {
                EXPECT_EQ(Drawn(pair.qt, image, end / 3, end / 4, end * 3 / 4),
                          Drawn(pair.lazy, image, end / 3, end / 4, end * 3 / 4));
            }
        }
    }
}

// The layouts the box draws from, made for each paragraph alone, lay out as the paragraphs' own.
TEST(LazyDocumentLayout, AParagraphsLayoutOfItsOwnLaysOutAsItsOwn) {
    QImage printer = PrinterLike();
    for (const Sample& sample : kSamples) {
        for (QPaintDevice* device :
             {static_cast<QPaintDevice*>(nullptr), static_cast<QPaintDevice*>(&printer)}) {
            SCOPED_TRACE(sample.name);
            SCOPED_TRACE(device == nullptr ? "screen" : "300 dpi");
            Pair pair(sample, device);
            const BlockLines::Frame frame =
                BlockLines::Frame::Of(pair.lazy, pair.lazy.pageSize().width(), device);
            for (QTextBlock block = pair.lazy.begin(); block.isValid(); block = block.next()) {
                SCOPED_TRACE(block.blockNumber());
                (void)pair.lazy.documentLayout()->blockBoundingRect(block);
                const std::unique_ptr<QTextLayout> alone = BlockLines::Standalone(block, device);
                BlockLines::LayOut(block, *alone, frame);
                QTextLayout& own = *block.layout();
                ASSERT_EQ(own.lineCount(), alone->lineCount());
                for (int i = 0; i < own.lineCount(); ++i) {
                    const QTextLine a = own.lineAt(i);
                    const QTextLine b = alone->lineAt(i);
                    EXPECT_EQ(a.textStart(), b.textStart());
                    EXPECT_EQ(a.textLength(), b.textLength());
                    EXPECT_EQ(a.naturalTextRect(), b.naturalTextRect());
                    for (int p = a.textStart(); p <= a.textStart() + a.textLength(); ++p) {
                        EXPECT_EQ(a.cursorToX(p), b.cursorToX(p)) << p;
                    }
                    const auto runsA = a.glyphRuns();
                    const auto runsB = b.glyphRuns();
                    ASSERT_EQ(runsA.size(), runsB.size());
                    for (qsizetype r = 0; r < runsA.size(); ++r) {
                        EXPECT_EQ(runsA[r].positions(), runsB[r].positions()) << r;
                        EXPECT_EQ(runsA[r].glyphIndexes(), runsB[r].glyphIndexes()) << r;
                        EXPECT_EQ(runsA[r].rawFont().pixelSize(), runsB[r].rawFont().pixelSize())
                            << r;
                    }
                }
            }
        }
    }
}

// A paragraph in one font that no line of wraps is estimated exactly before it is laid out.
TEST(LazyDocumentLayout, EstimatesUnwrappedParagraphsOfOneFontExactly) {
    const Sample samples[] = {
        {"lines of a label report",
         "{\\fswiss\\fs20{\\b Zo\\u235?}\\line \\line Field 1 value\\line Field 2 value\\line "
         "\\line \\par {\\b Ann}\\line \\line Field 1 other\\line Field 2 other\\line \\line "
         "\\par }",
         600},
        {"an export's lines", "\"Card Name\",\"Colour\"\r\n\"Ant\",\"red\"\r\n\"Wasp\",\"yellow\"",
         0},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.name);
        Pair pair(sample);
        const QSizeF estimated = pair.lazy.documentLayout()->documentSize();
        EXPECT_FALSE(pair.layout->Settled());
        for (int i = 0; i < pair.lazy.blockCount(); ++i) (void)pair.LazyRect(i);
        EXPECT_TRUE(pair.layout->Settled());
        EXPECT_EQ(estimated.height(), pair.lazy.documentLayout()->documentSize().height());
        EXPECT_EQ(pair.qt.documentLayout()->documentSize(),
                  pair.lazy.documentLayout()->documentSize());
    }
}

// Inside an edit block Qt tells the layout of a change only when the block ends, yet the text
// cursor asks for the rectangle of a paragraph it has just made, which has no lines yet: every
// query answers for the document as it stands, and the paragraphs end as Qt lays them out.
TEST(LazyDocumentLayout, AnswersForParagraphsMadeInsideAnEditBlock) {
    Pair pair({"three paragraphs", "{\\rtf1 one\\par two\\par three}", 300});
    QImage drawnInside;
    const QSize image(320, 400);
    for (QTextDocument* document : {&pair.qt, &pair.lazy}) {
        const bool lazy = document == &pair.lazy;
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            cursor.insertBlock();
            cursor.insertText(kWords.repeated(i));
            ASSERT_TRUE(cursor.movePosition(QTextCursor::StartOfLine));
            if (!lazy) continue;
            // The cursor asked for the paragraph's rectangle: its lines are laid out. Inside
            // an edit block Qt's cursor takes no lines: it goes to the paragraph's start.
            const QTextBlock block = cursor.block();
            const QTextLayout* lines = block.layout();
            ASSERT_GE(lines->lineCount(), 2);
            EXPECT_EQ(block.position(), cursor.position());
            // It stands below the paragraph before, within the document.
            const QRectF rect = layout->blockBoundingRect(block);
            const QRectF above = layout->blockBoundingRect(block.previous());
            EXPECT_GT(rect.height(), 0);
            EXPECT_EQ(above.bottom(), rect.top());
            EXPECT_GE(layout->documentSize().height(), rect.bottom());
            // A point at the middle of its right end hits it.
            const int hit =
                layout->hitTest(QPointF(rect.right() - 2, rect.center().y()), Qt::FuzzyHit);
            EXPECT_GE(hit, block.position() + lines->lineAt(0).textLength() - 1);
            EXPECT_LT(hit, block.position() + block.length());
        }
        if (lazy) drawnInside = Drawn(*document, image, -1, 0, 0);
        cursor.endEditBlock();
    }
    EXPECT_EQ(Drawn(pair.lazy, image, -1, 0, 0), drawnInside);
    EXPECT_EQ(DescribeLayout(pair.qt), DescribeLayout(pair.lazy));
    EXPECT_EQ(pair.qt.documentLayout()->documentSize(), pair.lazy.documentLayout()->documentSize());
}

// A long document made short (a report closed, a card's long free text replaced) leaves its
// layout no room it held for the long one.
TEST(LazyDocumentLayout, ALongDocumentMadeShortKeepsNoRoomForIt) {
    QTextDocument document;
    document.setDocumentLayout(new LazyDocumentLayout(&document));
    document.setPageSize(QSizeF(400, -1));
    const size_t before = HeapInUse();
    QString lines;
    for (int i = 0; i < 300000; ++i) lines += QStringLiteral("Card %1\n").arg(i);
    document.setPlainText(lines);
    lines.clear();
    ASSERT_EQ(300001, document.blockCount());
    constexpr size_t kSlack = 2 * 1024 * 1024;
    // The heap figure sees the long document: a room kept for it would show.
    const size_t whileLong = HeapInUse();
    ASSERT_GT(whileLong, before + 4 * kSlack) << "held by the long document: " << whileLong;
    // Once by a change of the text (the box's own text set), once by a document made anew.
    document.setPlainText(QStringLiteral("short"));
    const size_t afterEdit = HeapInUse();
    document.setPageSize(QSizeF(300, -1));
    document.clear();
    const size_t afterClear = HeapInUse();
    EXPECT_LT(afterEdit, before + kSlack) << "held after the edit: " << afterEdit - before;
    EXPECT_LT(afterClear, before + kSlack) << "held after clearing: " << afterClear - before;
}
