// The bar-chart block of Graph::DrawGraph: solid bars, bar lines and histograms standing on
// the zero line of a scaled value axis, with vertical item labels under it.
#include <algorithm>

#include "chart/engine/AxisScale.h"
#include "chart/engine/ChartDrawing.h"
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFile.h"
#include "platform/resources/Colours.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"

using ChartDrawing::kHalfPi;
using ChartDrawing::Unit;

namespace {

// Lays out bars from the plot box, then either measures the chart or, when mode is 1, draws it.
// Both passes walk the table rows alike and ask for a colour for each non-zero bar, which can also
// add a legend entry. Measuring ends by growing width and height and storing the legend's
// rectangle; drawing paints the background, then the bars and item labels, then the axes. The plot
// box must be set before either pass, and both replace its right edge with one computed from the
// items.
constexpr int32_t kWhite = 0xFFFFFF;

}  // namespace

ChartDrawing::BarLayout Graph::LayOutBars(int32_t items, int32_t series) const {
    ChartDrawing::BarLayout layout;
    switch (m_BarChartType) {
        case BarType::kBarLine:
            layout = {20, 6, 40, 7, 0};
            break;
        case BarType::kHistogram:
            // Histogram columns touch, so pitch equals width and the common pitch formula below is
            // skipped. A plot 400 wide gives 8 items 50 each; 40 items would get 10 and are raised
            // to 15, running past the box.
            layout.BarWidth = Unit(General::Max(static_cast<double>(m_PlotWidth) / items, 15));
            layout.ItemPitch = layout.BarWidth;
            return layout;
        default: {
            layout = {8, 4, 10, 0, 0};
            // What is left for the bars after both margins, the gaps inside each group and the
            // gaps between groups. The last group has no gap after it, hence the GroupGap added
            // back: 3 items of 2 series lose three bar gaps and two group gaps, and the rest is
            // split over 6 bars.
            const double shared =
                m_PlotWidth - 2.0 * layout.EdgeMargin -
                static_cast<double>(items) * (layout.BarGap * (series - 1) + layout.GroupGap) +
                layout.GroupGap;
            layout.BarWidth =
                Unit(General::Max(shared / (static_cast<double>(series) * items), 15));
            break;
        }
    }
    // The last bar of a group is followed by the group gap instead of a bar gap. With width 20,
    // bar gap 4, group gap 10 and 2 series the pitch is 48 + 10 - 4 = 54.
    layout.ItemPitch = (layout.BarWidth + layout.BarGap) * series + layout.GroupGap - layout.BarGap;
    return layout;
}

// With two or more series the colour follows the series; with one, solid bars are coloured by
// item. Histograms, single-series bar lines and charts without colour add no legend entry.
int32_t Graph::BarColour(const QString& itemLabel, int32_t position, int32_t series,
                         int32_t seriesCount) {
    if (m_BarChartType == BarType::kHistogram) {
        return m_UseColour ? ChartDrawing::DrawnColour(m_HistogramColour) : kWhite;
    }
    if (!m_UseColour) return kWhite;
    if (seriesCount >= 2) {
        const int32_t colour = General::Palette[static_cast<size_t>(series % 6)];
        AddLegendEntry(DataSeriesLabel(series), colour);
        return colour;
    }
    if (m_BarChartType == BarType::kBarLine) return 0;
    int32_t colour = General::ColourFromName(itemLabel);
    // A label that yields no colour takes one by its place among the labelled rows, repeating
    // after six.
    if (colour == -1) colour = General::Palette[static_cast<size_t>(position % 6)];
    AddLegendEntry(itemLabel, colour);
    return colour;
}

// Y grows downwards, so a positive value has a negative rise: zeroY 300 and top 200 give -100. The
// top face is shaded lighter and the side darker than the front.
void Graph::DrawBar(int32_t x, int32_t zeroY, int32_t top, int32_t width, int32_t colour) {
    const auto depth = static_cast<float>(std::min(width, 130));
    const auto rise = static_cast<float>(top - zeroY);
    m_Picture->SetBrushColour(colour);
    Geometry::Face3D front{static_cast<float>(x), static_cast<float>(zeroY), 0,
                           static_cast<float>(width), rise};
    DrawFace(front);
    m_Picture->SetBrushColour(General::ShadeColour(colour, 60));
    Geometry::Face3D topFace{static_cast<float>(x),
                             static_cast<float>(top),
                             0,
                             static_cast<float>(width),
                             -depth,
                             kHalfPi};
    DrawFace(topFace);
    m_Picture->SetBrushColour(General::ShadeColour(colour, -40));
    Geometry::Face3D side{
        static_cast<float>(x + width), static_cast<float>(zeroY), 0, depth, rise, 0, kHalfPi};
    DrawFace(side);
}

