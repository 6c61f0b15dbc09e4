/*
 * Breaks one paragraph into lines and measures them in 64ths of a pixel. Frame::Of turns a
 * document's root frame, a width and a device into the text area; LayOut then fills a QTextLayout
 * line by line within that area, asking SpacingOf how far each line moves the next one down.
 * Standalone makes a layout for a paragraph that LayOut can fill in place of the document's own.
 * LayOut leaves out the space between paragraphs, which Gap gives to the caller.
 */
#include "platform/richtext/BlockLines.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace BlockLines {

namespace {

// The device's resolution over the reference's, for what Qt scales to the device.
double DeviceScale(const QPaintDevice* device) {
    return device != nullptr ? device->logicalDpiY() / ReferenceDpi() : 1.0;
}

// A paragraph's list and block indent, at the device's resolution.
Units BlockIndent(const QTextBlock& block, const QTextBlockFormat& format, const Frame& frame) {
    // The paragraph's own indent and its list's add up: 1 and 1 at an indent width of 40 give 80
    // pixels, or 5120 units, at the reference resolution.
    double indent = format.indent();
    if (const QTextList* list = block.textList()) indent += list->format().indent();
    if (indent == 0) return 0;
    return FromReal(indent * DeviceScale(frame.Device) * frame.IndentWidth);
}

// True when the line ends before the paragraph's end without a line separator.
bool BrokeForWidth(const QTextBlock& block, const QTextLine& line) {
    const int end = line.textStart() + line.textLength();
    // The block's length counts the paragraph mark, so length minus 1 is where the text ends, and
    // a line reaching it is the last.
    if (end >= block.length() - 1) return false;
    return block.document()->characterAt(block.position() + end - 1) != QChar::LineSeparator;
}

Units ScaleToDevice(Units length, const QPaintDevice* device) {
    if (device == nullptr) return length;
    const double scaled = static_cast<double>(length) * device->logicalDpiY() / ReferenceDpi();
    return static_cast<Units>(std::llround(scaled));
}

}  // namespace

Qt::Alignment VisualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment) {
    if (!(alignment & Qt::AlignHorizontal_Mask)) alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
        // Exactly one of the two bits is set in the usual case, so the exclusive-or swaps left and
        // right. Centred and justified alignments do not enter this branch.
        if (direction == Qt::RightToLeft) alignment ^= (Qt::AlignLeft | Qt::AlignRight);
        // Marks the result as already turned, so passing it through again does not swap it back.
        alignment |= Qt::AlignAbsolute;
    }
    return alignment;
}

Units FromReal(double pixels) {
    // The cast drops the fraction: 1.99 pixels is 127.36 units and becomes 127.
    return static_cast<Units>(pixels * kUnitsPerPixel);
}

double ReferenceDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return std::round(screen->logicalDotsPerInchY());
    }
    return 100;
}

Frame Frame::Of(const QTextDocument& document, double width, QPaintDevice* device,
                std::optional<double> margin) {
    QTextFrameFormat format = document.rootFrame()->frameFormat();
    if (margin) format.setMargin(*margin);
    // The frame's margins, border and padding are taken in whole pixels of the device.
    const auto scaled = [device](double length) {
        // Rounds to whole device pixels before converting to units: a margin of 4 at 600 dpi
        // against a reference of 96 is 25 pixels, or 1600 units.
        return Units(std::lround(length * DeviceScale(device))) * kUnitsPerPixel;
    };
    const Units border = scaled(format.border());
    const Units padding = scaled(format.padding());
    const Units leftMargin = scaled(format.leftMargin());
    const Units rightMargin = scaled(format.rightMargin());
    // A percentage width is a share of the width given, a variable one takes all of it, and a
    // fixed one ignores it. A negative width counts as 0 here and shows up again as ManualWrap
    // below.
    Units frameWidth = FromReal(format.width().value(std::max(0.0, width)));
    if (format.width().type() == QTextLength::FixedLength) {
        // A fixed width is a length from the document, so it has to be scaled like the margins;
        // the other kinds follow from the width passed in, which is left as it is.
        frameWidth = ScaleToDevice(frameWidth, device);
    }
    Frame frame;
    frame.Left = leftMargin + border + padding;
    // At scale 1, a width of 200 with margins of 4 and no border or padding gives Left 4 and Right
    // 4 + 200 - 8 = 196 pixels.
    frame.Right = frame.Left + frameWidth - 2 * (border + padding) - leftMargin - rightMargin;
    frame.Top = scaled(format.topMargin()) + border + padding;
    frame.Bottom = scaled(format.bottomMargin()) + border + padding;
    frame.Width = frameWidth;
    frame.LeftMargin = leftMargin;
    frame.RightMargin = rightMargin;
    frame.ManualWrap = width < 0;
    frame.DefaultOption = document.defaultTextOption();
    frame.IndentWidth = document.indentWidth();
    frame.Device = device;
    return frame;
}

