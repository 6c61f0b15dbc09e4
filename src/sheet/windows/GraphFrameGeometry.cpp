/*
 * Does the arithmetic of moving, resizing and placing graph frames, with no widget and no stored
 * state. In a drag, HitTestFrame turns the mouse position into a flag sum, from which
 * CursorForFlags picks the pointer and EdgesForFlags the edges that DraggedRect then shifts.
 * PlaceFrame fits the resulting sheet rectangle into the scrolled grid, and PictureRect scales a
 * picture to the frame.
 */
#include "sheet/windows/GraphFrameGeometry.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/text/SharedFunctions.h"

namespace GraphFrameGeometry {

namespace {

// Sums and differences of 32-bit coordinates are taken in 64 bits, so that a frame anywhere in
// the 32-bit range never overflows; results go back into 32 bits clamped.
int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The band is half-open: its low end belongs to it, its high end does not. Halving by 2.0 keeps
// the half of an odd size, so 1001 is centred on 500.5.
bool InMiddle(float value, int64_t size) {
    const float low = static_cast<float>(size / 2.0 - kCentreBand);
    const float high = static_cast<float>(size / 2.0 + kCentreBand);
    return low <= value && value < high;
}

int64_t InnerWidth(const SheetRect& rect) {
    return int64_t{rect.Right} - rect.Left - kBorderAllowance;
}

int64_t InnerHeight(const SheetRect& rect) {
    return int64_t{rect.Bottom} - rect.Top - kBorderAllowance;
}

}  // namespace

int HitTestFrame(const SheetRect& rect, float x, float y) {
    const int64_t w = InnerWidth(rect);
    const int64_t h = InnerHeight(rect);
    int flags = 0;
    // x and y count from the frame's top-left corner. A point left of or above the frame still
    // gets the left or top flag, but one beyond w or h gets no right or bottom flag. In a small
    // frame the bands can overlap and add more than one flag per direction.
    if (x <= kEdgeBand) flags += kLeftBand;
    if (w - kEdgeBand <= x && x <= w) flags += kRightBand;
    if (InMiddle(x, w)) flags += kHorizontalMiddle;
    if (y <= kEdgeBand) flags += kTopBand;
    if (h - kEdgeBand <= y && y <= h) flags += kBottomBand;
    if (InMiddle(y, h)) flags += kVerticalMiddle;
    return flags;
}

// Codes 9, 17 and 33 drag the left edge, 12, 20 and 36 the right, 9, 10 and 12 the top, and 33, 34
// and 36 the bottom. Any other sum, 0 included, takes all four edges along.
DragEdges EdgesForFlags(int flags) {
    switch (flags) {
        case 9:
            return {.Left = true, .Top = true};
        case 10:
            return {.Top = true};
        case 12:
            return {.Right = true, .Top = true};
        case 17:
            return {.Left = true};
        case 20:
            return {.Right = true};
        case 33:
            return {.Left = true, .Bottom = true};
        case 34:
            return {.Bottom = true};
        case 36:
            return {.Right = true, .Bottom = true};
        default:
            return {true, true, true, true};
    }
}

// Lists the same codes as EdgesForFlags, so that the pointer shows what a press would drag; a code
// added to one belongs in both.
Qt::CursorShape CursorForFlags(int flags) {
    switch (flags) {
        case 9:
        case 36:
            return Qt::SizeFDiagCursor;
        case 12:
        case 33:
            return Qt::SizeBDiagCursor;
        case 10:
        case 34:
            return Qt::SizeVerCursor;
        case 17:
        case 20:
            return Qt::SizeHorCursor;
        default:
            return Qt::SizeAllCursor;
    }
}

// The top-left corners of the handles, clockwise from the frame's top-left one.
std::array<QPointF, 8> HandleCorners(const SheetRect& rect) {
    const auto w = static_cast<double>(InnerWidth(rect));
    const auto h = static_cast<double>(InnerHeight(rect));
    const double centreX = w / 2 - kCentreBand;
    // Right and bottom handles start where the matching bands of HitTestFrame do.
    const double far = kEdgeBand;
    return {QPointF(0, 0),
            QPointF(centreX, 0),
            QPointF(w - far, 0),
            QPointF(w - far, h / 2 - kHandleSize / 2.0),
            QPointF(w - far, h - far),
            QPointF(centreX, h - far),
            QPointF(0, h - far),
            QPointF(0, h / 2 - kCentreBand)};
}

SheetRect DraggedRect(const SheetRect& atPress, const SheetRect& band, const DragEdges& edges,
                      float x, float y, int32_t pressX, int32_t pressY) {
    // Travel is measured from the press and added to atPress, so rounding does not build up from
    // one mouse move to the next.
    const double dx = static_cast<double>(x) - pressX;
    const double dy = static_cast<double>(y) - pressY;
    if (edges.Moving()) {
        const int64_t moveX = General::NearestInt(dx);
        const int64_t moveY = General::NearestInt(dy);
        return {Clamped(atPress.Left + moveX), Clamped(atPress.Top + moveY),
                Clamped(atPress.Right + moveX), Clamped(atPress.Bottom + moveY)};
    }
    // In doubles, which hold every sum of two 32-bit numbers exactly.
    auto at = [](int32_t edge, double travel) { return static_cast<double>(edge) + travel; };
    // Edges not dragged keep their place in band and limit the dragged one. With Left 1000 at the
    // press and Right at 3000, a travel of 500 puts Left at 1500, while 5000 stops it kMinimumSize
    // short of 3000.
    SheetRect next = band;
    if (edges.Left) {
        next.Left =
            General::NearestInt(General::Min(at(atPress.Left, dx), at(next.Right, -kMinimumSize)));
    }
    if (edges.Right) {
        next.Right =
            General::NearestInt(General::Max(at(atPress.Right, dx), at(next.Left, kMinimumSize)));
    }
    if (edges.Top) {
        next.Top =
            General::NearestInt(General::Min(at(atPress.Top, dy), at(next.Bottom, -kMinimumSize)));
    }
    if (edges.Bottom) {
        next.Bottom =
            General::NearestInt(General::Max(at(atPress.Bottom, dy), at(next.Top, kMinimumSize)));
    }
    return next;
}

FramePlacement PlaceFrame(const SheetRect& rect, int32_t scrollX, int32_t scrollY,
                          int32_t headerWidth, int32_t headerHeight, int32_t gridWidth,
                          int32_t gridHeight) {
    const int64_t shownLeft = int64_t{rect.Left} - scrollX;
    const int64_t shownTop = int64_t{rect.Top} - scrollY;
    const int64_t left = std::max<int64_t>(shownLeft, headerWidth);
    const int64_t top = std::max<int64_t>(shownTop, headerHeight);
    // What the header hides of the frame. For Left 1000, Right 4000, scrollX 800 and headerWidth
    // 500, the frame would show at 200, so it is placed at 500 with 300 hidden and 2700 left to
    // show, if the grid has that much room.
    const int64_t scaleLeft = -std::min<int64_t>(shownLeft - headerWidth, 0);
    const int64_t scaleTop = -std::min<int64_t>(shownTop - headerHeight, 0);
    const int64_t width = std::min(int64_t{rect.Right} - rect.Left - scaleLeft,
                                   int64_t{gridWidth} - left - kScrollBarRoom);
    const int64_t height = std::min(int64_t{rect.Bottom} - rect.Top - scaleTop,
                                    int64_t{gridHeight} - top - kScrollBarRoom);
    FramePlacement placement;
    placement.Left = Clamped(left);
    placement.Top = Clamped(top);
    placement.ScaleLeft = Clamped(scaleLeft);
    placement.ScaleTop = Clamped(scaleTop);
    placement.Width = Clamped(width);
    placement.Height = Clamped(height);
    // A frame scrolled out of view can have a negative width or height, so Visible has to be
    // checked before the sizes are used.
    placement.Visible = width >= kMinimumVisible && height >= kMinimumVisible;
    return placement;
}

QRect PictureRect(const SheetRect& rect, int32_t width, int32_t height, int32_t scaleLeft,
                  int32_t scaleTop) {
    if (width <= 0 || height <= 0) return {};
    // The smaller ratio lets the whole picture fit in proportion: 600 by 500 in a frame of 3000 by
    // 2000 has ratios 5 and 4, and becomes 2400 by 2000 twips.
    const double scale =
        General::Min(static_cast<double>(int64_t{rect.Right} - rect.Left) / width,
                     static_cast<double>(int64_t{rect.Bottom} - rect.Top) / height);
    // Written as a negation so that a NaN is turned away along with zero and negative scales.
    if (!(scale > 0)) return {};
    // A scrolled frame starts its picture left of or above the origin; the size comes from the
    // full frame and stays the same.
    const int32_t x0 = SheetGeometry::ToPixels(-static_cast<double>(scaleLeft));
    const int32_t y0 = SheetGeometry::ToPixels(-static_cast<double>(scaleTop));
    const int32_t w = SheetGeometry::ToPixels(width * scale);
    const int32_t h = SheetGeometry::ToPixels(height * scale);
    return QRect(x0, y0, w, h);
}

void Swap(int32_t& a, int32_t& b) {
    std::swap(a, b);
}

}  // namespace GraphFrameGeometry
