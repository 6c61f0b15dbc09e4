#pragma once

#include <QTextOption>
#include <cstdint>
#include <memory>
#include <optional>

class QPaintDevice;
class QTextBlock;
class QTextBlockFormat;
class QTextDocument;
class QTextLayout;
class QTextLine;

// The lines of one paragraph of a text document, laid out as Qt's own document layout lays out
// a paragraph of the root frame (the only frame Tabulon's documents have): margins collapsing
// between paragraphs, indents, the first line's indent, alignment, tab stops, wrapping at the
// text area's width or none, line heights. The lines go into a QTextLayout of the caller's,
// the paragraph's own (QTextBlock::layout) or one made for the paragraph alone (Standalone),
// which lays out the same.
//
// Lengths are kept as Qt keeps them, in 64ths of a pixel, so that every position comes out
// exactly as Qt's own layout would put it; they are 64-bit here, so that a document may be far
// taller than the 8.39 million pixels Qt's own layout can take.
namespace BlockLines {

using Units = int64_t;
inline constexpr int kUnitsPerPixel = 64;

// As Qt turns a length into its 64ths (towards zero), and back.
Units FromReal(double pixels);
inline double ToReal(Units units) {
    return static_cast<double>(units) / kUnitsPerPixel;
}

// An alignment made absolute for a paragraph's direction (leading and trailing turned into
// left and right), as Qt's layout turns it.
Qt::Alignment VisualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment);

// The screen resolution Qt takes its 96-dpi reference lengths at: the primary screen's
// logical dots per inch (96 when asked for, 100 without a screen).
double ReferenceDpi();

// Where a document's paragraphs go: its root frame at a width, on a device.
struct Frame {
    Units Left = 0;        // the text area's left edge
    Units Right = 0;       // its right edge; left of Left when the width leaves no room
    Units Top = 0;         // where the first paragraph starts
    Units Bottom = 0;      // what follows the last paragraph (margin, border, padding)
    Units Width = 0;       // the frame's width, margins included
    Units LeftMargin = 0;  // the frame's own margins, which lines are drawn within
    Units RightMargin = 0;
    bool ManualWrap = false;  // a negative width: lines break at line separators only
    QTextOption DefaultOption;
    double IndentWidth = 40;
    // Fonts take its resolution, and paragraph spacing and list indents scale to it; nullptr
    // is the 96-dpi reference.
    QPaintDevice* Device = nullptr;
    // Left and right indents and the first line's indent are multiplied by this: Qt's own
    // layout takes them in the device's pixels, printing takes them in reference pixels.
    double IndentScale = 1;

    // The root frame of the document at the width given (its page width; 0 or less leaves
    // lines unwrapped), with its own margins or the one given on every side.
    static Frame Of(const QTextDocument& document, double width, QPaintDevice* device,
                    std::optional<double> margin = std::nullopt);
    friend bool operator==(const Frame& a, const Frame& b);
};

// The tallest a paragraph is laid out: lines below it are cut off. Qt's lengths are 32-bit
// 64ths of a pixel; this leaves a margin below that.
inline constexpr Units kMaxHeight = Units(8'000'000) * kUnitsPerPixel;

// One laid-out paragraph.
struct Result {
    Units Height = 0;  // from the first line's top to below the last
    // The right end of the widest line, right indent included, from the text area's left edge
    // (what widens the document when lines are not wrapped).
    Units Extent = 0;
    // The text area's width the lines need to stay as they are: the widest line with the
    // paragraph's indents.
    Units WidthNeeded = 0;
    bool Wrapped = false;     // some line broke for want of width
    bool NotAligned = false;  // aligned otherwise than to the left
};

// Lays out the paragraph's lines into layout, placed from the layout's own top and from the
// text area's left edge; the caller puts the layout at its place. No line starts at or below
// maxHeight from the paragraph's top: a paragraph taller than kMaxHeight is cut there, so that
// no line is placed beyond what Qt's lengths hold, and a caller that needs only the lines that
// fit a height lays out no more.
Result LayOut(const QTextBlock& block, QTextLayout& layout, const Frame& frame,
              Units maxHeight = kMaxHeight);

// A layout of the paragraph's text alone, in its formats, that lays out as the paragraph's own
// layout does; it holds nothing of the document.
std::unique_ptr<QTextLayout> Standalone(const QTextBlock& block, QPaintDevice* device);

// The space between a paragraph and the one before it (none for the first): the larger of the
// paragraph's space before and the other's space after, at the device's resolution.
Units Gap(const QTextBlockFormat& format, const QTextBlockFormat* previous, QPaintDevice* device);

// How one line advances the paragraph: its height for breaking pages, what it adds to the y,
// how far its top is raised (fixed heights), and where its bottom is.
struct LineSpacing {
    Units BreakHeight = 0;
    Units Advance = 0;
    Units Raise = 0;
    Units Bottom = 0;
};
LineSpacing SpacingOf(const QTextBlockFormat& format, const QTextLine& line, QPaintDevice* device);

}  // namespace BlockLines
