#include "platform/richtext/LazyDocumentLayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

using BlockLines::FromReal;
using BlockLines::ToReal;

namespace {

// Layouts kept for the paragraphs drawn last, and paragraphs' own layouts kept laid out.
constexpr size_t kDrawnLayouts = 256;
constexpr size_t kOwnLayouts = 256;
// Refine lays out this many paragraphs on each side of where the box shows first.
constexpr int kRefineWindow = 200;
// A paragraph's rectangle is asked for when the box goes to it: the paragraphs within this
// many pixels above it are laid out first, so that what shows around it does not move after.
constexpr double kSettleAbovePixels = 2000;
// Spare room for paragraphs kept after an edit; more goes, so that a long text made short does
// not hold the long one's room.
constexpr size_t kKeptSpareParagraphs = 1024;
// The room a paragraph's lines must keep at a new width to be taken as they were.
constexpr BlockLines::Units kReflowSlack = 8 * BlockLines::kUnitsPerPixel;

int32_t Clamp32(BlockLines::Units units) {
    return static_cast<int32_t>(std::clamp<BlockLines::Units>(units, INT32_MIN, INT32_MAX));
}

// True when two frames differ in their width only.
bool WidthOnlyDiffers(BlockLines::Frame a, const BlockLines::Frame& b) {
    a.Right = b.Right;
    a.Width = b.Width;
    return a == b;
}

}  // namespace

LazyDocumentLayout::LazyDocumentLayout(QTextDocument* document)
    : QAbstractTextDocumentLayout(document) {
    connect(document, &QTextDocument::contentsChange, this, &LazyDocumentLayout::OnContentsChange,
            Qt::DirectConnection);
    notice_.setSingleShot(true);
    notice_.setInterval(0);
    connect(&notice_, &QTimer::timeout, this, &LazyDocumentLayout::Notify);
    // Lines another layout left in the paragraphs' own layouts would mislead the cursor.
    ForgetAllBlockLayouts();
}

LazyDocumentLayout::~LazyDocumentLayout() = default;

// Content and geometry ------------------------------------------------------------------------

void LazyDocumentLayout::OnContentsChange(int from, int charsRemoved, int charsAdded) {
    contentsChangePending_ = true;
    pendingFrom_ = from;
    pendingRemoved_ = charsRemoved;
    pendingAdded_ = charsAdded;
}

// The document tells its layout of every change: of its text (after contentsChange, with the
// same figures) and of its geometry (page size, default font, options: the whole document,
// without contentsChange).
void LazyDocumentLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    const bool content = contentsChangePending_ && pendingFrom_ == from &&
                         pendingRemoved_ == charsRemoved && pendingAdded_ == charsAdded;
    contentsChangePending_ = false;
    // As Qt's own layout does: the changed paragraphs' own layouts are laid out again when asked.
    QTextBlock block = document()->findBlock(from);
    const QTextBlock end = document()->findBlock(std::max(0, from + charsAdded - 1)).next();
    for (; block.isValid() && block != end; block = block.next()) block.clearLayout();

    const QSizeF page = document()->pageSize();
    if (page.isNull()) {
        // A box not shown yet: nothing is laid out until it has a width.
        hasGeometry_ = false;
        stale_ = true;
        return;
    }
    const int dpi = paintDevice() != nullptr ? paintDevice()->logicalDpiY() : 0;
    if (document()->defaultFont() != defaultFont_ || dpi != deviceDpi_) {
        defaultFont_ = document()->defaultFont();
        deviceDpi_ = dpi;
        measures_.clear();
        stale_ = true;
    }
    const BlockLines::Frame frame = BlockLines::Frame::Of(*document(), page.width(), paintDevice());
    const bool geometry = !hasGeometry_ || !(frame == frame_);
    hasGeometry_ = true;
    const bool inStep = paragraphs_.size() == static_cast<size_t>(document()->blockCount());
    if (stale_ || (geometry && content) || (!content && !inStep)) {
        frame_ = frame;
        Rebuild();
    } else if (content) {
        ReplaceParagraphs(from, charsAdded);
    } else if (geometry) {
        Reflow(frame);
    } else {
        return;  // the same geometry again
    }
    if (estimated_ > 0) emit Unsettled();
    notice_.stop();
    changedFrom_ = -1;
    reportedSize_ = documentSize();
    emit documentSizeChanged(reportedSize_);
    emit update();
}

