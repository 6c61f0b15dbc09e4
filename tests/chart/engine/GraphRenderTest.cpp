/*
 * Draws small graphs with fixed text metrics and checks the recorded result: plot box, lines,
 * polygons, texts and picture size. Some tests take the whole path, filling cells and calling
 * hMF(), which renders a dirty graph; others record a single drawing member through the peer. Peer
 * setters for scaling and axis limits write fields without marking the graph dirty, so a change
 * made after a render needs MarkDirty before the next hMF(). The last tests feed extreme values
 * and look for exceptions, non-finite labels and coordinates beyond the limit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GraphRenderPeer.h"
#include "chart/engine/MetaFilePicture.h"

using Peer = GraphRenderPeer;

namespace {

// QString::number keeps six significant digits and drops trailing zeros, so 1.0 is entered as "1"
// and 0.5 as "0.5".
std::vector<QString> Numbers(std::initializer_list<double> values) {
    std::vector<QString> texts;
    for (double value : values) texts.push_back(QString::number(value));
    return texts;
}

}  // namespace

class GraphRender : public RenderTest {};

TEST_F(GraphRender, PlotBoxWithEmptyLabels) {
    struct Row {
        const char* name;
        int32_t graphType;
        bool graph3D;
        QString verticalLabel;
        Peer::PlotBox expected;
    };
    // The label moves both sides by 70 and leaves the width at 300. In the 3-D row the right edge
    // is 377, so right minus left is 297 while the stored width stays 300; the width therefore
    // cannot be checked by subtracting the edges.
    const Row rows[] = {
        {"flat line graph", ChartType::kLineGraph, false, "", {80, 380, 120, 340, 300, 220}},
        {"13-letter vertical label",
         ChartType::kLineGraph,
         false,
         "Height in cm.",
         {150, 450, 120, 340, 300, 220}},
        {"3-D bar chart keeps the plot width",
         ChartType::kBarChart,
         true,
         "",
         {80, 377, 160, 340, 300, 180}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        graph->SetGraphType(row.graphType);
        graph->SetGraph3D(row.graph3D);
        graph->SetVerticalAxisLabel(row.verticalLabel);
        Fill(*graph, {"a", "b", "c", "d", "e"}, {Numbers({1, 2, 3, 4, 5})});
        // The box is filled in by rendering, so hMF() has to run before Box() reads it.
        ASSERT_TRUE(graph->hMF());
        const Peer::PlotBox box = Peer::Box(*graph);
        EXPECT_EQ(row.expected.Left, box.Left);
        EXPECT_EQ(row.expected.Right, box.Right);
        EXPECT_EQ(row.expected.Top, box.Top);
        EXPECT_EQ(row.expected.Bottom, box.Bottom);
        EXPECT_EQ(row.expected.Width, box.Width);
        EXPECT_EQ(row.expected.Height, box.Height);
    }
}

TEST_F(GraphRender, AxisLineWithItsTicks) {
    struct Row {
        const char* name;
        int32_t x1, x2, y1, y2;
        int16_t divisions;
        int32_t horizontal;
        std::vector<QLine> expected;
    };
    // The axis line comes first, then one tick more than there are divisions, each 6 units long.
    // For the vertical row, 220 units over 5 divisions make steps of 44: 340, 296, 252, 208, 164,
    // 120. The comparison goes by index, so the drawing order is part of the expectation.
    const Row rows[] = {
        {"vertical, ticks to the left",
         80,
         80,
         340,
         120,
         5,
         0,
         {QLine(80, 340, 80, 120), QLine(80, 340, 74, 340), QLine(80, 296, 74, 296),
          QLine(80, 252, 74, 252), QLine(80, 208, 74, 208), QLine(80, 164, 74, 164),
          QLine(80, 120, 74, 120)}},
        {"horizontal, ticks hanging below",
         80,
         380,
         300,
         300,
         1,
         1,
         {QLine(80, 300, 380, 300), QLine(80, 300, 80, 306), QLine(380, 300, 380, 306)}},
        {"negative divisions draw the line only",
         80,
         380,
         300,
         300,
         -1,
         1,
         {QLine(80, 300, 380, 300)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        const MetaFileHandle picture = Peer::Record(*graph, [&](Graph& g) {
            Peer::Picture(g).SetPenStyle(0);
            Peer::DrawAxis(g, row.x1, row.x2, row.y1, row.y2, row.divisions, row.horizontal);
        });
        const std::vector<RecordedLine> lines = LinesOf(*picture);
        ASSERT_EQ(row.expected.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(row.expected[i], lines[i].Line) << i;
            EXPECT_EQ(2, lines[i].PenWidth) << i;
        }
    }
}

TEST_F(GraphRender, BackgroundFacesAndGridLines) {
    struct Row {
        const char* name;
        bool graph3D;
        int32_t yDivisions;
        size_t faces;
        size_t gridLines;
    };
    // Only inner levels get grid lines, so n divisions have n - 1 of them. Five divisions give 4
    // lines on the flat graph and 8 in 3-D, while one division gives none.
    const Row rows[] = {
        {"3-D, one division", true, 1, 3, 0},
        {"3-D, five divisions", true, 5, 3, 8},
        {"flat, five divisions", false, 5, 1, 4},
        {"flat, no divisions", false, 0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        Peer::SetGraph3DDirectly(*graph, row.graph3D);
        const MetaFileHandle recorded = Peer::Record(*graph, [&](Graph& g) {
            Peer::DrawBackground3D(g, 80, 380, 340, 120, row.yDivisions);
        });
        const std::vector<RecordedPolygon> polygons = PolygonsOf(*recorded);
        size_t faces = 0;
        size_t lines = 0;
        // The conditional selects which counter to raise. Any polygon without four corners counts
        // as a grid line.
        for (const RecordedPolygon& polygon : polygons) {
            (polygon.Points.size() == 4 ? faces : lines) += 1;
        }
        EXPECT_EQ(row.faces, faces);
        EXPECT_EQ(row.gridLines, lines);
    }
}

TEST_F(GraphRender, FlatBackWallCoversThePlotBoxInTheBackgroundColour) {
    auto graph = NewGraph();
    const MetaFileHandle picture =
        Peer::Record(*graph, [](Graph& g) { Peer::DrawBackground3D(g, 80, 380, 340, 120, 5); });
    const std::vector<RecordedPolygon> faces = FacesOf(*picture);
    ASSERT_EQ(1u, faces.size());
    // Corner order matters to this comparison: it starts at the bottom left and runs along the
    // bottom edge first.
    EXPECT_EQ((std::vector<QPoint>{{80, 340}, {380, 340}, {380, 120}, {80, 120}}), faces[0].Points);
    EXPECT_EQ(0xFFC080, faces[0].BrushColour);  // LIGHT BLUE of the shipped colour table
    const std::vector<RecordedPolygon> all = PolygonsOf(*picture);
    ASSERT_EQ(5u, all.size());
    // The wall is recorded before its grid lines, so index 1 is the lowest line: 340 - 220 / 5 =
    // 296. It runs from right to left.
    EXPECT_EQ((std::vector<QPoint>{{380, 296}, {80, 296}}), all[1].Points);
}

TEST_F(GraphRender, GraphWithoutDataKeepsItsPreviousPicture) {
    auto graph = NewGraph();
    // A graph that never held data still returns a usable handle, with a picture of 400 by 400.
    const MetaFileHandle empty = graph->hMF();
    ASSERT_TRUE(empty);
    EXPECT_EQ(400, graph->Width());
    EXPECT_EQ(400, graph->Height());

    graph->SetData(0, 0, "Mon");
    graph->SetData(0, 1, "3");
    const MetaFileHandle drawn = graph->hMF();
    EXPECT_NE(empty, drawn);
    EXPECT_FALSE(graph->Dirty());

    graph->SetData(0, 0, "");
    graph->SetData(0, 1, "");
    ASSERT_TRUE(graph->Dirty());
    // Equal handles show that no new picture replaced the old one. The request still clears the
    // dirty flag, although nothing was left to draw.
    EXPECT_EQ(drawn, graph->hMF());
    EXPECT_FALSE(graph->Dirty());
    EXPECT_FALSE(graph->GraphHasData());
}

TEST_F(GraphRender, EveryRenderMeasuresFromItsStartingSize) {
    auto graph = NewGraph();
    Fill(*graph, std::vector<QString>(40, "x"), {std::vector<QString>(40, "1")});
    graph->hMF();
    EXPECT_GT(graph->Width(), 1082);
    // Row 0 keeps its data, so the second call really renders instead of handing back the previous
    // picture. A render that measured from the widened size would not come back to 400.
    for (int row = 1; row < 40; ++row) {
        graph->SetData(row, 0, "");
        graph->SetData(row, 1, "");
    }
    graph->hMF();
    EXPECT_EQ(400, graph->Width());
    EXPECT_EQ(420, graph->Height());
}

TEST_F(GraphRender, UnknownGraphTypeDrawsOnlyTheTitle) {
    auto graph = NewGraph();
    Fill(*graph, {"a"}, {Numbers({5})});
    graph->SetGraphTitle("Rain");
    // Writes the type straight into the field and marks the graph dirty, so the value reaches the
    // renderer without passing through SetGraphType.
    Peer::SetGraphTypeDirectly(*graph, 7);
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedText> texts = TextsOf(*picture);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Rain", texts[0].Text);
    EXPECT_TRUE(PolygonsOf(*picture).empty());
    EXPECT_EQ(400, graph->Width());
    EXPECT_EQ(420, graph->Height());
}

// User limits far inside the data put drawing coordinates far outside the picture; the
// render limits them instead of failing, and never rounds a NaN or an infinity.
TEST_F(GraphRender, FarValuesWithUserLimitsAreLimited) {
    struct Row {
        const char* name;
        int32_t graphType;
        bool graph3D;
    };
    const Row rows[] = {
        {"flat bars", ChartType::kBarChart, false},
        {"3-D bars", ChartType::kBarChart, true},
        {"line graph", ChartType::kLineGraph, false},
        {"scattergram", ChartType::kScattergram, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto graph = NewGraph();
        graph->SetGraphType(row.graphType);
        graph->SetGraph3D(row.graph3D);
        graph->SetDisplayLineOfBestFit(true);
        // The inner braces form one series of three values, one for each label.
        Fill(*graph, {"1", "2", "3"}, {{"1e300", "-1e300", "5"}});
        Peer::SetAutoScale(*graph, false);
        // The span of these limits is 2e300, which a double can still hold, so the first render
        // works with huge but finite numbers.
        Peer::SetAxisLimits(*graph, 0, -1e300, 1e300);
        Peer::SetAxisLimits(*graph, 1, -1e300, 1e300);
        Peer::MarkDirty(*graph);
        // Declared outside the assertion because ASSERT_NO_THROW runs its statement in a scope of
        // its own, and the handle is needed afterwards.
        MetaFileHandle picture;
        ASSERT_NO_THROW(picture = graph->hMF());
        // With limits of 0 to 10 the value 1e300 lies 1e299 axis spans above the minimum, far
        // beyond what an int32_t coordinate can hold. The limits on axis 0 stay as they were.
        Peer::SetAxisLimits(*graph, 1, 0, 10);
        Peer::MarkDirty(*graph);
        ASSERT_NO_THROW(picture = graph->hMF());
        // The handle now refers to the second picture, so the bound applies to the render with the
        // narrow limits. PolygonsOf leaves out plain lines.
        for (const RecordedPolygon& polygon : PolygonsOf(*picture)) {
            for (const QPoint& point : polygon.Points) {
                EXPECT_LE(std::abs(point.y()), Geometry::kCoordinateLimit + 100);
            }
        }
    }
}

// All-zero data after a decimal value was once entered has no power of ten to scale by; the
// axis still gets finite labels.
TEST_F(GraphRender, AllZeroDecimalDataStillGetsAUsableAxis) {
    auto graph = NewGraph();
    Fill(*graph, {"a", "b"}, {{"0.5", "0"}});
    // Overwrites the 0.5 in row 0, so both values are zero while the decimal flag stays set, as
    // the next assertion confirms.
    graph->SetData(0, 1, "0");
    ASSERT_TRUE(graph->DataHasDecimals());
    const MetaFileHandle picture = graph->hMF();
    const std::vector<RecordedText> texts = TextsOf(*picture);
    // Five steps of 0.2 cover the range 0 to 1. FindText compares whole texts, so "0" is not
    // satisfied by "0.2".
    for (const char* label : {"0", "0.2", "0.4", "0.6", "0.8", "1"}) {
        EXPECT_NE(nullptr, FindText(texts, label)) << label;
    }
    for (const RecordedText& text : texts) {
        EXPECT_FALSE(text.Text.contains("nan", Qt::CaseInsensitive)) << text.Text.toStdString();
        EXPECT_FALSE(text.Text.contains("inf", Qt::CaseInsensitive)) << text.Text.toStdString();
    }
}

// Hostile tables and settings never make a render raise, and every recorded coordinate and
// label stays finite.
TEST_F(GraphRender, HostileTablesRenderWithoutFailing) {
    // Each table strains a different step. 1e308 minus -1e308 exceeds the largest double and
    // becomes infinite, the 1e-300 values leave a tiny span, and three zeros leave none. The
    // fourth mixes text with an empty cell, and the last sets values around zero beside a 5.
    const std::vector<std::vector<QString>> tables = {
        {"1e308", "-1e308", "1e308"}, {"1e-300", "-1e-300", "0"},       {"0", "0", "0"},
        {"&HFFFF", "abc", ""},        {"-0.0000001", "0.0000001", "5"},
    };
    struct Kind {
        int32_t graphType;
        int32_t barType;
        bool graph3D;
    };
    const Kind kinds[] = {
        {ChartType::kBarChart, BarType::kSolidBars, false},
        {ChartType::kBarChart, BarType::kBarLine, true},
        {ChartType::kBarChart, BarType::kHistogram, true},
        {ChartType::kPieChart, 0, false},
        {ChartType::kPieChart, 0, true},
        {ChartType::kLineGraph, 0, false},
        {ChartType::kScattergram, 0, false},
    };
    // Seven kinds, five tables, two scaling modes and two label sets make 140 graphs, each built
    // afresh so that no state carries over.
    for (const Kind& kind : kinds) {
        for (const auto& values : tables) {
            for (bool autoScale : {true, false}) {
                // The second label set puts extreme numbers into column 0 as well.
                for (const auto& labels : {std::vector<QString>{"a", "b", "c"},
                                           std::vector<QString>{"1", "1e308", "-1e308"}}) {
                    // The first value differs between all tables and the second label between both
                    // label sets, so the trace identifies the failing combination.
                    SCOPED_TRACE(::testing::Message()
                                 << "type " << kind.graphType << " bars " << kind.barType
                                 << (kind.graph3D ? " 3-D " : " flat ") << values[0].toStdString()
                                 << (autoScale ? " auto " : " user ") << labels[1].toStdString());
                    auto graph = NewGraph();
                    graph->SetGraphType(kind.graphType);
                    graph->SetBarChartType(kind.barType);
                    graph->SetGraph3D(kind.graph3D);
                    graph->SetDisplayLegend(true);
                    graph->SetDisplayLineOfBestFit(true);
                    graph->SetDisplayCorrelation(true);
                    graph->SetNumberOfDataSeries(2);
                    Fill(*graph, labels, {values, values});
                    // These peer calls follow Fill but precede the graph's first render, so that
                    // render already sees them.
                    Peer::SetAutoScale(*graph, autoScale);
                    Peer::SetPieLabels(*graph, 3);
                    Peer::SetAxisLimits(*graph, 0, -1, 1);
                    // Equal limits give this axis a span of zero, so scaling by the span would
                    // divide by zero when autoscaling is off.
                    Peer::SetAxisLimits(*graph, 1, 0, 0);
                    MetaFileHandle picture;
                    ASSERT_NO_THROW(picture = graph->hMF());
                    ASSERT_TRUE(picture);
                    for (const RecordedText& text : TextsOf(*picture)) {
                        // The check is a plain substring search, so labels used in this test must
                        // not contain "nan" or "inf" themselves.
                        ASSERT_FALSE(text.Text.contains("nan", Qt::CaseInsensitive))
                            << text.Text.toStdString();
                        ASSERT_FALSE(text.Text.contains("inf", Qt::CaseInsensitive))
                            << text.Text.toStdString();
                    }
                    // Walks the raw items instead of the extracted shapes, so the points of
                    // curves, moves and texts are held to the bound along with lines and polygons.
                    for (const DisplayItem& item : picture->List().Items) {
                        for (const QPoint& point : item.Points) {
                            ASSERT_LE(std::abs(point.x()), Geometry::kCoordinateLimit + 1000);
                            ASSERT_LE(std::abs(point.y()), Geometry::kCoordinateLimit + 1000);
                        }
                    }
                }
            }
        }
    }
}
