#include "platform/richtext/RichTextPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using BlockLines::FromReal;
using BlockLines::ToReal;
using BlockLines::Units;

namespace RichTextPrinting {

namespace {

// The colour Qt's own layout draws text in when nothing else is asked: the palette's.
QColor TextColour() {
    return QAbstractTextDocumentLayout::PaintContext().palette.color(QPalette::Text);
}

}  // namespace

Pages::Pages(QPainter& painter, const QSizeF& page, double margin, double scaleX, double scaleY,
             std::function<bool()> newPage)
    : painter_(painter),
      pageSize_(page),
      margin_(margin),
      scaleX_(scaleX),
      scaleY_(scaleY),
      newPage_(std::move(newPage)),
      pageHeight_(FromReal(page.height())) {
    painter_.setWorldTransform(QTransform::fromScale(scaleX_, scaleY_));
    painter_.setPen(TextColour());
}

bool Pages::NewPage() {
    if (!newPage_()) {
        failed_ = true;
        return false;
    }
    ++page_;
    linesOnPage_ = false;
    pageFull_ = false;
    // As on Qt's own pages: the body's top, or lower still when the space before a paragraph
    // reaches further.
    y_ = std::max(y_ - pageHeight_, bodyTop_);
    painter_.setWorldTransform(QTransform::fromScale(scaleX_, scaleY_));
    painter_.setPen(TextColour());
    return true;
}

bool Pages::Add(const QTextDocument& document) {
    if (failed_) return false;
    const BlockLines::Frame frame =
        BlockLines::Frame::Of(document, pageSize_.width(), nullptr, margin_);
    bodyTop_ = frame.Top;
    bodyBottom_ = pageHeight_ - frame.Bottom;
    if (y_ < 0) y_ = bodyTop_;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (!block.isVisible()) {
            previous_ = format;
            continue;
        }
        if ((format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && !NewPage()) {
            return false;
        }
        y_ += BlockLines::Gap(format, previous_ ? &*previous_ : nullptr, nullptr);
        const std::unique_ptr<QTextLayout> layout = BlockLines::Standalone(block, nullptr);
        BlockLines::LayOut(block, *layout, frame);
        Units bottom = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const BlockLines::LineSpacing spacing = BlockLines::SpacingOf(format, line, nullptr);
            const QPointF origin(ToReal(frame.Left), -line.y());
            if (spacing.BreakHeight > bodyBottom_ - bodyTop_) {
                // A line taller than the body never fits: it goes on a page of its own, from
                // the body's top, cut at its bottom, and the next line on the next page.
                if ((linesOnPage_ || pageFull_) && !NewPage()) return false;
                y_ = bodyTop_;
                painter_.save();
                painter_.setClipRect(QRectF(0, 0, pageSize_.width(), ToReal(bodyBottom_)));
                line.draw(&painter_, origin + QPointF(0, ToReal(y_ - spacing.Raise)));
                painter_.restore();
                pageFull_ = true;
                bottom = y_ = bodyBottom_;
                continue;
            }
            // A line that would pass the body's bottom goes on the next page (or further,
            // when the space before its paragraph reaches past that page too).
            while (pageFull_ || y_ + spacing.BreakHeight > bodyBottom_) {
                if (!NewPage()) return false;
            }
            line.draw(&painter_, origin + QPointF(0, ToReal(y_ - spacing.Raise)));
            linesOnPage_ = true;
            bottom = y_ + spacing.Bottom;
            y_ += spacing.Advance;
        }
        y_ = std::max(y_, bottom);
        if ((format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) && !NewPage()) {
            return false;
        }
        previous_ = format;
    }
    return true;
}

void DrawWholeLines(QPainter& painter, const QTextDocument& document, const QRectF& target) {
    QPaintDevice* device = painter.device();
    BlockLines::Frame frame = BlockLines::Frame::Of(document, target.width(), device);
    // Indents are taken in reference pixels, as the box shows them.
    frame.IndentScale = device->logicalDpiX() / 96.0;
    // The paragraphs down to the first line that does not fit; the text is cut at its top.
    std::vector<std::pair<std::unique_ptr<QTextLayout>, Units>> placed;
    const double height = target.height();
    double cut = height;
    Units y = frame.Top;
    std::optional<QTextBlockFormat> previous;
    bool full = false;
    for (QTextBlock block = document.begin(); block.isValid() && !full; block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (!block.isVisible()) {
            previous = format;
            continue;
        }
        y += BlockLines::Gap(format, previous ? &*previous : nullptr, device);
        if (ToReal(y) >= height) break;  // nothing of it fits
        std::unique_ptr<QTextLayout> layout = BlockLines::Standalone(block, device);
        const BlockLines::Result laid =
            BlockLines::LayOut(block, *layout, frame, FromReal(height) - y + 1);
        for (int i = 0; i < layout->lineCount() && !full; ++i) {
            const QTextLine line = layout->lineAt(i);
            if (ToReal(y) + line.y() + line.height() > height) {
                cut = ToReal(y) + line.y();
                full = true;
            }
        }
        placed.emplace_back(std::move(layout), y);
        y += laid.Height;
        previous = format;
    }
    painter.save();
    painter.translate(target.topLeft());
    painter.setClipRect(QRectF(0, 0, target.width(), cut));
    painter.setPen(TextColour());
    for (const auto& [layout, top] : placed) {
        layout->draw(&painter, QPointF(ToReal(frame.Left), ToReal(top)));
    }
    painter.restore();
}

}  // namespace RichTextPrinting
