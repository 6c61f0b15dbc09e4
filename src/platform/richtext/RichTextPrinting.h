#pragma once

#include <QSizeF>
#include <QTextFormat>
#include <functional>
#include <optional>

#include "platform/richtext/BlockLines.h"

class QPainter;
class QRectF;
class QTextDocument;

// Rich text on printed pages, laid out paragraph by paragraph as the rich-text box lays it out
// (BlockLines), without Qt's document layout, whose lengths end at 8.39 million pixels.
namespace RichTextPrinting {

// Pages of text: the paragraphs of one document or of several one after another (a long
// report comes a part at a time), put on pages whole line by whole line. A line goes on the
// next page when its bottom would pass the page's body, as Qt's own pages have it; a line
// taller than the body goes on a page of its own, cut at the body's bottom. Each page's lines
// are placed from the page's own top, so that nothing adds up from page to page.
class Pages {
  public:
    // Pages of the size given, in the painter's units after scale (the painter draws them
    // scaled by it), with the same margin on every side; newPage starts the next page and
    // says whether it could.
    Pages(QPainter& painter, const QSizeF& page, double margin, double scaleX, double scaleY,
          std::function<bool()> newPage);

    // Lays the document's paragraphs out after those before them, at the pages' width, and
    // draws their lines. False when a new page could not be started: nothing more is drawn.
    bool Add(const QTextDocument& document);

    // The pages begun so far.
    int Count() const { return page_ + 1; }

  private:
    bool NewPage();

    QPainter& painter_;
    QSizeF pageSize_;
    double margin_;
    double scaleX_;
    double scaleY_;
    std::function<bool()> newPage_;
    int page_ = 0;
    BlockLines::Units y_ = -1;  // where the next line goes on the page; below 0 before the first
    BlockLines::Units pageHeight_ = 0;
    BlockLines::Units bodyTop_ = 0;
    BlockLines::Units bodyBottom_ = 0;
    bool linesOnPage_ = false;                  // some line is drawn on the page
    bool pageFull_ = false;                     // a line taller than the body fills the page
    std::optional<QTextBlockFormat> previous_;  // the paragraph before the next
    bool failed_ = false;
};

// Draws the document once into the rectangle (the painter's device units), laid out at its
// width at the device's resolution, as a text box prints on a card: the whole lines from the
// first that fit the rectangle's height; the rest is not printed. Lines are laid out only as
// far as the rectangle reaches.
void DrawWholeLines(QPainter& painter, const QTextDocument& document, const QRectF& target);

}  // namespace RichTextPrinting