void LazyDocumentLayout::Rebuild() {
    drawn_.clear();
    ForgetAllBlockLayouts();
    // A fresh vector: a long document replaced by a short one leaves no room behind.
    paragraphs_ = std::vector<Paragraph>();
    paragraphs_.reserve(static_cast<size_t>(document()->blockCount()));
    std::vector<Units> heights;
    heights.reserve(paragraphs_.capacity());
    estimated_ = 0;
    notAligned_ = 0;
    QTextBlockFormat previous;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const Paragraph paragraph = Describe(block, heights.empty() ? nullptr : &previous);
        previous = block.blockFormat();
        heights.push_back(paragraph.Gap + Estimate(paragraph));
        estimated_ += paragraph.Exact ? 0 : 1;
        CountAlignment(paragraph, 1);
        paragraphs_.push_back(paragraph);
    }
    heights_.Assign(std::move(heights));
    refineFrom_ = 0;
    extentStale_ = true;
    stale_ = false;
}

// Inside an edit block the document tells its layout of a change only once the block ends,
// while the text cursor already asks for the rectangle of a paragraph just made: a query that
// finds the paragraphs out of step with the document describes them all again first. The
// change told at the block's end then describes its paragraphs once more.
void LazyDocumentLayout::MatchDocument() const {
    if (!hasGeometry_ || paragraphs_.size() == static_cast<size_t>(document()->blockCount())) {
        return;
    }
    const_cast<LazyDocumentLayout*>(this)->Rebuild();
}

// A new width keeps the heights of the paragraphs whose lines stay as they are (none broke for
// want of room and the widest still fits); the others are estimated again.
void LazyDocumentLayout::Reflow(const BlockLines::Frame& frame) {
    const bool widthOnly = WidthOnlyDiffers(frame_, frame);
    frame_ = frame;
    drawn_.clear();
    ForgetAllBlockLayouts();
    const Units area = frame.Right - frame.Left;
    std::vector<Units> heights(paragraphs_.size());
    for (size_t i = 0; i < paragraphs_.size(); ++i) {
        Paragraph& paragraph = paragraphs_[i];
        const bool kept = paragraph.Exact && widthOnly &&
                          (!Wraps(paragraph) ||
                           (!paragraph.Wrapped && paragraph.WidthNeeded + kReflowSlack <= area));
        if (kept || paragraph.HardLines == 0) {
            heights[i] = heights_.At(static_cast<int>(i));
            continue;
        }
        if (paragraph.Exact) {
            paragraph.Exact = false;
            ++estimated_;
        }
        heights[i] = paragraph.Gap + Estimate(paragraph);
    }
    heights_.Assign(std::move(heights));
    refineFrom_ = 0;
    extentStale_ = true;
}

