// The pie-chart block of Graph::DrawGraph: one pie per series in a row or a two-by-two grid,
// slices anticlockwise in row order from the starting angle, labels outside the pie.
#include <cmath>

#include "chart/engine/ChartDrawing.h"
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFile.h"
#include "platform/resources/Colours.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"
#include "platform/text/VbFormat.h"

using ChartDrawing::kPi;
using ChartDrawing::Unit;

namespace {

// One pie in the starting picture of 400 by 420 has its centre at height 240 and so reaches from
// 120 to 360.
constexpr int32_t kRadius = 120;
constexpr double kFullTurn = 2 * kPi;

}  // namespace

// Centres are laid out in the width left of the legend and below a band of 60 units at the top,
// where the title goes.
QPoint Graph::PieCentre(int32_t pie, int32_t pieCount, int32_t width, int32_t height) const {
    const double across = width - m_LegendRect.Width;
    // Odd pies stand at a quarter of the width and even ones at three quarters: 200 and 600 when
    // 800 units are available.
    const int32_t cx =
        pieCount == 1 ? Unit(across / 2) : Unit(across * (2 * ((pie - 1) % 2) + 1) / 4);
    // Three or more pies use two rows. At a height of 780 the rows are centred at 720 / 4 + 60 =
    // 240 and 3 * 720 / 4 + 60 = 600.
    const int32_t cy = pieCount < 3 ? Unit((height - 60) / 2.0 + 60)
                                    : Unit((2 * ((pie - 1) / 2) + 1) * (height - 60) / 4.0 + 60);
    return QPoint(cx, cy);
}

// With both bits set, a value of 1 in a total of 4 gives the item label followed by " 25%"; with
// bit 1 alone the leading blank stays. The total must not be zero, which holds because DrawPie
// calls this only for slices with a value.
QString Graph::PieLabelText(const QString& itemLabel, double value, double total) const {
    QString text = (m_PieLabels & 1) ? itemLabel : QString();
    if (m_PieLabels & 2) {
        text += " " + VbFormat(value / total * 100, "##,##0") + "%";
    }
    return text;
}

// White comes first when colours are off, then a colour named by the item label itself, and the
// palette last. The palette index follows the table row, so skipped rows use up an entry too.
int32_t Graph::SliceColour(const QString& itemLabel, int32_t row, int32_t modulus) const {
    if (!m_UseColour) return 0xFFFFFF;
    const int32_t named = General::ColourFromName(itemLabel);
    if (named != -1) return named;
    return General::Palette[static_cast<size_t>(row % modulus)];
}

void Graph::DrawPieChart(int32_t mode, int32_t& width, int32_t& height) {
    const bool drawing = mode == 1;
    const int32_t pieCount = NumberOfDataSeries();
    m_Picture->SetPenWidth(2);
    m_Picture->SetPenStyle(0);
    m_Picture->SetBrushStyle(0);
    if (!drawing) {
        if (pieCount > 1) width *= 2;
        // Only the part below the title band is doubled: 420 becomes 360 * 2 + 60 = 780.
        if (pieCount > 2) height = (height - 60) * 2 + 60;
    }
    ChartDrawing::PieExtents extents;
    for (int32_t pie = 1; pie <= pieCount; ++pie) {
        QPoint centre = PieCentre(pie, pieCount, width, height);
        // Lines the legend up with the top of the first pie. It is taken before the 3-D lift and
        // worked out again in the draw pass, when the height is final.
        if (pie == 1) m_LegendRect.Y = centre.y() - kRadius;
        if (m_Graph3D) centre.ry() -= 20;
        DrawPie(mode, pie, pieCount, centre, extents);
        if (!drawing) {
            // The extents are distances from the pie centre, Left being negative. Reaches of -150
            // and 190 need 2 * 190 + 20 = 400, since a single pie stays in the middle.
            width =
                Unit(General::Max(2 * General::Max(extents.Right, -extents.Left) + 20.0, width));
        }
    }
    if (!drawing) {
        const QSize legend = DrawLegend(0, 0, 0);
        // The legend starts where the pies end, so X is stored before the legend's width is added.
        // PieCentre takes that width off again in the draw pass.
        m_LegendRect.X = width;
        m_LegendRect.Width = legend.width();
        m_LegendRect.Height = legend.height();
        width += legend.width();
        height = Unit(General::Max(height, legend.height()));
    }
}

