/*
 * Checks the drawings of bar, pie, line and scatter graphs against exact coordinates, colours and
 * texts. A test fills a graph with cell texts, asks hMF() for the recorded picture and reads the
 * display list back as polygons, lines and texts. The plot box, the legend rectangle and the width
 * are read after hMF(), since drawing settles them. GraphRenderPeer reaches the state and the
 * drawing steps that the tests do not take from the graph itself. The order of recording matters:
 * in a bar chart the background faces come first, then the bars, then the legend swatches.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtEndian>
#include <cmath>

#include "GraphRenderPeer.h"
#include "chart/engine/EmfWriter.h"
#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/MetaFilePlayer.h"
#include "common/TestSupport.h"
#include "platform/resources/Colours.h"

using Peer = GraphRenderPeer;

namespace {

// Gives one series with the same value in each row, so that bar heights play no part in tests of
// widths and positions. The count must not be negative, as the cast would turn -1 into a huge
// size.
std::vector<QString> Repeat(int count, const QString& text) {
    return std::vector<QString>(static_cast<size_t>(count), text);
}

// Makes the labels i0, i1 and so on up to count - 1. They differ from each other, so FindText can
// ask for one certain item, such as i254 for the last of 255, and they do not read as numbers.
std::vector<QString> Letters(int count) {
    std::vector<QString> labels;
    for (int i = 0; i < count; ++i) labels.push_back(QString("i%1").arg(i));
    return labels;
}

// The bars of a flat bar chart: every face after the back wall.
std::vector<RecordedPolygon> Bars(const MetaFilePicture& picture) {
    // Needs a picture with at least one face, since erasing at the beginning of an empty vector is
    // undefined. With the legend on, its swatches are faces too and follow the bars in the result;
    // ColourRules relies on that.
    std::vector<RecordedPolygon> faces = FacesOf(picture);
    faces.erase(faces.begin());
    return faces;
}

int32_t Palette(int index) {
    // The index is used as it stands and must lie within the table; the tests here ask for 0 to 5.
    return General::Palette[static_cast<size_t>(index)];
}

}  // namespace

class BarCharts : public RenderTest {};

// The right edge follows from the pitch of the items: 80 on the left, pitch times items, and 2
// more. Five solid bars have the pitch 147 - 88 = 59, which gives 80 + 5 * 59 + 2 = 377; four
// items of three series have 160 - 88 = 72, which gives 370. Forty items have a pitch of only 25,
// which gives 1082.
TEST_F(BarCharts, LayoutOfTheBars) {
    struct Row {
        const char* name;
        int32_t barType;
        int items;
        int series;
        int32_t plotRight;
        std::vector<int32_t> firstBarsX;  // left edges of the first bars drawn, in order
        int32_t barWidth;
        int32_t penWidth;
    };
    // In the histogram rows the bar width equals the step between left edges, 30 or 15, so the
    // bars touch. The other rows leave gaps: single solid bars 49 wide stand 59 apart, and within
    // a group of three series the bars are 18 wide and 22 apart.
    const Row rows[] = {
        {"solid bars, 5 items", BarType::kSolidBars, 5, 1, 377, {88, 147, 206, 265, 324}, 49, 2},
        {"solid bars, 4 items of 3 series",
         BarType::kSolidBars,
         4,
         3,
         370,
         {88, 110, 132, 160},
         18,
         1},
        {"solid bars, 40 items", BarType::kSolidBars, 40, 1, 1082, {88, 113, 138}, 15, 1},
        {"bar line, 2 series",
         BarType::kBarLine,
         3,
         2,
         80 + 3 * 60 + 2,
         {100, 113, 160, 173},
         7,
         1},
        {"histogram of 10", BarType::kHistogram, 10, 1, 382, {80, 110, 140}, 30, 1},
        {"histogram of 25", BarType::kHistogram, 25, 1, 80 + 25 * 15 + 2, {80, 95, 110}, 15, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        graph->SetBarChartType(row.barType);
        graph->SetNumberOfDataSeries(row.series);
        Fill(*graph, Letters(row.items),
             std::vector<std::vector<QString>>(static_cast<size_t>(row.series),
                                               Repeat(row.items, "4")));
        const MetaFileHandle picture = graph->hMF();
        EXPECT_EQ(row.plotRight, Peer::Box(*graph).Right);
        const std::vector<RecordedPolygon> bars = Bars(*picture);
        // A row lists just the first few bars, so the picture may hold more; fewer would make the
        // loop below read past the end.
        ASSERT_GE(bars.size(), row.firstBarsX.size());
        for (size_t i = 0; i < row.firstBarsX.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(row.firstBarsX[i], bars[i].Points[0].x());
            // Points 0 and 1 are the ends of the bar's edge on the zero line, so their distance in
            // x is the width. Point 2 lies at the height of the value.
            EXPECT_EQ(row.barWidth, bars[i].Points[1].x() - bars[i].Points[0].x());
            EXPECT_EQ(row.penWidth, bars[i].PenWidth);
        }
        EXPECT_GT(graph->Width(), Peer::Box(*graph).Right);
    }
}

// Item labels run downward under the zero line: with the text's 16-unit height across, the
// label of the first of five solid bars is centred on x 110, its first letter 10 units down.
TEST_F(BarCharts, ItemLabelsHangUnderTheirBars) {
    auto graph = NewGraph();
    Fill(*graph, {"a", "b", "c", "d", "e"}, {Repeat(5, "2")});
    // The list is kept in a variable because the entry FindText points to is read afterwards.
    // Where a test passes a temporary list instead, it only compares the result with nullptr.
    const std::vector<RecordedText> texts = TextsOf(*graph->hMF());
    const RecordedText* label = FindText(texts, "a");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(QPoint(110 + 8, 350), label->At);
    // The orientation counts tenths of a degree, so 2700 is a turn of 270 degrees.
    EXPECT_EQ(2700, label->Orientation);
}

TEST_F(BarCharts, ManyItemsShrinkTheLabelFontAndWidenThePicture) {
    auto graph = NewGraph();
    Fill(*graph, Letters(40), {Repeat(40, "3")});
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedText> texts = TextsOf(*picture);
    const RecordedText* label = FindText(texts, "i0");
    ASSERT_NE(nullptr, label);
    // 12 * 96 / 72 = 16; the minus sign marks the height as that of the characters, not of the
    // whole text cell.
    EXPECT_EQ(-16, label->FontHeight);  // 12 points at 96 dpi
    EXPECT_EQ(2700, label->Orientation);
    // Forty items at a pitch of 25 put the plot's right edge at 1082, and the picture ends 20
    // beyond it.
    EXPECT_EQ(1102, graph->Width());
}

TEST_F(BarCharts, HistogramDrawsTheFirstSeriesOnlyWithoutLegend) {
    auto graph = NewGraph();
    graph->SetBarChartType(BarType::kHistogram);
    graph->SetDisplayLegend(true);
    graph->SetNumberOfDataSeries(2);
    Fill(*graph, Letters(10), {Repeat(10, "2"), Repeat(10, "5")});
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedPolygon> bars = Bars(*picture);
    // Both series together would give 20 bars. Since Bars returns legend swatches as well, the
    // count of 10 also shows that the legend draws none, although it is switched on.
    ASSERT_EQ(10u, bars.size());
    for (const RecordedPolygon& bar : bars) EXPECT_EQ(0x0000FF, bar.BrushColour);
    // A legend without entries still has a rectangle of 40 by 20; each entry adds 30 to the
    // height.
    EXPECT_EQ(40, Peer::LegendRect(*graph).Width);
    EXPECT_EQ(20, Peer::LegendRect(*graph).Height);
}

// The values -3 and 154 give an axis from -30 to 150, so the 220 units of height cover a range of
// 180 and a value of 1 takes 1.222 units. Zero lies 30 * 1.222 = 36.7 above the foot at 340, on
// 303, and -3 ends 3.7 below zero, on 307.
TEST_F(BarCharts, NegativeValueHangsFromTheZeroLine) {
    auto graph = NewGraph();
    Fill(*graph, {"a", "b"}, {{"-3", "154"}});
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedPolygon> bars = Bars(*picture);
    ASSERT_EQ(2u, bars.size());
    EXPECT_EQ(303, bars[0].Points[0].y());
    EXPECT_EQ(307, bars[0].Points[2].y());
    EXPECT_EQ(303, bars[1].Points[0].y());
    // Of the 220 units, 5/6 lie above zero and stand for 150. The value 154 therefore ends near
    // 114.8, a little higher than the mark for 150 at about 120.
    EXPECT_EQ(Geometry::ToDrawingUnit(303 - 154 * 220.0 * 5 / 6 / 150), bars[1].Points[2].y());
    bool itemAxisOnZeroLine = false;
    for (const RecordedLine& line : LinesOf(*picture)) {
        // QLine compares its two ends in order, so the axis must be drawn from left to right to
        // match.
        if (line.Line == QLine(80, 303, Peer::Box(*graph).Right, 303)) itemAxisOnZeroLine = true;
    }
    EXPECT_TRUE(itemAxisOnZeroLine);
    EXPECT_NE(nullptr, FindText(TextsOf(*picture), "-30"));
}

TEST_F(BarCharts, ThreeDimensionalFacesRecedeByTheBarWidthUpTo130) {
    struct Row {
        const char* name;
        int items;
        int32_t width;
        int32_t shiftX;  // of the top face's far corner
    };
    // The shifts agree with a depth of half the bar width seen at 30 degrees: 49 / 2 * cos 30 is
    // 21.2. The width 284 counts as 130 only, and 130 / 2 * cos 30 is 56.3.
    const Row rows[] = {{"49 wide", 5, 49, 21}, {"284 wide", 1, 284, 56}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        graph->SetGraph3D(true);
        Fill(*graph, Letters(row.items), {Repeat(row.items, "7")});
        const MetaFileHandle picture = graph->hMF();
        const std::vector<RecordedPolygon> faces = FacesOf(*picture);
        // Three background faces come first, then front, top and side for each item, so the first
        // bar owns faces 3 to 5.
        ASSERT_EQ(3u + 3u * static_cast<size_t>(row.items), faces.size());
        const RecordedPolygon& front = faces[3];
        const RecordedPolygon& top = faces[4];
        const RecordedPolygon& side = faces[5];
        EXPECT_EQ(row.width, front.Points[1].x() - front.Points[0].x());
        EXPECT_EQ(row.shiftX, top.Points[3].x() - top.Points[0].x());
        // y grows downward, so the far corner has the smaller y. For a shift of 21 the rise is 21
        // / sqrt(3), about 12; the tolerance of 1 takes up the rounding of the corners.
        EXPECT_NEAR(-row.shiftX / std::sqrt(3.0), top.Points[3].y() - top.Points[0].y(), 1);
        EXPECT_EQ(row.shiftX, side.Points[1].x() - side.Points[0].x());
        // The expected shades start from the front's recorded colour, so the check does not depend
        // on which palette entry the bar received.
        EXPECT_EQ(General::ShadeColour(front.BrushColour, 60), top.BrushColour);
        EXPECT_EQ(General::ShadeColour(front.BrushColour, -40), side.BrushColour);
        EXPECT_GE(graph->Width(), Peer::Box(*graph).Right + 70);
    }
}

// An item whose label is a colour name, such as Red or Blue, is drawn in that colour. Another item
// takes the palette entry of its position, so Plain in third place gets entry 2.
TEST_F(BarCharts, ColourRules) {
    auto graph = NewGraph();
    graph->SetDisplayLegend(true);
    Fill(*graph, {"Red", "Blue", "Plain"}, {{"1", "2", "3"}});
    MetaFileHandle picture = graph->hMF();
    std::vector<RecordedPolygon> bars = Bars(*picture);
    ASSERT_EQ(6u, bars.size());  // three bars, then three legend swatches
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bars[i].BrushColour, bars[i + 3].BrushColour);
    // Colours keep red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000
    // is blue.
    EXPECT_EQ(0x0000FF, bars[0].BrushColour);
    EXPECT_EQ(0xFF0000, bars[1].BrushColour);
    EXPECT_EQ(Palette(2), bars[2].BrushColour);
    EXPECT_NE(nullptr, FindText(TextsOf(*picture), "Plain"));
    EXPECT_EQ(3 * 30 + 20, Peer::LegendRect(*graph).Height);

    Peer::SetUseColour(*graph, false);
    // The picture has been drawn once already. The graph is marked dirty so that hMF() draws it
    // anew with the changed setting and does not hand back the first picture.
    Peer::MarkDirty(*graph);
    picture = graph->hMF();
    for (const RecordedPolygon& bar : Bars(*picture)) EXPECT_EQ(0xFFFFFF, bar.BrushColour);
    // Without colour the legend has the height of one with no entries.
    EXPECT_EQ(20, Peer::LegendRect(*graph).Height);
}

// A colour name missing from the colour table (-1) draws black, shades included.
TEST_F(BarCharts, MissingColourDrawsBlack) {
    auto graph = NewGraph();
    graph->SetBarChartType(BarType::kHistogram);
    graph->SetGraph3D(true);
    Peer::SetHistogramColour(*graph, -1);
    Peer::SetBackgroundColour(*graph, -1);
    Fill(*graph, {"a"}, {{"4"}});
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedPolygon> faces = FacesOf(*picture);
    // One item in 3-D gives the three background faces and then front, top and side of the bar.
    ASSERT_EQ(6u, faces.size());
    EXPECT_EQ(0, faces[0].BrushColour);
    EXPECT_EQ(0, faces[3].BrushColour);
    // The top is compared with what ShadeColour makes of black, whereas the darker side has to
    // stay at 0.
    EXPECT_EQ(General::ShadeColour(0, 60), faces[4].BrushColour);
    EXPECT_EQ(0, faces[5].BrushColour);
}

TEST_F(BarCharts, ShippedColourTableGivesRedHistogramsOnLightBlue) {
    auto graph = NewGraph();
    graph->SetBarChartType(BarType::kHistogram);
    Fill(*graph, {"a"}, {{"4"}});
    const std::vector<RecordedPolygon> faces = FacesOf(*graph->hMF());
    ASSERT_EQ(2u, faces.size());
    // With blue in the high byte, 0xFFC080 is full blue, less green and still less red.
    EXPECT_EQ(0xFFC080, faces[0].BrushColour);
    EXPECT_EQ(0x0000FF, faces[1].BrushColour);
}

class PieCharts : public RenderTest {};

// The pies fill a grid of two columns and two rows, with centres 400 apart in x and 360 in y. A
// second pie doubles the width to 800; a third opens the second row and raises the height from 420
// by 360 to 780.
TEST_F(PieCharts, CentresOfOneToFourPies) {
    const std::vector<QPoint> centres = {{200, 240}, {600, 240}, {200, 600}, {600, 600}};
    for (int pies = 1; pies <= 4; ++pies) {
        SCOPED_TRACE(pies);
        auto graph = NewGraph();
        graph->SetGraphType(ChartType::kPieChart);
        graph->SetNumberOfDataSeries(pies);
        // Four series are filled in each pass, so the passes with fewer pies also show that a
        // series not in use draws nothing.
        Fill(*graph, {"a", "b"}, std::vector<std::vector<QString>>(4, {"1", "3"}));
        const MetaFileHandle picture = graph->hMF();
        EXPECT_EQ(pies > 1 ? 800 : 400, graph->Width());
        EXPECT_EQ(pies > 2 ? 780 : 420, graph->Height());
        std::vector<QPoint> starts;
        for (const DisplayItem& item : picture->List().Items) {
            // A slice starts at the centre of its pie. With two slices to a pie, entry 2 * pie of
            // this list is the first slice of that pie.
            if (item.Op == DisplayOp::PolyBezier) starts.push_back(item.Points[0]);
        }
        ASSERT_EQ(2u * static_cast<size_t>(pies), starts.size());
        for (int pie = 0; pie < pies; ++pie) {
            EXPECT_EQ(centres[static_cast<size_t>(pie)], starts[2 * static_cast<size_t>(pie)]);
        }
    }
}

TEST_F(PieCharts, TiltedPieIsLiftedAboveItsWall) {
    auto graph = NewGraph();
    graph->SetGraphType(ChartType::kPieChart);
    graph->SetGraph3D(true);
    Fill(*graph, {"a", "b"}, {{"1", "3"}});
    const MetaFileHandle picture = graph->hMF();
    size_t topFaces = 0;
    for (const DisplayItem& item : picture->List().Items) {
        // The flat pie has its centre on (200, 240), and the tilted top lies 20 higher. Asking for
        // the lifted centre counts the two slices of the top and no curve that starts elsewhere.
        if (item.Op == DisplayOp::PolyBezier && item.Points[0] == QPoint(200, 220)) ++topFaces;
    }
    EXPECT_EQ(2u, topFaces);
    EXPECT_EQ(120, GraphRenderPeer::LegendRect(*graph).Y);  // level with the unlifted pie top
}

// The values 1, 1 and 2 take 90, 90 and 180 degrees. On a radius of 120 around (200, 240) the
// first slice runs from the top to the left, the second on to the bottom, and the third through
// the right side back to the top.
TEST_F(PieCharts, SlicesFollowEachOtherAnticlockwiseFromTheStartingAngle) {
    auto graph = NewGraph();
    graph->SetGraphType(ChartType::kPieChart);
    Fill(*graph, {"a", "b", "c"}, {{"1", "1", "2"}});
    const MetaFileHandle picture = graph->hMF();
    std::vector<std::vector<QPoint>> slices;
    for (const DisplayItem& item : picture->List().Items) {
        if (item.Op == DisplayOp::PolyBezier) slices.push_back(item.Points);
    }
    ASSERT_EQ(3u, slices.size());
    const std::vector<std::pair<QPoint, QPoint>> ends = {
        {{200, 120}, {80, 240}}, {{80, 240}, {200, 360}}, {{200, 360}, {200, 120}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Point 2 of a slice is where its arc starts, and the third point from the end is where
        // the arc finishes. The end of one slice must be the start of the next.
        EXPECT_EQ(ends[i].first, slices[i][2]);
        EXPECT_EQ(ends[i].second, slices[i][slices[i].size() - 3]);
    }
    const std::vector<RecordedText> texts = TextsOf(*picture);
    const RecordedText* third = FindText(texts, "c");
    ASSERT_NE(nullptr, third);
    // The middle of the third slice points due right, and its label starts 12 units outside the
    // circle: 200 + 120 + 12 = 332.
    EXPECT_EQ(332, third->At.x());
}

TEST_F(PieCharts, LabelTexts) {
    struct Row {
        int32_t pieLabels;
        const char* expected;
    };
    // 3 shows the name and the share, 2 the share alone but still with the blank that parts the
    // two, and 1 the name alone.
    const Row rows[] = {{3, "Apples 25%"}, {2, " 25%"}, {1, "Apples"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pieLabels);
        auto graph = NewGraph();
        graph->SetGraphType(ChartType::kPieChart);
        Peer::SetPieLabels(*graph, row.pieLabels);
        // The negative value counts by its size, so Apples has 1 of 1 + 3, or 25%. If the sign
        // were kept, the total would be -2 and the share -50%.
        Fill(*graph, {"Apples", "Pears"}, {{"1", "-3"}});
        EXPECT_NE(nullptr, FindText(TextsOf(*graph->hMF()), row.expected));
    }
}

TEST_F(PieCharts, PaletteSkipsTheFirstColourForTheLastOfSeven) {
    struct Row {
        const char* name;
        std::vector<QString> values;
        std::vector<int> palette;
    };
    // Colours go by row, not by slice: the row with 0 draws nothing, yet its entry 3 is passed
    // over and the next slice gets 4. With six slices the entries start again after 5, so row 7
    // gets 0. With seven slices they start again after 4, so the last two get 0 and 1.
    const Row rows[] = {
        {"seven slices", {"1", "1", "1", "1", "1", "1", "1"}, {0, 1, 2, 3, 4, 0, 1}},
        {"six slices over seven rows", {"1", "1", "1", "0", "1", "1", "1"}, {0, 1, 2, 4, 5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        graph->SetGraphType(ChartType::kPieChart);
        Fill(*graph, Letters(7), {row.values});
        const std::vector<int32_t> colours = SliceColoursOf(*graph->hMF());
        ASSERT_EQ(row.palette.size(), colours.size());
        for (size_t i = 0; i < colours.size(); ++i)
            EXPECT_EQ(Palette(row.palette[i]), colours[i]) << i;
    }
}

TEST_F(PieCharts, SingleValueIsAWholePie) {
    auto graph = NewGraph();
    graph->SetGraphType(ChartType::kPieChart);
    Fill(*graph, {"a", "b"}, {{"5", "0"}});
    const MetaFileHandle picture = graph->hMF();
    size_t arcs = 0;
    for (const DisplayItem& item : picture->List().Items) {
        if (item.Op == DisplayOp::PolyBezier) {
            ++arcs;
            // A full circle of four cubic curves takes 4 * 3 + 1 = 13 points, which leaves none
            // for lines to the centre.
            EXPECT_EQ(13u, item.Points.size());
        }
    }
    EXPECT_EQ(1u, arcs);
}

class LineGraphs : public RenderTest {};

// Items stand 60 apart, the first at 80 + 60 = 140. A value of 1 takes 22 units upward from 340,
// so 1 lies on 318 and 5 on 230. Five points give four lines.
TEST_F(LineGraphs, CategoryPointsStandAtTheItemPositions) {
    auto graph = NewGraph();
    graph->SetGraphType(ChartType::kLineGraph);
    Fill(*graph, Letters(5), {{"1", "2", "3", "4", "5"}});
    const MetaFileHandle picture = graph->hMF();
    std::vector<QLine> series;
    for (const RecordedLine& line : LinesOf(*picture)) {
        // The first series is drawn in palette entry 1, and this colour is what picks its lines
        // out from the axes and ticks.
        if (line.PenColour == Palette(1)) series.push_back(line.Line);
    }
    const std::vector<QLine> expected = {QLine(140, 318, 200, 296), QLine(200, 296, 260, 274),
                                         QLine(260, 274, 320, 252), QLine(320, 252, 380, 230)};
    EXPECT_EQ(expected, series);
}

TEST_F(LineGraphs, PointOutsideTheUserLimitsIsBridged) {
    auto graph = NewGraph();
    graph->SetGraphType(ChartType::kLineGraph);
    Fill(*graph, Letters(5), {{"10", "20", "60", "30", "40"}});
    Peer::SetAutoScale(*graph, false);
    // Index 0 is the item axis and index 1 the value axis. With values from 0 to 50 on 220 units,
    // a value of 1 takes 4.4, so 10 lies on 340 - 44 = 296. The 60 is beyond the limit, so its
    // point at x 260 is left out and one line joins the points at 200 and 320.
    Peer::SetAxisLimits(*graph, 0, 0, 10);
    Peer::SetAxisLimits(*graph, 1, 0, 50);
    Peer::MarkDirty(*graph);
    std::vector<QLine> series;
    for (const RecordedLine& line : LinesOf(*graph->hMF())) {
        if (line.PenColour == Palette(1)) series.push_back(line.Line);
    }
    const std::vector<QLine> expected = {QLine(140, 296, 200, 252), QLine(200, 252, 320, 208),
                                         QLine(320, 208, 380, 164)};
    EXPECT_EQ(expected, series);
}

// The x values from -5 to 20 give an axis from -6 to 20 in steps of 2. Zero lies 6/26 of the way
// along it, on x 149, and the value axis is drawn there and not at the left edge of the plot.
TEST_F(LineGraphs, XYScattergramScalesBothAxes) {
    auto graph = NewGraph();
    graph->SetGraphType(ChartType::kScattergram);
    Fill(*graph, {"-5", "20", "4"}, {{"3", "7", "5"}});
    const MetaFileHandle picture = graph->hMF();
    bool valueAxisAtZero = false;
    for (const RecordedLine& line : LinesOf(*picture)) {
        if (line.Line == QLine(149, 340, 149, 120)) valueAxisAtZero = true;
    }
    EXPECT_TRUE(valueAxisAtZero);
    size_t ticksBelowTheAxis = 0;
    for (const RecordedLine& line : LinesOf(*picture)) {
        const QLine& l = line.Line;
        // Picks vertical strokes that run from 340 down to 346. The value axis starts on 340 too
        // but runs up to 120, so it is not counted.
        if (l.y1() == 340 && l.y2() == 346 && l.x1() == l.x2()) ++ticksBelowTheAxis;
    }
    EXPECT_EQ(14u, ticksBelowTheAxis);  // 13 divisions
    const std::vector<RecordedText> texts = TextsOf(*picture);
    for (const char* label : {"-6", "-4", "-2", "20", "18"}) {
        const RecordedText* text = FindText(texts, label);
        ASSERT_NE(nullptr, text) << label;
        EXPECT_EQ(-13, text->FontHeight) << label;  // 10 points
    }
}

TEST_F(LineGraphs, CorrelationTextAndLineOfBestFit) {
    struct Row {
        double correlation;
        const char* text;
        bool line;
    };
    // Both rows ask for the line of best fit, but it is drawn only for the stronger coefficient;
    // the minus sign does not hold it back.
    const Row rows[] = {{0.05, "Coefficient of Correlation = 0.05", false},
                        {-0.5, "Coefficient of Correlation = -0.50", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto graph = NewGraph();
        graph->SetGraphType(ChartType::kScattergram);
        graph->SetDisplayCorrelation(true);
        graph->SetDisplayLineOfBestFit(true);
        Fill(*graph, {"1", "2", "3"}, {{"3", "1", "2"}});
        // The count is not used. The call gets the analysis of the data done before the peer puts
        // in its own coefficient, which hMF() then has to draw. These cells have a real
        // coefficient of -0.50, so the row with 0.05 would fail if the analysis ran again later.
        graph->NoOfItems();
        Peer::SetCorrelation(*graph, row.correlation);
        const MetaFileHandle picture = graph->hMF();
        EXPECT_NE(nullptr, FindText(TextsOf(*picture), row.text));
        bool bestFit = false;
        for (const RecordedLine& line : LinesOf(*picture)) {
            // The line of best fit has the same colour as the series, so the pen width of 2 is
            // needed to recognise it.
            if (line.PenColour == Palette(1) && line.PenWidth == 2) bestFit = true;
        }
        EXPECT_EQ(row.line, bestFit);
    }
}

TEST_F(LineGraphs, VeryManyItemsStillGetAOnePointFont) {
    auto graph = NewGraph();
    graph->SetGraphType(ChartType::kLineGraph);
    Fill(*graph, Letters(255), {Repeat(255, "1")});
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedText> texts = TextsOf(*picture);
    const RecordedText* label = FindText(texts, "i254");
    ASSERT_NE(nullptr, label);
    // One point is 96 / 72 = 1.3 units, rounded to 1. The height must not reach 0, which GDI takes
    // as a request for its default size.
    EXPECT_EQ(-1, label->FontHeight);
}

TEST_F(LineGraphs, LegendStartsRightOfThePlotBox) {
    struct Row {
        const char* name;
        int32_t type;
        bool threeD;
        const char* verticalLabel;
    };
    const Row rows[] = {
        {"line graph", ChartType::kLineGraph, false, ""},
        {"line graph, wide value label", ChartType::kLineGraph, false, "Rainfall in millimetres"},
        {"3-D line graph, wide value label", ChartType::kLineGraph, true,
         "Rainfall in millimetres"},
        {"scattergram, wide value label", ChartType::kScattergram, false,
         "Rainfall in millimetres"},
        {"3-D scattergram, wide value label", ChartType::kScattergram, true,
         "Rainfall in millimetres"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        graph->SetGraphType(row.type);
        // A data file can combine a line graph with 3-D, as GraphDataFileTest shows, so the flag
        // is set here through the peer to get the same pairing.
        Peer::SetGraph3DDirectly(*graph, row.threeD);
        graph->SetDisplayLegend(true);
        graph->SetNumberOfDataSeries(2);
        graph->SetVerticalAxisLabel(row.verticalLabel);
        Fill(*graph, Letters(4), {{"1", "4", "2", "3"}, {"2", "2", "3", "1"}});
        const MetaFileHandle picture = graph->hMF();
        // The plot background (back wall, and side wall and floor in 3-D) is drawn first.
        const std::vector<RecordedPolygon> faces = FacesOf(*picture);
        const size_t background = row.threeD ? 3 : 1;
        ASSERT_GE(faces.size(), background);
        // Starts with the right edge of the plot box and moves out to the furthest background
        // corner, because the walls in 3-D may reach beyond the box.
        int32_t plotBoxRight = Peer::Box(*graph).Right;
        for (size_t i = 0; i < background; ++i) {
            for (const QPoint& corner : faces[i].Points) {
                plotBoxRight = std::max(plotBoxRight, corner.x());
            }
        }
        const int32_t legendLeft = Peer::LegendRect(*graph).X - 10;  // the swatches' left edge
        EXPECT_GT(legendLeft, plotBoxRight);
        // The scattergram rows end with the position check; the swatches are counted for line
        // graphs only.
        if (row.type != ChartType::kLineGraph) continue;
        int swatches = 0;
        for (size_t i = background; i < faces.size(); ++i) {
            // A swatch is known by its first point, which lies on its left edge. Two series must
            // give two of them.
            if (faces[i].Points.front().x() == legendLeft) ++swatches;
        }
        EXPECT_EQ(2, swatches);
        EXPECT_GE(graph->Width(), Peer::LegendRect(*graph).X + Peer::LegendRect(*graph).Width);
    }
}

class Texts : public RenderTest {};

TEST_F(Texts, EmptyTextsWriteNoTextRecord) {
    auto graph = NewGraph();  // empty axis labels
    graph->SetGraphType(ChartType::kLineGraph);
    graph->SetGraphTitle("");
    Fill(*graph, Letters(3), {{"1", "2", "3"}});
    const MetaFileHandle picture = graph->hMF();
    for (const DisplayItem& item : picture->List().Items) {
        if (item.Op == DisplayOp::TextOut) {
            EXPECT_FALSE(item.Text.isEmpty());
        }
    }
    // Nor in the file: every EXTTEXTOUTW record carries characters.
    const QByteArray emf = EmfWriter::ToBytes(*picture);
    int textRecords = 0;
    // Walks from record to record. Each begins with its type and its size in bytes, four bytes
    // each in little-endian order, so at least 8 bytes must remain before they are read.
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const uint32_t type = qFromLittleEndian<uint32_t>(emf.constData() + at);
        const uint32_t size = qFromLittleEndian<uint32_t>(emf.constData() + at + 4);
        if (type == 84) {
            ++textRecords;
            // The character count follows 44 bytes of other fields: 8 of record header, 16 of
            // bounds, 4 of graphics mode, 8 of scales and 8 for the reference point.
            EXPECT_GT(qFromLittleEndian<uint32_t>(emf.constData() + at + 44), 0u) << "at " << at;
        }
        // A size below that of the record header cannot lead to the next record, and a size of 0
        // would keep the loop in place for ever.
        if (size < 8) break;
        at += size;
    }
    EXPECT_GT(textRecords, 0);  // the item labels and the value labels are there
}

class Legends : public RenderTest {};

TEST_F(Legends, SwatchesAndLabels) {
    auto graph = NewGraph();
    graph->SetDisplayLegend(true);
    Peer::ResetLegend(*graph);
    // Three of the five entries remain: APPLES repeats Apples when case is ignored, and the empty
    // label is dropped. The repeat brings another colour, but Apples keeps the 0xFF it came with.
    Peer::AddLegendEntry(*graph, "Apples", 0xFF);
    Peer::AddLegendEntry(*graph, "APPLES", 0xFF00);
    Peer::AddLegendEntry(*graph, "", 0xFF00);
    Peer::AddLegendEntry(*graph, "Pears", 0xFF00);
    Peer::AddLegendEntry(*graph, "Plums", 0xFF0000);
    QSize measured;
    // With 0 after the graph, DrawLegend serves to measure; with 1 it draws at the given point.
    // Three entries of 30 and the 20 of an empty legend make the height of 110.
    Peer::Record(*graph, [&](Graph& g) { measured = Peer::DrawLegend(g, 0, 0, 0); });
    EXPECT_EQ(QSize(100, 110), measured);
    const MetaFileHandle picture =
        Peer::Record(*graph, [](Graph& g) { Peer::DrawLegend(g, 1, 500, 120); });
    const std::vector<RecordedPolygon> swatches = FacesOf(*picture);
    ASSERT_EQ(3u, swatches.size());
    const std::vector<int32_t> colours = {0xFF, 0xFF00, 0xFF0000};
    const std::vector<QString> labels = {"Apples", "Pears", "Plums"};
    const std::vector<RecordedText> texts = TextsOf(*picture);
    ASSERT_EQ(3u, texts.size());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int32_t top = 120 + 30 * static_cast<int32_t>(i);
        // A swatch is 20 by 20, centred on the given x of 500, and each starts 30 below the one
        // before. Its corners go down the left side first. The label begins 20 to the right of
        // that x.
        EXPECT_EQ((std::vector<QPoint>{{490, top}, {490, top + 20}, {510, top + 20}, {510, top}}),
                  swatches[i].Points);
        EXPECT_EQ(colours[i], swatches[i].BrushColour);
        EXPECT_EQ(labels[i], texts[i].Text);
        EXPECT_EQ(QPoint(520, top), texts[i].At);
    }
}

TEST_F(Legends, LegendOffMeasuresNothing) {
    auto graph = NewGraph();
    Peer::ResetLegend(*graph);
    Peer::AddLegendEntry(*graph, "Apples", 0xFF);
    // No measurement gives -1 by -1, so finding 0 by 0 proves that DrawLegend returned it. An
    // entry is in place, so it is the legend switch, left alone here, that keeps the picture
    // empty.
    QSize measured(-1, -1);
    const MetaFileHandle picture =
        Peer::Record(*graph, [&](Graph& g) { measured = Peer::DrawLegend(g, 1, 500, 120); });
    EXPECT_EQ(QSize(0, 0), measured);
    EXPECT_TRUE(PolygonsOf(*picture).empty());
}

TEST_F(Legends, TitleIsCentredOnThePicture) {
    auto graph = NewGraph();
    graph->SetGraphTitle("Rain");
    Fill(*graph, Letters(40), {Repeat(40, "3")});
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedText> texts = TextsOf(*picture);
    const RecordedText* title = FindText(texts, "Rain");
    ASSERT_NE(nullptr, title);
    // Forty items widen the picture to 1102, so its middle is 551, while that of the plot box is
    // 581. Rain is 40 units wide, so it starts 20 to the left of the picture's middle.
    EXPECT_EQ(QPoint(graph->Width() / 2 - 20, 40), title->At);
}

// One graph of each kind, flat and three-dimensional, played into PNG files for people to look
// at; each must show more than a background.
class ChartPictures : public RenderTest {};

TEST_F(ChartPictures, EveryKindRendersAVisiblePicture) {
    metrics_.reset();  // the fonts of the machine, as a user would see them
    struct Row {
        const char* file;
        int32_t graphType;
        int32_t barType;
        bool graph3D;
        std::vector<QString> labels;
    };
    const std::vector<QString> words = {"Mon", "Tue", "Wed", "Thu", "Fri"};
    const std::vector<QString> numbers = {"1", "2.5", "4", "6", "9"};
    const Row rows[] = {
        {"bars-flat.png", ChartType::kBarChart, BarType::kSolidBars, false, words},
        {"bars-3d.png", ChartType::kBarChart, BarType::kSolidBars, true, words},
        {"barline-flat.png", ChartType::kBarChart, BarType::kBarLine, false, words},
        {"histogram-3d.png", ChartType::kBarChart, BarType::kHistogram, true, words},
        {"pies-flat.png", ChartType::kPieChart, 0, false, words},
        {"pies-3d.png", ChartType::kPieChart, 0, true, words},
        {"line-flat.png", ChartType::kLineGraph, 0, false, words},
        {"scatter-flat.png", ChartType::kScattergram, 0, false, numbers},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Graph graph;
        graph.SetGraphType(row.graphType);
        graph.SetBarChartType(row.barType);
        graph.SetGraph3D(row.graph3D);
        graph.SetDisplayLegend(true);
        graph.SetDisplayLineOfBestFit(true);
        graph.SetDisplayCorrelation(true);
        graph.SetGraphTitle("Rainfall");
        graph.SetHorizontalAxisLabel("Day");
        graph.SetVerticalAxisLabel("mm");
        // The scattergram takes its x values from the label column, hence the number labels, and
        // it uses one series. The cells of three series are filled in either case.
        graph.SetNumberOfDataSeries(row.graphType == ChartType::kScattergram ? 1 : 3);
        const std::vector<std::vector<QString>> series = {
            {"3", "5", "4", "7", "2"}, {"1", "6", "2", "3", "5"}, {"4", "2", "6", "1", "3"}};
        for (size_t i = 0; i < row.labels.size(); ++i) {
            graph.SetData(static_cast<int32_t>(i), 0, row.labels[i]);
            for (size_t k = 0; k < series.size(); ++k) {
                graph.SetData(static_cast<int32_t>(i), static_cast<int32_t>(k + 1), series[k][i]);
            }
        }
        const MetaFileHandle picture = graph.hMF();
        ASSERT_TRUE(picture);
        // Width and Height are read after hMF(), when the layout is settled. A new QImage has
        // undefined pixels, hence the white fill.
        QImage image(graph.Width(), graph.Height(), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The block ends the painter before the image is saved and its pixels are read.
            QPainter painter(&image);
            MetaFilePlayer::Play(painter, *picture, QRectF(0, 0, image.width(), image.height()));
        }
        ASSERT_TRUE(image.save(TestSupport::ArtefactPath(row.file)));
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2) {
            // Looks at one pixel in four, which is enough for counting colours. More than three
            // rules out a white ground with black lines and a single fill colour.
            for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 3);
    }
}