// The paragraphs from the one holding from to the one holding from + charsAdded are new; those
// after them are the old ones, moved.
void LazyDocumentLayout::ReplaceParagraphs(int from, int charsAdded) {
    const int count = document()->blockCount();
    const int lastPosition = document()->characterCount() - 1;
    const QTextBlock firstBlock = document()->findBlock(std::clamp(from, 0, lastPosition));
    const QTextBlock lastBlock =
        document()->findBlock(std::clamp(from + charsAdded, 0, lastPosition));
    const int first = firstBlock.blockNumber();
    const int last = lastBlock.blockNumber();
    const int oldCount = static_cast<int>(paragraphs_.size());
    const int oldLast = oldCount - (count - last);
    if (first < 0 || last < first || oldLast < first - 1 || oldLast >= oldCount) {
        Rebuild();
        return;
    }
    for (int i = first; i <= oldLast; ++i) {
        const Paragraph& old = paragraphs_[static_cast<size_t>(i)];
        estimated_ -= old.Exact ? 0 : 1;
        CountAlignment(old, -1);
    }
    std::vector<Paragraph> fresh;
    std::vector<Units> heights;
    QTextBlockFormat previous;
    bool hasPrevious = first > 0;
    if (hasPrevious) previous = firstBlock.previous().blockFormat();
    QTextBlock block = firstBlock;
    for (int i = first; i <= last; ++i, block = block.next()) {
        const Paragraph paragraph = Describe(block, hasPrevious ? &previous : nullptr);
        previous = block.blockFormat();
        hasPrevious = true;
        heights.push_back(paragraph.Gap + Estimate(paragraph));
        estimated_ += paragraph.Exact ? 0 : 1;
        CountAlignment(paragraph, 1);
        fresh.push_back(paragraph);
    }
    const auto at = paragraphs_.begin() + first;
    paragraphs_.erase(at, at + (oldLast - first + 1));
    paragraphs_.insert(paragraphs_.begin() + first, fresh.begin(), fresh.end());
    if (paragraphs_.capacity() > 2 * paragraphs_.size() + kKeptSpareParagraphs) {
        paragraphs_.shrink_to_fit();
    }
    heights_.Replace(first, oldLast - first + 1, heights);
    // The paragraph after keeps its height; the space before it may change.
    if (last + 1 < count) {
        Paragraph& next = paragraphs_[static_cast<size_t>(last + 1)];
        const QTextBlockFormat lastFormat = lastBlock.blockFormat();
        const auto gap = static_cast<int32_t>(
            BlockLines::Gap(lastBlock.next().blockFormat(), &lastFormat, paintDevice()));
        if (next.HardLines > 0 && gap != next.Gap) {
            heights_.Set(last + 1, heights_.At(last + 1) - next.Gap + gap);
            next.Gap = gap;
        }
    }
    // Layouts of the replaced paragraphs go; those after them are numbered anew.
    const int shift = count - oldCount;
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        it = it->first >= first ? drawn_.erase(it) : std::next(it);
    }
    std::unordered_map<int, uint64_t> owned;
    for (const auto& [index, use] : owned_) {
        if (index < first) owned.emplace(index, use);
        if (index > oldLast) owned.emplace(index + shift, use);
    }
    owned_ = std::move(owned);
    refineFrom_ = std::min(refineFrom_, first);
    extentStale_ = true;
}

// Every paragraph's own layout is emptied; those this layout laid out give up their glyphs too.
void LazyDocumentLayout::ForgetAllBlockLayouts() {
    for (const auto& entry : owned_) {
        const QTextBlock block = document()->findBlockByNumber(entry.first);
        if (block.isValid()) block.layout()->setText(QString());
    }
    owned_.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        block.clearLayout();
    }
}

