// The line-graph and scattergram block of Graph::DrawGraph: points of each series on a category
// axis or, for an x-y table, on two scaled value axes; joined for line graphs, marked for
// scattergrams, with the line of best fit and the correlation text.
#include <algorithm>
#include <cmath>

#include "chart/engine/AxisScale.h"
#include "chart/engine/ChartDrawing.h"
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFile.h"
#include "platform/resources/Colours.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"
#include "platform/text/VbFormat.h"

using ChartDrawing::Unit;

namespace {

constexpr int32_t kCorrelationText = 10042;

// Both ends count as inside, so points that hold the minimum or the maximum itself are still
// plotted.
bool Within(double value, double minimum, double maximum) {
    return minimum <= value && value <= maximum;
}

}  // namespace

// Runs the same steps in both passes, but paints only in the draw pass. The measure pass still
// collects the legend entries and measures the category labels, since the final width and height
// depend on both.
void Graph::DrawLineGraph(int32_t mode, int32_t& width, int32_t& height,
                          const ChartDrawing::PlotLimits& limits) {
    const bool drawing = mode == 1;
    const bool xyPlot = XYPlot();
    ChartDrawing::LineAxes axes;
    axes.Vertical = CalculateScale(limits.MinY, limits.MaxY, m_PlotHeight);
    // The picture height of the value 0: with the bottom at 340, a plot height of 220 and 2 of 10
    // divisions below zero it is 340 - 2 * 220 / 10 = 296. The cast avoids an integer division.
    axes.ZeroY = Unit(m_PlotBottom - static_cast<double>(axes.Vertical.DivisionsBelowZero) *
                                         m_PlotHeight / axes.Vertical.Divisions);
    axes.ZeroX = m_PlotLeft;
    if (xyPlot) {
        axes.Horizontal = CalculateScale(limits.MinX, limits.MaxX, m_PlotWidth);
        axes.ZeroX = Unit(m_PlotLeft + static_cast<double>(axes.Horizontal.DivisionsBelowZero) *
                                           m_PlotWidth / axes.Horizontal.Divisions);
    }

    if (drawing) {
        // The background goes first because later shapes are painted over it, and the pen width is
        // set after it because DrawBackground3D leaves it at 1.
        DrawBackground3D(m_PlotLeft, m_PlotRight + 2, m_PlotBottom, m_PlotTop,
                         axes.Horizontal.Divisions, axes.Vertical.Divisions);
        m_Picture->SetPenWidth(m_GraphType == ChartType::kScattergram ? 1 : 2);
    }
    // An x-y table keeps x in column 0 and y in column 1, so it has a single series.
    const int32_t lastSeries = xyPlot ? 1 : NumberOfDataSeries();
    for (int32_t series = 1; series <= lastSeries; ++series) {
        // Series 1 to 5 take palette entries 1 to 5, series 6 takes entry 0 and series 7 starts
        // again at entry 1.
        const int32_t colour = m_UseColour ? General::Palette[static_cast<size_t>(series % 6)] : 0;
        if (m_GraphType == ChartType::kLineGraph) AddLegendEntry(DataSeriesLabel(series), colour);
        if (drawing) DrawSeries(series, colour, xyPlot, axes, limits);
    }
    if (drawing && m_GraphType == ChartType::kScattergram && m_CorrelationValid) {
        // The fit is of column 1 on column 0: it takes the first series' colour.
        DrawBestFit(m_UseColour ? General::Palette[1] : 0, axes, limits);
    }
    if (drawing) {
        m_Picture->SetPenColour(0);
        // DrawAxis takes its direction by reference, hence the variable; a value other than 1 puts
        // the tick marks on the left.
        int32_t vertical = 0;
        DrawAxis(axes.ZeroX, axes.ZeroX, m_PlotBottom, m_PlotTop, axes.Vertical.Divisions,
                 vertical);
    }
    if (xyPlot) {
        if (drawing) DrawValueAxisX(axes);
    } else {
        DrawCategoryAxis(drawing, axes.ZeroY, height);
    }
    // DrawCategoryAxis leaves the font turned, so it is reset here. Above 9 divisions the size
    // falls below 14: 18 divisions give 126 / 18 = 7. MeasureLineGraph measures the legend in this
    // font.
    m_Picture->SetFontOrientation(0);
    m_Picture->SetFontSize(
        ChartDrawing::FontPoints(General::Min(126.0 / axes.Vertical.Divisions, 14)));
    if (drawing) {
        ChartDrawing::PaintValueLabels(*m_Picture, axes.Vertical, axes.ZeroX, m_PlotBottom,
                                       m_PlotHeight);
        m_Picture->PaintTextMF(m_AxisLabel[0], m_PlotRight + 20, axes.ZeroY, 0);
        m_Picture->PaintTextMF(m_AxisLabel[1], m_PlotLeft - 10, m_PlotTop - 30, 2);
    } else {
        MeasureLineGraph(width, height);
    }
}

