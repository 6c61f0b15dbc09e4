// The rendering pipeline of Graph: two passes of DrawGraph (measure, then draw at the measured
// size), the plot box shared by every chart kind, axes, the plot background and the 3-D faces.
#include <cmath>

#include "chart/engine/ChartDrawing.h"
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFile.h"
#include "platform/resources/Colours.h"
#include "platform/text/SharedFunctions.h"

using ChartDrawing::kBackDepth;
using ChartDrawing::kHalfPi;
using ChartDrawing::Unit;

namespace {

// The chart blocks and DrawLegend compare the mode with a literal 1, so these values cannot be
// changed here alone.
constexpr int32_t kMeasurePass = 0;
constexpr int32_t kDrawPass = 1;

}  // namespace

// Draws the graph twice, since the size is known only after everything has been measured. Without
// data the picture stays as it was, yet the graph still counts as up to date.
void Graph::RenderGraph() {
    if (GraphHasData()) {
        // The smallest size: the measure pass receives both by reference and enlarges them as
        // needed.
        int32_t width = 400;
        int32_t height = 420;
        int32_t mode = kMeasurePass;
        // The measure pass only measures: what it draws is not kept.
        m_Picture->OpenMeasuringMF();
        DrawGraph(mode, width, height);
        m_Picture->CloseMF();
        // The size must be set before the draw pass, because the title and the correlation text
        // are placed by the picture's Width().
        m_Picture->SetWidth(width);
        m_Picture->SetHeight(height);
        mode = kDrawPass;
        m_Picture->OpenMF(0, QString());
        DrawGraph(mode, width, height);
        m_Picture->CloseMF();
    }
    m_Dirty = false;
}

void Graph::DrawGraph(int32_t& mode, int32_t& width, int32_t& height) {
    // Entry 0 is a blank placeholder: DrawLegend starts at entry 1, and AddLegendEntry finds a
    // blank label already present and drops it. Both passes start from this state, so they collect
    // the same entries.
    m_Legend.assign(1, LegendEntry{});
    m_Picture->SetPenColour(0);
    m_Picture->SetPenStyle(0);
    m_Picture->SetFontName(m_GraphFont);
    m_Picture->SetFontBold(false);
    m_Picture->SetFontSize(14);
    // Must follow the font settings, because it measures an axis label.
    LayOutPlotBox();

    const ChartDrawing::PlotLimits limits = WorkingLimits();
    switch (m_GraphType) {
        case ChartType::kBarChart:
            DrawBarChart(mode, width, height, limits);
            break;
        case ChartType::kPieChart:
            DrawPieChart(mode, width, height);
            break;
        case ChartType::kLineGraph:
        case ChartType::kScattergram:
            DrawLineGraph(mode, width, height, limits);
            break;
        default:
            break;
    }
    // The legend's place was stored by the chart block's measure pass, so it can be drawn only
    // now.
    if (mode == kDrawPass) DrawLegendAndTitle();
}

// The box is 300 wide and 220 high, or 180 high in 3-D, where its top moves down by 40. Only the
// left edge varies: it is at 80 unless the vertical axis label needs more, so a label 100 wide
// moves the whole box to 120.
void Graph::LayOutPlotBox() {
    m_PlotBottom = 340;
    m_PlotTop = 120;
    m_PlotLeft = Unit(General::Max(m_Picture->GetTextWidth(m_AxisLabel[1]) + 20.0, 80));
    m_PlotRight = m_PlotLeft + 300;
    if (m_Graph3D) m_PlotTop += 40;
    m_PlotHeight = m_PlotBottom - m_PlotTop;
    m_PlotWidth = m_PlotRight - m_PlotLeft;
}

// Index 0 holds the x limits and index 1 the y limits; the result lists minimum and maximum of x,
// then of y.
ChartDrawing::PlotLimits Graph::WorkingLimits() const {
    if (m_AutoScale) return {m_DataMin[0], m_DataMax[0], m_DataMin[1], m_DataMax[1]};
    return {m_AxisMinimum[0], m_AxisMaximum[0], m_AxisMinimum[1], m_AxisMaximum[1]};
}

void Graph::DrawLegendAndTitle() {
    // The legend comes before the title font is set, because it was measured in the smaller font
    // that is not bold.
    DrawLegend(kDrawPass, m_LegendRect.X, m_LegendRect.Y);
    m_Picture->SetFontBold(true);
    m_Picture->SetFontSize(18);
    m_Picture->PaintTextMF(m_GraphTitle, Unit(m_Picture->Width() / 2.0), 40, 1);
}