LazyDocumentLayout::Paragraph LazyDocumentLayout::Describe(const QTextBlock& block,
                                                           const QTextBlockFormat* previous) {
    Paragraph paragraph;
    if (!block.isVisible()) {
        paragraph.HardLines = 0;
        paragraph.Exact = true;
        return paragraph;
    }
    const QTextBlockFormat format = block.blockFormat();
    paragraph.Gap = static_cast<int32_t>(BlockLines::Gap(format, previous, paintDevice()));
    paragraph.NonBreakable = format.nonBreakableLines();
    paragraph.Indents = Clamp32(FromReal(format.leftMargin() + format.rightMargin()));
    Qt::Alignment alignment = frame_.DefaultOption.alignment();
    if (format.hasProperty(QTextFormat::BlockAlignment)) alignment = format.alignment();
    // The direction of the paragraph's text is found when it is laid out; the format's is
    // enough to guess.
    paragraph.NotAligned =
        !(BlockLines::VisualAlignment(format.layoutDirection(), alignment) & Qt::AlignLeft);

    // Each line's characters at their fonts' average widths; the line's height is its tallest
    // font's (the paragraph mark's for an empty line).
    const QString text = block.text();
    double ascent = 0;
    double descent = 0;
    double leading = 0;
    const auto take = [&](const FontMeasures& measures) {
        ascent = std::max(ascent, measures.Ascent);
        descent = std::max(descent, measures.Descent);
        leading = std::max(leading, measures.Leading);
    };
    int lines = 1;
    double lineWidth = 0;
    bool emptyLine = text.isEmpty() || text.endsWith(QChar::LineSeparator);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const FontMeasures measures = MeasuresOf(fragment.charFormat(), fragment.charFormatIndex());
        take(measures);
        const qsizetype start = fragment.position() - block.position();
        const QChar* c = text.constData() + start;
        for (const QChar* end = c + fragment.length(); c != end; ++c) {
            if (*c == QChar::LineSeparator) {
                emptyLine = emptyLine || lineWidth == 0;
                paragraph.LongestLine = std::max(paragraph.LongestLine, float(lineWidth));
                lineWidth = 0;
                ++lines;
            } else {
                lineWidth += measures.AverageWidth;
                paragraph.TextWidth += float(measures.AverageWidth);
            }
        }
    }
    paragraph.LongestLine = std::max(paragraph.LongestLine, float(lineWidth));
    if (emptyLine) take(MeasuresOf(block.charFormat(), block.charFormatIndex()));
    paragraph.HardLines = lines;
    const QPaintDevice* device = paintDevice();
    const double scaling = device != nullptr && device->logicalDpiY() != BlockLines::ReferenceDpi()
                               ? device->logicalDpiY() / BlockLines::ReferenceDpi()
                               : 1.0;
    paragraph.LineHeight =
        Clamp32(FromReal(format.lineHeight(std::ceil(ascent + descent + leading), scaling)));
    paragraph.LineBottom =
        Clamp32(FromReal(format.lineHeight(ascent + descent + std::max(leading, 0.0), scaling)));
    return paragraph;
}

LazyDocumentLayout::FontMeasures LazyDocumentLayout::MeasuresOf(const QTextCharFormat& format,
                                                                int formatIndex) {
    const auto found = measures_.constFind(formatIndex);
    if (found != measures_.constEnd()) return *found;
    QFont font = format.font();
    if (paintDevice() != nullptr) font = QFont(font, paintDevice());
    const QFontMetricsF metrics(font);
    return *measures_.insert(formatIndex, {metrics.ascent(), metrics.descent(), metrics.leading(),
                                           metrics.averageCharWidth()});
}

// Whether the paragraph's lines wrap at the text area's width, by the wrapping the frame has
// now (a box's wrapping is turned on and off) and the paragraph's own format.
bool LazyDocumentLayout::Wraps(const Paragraph& paragraph) const {
    const QTextOption::WrapMode wrap = frame_.DefaultOption.wrapMode();
    return !frame_.ManualWrap && !paragraph.NonBreakable && wrap != QTextOption::NoWrap &&
           wrap != QTextOption::ManualWrap;
}

LazyDocumentLayout::Units LazyDocumentLayout::Estimate(const Paragraph& paragraph) const {
    if (paragraph.HardLines == 0) return 0;
    int64_t lines = paragraph.HardLines;
    const Units area = frame_.Right - frame_.Left - paragraph.Indents;
    if (Wraps(paragraph) && area > 0 && FromReal(paragraph.LongestLine) > area) {
        const auto wrapped = static_cast<int64_t>(
            std::ceil(static_cast<double>(FromReal(paragraph.TextWidth)) / double(area)));
        lines = std::max(lines, lines - 1 + wrapped);
    }
    return (lines - 1) * paragraph.LineHeight +
           std::max(paragraph.LineHeight, paragraph.LineBottom);
}