// Draws one series, row by row: a mark for each point of a scattergram, otherwise a line from the
// last accepted point. A line series with only one accepted point therefore leaves nothing
// visible.
void Graph::DrawSeries(int32_t series, int32_t colour, bool xyPlot,
                       const ChartDrawing::LineAxes& axes, const ChartDrawing::PlotLimits& limits) {
    m_Picture->SetPenColour(colour);
    const int32_t items = NoOfItems();
    int32_t position = 0;
    bool havePrevious = false;
    QPoint previous;
    for (int32_t row = 0; row < kRows; ++row) {
        const auto& cells = m_Data[static_cast<size_t>(row)];
        if (cells[0].isEmpty()) continue;
        // Counted before the range test, so a point that is left out keeps its place and the later
        // points stay above their own labels.
        ++position;
        const double x = General::Val(cells[0]);
        const double y = General::Val(cells[static_cast<size_t>(series)]);
        // The previous point is kept when one is skipped: with the second of three points out of
        // range, a single line joins the first to the third.
        if (!Within(x, limits.MinX, limits.MaxX) || !Within(y, limits.MinY, limits.MaxY)) {
            continue;
        }
        int32_t px = Unit(axes.Horizontal.PixelsPerUnit * x + axes.ZeroX);
        // Picture y grows downwards, so a larger value must be subtracted from ZeroY.
        const int32_t py = Unit(axes.ZeroY - axes.Vertical.PixelsPerUnit * y);
        if (m_GraphType == ChartType::kScattergram) {
            PlotPoint(px, py);
            continue;
        }
        // With a width of 300, the left edge at 80 and 4 items, the points fall at 155, 230, 305
        // and 380: the last is on the right edge, none on the left.
        if (!xyPlot) px = Unit(static_cast<double>(m_PlotWidth) * position / items + m_PlotLeft);
        if (havePrevious) m_Picture->LineMF(previous.x(), previous.y(), px, py);
        previous = QPoint(px, py);
        havePrevious = true;
    }
}

// The line and the text are independent: a correlation between -0.1 and 0.1 suppresses the line,
// but its figure is still written when asked for.
void Graph::DrawBestFit(int32_t colour, const ChartDrawing::LineAxes& axes,
                        const ChartDrawing::PlotLimits& limits) {
    if (std::abs(m_Correlation) > 0.1 && m_DisplayLineOfBestFit) {
        m_Picture->SetPenWidth(2);
        m_Picture->SetPenColour(colour);
        // The line covers the whole x range. With slope 2, intercept 1 and x from 0 to 10 its ends
        // have the values 1 and 21.
        const double y1 = limits.MinX * m_Slope + m_Intercept;
        const double y2 = limits.MaxX * m_Slope + m_Intercept;
        const double perX = axes.Horizontal.PixelsPerUnit;
        const double perY = axes.Vertical.PixelsPerUnit;
        m_Picture->LineMF(Unit(limits.MinX * perX + axes.ZeroX), Unit(axes.ZeroY - y1 * perY),
                          Unit(limits.MaxX * perX + axes.ZeroX), Unit(axes.ZeroY - y2 * perY));
    }
    if (m_DisplayCorrelation) {
        const QString text =
            General::LoadResText(kCorrelationText) + " = " + VbFormat(m_Correlation, "0.00");
        m_Picture->PaintTextMF(text, Unit(m_Picture->Width() / 2.0), m_PlotBottom + 50, 1);
    }
}