// Reads the column twice, because no angle is known before the total is. Negative values count by
// their size. When all values are zero the second loop skips every row, so nothing is divided by a
// zero total.
void Graph::DrawPie(int32_t mode, int32_t pie, int32_t pieCount, QPoint centre,
                    ChartDrawing::PieExtents& extents) {
    const bool drawing = mode == 1;
    double total = 0;
    int32_t count = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const double value =
            std::abs(General::Val(m_Data[static_cast<size_t>(row)][static_cast<size_t>(pie)]));
        total += value;
        if (value != 0) ++count;
    }
    const double startAngle = m_PieStartingAngle * kPi / 180;
    // Seven slices in rows 0 to 6 would give the last one palette entry 6 % 6 = 0, the same as the
    // first slice beside it. With 5 it gets entry 1.
    const int32_t modulus = count % 6 == 1 ? 5 : 6;
    double cumulative = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const double value =
            std::abs(General::Val(m_Data[static_cast<size_t>(row)][static_cast<size_t>(pie)]));
        if (value == 0) continue;
        const QString& itemLabel = m_Data[static_cast<size_t>(row)][0];
        const int32_t colour = SliceColour(itemLabel, row, modulus);
        AddLegendEntry(itemLabel, colour);
        // Values 1 and 3 from a starting angle of 0 give slices from 0 to 90 and from 90 to 360
        // degrees, with labels at 45 and 225.
        const double a1 = cumulative / total * kFullTurn + startAngle;
        const double a2 = (cumulative + value) / total * kFullTurn + startAngle;
        const double middle = (cumulative + value / 2) / total * kFullTurn + startAngle;
        if (drawing) {
            m_Picture->SetBrushColour(colour);
            // A lone slice begins and ends at the same point, so its angles cannot show that it is
            // a full circle; the flag does.
            DrawSlice(centre, a1, a2, count == 1);
        }
        PlaceSliceLabel(drawing, centre, middle, PieLabelText(itemLabel, value, total), extents);
        cumulative += value;
    }
    if (drawing && pieCount > 1 && count > 0) {
        m_Picture->PaintTextMF(DataSeriesLabel(pie), centre.x(), centre.y() + kRadius + 40, 1);
    }
}

void Graph::DrawSlice(QPoint centre, double a1, double a2, bool wholePie) {
    const int32_t cx = centre.x();
    const int32_t cy = centre.y();
    const int32_t elevation = m_Graph3D ? m_Pie3DElevation : 0;
    const int32_t rotation = m_Graph3D ? m_Pie3DRotation : 0;
    // The sine is subtracted because picture y grows downwards, which makes the slices run
    // anticlockwise.
    m_Picture->SectorMF(cx, cy, Unit(cx + kRadius * std::cos(a1)),
                        Unit(cy - kRadius * std::sin(a1)), Unit(cx + kRadius * std::cos(a2)),
                        Unit(cy - kRadius * std::sin(a2)), elevation, rotation, wholePie);
}

void Graph::PlaceSliceLabel(bool drawing, QPoint centre, double middle, const QString& text,
                            ChartDrawing::PieExtents& extents) {
    const double c = std::cos(middle);
    const double s = std::sin(middle);
    const double anchorX = centre.x() + 1.1 * kRadius * c;
    if (!drawing) {
        const double textWidth = m_Picture->GetTextWidth(text);
        // The label slides along its width with the cosine: it starts at the anchor on the right
        // of the pie, ends there on the left and is centred at top and bottom. A text 50 wide at
        // the far right reaches 132 + 50 = 182 from the centre.
        extents.Left =
            Unit(General::Min((c - 1) * textWidth / 2 + 1.1 * kRadius * c, extents.Left));
        extents.Right =
            Unit(General::Max((c + 1) * textWidth / 2 + 1.1 * kRadius * c, extents.Right));
        return;
    }
    // In 3-D the 20 units by which DrawPieChart raised the centre are added back.
    const double anchorY =
        m_Graph3D ? centre.y() + 20 - kRadius * s : centre.y() - 1.1 * kRadius * s;
    m_Picture->PaintTextMF(text, Unit(anchorX), Unit(anchorY), -1, c, s);
}
