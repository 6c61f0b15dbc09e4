#pragma once

#include <QCursor>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>

#include "sheet/windows/SheetGeometry.h"

// Geometry of the graph frames floating over the sheet's grid, without widgets: the bands a
// frame is grabbed by, its handles, dragging, where it shows at the grid's present scroll and
// where its picture goes. Lengths are twips unless a name says pixels; frame coordinates are
// twips from the whole frame's inner top-left corner, also while part of it is scrolled away.
namespace GraphFrameGeometry {

inline constexpr int32_t kEdgeBand = 105;
inline constexpr int32_t kCentreBand = 60;
inline constexpr int32_t kBorderAllowance = 30;
inline constexpr int32_t kHandleSize = 90;
inline constexpr int32_t kMinimumSize = 500;
inline constexpr int32_t kMinimumVisible = 90;
inline constexpr int32_t kScrollBarRoom = 240;

// Band flags of HitTestFrame.
inline constexpr int kLeftBand = 1;
inline constexpr int kHorizontalMiddle = 2;
inline constexpr int kRightBand = 4;
inline constexpr int kTopBand = 8;
inline constexpr int kVerticalMiddle = 16;
inline constexpr int kBottomBand = 32;

// The sum of the band flags that the point (x, y) of a frame with the slot rectangle rect lies
// in.
int HitTestFrame(const SheetRect& rect, float x, float y);

// Which edges follow the mouse in a drag; all four move the frame.
struct DragEdges {
    bool Left = false;
    bool Right = false;
    bool Top = false;
    bool Bottom = false;

    bool Any() const { return Left || Right || Top || Bottom; }
    bool Moving() const { return Left && Right && Top && Bottom; }
    friend bool operator==(const DragEdges&, const DragEdges&) = default;
};

// The edges of the handle area named by band flags: the eight handles resize, anything else
// moves the whole frame.
DragEdges EdgesForFlags(int flags);
// The pointer shown over the area of those flags.
Qt::CursorShape CursorForFlags(int flags);

// The top-left corners of the eight handles, clockwise from the top-left one.
std::array<QPointF, 8> HandleCorners(const SheetRect& rect);

// The rubber band after the mouse travelled to (x, y) from the press at (pressX, pressY):
// moving translates the rectangle as it was at the press; resizing moves the dragged edges,
// each kept 500 twips from the opposite edge.
SheetRect DraggedRect(const SheetRect& atPress, const SheetRect& band, const DragEdges& edges,
                      float x, float y, int32_t pressX, int32_t pressY);

// Where a frame shows in the grid's window (twips), clipped at the headers and at the scroll
// bars' room; ScaleLeft and ScaleTop are the amounts hidden at the left and top.
struct FramePlacement {
    bool Visible = false;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t ScaleLeft = 0;
    int32_t ScaleTop = 0;
};
FramePlacement PlaceFrame(const SheetRect& rect, int32_t scrollX, int32_t scrollY,
                          int32_t headerWidth, int32_t headerHeight, int32_t gridWidth,
                          int32_t gridHeight);

// The pixels of a frame's window that a picture of width by height drawing units fills:
// top-left at the whole frame's corner, its proportions kept, fitted to the slot rectangle.
// Empty when the picture or the rectangle has no size.
QRect PictureRect(const SheetRect& rect, int32_t width, int32_t height, int32_t scaleLeft,
                  int32_t scaleTop);

// Exchanges a and b.
void Swap(int32_t& a, int32_t& b);

}  // namespace GraphFrameGeometry