// QTextOption has no equality operator, so its settings are compared one by one. Devices compare
// by address, not by resolution. A field added to Frame must be added here too, or frames that
// differ in it will count as equal.
bool operator==(const Frame& a, const Frame& b) {
    const QTextOption& x = a.DefaultOption;
    const QTextOption& y = b.DefaultOption;
    return a.Left == b.Left && a.Right == b.Right && a.Top == b.Top && a.Bottom == b.Bottom &&
           a.Width == b.Width && a.LeftMargin == b.LeftMargin && a.RightMargin == b.RightMargin &&
           a.ManualWrap == b.ManualWrap && a.IndentWidth == b.IndentWidth && a.Device == b.Device &&
           a.IndentScale == b.IndentScale && x.alignment() == y.alignment() &&
           x.wrapMode() == y.wrapMode() && x.flags() == y.flags() &&
           x.tabStopDistance() == y.tabStopDistance() && x.tabs() == y.tabs() &&
           x.textDirection() == y.textDirection() && x.useDesignMetrics() == y.useDesignMetrics();
}

Units Gap(const QTextBlockFormat& format, const QTextBlockFormat* previous, QPaintDevice* device) {
    if (previous == nullptr) return 0;
    // The two margins collapse into the larger instead of adding up: 12 before and 6 after leave
    // 12 pixels between the paragraphs.
    double margin = std::max(format.topMargin(), previous->bottomMargin());
    if (margin > 0 && device != nullptr) margin *= DeviceScale(device);
    return FromReal(margin);
}

LineSpacing SpacingOf(const QTextBlockFormat& format, const QTextLine& line, QPaintDevice* device) {
    const double scaling =
        device != nullptr && device->logicalDpiY() != ReferenceDpi() ? DeviceScale(device) : 1.0;
    // Advance starts from the height rounded up to a whole pixel, while Bottom uses the line's
    // exact height, so the two can differ slightly.
    const double rawHeight = std::ceil(line.ascent() + line.descent() + line.leading());
    LineSpacing spacing;
    spacing.Advance = FromReal(format.lineHeight(rawHeight, scaling));
    spacing.Bottom = FromReal(format.lineHeight(line.height(), scaling));
    const int type = format.lineHeightType();
    if (type == QTextBlockFormat::FixedHeight || type == QTextBlockFormat::MinimumHeight) {
        spacing.BreakHeight = spacing.Bottom;
        // A fixed height puts the baseline four fifths of the way down. With ascent 15, no leading
        // and height 20, Raise is 15 - 16 = -1 pixel: the line moves down by one and its baseline
        // lands at 16. A minimum height puts its spare room above the text: a line of 18 in a
        // minimum of 24 gets -6.
        spacing.Raise =
            type == QTextBlockFormat::FixedHeight
                ? FromReal(line.ascent() + std::max(line.leading(), 0.0)) - spacing.Advance * 4 / 5
                : FromReal(line.height()) - spacing.Advance;
    } else {
        spacing.BreakHeight = FromReal(line.height());
    }
    return spacing;
}