// Draws the line and then one tick more than there are divisions, both ends included: 4 divisions
// over 300 units put ticks at 0, 75, 150, 225 and 300.
void Graph::DrawAxis(int32_t x1, int32_t x2, int32_t y1, int32_t y2, int16_t divisions,
                     int32_t& horizontal) {
    m_Picture->SetPenWidth(2);
    m_Picture->SetPenEndCap(256);
    m_Picture->LineMF(x1, y1, x2, y2);
    for (int32_t i = 0; i <= divisions; ++i) {
        // With no divisions the loop still runs once; this avoids 0 / 0 and puts that tick at the
        // start.
        const double along = divisions == 0 ? 0.0 : static_cast<double>(i) / divisions;
        const int32_t x = Unit(x1 + (x2 - x1) * along);
        const int32_t y = Unit(y1 + (y2 - y1) * along);
        if (horizontal == 1) {
            m_Picture->LineMF(x, y, x, y + 6);
        } else {
            m_Picture->LineMF(x, y, x - 6, y);
        }
    }
    m_Picture->SetPenEndCap(512);
}

// Used for flat charts as well: DrawFace and DrawLine3D choose the projection, so the walls are
// described here just once in three dimensions.
void Graph::DrawBackground3D(int32_t left, int32_t right, int32_t bottom, int32_t top,
                             int32_t xDivisions, int32_t yDivisions) {
    const int32_t background = ChartDrawing::DrawnColour(m_Background3DColour);
    // Negative, because the top has the smaller y: 120 - 340 = -220.
    const auto height = static_cast<float>(top - bottom);
    m_Picture->SetBrushStyle(0);
    m_Picture->SetPenWidth(1);
    m_Picture->SetBrushColour(background);
    Geometry::Face3D backWall{static_cast<float>(left), static_cast<float>(bottom), kBackDepth,
                              static_cast<float>(right - left), height};
    DrawFace(backWall);

    m_Picture->SetBrushColour(General::ShadeColour(background, -30));
    // The side wall and the floor are rectangles of width or height kBackDepth given a quarter
    // turn, so that they run from the front edge to the back wall.
    Geometry::Face3D sideWall{
        static_cast<float>(left), static_cast<float>(bottom), 0, -kBackDepth, height, 0, kHalfPi};
    DrawFace(sideWall);

    m_Picture->SetBrushColour(General::ShadeColour(background, 50));
    Geometry::Face3D floor{static_cast<float>(left),
                           static_cast<float>(bottom),
                           0,
                           static_cast<float>(right - left),
                           -kBackDepth,
                           -kHalfPi};
    DrawFace(floor);

    // The outermost divisions coincide with the edges of the wall and get no line: 4 divisions
    // between 340 and 120 give lines at 285, 230 and 175. With one division or none the loop does
    // not run.
    for (int32_t i = 1; i <= yDivisions - 1; ++i) {
        const auto y =
            static_cast<float>(bottom + static_cast<double>(top - bottom) * i / yDivisions);
        Geometry::Segment3D acrossSide{static_cast<float>(left), y, 0,
                                       static_cast<float>(left), y, kBackDepth};
        DrawLine3D(acrossSide);
        Geometry::Segment3D acrossBack{static_cast<float>(right), y, kBackDepth,
                                       static_cast<float>(left),  y, kBackDepth};
        DrawLine3D(acrossBack);
    }
}

void Graph::DrawFace(Geometry::Face3D& face) {
    Geometry::FacePoints points;
    if (m_Graph3D) {
        Geometry::ProjectRect3D(face, points);
    } else {
        Geometry::ProjectRectFlat(face, points);
    }
    // A face whose projection is degenerate is not recorded as a polygon.
    if (Geometry::IsRectDegenerate(points)) return;
    std::vector<int32_t> coordinates;
    coordinates.reserve(8);
    for (const QPoint& point : points) {
        coordinates.push_back(point.x());
        coordinates.push_back(point.y());
    }
    // PolygonMF takes a flat list of x and y in turn, so the 4 corners make 8 numbers.
    m_Picture->PolygonMF(coordinates, 4);
}

void Graph::DrawLine3D(Geometry::Segment3D& segment) {
    Geometry::LinePoints points;
    if (m_Graph3D) {
        Geometry::ProjectLine3D(segment, points);
    } else {
        Geometry::ProjectLineFlat(segment, points);
    }
    if (!Geometry::IsLineVisible(points)) return;
    // The line is recorded as a polygon of two points.
    m_Picture->PolygonMF({points[0].x(), points[0].y(), points[1].x(), points[1].y()}, 2);
}