void LazyDocumentLayout::CountAlignment(const Paragraph& paragraph, int sign) {
    if (paragraph.NotAligned) notAligned_ += sign;
}

// Positions -----------------------------------------------------------------------------------

LazyDocumentLayout::Units LazyDocumentLayout::TopOf(int index) const {
    return frame_.Top + heights_.Before(index) + paragraphs_[static_cast<size_t>(index)].Gap;
}

int LazyDocumentLayout::IndexAt(double y) const {
    return heights_.IndexAt(FromReal(y) - frame_.Top);
}

LazyDocumentLayout::Units LazyDocumentLayout::DocumentHeight() const {
    return frame_.Top + heights_.Total() + frame_.Bottom;
}

LazyDocumentLayout::Units LazyDocumentLayout::ExtentOfAll() const {
    if (extentStale_) {
        widestExtent_ = 0;
        for (const Paragraph& paragraph : paragraphs_) {
            if (paragraph.Exact) widestExtent_ = std::max<Units>(widestExtent_, paragraph.Extent);
        }
        extentStale_ = false;
    }
    return widestExtent_;
}

QSizeF LazyDocumentLayout::documentSize() const {
    if (!hasGeometry_) return QSizeF(0, 0);
    MatchDocument();
    const Units area = frame_.Right - frame_.Left;
    const Units width = std::max(area, ExtentOfAll()) + (frame_.Width - area);
    return QSizeF(ToReal(width), ToReal(DocumentHeight()));
}

int LazyDocumentLayout::pageCount() const {
    const double pageHeight = document()->pageSize().height();
    if (pageHeight <= 0) return 1;
    return static_cast<int>(std::ceil(documentSize().height() / pageHeight));
}