// Fills layout from scratch and returns the paragraph's measures. The indents and the text option
// are settled first, since they hold for the whole paragraph; each pass of the loop then creates a
// line, gives it a width, and places it by its spacing. Line positions are relative to the text
// area's left edge and the paragraph's top.
Result LayOut(const QTextBlock& block, QTextLayout& layout, const Frame& frame, Units maxHeight) {
    Result result;
    const QTextBlockFormat format = block.blockFormat();
    const Qt::LayoutDirection direction = block.textDirection();
    const bool rightToLeft = direction == Qt::RightToLeft;

    Units separatorRoom = 0;
    if (frame.DefaultOption.flags() & QTextOption::AddSpaceForLineAndParagraphSeparators) {
        // Keeps room for the mark shown at a line or paragraph end. It goes on the side where
        // lines end, opposite the list and block indent: right for left-to-right text, left for
        // right-to-left.
        separatorRoom =
            FromReal(QFontMetricsF(block.charFormat().font()).horizontalAdvance(QChar(0x21B5)));
    }
    const Units indent = BlockIndent(block, format, frame);
    const Units leftIndent =
        FromReal(format.leftMargin() * frame.IndentScale) + (rightToLeft ? separatorRoom : indent);
    const Units rightIndent =
        FromReal(format.rightMargin() * frame.IndentScale) + (rightToLeft ? indent : separatorRoom);

    QTextOption option = frame.DefaultOption;
    option.setTextDirection(direction);
    option.setTabs(format.tabPositions());
    Qt::Alignment alignment = frame.DefaultOption.alignment();
    // The paragraph's alignment counts only when it was set; otherwise the document's default
    // stands.
    if (format.hasProperty(QTextFormat::BlockAlignment)) alignment = format.alignment();
    option.setAlignment(VisualAlignment(direction, alignment));
    if (format.nonBreakableLines() || frame.ManualWrap) {
        option.setWrapMode(QTextOption::ManualWrap);
    }
    layout.setTextOption(option);
    result.NotAligned = !(option.alignment() & Qt::AlignLeft);
    // Taken before the loop, because the loop changes the option's wrap mode.
    const bool wordOrAnywhere = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    const Units areaLeft = frame.Left + leftIndent;
    const Units areaRight = frame.Right - rightIndent;
    Units y = 0;
    Units bottom = 0;
    Units widest = 0;
    bool firstLine = true;
    layout.beginLayout();
    // Tested before a line is created, so the last line may reach below the limit though it starts
    // above it. A maxHeight of 0 gives no lines and a height of 0.
    while (y < std::min(maxHeight, kMaxHeight)) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);
        Units left = areaLeft;
        Units right = areaRight;
        Units firstIndent = 0;
        if (firstLine) {
            // The first line's indent narrows the line from the side where reading starts; a
            // negative one widens it.
            firstIndent = FromReal(format.textIndent() * frame.IndentScale);
            if (rightToLeft) {
                right -= firstIndent;
            } else {
                left += firstIndent;
            }
            firstLine = false;
        }
        line.setLineWidth(ToReal(right - left));
        // A line wider than its room (a word longer than the line) is broken anywhere, or
        // left at its natural width when it cannot be broken.
        if (FromReal(line.naturalTextWidth()) > right - left) {
            if (wordOrAnywhere) {
                // Applies to this line alone: the second setLineWidth breaks it again with the new
                // mode. Later lines wrap at words, and one that is still too wide comes back
                // through this branch.
                option.setWrapMode(QTextOption::WrapAnywhere);
                layout.setTextOption(option);
            }
            line.setLineWidth(std::max(line.naturalTextWidth(), ToReal(right - left)));
            if (wordOrAnywhere) {
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
            }
        }
        const LineSpacing spacing = SpacingOf(format, line, frame.Device);
        // y already counts from the paragraph's top, but left includes the frame's offset, which
        // is taken off here.
        line.setPosition(QPointF(ToReal(left - frame.Left), ToReal(y - spacing.Raise)));
        bottom = y + spacing.Bottom;
        y += spacing.Advance;
        result.Extent =
            std::max(result.Extent, FromReal(line.x() + line.naturalTextWidth()) + rightIndent);
        widest = std::max(widest, FromReal(line.naturalTextWidth()) + firstIndent);
        result.Wrapped = result.Wrapped || BrokeForWidth(block, line);
    }
    layout.endLayout();
    // The last line can reach below the point where a next line would start, or end above it, so
    // the larger value is the height.
    result.Height = std::max(y, bottom);
    // A widest line of 100 pixels, its first-line indent included, with indents of 20 and 5 needs
    // 125 pixels.
    result.WidthNeeded = widest + leftIndent + rightIndent;
    return result;
}

std::unique_ptr<QTextLayout> Standalone(const QTextBlock& block, QPaintDevice* device) {
    // An empty line takes its height from the layout's own font, as a paragraph's own layout
    // takes it from the paragraph mark's format; each run's font is given whole, so that
    // nothing of the layout's font shows through it.
    auto layout = std::make_unique<QTextLayout>(block.text(), block.charFormat().font(), device);
    QList<QTextLayout::FormatRange> ranges;
    int lastIndex = -1;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Neighbouring fragments that share a format become one range. Starting from -1, which no
        // valid fragment's index equals, makes the first fragment append, so back() has a range to
        // extend.
        if (fragment.charFormatIndex() == lastIndex) {
            ranges.back().length += fragment.length();
            continue;
        }
        lastIndex = fragment.charFormatIndex();
        QTextCharFormat format = fragment.charFormat();
        format.setFont(format.font(), QTextCharFormat::FontPropertiesAll);
        // Fragment positions count from the document's start, the layout's ranges from the
        // paragraph's.
        ranges.append({fragment.position() - block.position(), fragment.length(), format});
    }
    layout->setFormats(ranges);
    layout->setCacheEnabled(true);
    // The layout has its text and formats but no lines yet; LayOut must fill it before it is
    // drawn.
    return layout;
}

}  // namespace BlockLines