void Graph::DrawBarChart(int32_t mode, int32_t& width, int32_t& height,
                         const ChartDrawing::PlotLimits& limits) {
    const bool drawing = mode == 1;
    const int32_t items = NoOfItems();
    const int32_t seriesCount = NumberOfDataSeries();
    const ChartDrawing::BarLayout layout = LayOutBars(items, seriesCount);
    const AxisScale scale = CalculateScale(limits.MinY, limits.MaxY, m_PlotHeight);
    // The minimum bar width can push the bars past the laid-out box, so the axis and the measured
    // width rely on this edge.
    m_PlotRight = m_PlotLeft + items * layout.ItemPitch + 2;
    // With the bottom at 300, a height of 200 and 5 divisions, one of them below zero, the zero
    // line is at 260.
    const int32_t zeroY = Unit(m_PlotBottom - static_cast<double>(scale.DivisionsBelowZero) *
                                                  m_PlotHeight / scale.Divisions);
    m_Picture->SetFontSize(ChartDrawing::FontPoints(General::Min(layout.ItemPitch / 2.0, 14)));
    m_Picture->SetFontOrientation(2700);

    if (drawing) {
        DrawBackground3D(
            m_PlotLeft,
            m_PlotLeft + items * layout.ItemPitch - layout.GroupGap + 2 * layout.EdgeMargin,
            m_PlotBottom, m_PlotTop, 1, scale.Divisions);
        m_Picture->SetPenWidth(layout.BarWidth > 30 ? 2 : 1);
        m_Picture->SetBrushStyle(0);
    }

    const int32_t lastSeries = m_BarChartType == BarType::kHistogram ? 1 : seriesCount;
    int32_t position = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const QString& label = m_Data[static_cast<size_t>(row)][0];
        // A row without a label takes no slot, so position can lag behind row.
        if (label.isEmpty()) continue;
        for (int32_t series = 1; series <= lastSeries; ++series) {
            const double value =
                General::Val(m_Data[static_cast<size_t>(row)][static_cast<size_t>(series)]);
            // A zero value draws no bar and adds no legend entry, but the item keeps its slot and
            // label.
            if (value == 0) continue;
            // Must come before the drawing test: the measuring pass needs the legend entries to
            // size the legend.
            const int32_t colour = BarColour(label, position, series, seriesCount);
            if (!drawing) continue;
            // With left 50, margin 10, pitch 54, width 20 and gap 4, the second series of the
            // second item starts at 50 + 10 + 54 + 24 = 138.
            const int32_t x = m_PlotLeft + layout.EdgeMargin + position * layout.ItemPitch +
                              (layout.BarWidth + layout.BarGap) * (series - 1);
            DrawBar(x, zeroY, Unit(zeroY - scale.PixelsPerUnit * value), layout.BarWidth, colour);
        }
        if (drawing) {
            const double centre =
                (position + 0.5) * layout.ItemPitch + m_PlotLeft + layout.EdgeMargin - 8;
            m_Picture->PaintTextMF(label, Unit(centre), zeroY + 10, -1, 2.0, -1.0);
        } else {
            // The labels run vertically, so their text width counts towards the height.
            height = Unit(General::Max(height, m_Picture->GetTextWidth(label) + zeroY + 30.0));
        }
        ++position;
    }

    // Back to horizontal text before the value labels and axis titles are painted or measured.
    m_Picture->SetFontOrientation(0);
    // Up to 9 divisions allow the full 14; 18 divisions bring it down to 7.
    m_Picture->SetFontSize(ChartDrawing::FontPoints(General::Min(126.0 / scale.Divisions, 14)));
    if (drawing) {
        DrawBarAxes(scale, zeroY);
    } else {
        MeasureBarChart(width, height);
    }
}

void Graph::DrawBarAxes(const AxisScale& scale, int32_t zeroY) {
    int32_t vertical = 0;
    int32_t horizontal = 1;
    DrawAxis(m_PlotLeft, m_PlotLeft, m_PlotBottom, m_PlotTop, scale.Divisions, vertical);
    // Drawn at the zero line, so it lies above the plot's bottom when the scale has divisions
    // below zero.
    DrawAxis(m_PlotLeft, m_PlotRight, zeroY, zeroY, 1, horizontal);
    ChartDrawing::PaintValueLabels(*m_Picture, scale, m_PlotLeft, m_PlotBottom, m_PlotHeight);
    m_Picture->PaintTextMF(m_AxisLabel[0], m_PlotRight + 10, zeroY, 0);
    m_Picture->PaintTextMF(m_AxisLabel[1], m_PlotLeft - 10, m_PlotTop - 30, 2);
}

// Relies on m_PlotRight and the legend entries from the same pass.
void Graph::MeasureBarChart(int32_t& width, int32_t& height) {
    if (m_Graph3D) width = Unit(General::Max(width, m_PlotRight + 70.0));
    width = Unit(General::Max(width, m_PlotRight + m_Picture->GetTextWidth(m_AxisLabel[0]) + 20.0));
    const QSize legend = DrawLegend(0, 0, 0);
    // The legend starts where the chart ends, so its rectangle must be stored before width grows:
    // a chart 470 wide with a legend of 80 puts it at x 470 and returns 550.
    m_LegendRect = {width, m_PlotTop, legend.width(), legend.height()};
    width += legend.width();
    height = Unit(General::Max(height, legend.height()));
}