QRectF LazyDocumentLayout::frameBoundingRect(QTextFrame* frame) const {
    if (!hasGeometry_ || frame != document()->rootFrame()) return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

// Laying out ----------------------------------------------------------------------------------

void LazyDocumentLayout::Record(int index, const BlockLines::Result& result) {
    Paragraph& paragraph = paragraphs_[static_cast<size_t>(index)];
    if (!paragraph.Exact) {
        paragraph.Exact = true;
        --estimated_;
    }
    CountAlignment(paragraph, -1);
    paragraph.NotAligned = result.NotAligned;
    CountAlignment(paragraph, 1);
    const int32_t extent = Clamp32(result.Extent);
    if (!extentStale_) {
        if (extent < paragraph.Extent && paragraph.Extent == widestExtent_) extentStale_ = true;
        widestExtent_ = std::max<Units>(widestExtent_, extent);
    }
    // A wider or narrower line may change the document's width, which is told afterwards too.
    if (extent != paragraph.Extent && !notice_.isActive()) notice_.start();
    paragraph.Extent = extent;
    paragraph.WidthNeeded = Clamp32(result.WidthNeeded);
    paragraph.Wrapped = result.Wrapped;
    const Units height = paragraph.Gap + result.Height;
    if (height != heights_.At(index)) {
        heights_.Set(index, height);
        NoteChange(index);
    }
}

QTextLayout& LazyDocumentLayout::DrawnLayout(const QTextBlock& block, int index) {
    // A paragraph's own layout, when laid out, is the one that shows text being composed.
    if (const auto own = owned_.find(index); own != owned_.end()) {
        if (block.layout()->lineCount() > 0) {
            own->second = ++uses_;
            return *block.layout();
        }
    }
    if (const auto found = drawn_.find(index); found != drawn_.end()) {
        found->second.LastUse = ++uses_;
        return *found->second.Layout;
    }
    if (drawn_.size() >= kDrawnLayouts) {
        // The half used longest ago goes.
        std::vector<std::pair<uint64_t, int>> uses;
        uses.reserve(drawn_.size());
        for (const auto& [key, cached] : drawn_) uses.emplace_back(cached.LastUse, key);
        std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
        for (size_t i = 0; i < uses.size() / 2; ++i) drawn_.erase(uses[i].second);
    }
    std::unique_ptr<QTextLayout> layout = BlockLines::Standalone(block, paintDevice());
    Record(index, BlockLines::LayOut(block, *layout, frame_));
    Cached& cached = drawn_[index];
    cached.Layout = std::move(layout);
    cached.LastUse = ++uses_;
    return *cached.Layout;
}

QTextLayout& LazyDocumentLayout::OwnLayout(const QTextBlock& block, int index) {
    QTextLayout* layout = block.layout();
    const auto found = owned_.find(index);
    if (found == owned_.end() || layout->lineCount() == 0) {
        Record(index, BlockLines::LayOut(block, *layout, frame_));
        if (found == owned_.end() && owned_.size() >= kOwnLayouts) {
            const auto oldest =
                std::min_element(owned_.begin(), owned_.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
            // Its lines and glyphs go; it is laid out again when asked for.
            const QTextBlock evicted = document()->findBlockByNumber(oldest->first);
            if (evicted.isValid()) evicted.layout()->setText(QString());
            owned_.erase(oldest);
        }
    }
    owned_[index] = ++uses_;
    layout->setPosition(QPointF(ToReal(frame_.Left), ToReal(TopOf(index))));
    return *layout;
}

bool LazyDocumentLayout::MeasureIfEstimated(const QTextBlock& block, int index) {
    if (paragraphs_[static_cast<size_t>(index)].Exact) return false;
    const std::unique_ptr<QTextLayout> layout = BlockLines::Standalone(block, paintDevice());
    Record(index, BlockLines::LayOut(block, *layout, frame_));
    return true;
}

void LazyDocumentLayout::SettleAbove(int index) {
    const Units reach = FromReal(kSettleAbovePixels);
    Units covered = 0;
    QTextBlock block = document()->findBlockByNumber(index).previous();
    for (int i = index - 1; i >= 0 && covered < reach && block.isValid(); --i) {
        MeasureIfEstimated(block, i);
        covered += heights_.At(i);
        block = block.previous();
    }
}

double LazyDocumentLayout::Refine(double y, std::chrono::microseconds budget) {
    MatchDocument();
    if (!hasGeometry_ || estimated_ == 0) return y;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = std::chrono::nanoseconds(budget).count();
    const auto spent = [&] { return clock.nsecsElapsed() >= limit; };
    const int count = static_cast<int>(paragraphs_.size());
    const int anchor = IndexAt(y);
    const Units anchorOffset = FromReal(y) - TopOf(anchor);
    const int near = std::max(0, anchor - kRefineWindow);
    QTextBlock block = document()->findBlockByNumber(near);
    for (int i = near; i < count && i <= anchor + kRefineWindow && !spent(); ++i) {
        MeasureIfEstimated(block, i);
        block = block.next();
    }
    block = document()->findBlockByNumber(refineFrom_);
    while (refineFrom_ < count && estimated_ > 0 && !spent()) {
        MeasureIfEstimated(block, refineFrom_);
        ++refineFrom_;
        block = block.next();
    }
    if (notice_.isActive()) {
        notice_.stop();
        Notify();
    }
    return ToReal(TopOf(anchor) + anchorOffset);
}

QRectF LazyDocumentLayout::blockBoundingRect(const QTextBlock& block) const {
    if (!hasGeometry_ || !block.isValid() || !block.isVisible() || block.document() != document()) {
        return QRectF();
    }
    MatchDocument();
    auto* self = const_cast<LazyDocumentLayout*>(this);
    const int index = block.blockNumber();
    self->SettleAbove(index);
    const QTextLayout& layout = self->OwnLayout(block, index);
    QRectF rect = layout.boundingRect();
    rect.moveTopLeft(layout.position());
    return rect;
}

int LazyDocumentLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
    if (!hasGeometry_) return accuracy == Qt::ExactHit ? -1 : 0;
    MatchDocument();
    auto* self = const_cast<LazyDocumentLayout*>(this);
    int index = IndexAt(point.y());
    QTextBlock block = document()->findBlockByNumber(index);
    // A point on the bottom edge of a paragraph is in it, as Qt's own layout has it.
    if (index > 0 && FromReal(point.y()) <= TopOf(index) - paragraphs_[index].Gap) {
        const QTextBlock above = block.previous();
        const QTextLayout& layout = self->DrawnLayout(above, index - 1);
        if (point.y() <= layout.boundingRect().bottom() + ToReal(TopOf(index - 1))) {
            --index;
            block = above;
        }
    }
    const QTextLayout& layout = self->DrawnLayout(block, index);
    const QPointF origin(ToReal(frame_.Left), ToReal(TopOf(index)));
    const QRectF text = layout.boundingRect().translated(origin);
    int position = block.position();
    bool exact = false;
    if (point.y() > text.bottom()) {
        position += block.length();
    } else if (point.y() >= text.top()) {
        // As Qt's own layout: the line at the point's height, the position nearest its x.
        const QPointF local = point - origin;
        int offset = 0;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const QRectF lineRect = line.naturalTextRect();
            if (lineRect.top() > local.y()) {
                offset = std::min(offset, line.textStart());
            } else if (lineRect.bottom() <= local.y()) {
                offset = std::max(offset, line.textStart() + line.textLength());
            } else {
                exact = lineRect.left() <= local.x() && lineRect.right() >= local.x();
                offset = line.xToCursor(local.x(), accuracy == Qt::ExactHit
                                                       ? QTextLine::CursorOnCharacter
                                                       : QTextLine::CursorBetweenCharacters);
                break;
            }
        }
        position += offset;
    }
    if (accuracy == Qt::ExactHit && !exact) return -1;
    int last = document()->rootFrame()->lastPosition();
    last += static_cast<int>(layout.preeditAreaText().size());
    return std::clamp(position, 0, last);
}

