#pragma once

#include <QString>
#include <cstdint>

#include "chart/engine/AxisScale.h"
#include "chart/engine/Geometry.h"

class MetaFile;

// Small drawing rules shared by the chart blocks of Graph: conversions of computed values to
// whole drawing units and font sizes, and the division labels of a value axis.
namespace ChartDrawing {

// The working limits of one drawing pass: the data ranges with Auto Scale on, the user's axis
// limits with it off. Line and scatter points are tested against these raw limits.
struct PlotLimits {
    double MinX = 0;
    double MaxX = 0;
    double MinY = 0;
    double MaxY = 0;
};

// Widths and gaps of one bar chart, in drawing units.
struct BarLayout {
    int32_t EdgeMargin = 0;
    int32_t BarGap = 0;
    int32_t GroupGap = 0;
    int32_t BarWidth = 0;
    int32_t ItemPitch = 0;
};

// The leftmost and rightmost edges of the pie labels, relative to a pie's centre.
struct PieExtents {
    int32_t Left = 0;
    int32_t Right = 0;
};

// The scales of a line graph or scattergram; the horizontal one only for an x-y table (all
// zero otherwise). ZeroX is the x of the value axis, ZeroY the y of the horizontal axis.
struct LineAxes {
    AxisScale Vertical;
    AxisScale Horizontal;
    int32_t ZeroX = 0;
    int32_t ZeroY = 0;
};

// The front and back planes of the chart space.
inline constexpr float kBackDepth = -130.0f;
// The pi of the chart engine (slightly below the exact value).
inline constexpr double kPi = 3.14159265358979;
inline constexpr float kHalfPi = static_cast<float>(kPi / 2);

// A computed coordinate in whole drawing units: nearest, half to even, limited so that a value
// far outside the axis limits never overflows; a NaN gives 0.
inline int32_t Unit(double value) {
    return Geometry::ToDrawingUnit(value);
}

// A font size in whole points, never below 1 (so that very many items still get a valid font).
int32_t FontPoints(double size);

// The colour as drawn: a colour the colour table lacks (-1) draws as black.
inline int32_t DrawnColour(int32_t colour) {
    return colour == -1 ? 0 : colour;
}

// The y of division j of a vertical axis, and the x of division j of a horizontal one.
double VerticalDivisionY(int32_t plotBottom, int32_t plotHeight, const AxisScale& scale, int32_t j);
double HorizontalDivisionX(int32_t plotLeft, int32_t plotWidth, const AxisScale& scale, int32_t j);

// The labels of a vertical value axis, right-aligned 10 units left of x, each 6 units above
// its tick.
void PaintValueLabels(MetaFile& mf, const AxisScale& scale, int32_t x, int32_t plotBottom,
                      int32_t plotHeight);

}  // namespace ChartDrawing
