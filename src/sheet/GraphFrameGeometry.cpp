/*
 * Turns pointer positions and scroll offsets into frame geometry, using plain arithmetic that
 * keeps no state between calls. A drag starts with HitTestFrame, whose flag sum selects the
 * pointer shape in CursorForFlags and the sides in EdgesForFlags; DraggedRect then applies those
 * sides to the rectangle. For drawing, PlaceFrame works out which part of a frame shows beside the
 * headers, and its scale offsets have the form PictureRect takes to shift the picture.
 */
#include "sheet/GraphFrameGeometry.h"

#include <utility>

#include "platform/SharedFunctions.h"

namespace GraphFrameGeometry {

namespace {

// The band includes its lower end but not its upper, and is worked out in double before narrowing,
// so an odd size keeps its half unit.
bool InMiddle(float value, int32_t size) {
    const float low = static_cast<float>(size / 2.0 - kCentreBand);
    const float high = static_cast<float>(size / 2.0 + kCentreBand);
    return low <= value && value < high;
}

int32_t InnerWidth(const SheetRect& rect) {
    return rect.Right - rect.Left - kBorderAllowance;
}

int32_t InnerHeight(const SheetRect& rect) {
    return rect.Bottom - rect.Top - kBorderAllowance;
}

}  // namespace

int HitTestFrame(const SheetRect& rect, float x, float y) {
    const int32_t w = InnerWidth(rect);
    const int32_t h = InnerHeight(rect);
    // Each axis adds its own flags, so a corner or the middle of a side yields a sum of two. In a
    // frame small enough for bands to overlap, more flags add up and the sum may match none of the
    // cases below.
    int flags = 0;
    if (x <= kEdgeBand) flags += kLeftBand;
    if (w - kEdgeBand <= x && x <= w) flags += kRightBand;
    if (InMiddle(x, w)) flags += kHorizontalMiddle;
    if (y <= kEdgeBand) flags += kTopBand;
    if (h - kEdgeBand <= y && y <= h) flags += kBottomBand;
    if (InMiddle(y, h)) flags += kVerticalMiddle;
    return flags;
}

DragEdges EdgesForFlags(int flags) {
    // Each case is one horizontal flag plus one vertical: 9 is left with top, 10 the horizontal
    // middle with top. Every other sum, such as a side touched away from its middle, selects all
    // four edges.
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

Qt::CursorShape CursorForFlags(int flags) {
    // The sums listed here must stay the same as in EdgesForFlags, or the pointer would promise
    // another drag than the one that follows. Opposite corners share a diagonal, hence 9 with 36.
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

std::array<QPointF, 8> HandleCorners(const SheetRect& rect) {
    const double w = InnerWidth(rect);
    const double h = InnerHeight(rect);
    const double centreX = w / 2 - kCentreBand;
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
    const double dx = static_cast<double>(x) - pressX;
    const double dy = static_cast<double>(y) - pressY;
    if (edges.Moving()) {
        // The offset is rounded once per axis and added to both sides, so a move cannot change the
        // frame's size.
        const int32_t moveX = General::NearestInt(dx);
        const int32_t moveY = General::NearestInt(dy);
        return {atPress.Left + moveX, atPress.Top + moveY, atPress.Right + moveX,
                atPress.Bottom + moveY};
    }
    // Sides not being dragged come from band, while a dragged side is the pressed position plus
    // the whole offset since the press, so rounding does not build up over many mouse moves. Min
    // and Max stop a side kMinimumSize short of the opposite one.
    SheetRect next = band;
    if (edges.Left) {
        next.Left = General::NearestInt(General::Min(atPress.Left + dx, next.Right - kMinimumSize));
    }
    if (edges.Right) {
        next.Right =
            General::NearestInt(General::Max(atPress.Right + dx, next.Left + kMinimumSize));
    }
    if (edges.Top) {
        next.Top = General::NearestInt(General::Min(atPress.Top + dy, next.Bottom - kMinimumSize));
    }
    if (edges.Bottom) {
        next.Bottom =
            General::NearestInt(General::Max(atPress.Bottom + dy, next.Top + kMinimumSize));
    }
    return next;
}

FramePlacement PlaceFrame(const SheetRect& rect, int32_t scrollX, int32_t scrollY,
                          int32_t headerWidth, int32_t headerHeight, int32_t gridWidth,
                          int32_t gridHeight) {
    FramePlacement placement;
    placement.Left = std::max(rect.Left - scrollX, headerWidth);
    placement.Top = std::max(rect.Top - scrollY, headerHeight);
    // What lies hidden beyond the header: with Left 100, scrollX 150 and headerWidth 40, the frame
    // is placed at 40 and ScaleLeft is 90. Width then loses those 90 units.
    placement.ScaleLeft = -std::min(rect.Left - scrollX - headerWidth, 0);
    placement.ScaleTop = -std::min(rect.Top - scrollY - headerHeight, 0);
    placement.Width = std::min(rect.Right - rect.Left - placement.ScaleLeft,
                               gridWidth - placement.Left - kScrollBarRoom);
    placement.Height = std::min(rect.Bottom - rect.Top - placement.ScaleTop,
                                gridHeight - placement.Top - kScrollBarRoom);
    placement.Visible = placement.Width >= kMinimumVisible && placement.Height >= kMinimumVisible;
    return placement;
}

QRect PictureRect(const SheetRect& rect, int32_t width, int32_t height, int32_t scaleLeft,
                  int32_t scaleTop) {
    if (width <= 0 || height <= 0) return {};
    // The smaller ratio fits the whole picture without distortion: 400 by 100 in a 200 by 100
    // frame scales by 0.5 to 200 by 50. The full rectangle is used, so scrolling cuts the picture
    // instead of shrinking it.
    const double scale = General::Min(static_cast<double>(rect.Right - rect.Left) / width,
                                      static_cast<double>(rect.Bottom - rect.Top) / height);
    if (!(scale > 0)) return {};
    const int32_t x0 = SheetGeometry::ToPixels(-scaleLeft);
    const int32_t y0 = SheetGeometry::ToPixels(-scaleTop);
    const int32_t x1 = SheetGeometry::ToPixels(width * scale) + x0;
    const int32_t y1 = SheetGeometry::ToPixels(height * scale) + y0;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void Swap(int32_t& a, int32_t& b) {
    std::swap(a, b);
}

}  // namespace GraphFrameGeometry