// Drawing -------------------------------------------------------------------------------------

void LazyDocumentLayout::draw(QPainter* painter, const PaintContext& context) {
    MatchDocument();
    if (!hasGeometry_ || paragraphs_.empty()) return;
    const QSizeF size = documentSize();
    // Without a clip, what the painter's clip leaves, else the whole document.
    QRectF clip = context.clip;
    if (!clip.isValid()) {
        clip = painter->hasClipping() ? painter->clipBoundingRect() : QRectF(QPointF(0, 0), size);
    }
    const QTextFrameFormat root = document()->rootFrame()->frameFormat();
    if (root.background() != Qt::NoBrush) painter->fillRect(clip, root.background());
    // Lines keep within the root frame's margins, as Qt's own layout keeps them.
    const QRectF frameClip =
        QRectF(QPointF(0, 0), size)
            .adjusted(ToReal(frame_.LeftMargin), 0, -ToReal(frame_.RightMargin), 0);
    const int count = static_cast<int>(paragraphs_.size());
    int index = IndexAt(clip.top());
    for (QTextBlock block = document()->findBlockByNumber(index); block.isValid() && index < count;
         block = block.next(), ++index) {
        if (ToReal(TopOf(index)) > clip.bottom()) break;
        if (block.isVisible()) DrawParagraph(*painter, context, block, index, clip & frameClip);
    }
}

