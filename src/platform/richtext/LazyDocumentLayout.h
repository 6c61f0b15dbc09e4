#pragma once

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/richtext/BlockLines.h"
#include "platform/richtext/HeightIndex.h"

class QTextLayout;

// A layout for a text document shown in a text box, which lays out only what is asked of it:
// the paragraphs drawn, hit or whose rectangle is asked for (the cursor's). Every other
// paragraph keeps a height estimated from its text (its lines, each as high as its tallest
// font, a long line wrapped at the text area's width by its characters' average width) until
// it is laid out, on demand or a few milliseconds at a time in idle moments (Refine). Tops are
// the paragraphs' heights added up (HeightIndex), in 64-bit 64ths of a pixel, so that a
// document may be far taller than the 8.39 million pixels of Qt's own layout, whose line loop
// never returns past them. Each paragraph laid out is laid out as Qt's own layout would
// (BlockLines), so that a document shows as it always has.
//
// Lines and glyphs are kept for the paragraphs drawn last only, in layouts of their own; a
// paragraph's own QTextLayout (QTextBlock::layout), which the text cursor and the text box
// read, is laid out and put at its place whenever its rectangle is asked for, and released
// when many others have been asked for since.
//
// Documents are paragraphs in the root frame (tables, floating frames and lists are laid out
// as plain paragraphs). The page height is not used: a shown document has no pages.
class LazyDocumentLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
    Q_PROPERTY(int cursorWidth READ CursorWidth WRITE SetCursorWidth)
    // False while every paragraph is aligned left, so that a box whose lines are not wrapped
    // need not lay the document out again when only its width changes.
    Q_PROPERTY(bool contentHasAlignment READ ContentHasAlignment)

  public:
    explicit LazyDocumentLayout(QTextDocument* document);
    ~LazyDocumentLayout() override;

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Lays out paragraphs whose heights are still estimates for about the time given: those
    // near y first, then the rest from the top. Returns where what stood at y stands now, the
    // paragraphs above it having grown or shrunk.
    double Refine(double y, std::chrono::microseconds budget);
    // Every paragraph is laid out (its height is no estimate).
    bool Settled() const { return estimated_ == 0; }

    int CursorWidth() const { return cursorWidth_; }
    void SetCursorWidth(int width) { cursorWidth_ = width; }
    bool ContentHasAlignment() const { return notAligned_ > 0; }

  signals:
    // Some paragraph's height is an estimate again (the text or the width changed).
    void Unsettled();

  protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

  private:
    using Units = BlockLines::Units;

    // What is known of a paragraph without laying it out, and what its layout gave.
    struct Paragraph {
        int32_t HardLines = 1;      // lines that end in a line separator, and the last
        int32_t LineHeight = 0;     // estimated advance of each line
        int32_t LineBottom = 0;     // estimated bottom of a line below its top
        int32_t Indents = 0;        // left and right indent
        float TextWidth = 0;        // estimated width of its whole text in one line
        float LongestLine = 0;      // estimated width of its longest line
        int32_t Gap = 0;            // space between it and the paragraph before
        int32_t Extent = 0;         // laid out: right end of its widest line
        int32_t WidthNeeded = 0;    // laid out: text area width its lines need
        bool Exact = false;         // its height is laid out, not estimated
        bool Wrapped = false;       // laid out: some line broke for want of width
        bool NonBreakable = false;  // its format keeps its lines from wrapping
        bool NotAligned = false;
    };
    // The measures of a character format's font the estimates take.
    struct FontMeasures {
        double Ascent = 0;
        double Descent = 0;
        double Leading = 0;
        double AverageWidth = 0;
    };
    struct Cached {
        std::unique_ptr<QTextLayout> Layout;
        uint64_t LastUse = 0;
    };

    // Content and geometry.
    void OnContentsChange(int from, int charsRemoved, int charsAdded);
    void ReplaceParagraphs(int from, int charsAdded);
    void MatchDocument() const;
    void Rebuild();
    void Reflow(const BlockLines::Frame& frame);
    void ForgetAllBlockLayouts();
    Paragraph Describe(const QTextBlock& block, const QTextBlockFormat* previous);
    FontMeasures MeasuresOf(const QTextCharFormat& format, int formatIndex);
    bool Wraps(const Paragraph& paragraph) const;
    Units Estimate(const Paragraph& paragraph) const;
    void CountAlignment(const Paragraph& paragraph, int sign);

    // Positions.
    Units TopOf(int index) const;
    int IndexAt(double y) const;
    Units DocumentHeight() const;
    Units ExtentOfAll() const;

    // Laying out.
    void Record(int index, const BlockLines::Result& result);
    QTextLayout& DrawnLayout(const QTextBlock& block, int index);
    QTextLayout& OwnLayout(const QTextBlock& block, int index);
    void SettleAbove(int index);
    bool MeasureIfEstimated(const QTextBlock& block, int index);
    void DrawParagraph(QPainter& painter, const PaintContext& context, const QTextBlock& block,
                       int index, const QRectF& clip);
    void NoteChange(int index);
    void Notify();

    BlockLines::Frame frame_;
    bool hasGeometry_ = false;  // the document has a page size: it is laid out
    bool stale_ = true;         // the paragraphs are to be described again
    QFont defaultFont_;
    int deviceDpi_ = 0;

    std::vector<Paragraph> paragraphs_;
    HeightIndex heights_;  // each paragraph's gap before it and height
    int estimated_ = 0;    // paragraphs whose height is an estimate
    int notAligned_ = 0;
    mutable Units widestExtent_ = 0;
    mutable bool extentStale_ = false;
    int refineFrom_ = 0;  // no paragraph before it is estimated

    QHash<int, FontMeasures> measures_;
    std::unordered_map<int, Cached> drawn_;    // layouts of the paragraphs drawn last
    std::unordered_map<int, uint64_t> owned_;  // paragraphs whose own layout is laid out
    uint64_t uses_ = 0;

    bool contentsChangePending_ = false;
    int pendingFrom_ = 0;
    int pendingRemoved_ = 0;
    int pendingAdded_ = 0;

    int cursorWidth_ = 1;
    int changedFrom_ = -1;  // the first paragraph whose height changed since the last notice
    QSizeF reportedSize_;
    QTimer notice_;
};