void Graph::DrawValueAxisX(const ChartDrawing::LineAxes& axes) {
    const AxisScale& scale = axes.Horizontal;
    int32_t horizontal = 1;
    DrawAxis(m_PlotLeft, m_PlotRight, axes.ZeroY, axes.ZeroY, scale.Divisions, horizontal);
    // 9 divisions would give 126 / 9 = 14, the size DrawGraph has already set, so only finer
    // scales need a smaller font.
    if (scale.Divisions > 9)
        m_Picture->SetFontSize(ChartDrawing::FontPoints(126.0 / scale.Divisions));
    for (int32_t j = 0; j <= scale.Divisions; ++j) {
        // The label at zero is left out because the vertical axis crosses there.
        if (j == scale.DivisionsBelowZero) continue;
        const double x = ChartDrawing::HorizontalDivisionX(m_PlotLeft, m_PlotWidth, scale, j);
        m_Picture->PaintTextMF(scale.DivisionLabel(j), Unit(x), axes.ZeroY + 10, 1);
    }
}

// Called in both passes: the measure pass only raises the height, the draw pass paints the axis
// and labels with the same font settings.
void Graph::DrawCategoryAxis(bool drawing, int32_t zeroY, int32_t& height) {
    const int32_t items = NoOfItems();
    if (drawing) {
        int32_t horizontal = 1;
        DrawAxis(m_PlotLeft, m_PlotRight, zeroY, zeroY, static_cast<int16_t>(items), horizontal);
    }
    m_Picture->SetFontOrientation(2700);
    m_Picture->SetFontSize(ChartDrawing::FontPoints(General::Min(126.0 / items, 14)));
    int32_t position = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const QString& label = m_Data[static_cast<size_t>(row)][0];
        if (label.isEmpty()) continue;
        ++position;
        if (drawing) {
            // The same formula as in DrawSeries, which keeps each label under its point.
            const double x = static_cast<double>(m_PlotWidth) * position / items + m_PlotLeft;
            m_Picture->PaintTextMF(label, Unit(x), zeroY + 10, -1, 2.0, -1.0);
        } else {
            // The labels run down the page, so their text width adds to the height: a label 60
            // wide below an axis at 340 needs 60 + 340 + 30 = 430.
            height = Unit(General::Max(height, m_Picture->GetTextWidth(label) + zeroY + 30.0));
        }
    }
}

void Graph::MeasureLineGraph(int32_t& width, int32_t& height) {
    // The legend goes right of the plot box (its background ends 2 units past PlotRight) also
    // when a wide value-axis label has pushed the box past the width measured so far.
    width = std::max(width, m_PlotRight + 2);
    if (m_Graph3D) width += 105;
    const QSize legend = DrawLegend(0, 0, 0);
    // Kept for the draw pass, where DrawLegendAndTitle reads it. With a width of 400 so far the
    // legend starts at 420, or at 525 in 3-D.
    m_LegendRect = {width + 20, m_PlotTop, legend.width(), legend.height()};
    width += legend.width() + 20;
    height = Unit(General::Max(height, legend.height()));
    const double titleWidth = General::Max(m_Picture->GetTextWidth(m_AxisLabel[0]), 75);
    // The horizontal axis label is painted from PlotRight + 20, so this leaves 10 units after its
    // end. At least 75 units are reserved even for a short label.
    width = Unit(General::Max(width, m_PlotRight + 30 + titleWidth));
}

void Graph::PlotPoint(double x, double y) {
    switch (m_PointType) {
        case PointKind::kCross:
            m_Picture->LineMF(Unit(x - 5), Unit(y - 5), Unit(x + 5), Unit(y + 5));
            m_Picture->LineMF(Unit(x - 5), Unit(y + 5), Unit(x + 5), Unit(y - 5));
            break;
        case PointKind::kSinglePoint:
            PlotSinglePoint(x, y);
            break;
        case PointKind::kCircle:
            PlotSinglePoint(x, y);
            // This must follow the dot, because PlotSinglePoint sets brush style 0 and the circle
            // needs style 1.
            m_Picture->SetBrushStyle(1);
            m_Picture->CircleMF(Unit(x), Unit(y), 5);
            break;
        default:
            break;
    }
}

void Graph::PlotSinglePoint(double x, double y) {
    // Set each time, since the circle of an earlier point leaves style 1 behind.
    m_Picture->SetBrushStyle(0);
    m_Picture->RectMF(Unit(x - 1), Unit(y - 1), Unit(x), Unit(y));
}