void LazyDocumentLayout::DrawParagraph(QPainter& painter, const PaintContext& context,
                                       const QTextBlock& block, int index, const QRectF& clip) {
    // The selections within the paragraph, as Qt's own layout takes them.
    const int start = block.position();
    const int length = block.length();
    QList<QTextLayout::FormatRange> selections;
    bool fullWidth = false;
    for (const Selection& selection : context.selections) {
        const int from = selection.cursor.selectionStart() - start;
        const int to = selection.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from) {
            selections.append({from, to - from, selection.format});
        } else if (!selection.cursor.hasSelection() &&
                   selection.format.hasProperty(QTextFormat::FullWidthSelection) &&
                   block.contains(selection.cursor.position())) {
            selections.append({selection.cursor.position() - start, 0, selection.format});
            fullWidth = true;
        }
    }
    // A selected paragraph is drawn from its own layout, whose font gives the width of the
    // selected line end, as Qt's own layout draws it.
    QTextLayout& layout =
        selections.isEmpty() ? DrawnLayout(block, index) : OwnLayout(block, index);
    if (fullWidth) {
        for (QTextLayout::FormatRange& range : selections) {
            if (range.length != 0) continue;
            const QTextLine line = layout.lineForTextPosition(range.start);
            range.start = line.textStart();
            range.length = line.textLength();
            if (range.start + range.length == length - 1) ++range.length;
        }
    }
    const double top = ToReal(TopOf(index));
    const double left = ToReal(frame_.Left);
    const QRectF bounds = layout.boundingRect().translated(left, top);
    if (bounds.bottom() < clip.top() || bounds.top() > clip.bottom()) return;
    const QTextBlockFormat format = block.blockFormat();
    if (format.background() != Qt::NoBrush) {
        QRectF area = bounds;
        if (document()->pageSize().width() <= 0) {
            area.setRight(documentSize().width() - ToReal(frame_.RightMargin));
        }
        painter.fillRect(area, format.background());
    }

    // Drawn at a small height from the painter's origin, as Qt takes each line's position in
    // 32-bit 64ths of a pixel; the painter moves by whole pixels, so that glyphs fall on the
    // pixels they would fall on unmoved.
    const double shift = std::floor(top);
    painter.save();
    painter.translate(0, shift);
    const QPointF offset(left - layout.position().x(), top - shift - layout.position().y());
    painter.setPen(context.palette.color(QPalette::Text));
    layout.draw(&painter, offset, selections, clip.translated(0, -shift));
    int cursor = context.cursorPosition;
    if (cursor >= start && cursor < start + length) {
        layout.drawCursor(&painter, offset, cursor - start, cursorWidth_);
    } else if (cursor < -1 && !layout.preeditAreaText().isEmpty()) {
        cursor = layout.preeditAreaPosition() - (cursor + 2);
        layout.drawCursor(&painter, offset, cursor, cursorWidth_);
    }
    if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
        const QRectF local = bounds.translated(0, -shift);
        const double width = format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
                                 .value(local.width());
        painter.setPen(context.palette.color(QPalette::Dark));
        const double y = length == 1 ? local.top() + local.height() / 2 : local.bottom();
        const double middle = local.left() + local.width() / 2;
        painter.drawLine(QLineF(middle - width / 2, y, middle + width / 2, y));
    }
    painter.restore();
}

void LazyDocumentLayout::NoteChange(int index) {
    changedFrom_ = changedFrom_ < 0 ? index : std::min(changedFrom_, index);
    if (!notice_.isActive()) notice_.start();
}

// Heights and widths found while drawing or hit testing are told afterwards: the box's scroll
// range, and the text below a paragraph that grew or shrank, which has moved.
void LazyDocumentLayout::Notify() {
    const bool moved = changedFrom_ >= 0 && changedFrom_ < static_cast<int>(paragraphs_.size());
    const double top =
        moved ? ToReal(TopOf(changedFrom_) - paragraphs_[static_cast<size_t>(changedFrom_)].Gap)
              : 0;
    changedFrom_ = -1;
    const QSizeF size = documentSize();
    if (size != reportedSize_) {
        reportedSize_ = size;
        emit documentSizeChanged(size);
    }
    if (moved) emit update(QRectF(0, top, 1e9, 1e9));
}
