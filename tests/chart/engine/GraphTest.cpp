/*
 * Pins down how a graph stores settings and data, analyses the table, draws its picture and talks
 * to its dialogs. Two flags run through the tests: Stale means the table must be analysed again,
 * which NoOfItems does, and Dirty means the picture must be drawn again, which hMF does. Many
 * tests call one or both before the step they examine, so that only that step can raise a flag.
 * Results without a public getter are read through the peer, which triggers no analysis itself.
 * The dialog tests build on the same fixture and add fake dialogs that answer with signals, as a
 * user would.
 */
#include "chart/engine/Graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GraphTestSupport.h"
#include "platform/base/AppError.h"

using Peer = GraphTestPeer;

namespace {

class GraphTest : public ::testing::Test {
  protected:
    // Must stand before the graph. Members are built in order and destroyed in reverse, so the
    // replaced colour table is in place when the graph takes its defaults and is restored only
    // after the graph is gone.
    ScopedGraphColours colours;
    Graph graph;

    // Brings the picture up to date, which clears Dirty.
    void Render() { graph.hMF(); }

    // The outer index is the item and the inner one the column, where column 0 holds the label or
    // x value. Rows may differ in length, and cells that are not given keep their old text, so
    // filling over a longer table needs EraseData first.
    void Fill(const std::vector<std::vector<QString>>& rows) {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                graph.SetData(static_cast<int32_t>(r), static_cast<int32_t>(c), rows[r][c]);
            }
        }
    }
};

}  // namespace

TEST_F(GraphTest, NewGraphHasDefaultsAndAnEmptyPicture) {
    EXPECT_FALSE(graph.GraphHasData());
    EXPECT_FALSE(graph.Dirty());
    // A picture exists even before there is any data, so callers need not expect a null handle
    // from a new graph.
    ASSERT_NE(nullptr, graph.hMF());
    EXPECT_EQ(400, graph.Width());
    EXPECT_EQ(400, graph.Height());
    EXPECT_EQ(ChartType::kBarChart, graph.GraphType());
    EXPECT_FALSE(graph.Graph3D());
    EXPECT_EQ("Arial", graph.GraphFont());
    EXPECT_EQ(1, graph.NumberOfDataSeries());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ("Series " + QString::number(i), graph.DataSeriesLabel(i));
    EXPECT_EQ(PieLabelType::kLabels, Peer::PieLabels(graph));
    EXPECT_EQ(90, Peer::PieStartingAngle(graph));
    EXPECT_EQ(45, Peer::Pie3DElevation(graph));
    EXPECT_EQ(PointKind::kCross, Peer::PointType(graph));
    // These match RED and LIGHT BLUE in the table that ScopedGraphColours installs. Red is in the
    // lowest byte, so 0x0000FF is pure red.
    EXPECT_EQ(0x0000FF, Peer::HistogramColour(graph));
    EXPECT_EQ(0xFFC080, Peer::Background3DColour(graph));
    EXPECT_TRUE(Peer::AutoScale(graph));
    EXPECT_TRUE(Peer::UseColour(graph));
}

TEST_F(GraphTest, TextSettersIgnoreAChangeOfLetterCaseOnly) {
    struct Row {
        const char* name;
        std::function<void(Graph&, const QString&)> set;
        std::function<QString(const Graph&)> get;
    };
    const Row rows[] = {
        {"title", &Graph::SetGraphTitle, &Graph::GraphTitle},
        {"horizontal label", &Graph::SetHorizontalAxisLabel, &Graph::HorizontalAxisLabel},
        {"vertical label", &Graph::SetVerticalAxisLabel, &Graph::VerticalAxisLabel},
        {"font", &Graph::SetGraphFont, &Graph::GraphFont},
        {"series name", [](Graph& g, const QString& t) { g.SetDataSeriesLabel(2, t); },
         [](const Graph& g) { return g.DataSeriesLabel(2); }},
    };
    // Each case goes through three steps: a new text marks Dirty, the same text in other capitals
    // is dropped and the first spelling stays, and a different text is taken.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.set(graph, "Monthly Sales");
        EXPECT_TRUE(graph.Dirty());
        Render();
        row.set(graph, "MONTHLY sales");
        EXPECT_EQ("Monthly Sales", row.get(graph));
        EXPECT_FALSE(graph.Dirty());
        row.set(graph, "Weekly Sales");
        EXPECT_EQ("Weekly Sales", row.get(graph));
        EXPECT_TRUE(graph.Dirty());
        // The cases share one graph, so Dirty is cleared here. Otherwise the first check of the
        // next case would pass whatever its setter did.
        Render();
    }
}

TEST_F(GraphTest, DataComparesExactlyAndMarksStaleAndDirty) {
    graph.SetData(0, 0, "abc");
    graph.NoOfItems();
    Render();
    ASSERT_FALSE(graph.Stale());
    ASSERT_FALSE(graph.Dirty());

    // Storing an equal text again must cost neither a new analysis nor a new drawing.
    graph.SetData(0, 0, "abc");
    EXPECT_FALSE(graph.Stale());
    EXPECT_FALSE(graph.Dirty());

    // Unlike titles and labels, cells are compared with regard to case, so abc to ABC is a change.
    graph.SetData(0, 0, "ABC");
    EXPECT_EQ("ABC", graph.Data(0, 0));
    EXPECT_TRUE(graph.Stale());
    EXPECT_TRUE(graph.Dirty());
}

TEST_F(GraphTest, DecimalsAreNotedAndNeverClearedByData) {
    EXPECT_FALSE(graph.DataHasDecimals());
    graph.SetData(3, 1, "2");
    EXPECT_FALSE(graph.DataHasDecimals());
    graph.SetData(3, 1, "2.5");
    EXPECT_TRUE(graph.DataHasDecimals());
    // The flag is not worked out again from the table: it stays set after 2.5 becomes 2, although
    // no decimal is left.
    graph.SetData(3, 1, "2");
    EXPECT_TRUE(graph.DataHasDecimals());
    graph.InitialiseVariables();
    EXPECT_FALSE(graph.DataHasDecimals());
}

TEST_F(GraphTest, IndexesOutOfRangeFailWithError9AndChangeNothing) {
    struct Row {
        const char* name;
        std::function<void(Graph&)> call;
    };
    // Items run from 0 to 255, columns from 0 to 4 and series names from 1 to 4. The cases try the
    // nearest index outside these limits, and column 0 has no series name.
    const Row rows[] = {
        {"set item 256", [](Graph& g) { g.SetData(256, 0, "x"); }},
        {"set series 5", [](Graph& g) { g.SetData(0, 5, "x"); }},
        {"set item -1", [](Graph& g) { g.SetData(-1, 0, "x"); }},
        {"get item 256", [](Graph& g) { g.Data(256, 0); }},
        {"get series 5", [](Graph& g) { g.Data(0, 5); }},
        {"get item -1", [](Graph& g) { g.Data(-1, 0); }},
        {"set series name 0", [](Graph& g) { g.SetDataSeriesLabel(0, "x"); }},
        {"set series name 5", [](Graph& g) { g.SetDataSeriesLabel(5, "x"); }},
        {"get series name 0", [](Graph& g) { g.DataSeriesLabel(0); }},
        {"get series name 5", [](Graph& g) { g.DataSeriesLabel(5); }},
    };
    graph.NoOfItems();
    Render();
    // The text form of the data serves as a snapshot, so a write that landed in some other cell
    // would show up as a difference.
    const QByteArray before = graph.GraphDataText();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.call(graph);
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_EQ(9, error.Number());
        }
        EXPECT_FALSE(graph.Stale());
        EXPECT_FALSE(graph.Dirty());
        EXPECT_EQ(before, graph.GraphDataText());
    }
}

TEST_F(GraphTest, ThreeDimensionsOnlyForBarAndPieCharts) {
    graph.SetGraph3D(true);
    EXPECT_TRUE(graph.Graph3D());
    graph.SetGraphType(ChartType::kLineGraph);
    EXPECT_FALSE(graph.Graph3D());
    EXPECT_FALSE(graph.CanBe3D());
    // Going to a line graph has switched three dimensions off for good; returning to a bar chart
    // does not bring them back.
    graph.SetGraphType(ChartType::kBarChart);
    EXPECT_FALSE(graph.Graph3D());

    graph.SetGraphType(ChartType::kScattergram);
    Render();
    // The request is refused for a scattergram, yet it still marks the picture for drawing.
    graph.SetGraph3D(true);
    EXPECT_FALSE(graph.Graph3D());
    EXPECT_TRUE(graph.Dirty());
}

TEST_F(GraphTest, SettersKeepValuesInRange) {
    struct Row {
        const char* name;
        std::function<void(Graph&)> set;
        std::function<int32_t(Graph&)> get;
        int32_t expected;
    };
    // Two rules are at work. An unknown graph or bar type becomes 0, while the number of series
    // moves to the nearest limit, so 0 gives 1 and 9 gives 4.
    const Row rows[] = {
        {"graph type 4", [](Graph& g) { g.SetGraphType(4); }, &Graph::GraphType, 0},
        {"graph type -1", [](Graph& g) { g.SetGraphType(-1); }, &Graph::GraphType, 0},
        {"graph type 3", [](Graph& g) { g.SetGraphType(3); }, &Graph::GraphType, 3},
        {"bar type 3", [](Graph& g) { g.SetBarChartType(3); }, &Peer::BarChartType, 0},
        {"bar type 2", [](Graph& g) { g.SetBarChartType(2); }, &Peer::BarChartType, 2},
        {"series 0", [](Graph& g) { g.SetNumberOfDataSeries(0); }, &Graph::NumberOfDataSeries, 1},
        {"series 9", [](Graph& g) { g.SetNumberOfDataSeries(9); }, &Graph::NumberOfDataSeries, 4},
        {"series 3", [](Graph& g) { g.SetNumberOfDataSeries(3); }, &Graph::NumberOfDataSeries, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graph g;
        row.set(g);
        EXPECT_EQ(row.expected, row.get(g));
    }
}

TEST_F(GraphTest, EqualValuesMarkNothingButDisplaySwitchesAlwaysDo) {
    Render();
    // These four values are already the current ones, so the setters must leave the picture alone.
    graph.SetGraphType(0);
    graph.SetBarChartType(0);
    graph.SetGraph3D(false);
    graph.SetNumberOfDataSeries(1);
    EXPECT_FALSE(graph.Dirty());

    struct Row {
        const char* name;
        std::function<void(Graph&)> set;
    };
    // Each switch is set to the value it already has. These setters do not compare, so even this
    // marks Dirty.
    const Row rows[] = {
        {"legend", [](Graph& g) { g.SetDisplayLegend(g.DisplayLegend()); }},
        {"best fit", [](Graph& g) { g.SetDisplayLineOfBestFit(g.DisplayLineOfBestFit()); }},
        {"correlation", [](Graph& g) { g.SetDisplayCorrelation(g.DisplayCorrelation()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Render();
        row.set(graph);
        EXPECT_TRUE(graph.Dirty());
    }
}

TEST_F(GraphTest, EraseAndInitialiseKeepDirtyAndWhatTheyDoNotReset) {
    graph.SetDisplayLegend(true);
    // Loads settings for which this test uses no setter. The digit at the end of a limit's name is
    // the axis, so axis 0 gets a minimum of 5 and axis 1 a maximum of 50.
    graph.LoadGraphDataText(
        "[Chartora Data File]\r\nDisplayLegend = True\r\nMinimum Value0 = 5\r\n"
        "Maximum Value1 = 50\r\n3DPieRotation = 30\r\nJoinPoints = True\r\nRow1 = \"a\",\"1\"\r\n");
    Render();
    graph.SetData(4, 2, "x");
    graph.SetDataSeriesLabel(1, "Apples");
    graph.SetGraphTitle("Title");
    Render();

    // Clears the data, the title and the series names, but leaves the legend, the axis limits, the
    // pie rotation and the joined points. It marks Stale and not Dirty, so the reset alone does
    // not ask for a new drawing.
    graph.InitialiseVariables();
    EXPECT_FALSE(graph.Dirty());
    EXPECT_TRUE(graph.Stale());
    EXPECT_TRUE(graph.DisplayLegend());
    EXPECT_EQ(5, Peer::AxisMinimum(graph, 0));
    EXPECT_EQ(50, Peer::AxisMaximum(graph, 1));
    EXPECT_EQ(30, Peer::Pie3DRotation(graph));
    EXPECT_TRUE(Peer::JoinPoints(graph));
    EXPECT_EQ("", graph.Data(4, 2));
    EXPECT_EQ("Series 1", graph.DataSeriesLabel(1));
    EXPECT_EQ("", graph.GraphTitle());

    // Puts data back and draws it, so that erasing is tested from a graph with a current picture.
    graph.SetData(0, 0, "x");
    Render();
    graph.EraseData();
    EXPECT_FALSE(graph.Dirty());
    EXPECT_TRUE(graph.Stale());
    EXPECT_FALSE(graph.GraphHasData());
}

TEST_F(GraphTest, PictureIsRenderedOnlyWhenAskedFor) {
    graph.SetData(0, 0, "Mon");
    graph.SetData(0, 1, "3");
    EXPECT_TRUE(graph.Dirty());
    const MetaFileHandle first = graph.hMF();
    EXPECT_FALSE(graph.Dirty());
    // Nothing changed since the first request, so the same picture is handed out again.
    EXPECT_EQ(first, graph.hMF());

    // Emptied again: the last picture drawn with data stays.
    graph.EraseData();
    // Erasing does not mark Dirty, so it takes another change to make the graph consider drawing.
    // With an empty table the request then clears the flag and keeps the old picture.
    graph.SetGraphTitle("changed");
    EXPECT_TRUE(graph.Dirty());
    EXPECT_EQ(first, graph.hMF());
    EXPECT_FALSE(graph.Dirty());
    EXPECT_FALSE(graph.GraphHasData());
}

// ---------------------------------------------------------------------------------------------
// Analysis

TEST_F(GraphTest, AnalysesCategoryTables) {
    Fill({{"Mon", "3"}, {"Tue", "5"}, {"Wed", "4"}});
    EXPECT_EQ(3, graph.NoOfItems());
    EXPECT_FALSE(graph.XYPlot());
    // The range always takes in zero here: the smallest value is 3, but the minimum is 0. The
    // maximum is the largest value, 5.
    EXPECT_EQ(0, Peer::DataMin(graph, 1));
    EXPECT_EQ(5, Peer::DataMax(graph, 1));
    EXPECT_TRUE(graph.GraphHasData());
    EXPECT_FALSE(graph.Stale());
}

TEST_F(GraphTest, DetectsXYTables) {
    struct Row {
        const char* name;
        std::vector<std::vector<QString>> table;
        bool xy;
    };
    // For an x-y table the labels must be numbers other than zero and there must be a value other
    // than zero as well. So 1990 with 3 qualifies, two labels of 0 do not, and labels 1 to 3 with
    // values 0 or empty do not either. The sign does not matter: -2 with 1 is an x-y table.
    const Row rows[] = {
        {"numeric labels with values", {{"1990", "3"}, {"1991", "5"}, {"1992", "4"}}, true},
        {"zero labels", {{"0", "3"}, {"0", "5"}}, false},
        {"numeric labels, zero or empty values", {{"1", "0"}, {"2", ""}, {"3", "0"}}, false},
        {"text labels", {{"Mon", "3"}, {"Tue", "5"}}, false},
        {"negative x", {{"-2", "1"}}, true},
        {"empty table", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graph g;
        for (size_t r = 0; r < row.table.size(); ++r) {
            for (size_t c = 0; c < row.table[r].size(); ++c) {
                g.SetData(static_cast<int32_t>(r), static_cast<int32_t>(c), row.table[r][c]);
            }
        }
        EXPECT_EQ(row.xy, g.XYPlot());
    }
}

TEST_F(GraphTest, XYTableForcesOneSeriesAndSignalsOnce) {
    int signalCount = 0;
    int seriesSeenInHandler = 0;
    int itemsSeenInHandler = 0;
    bool xySeenInHandler = false;
    // The handler reads the graph while the graph is still announcing the change. That must give
    // finished results and must not send the signal again, or the two would call each other
    // without end.
    QObject::connect(&graph, &Graph::PlotTypeChanged, [&] {
        ++signalCount;
        // Reading the graph from the handler analyses it again from the start.
        seriesSeenInHandler = graph.NumberOfDataSeries();
        itemsSeenInHandler = graph.NoOfItems();
        xySeenInHandler = graph.XYPlot();
    });
    // Starts from two series, so that the drop to one is caused by the analysis and not by the
    // default.
    graph.SetNumberOfDataSeries(2);
    Fill({{"1990", "3"}, {"1991", "5"}, {"1992", "4"}});
    // This read is what triggers the analysis. SetData only marks the table, so nothing was
    // signalled while it was being filled.
    EXPECT_EQ(1, graph.NumberOfDataSeries());
    EXPECT_TRUE(graph.XYPlot());
    EXPECT_EQ(1, signalCount);
    EXPECT_EQ(1, seriesSeenInHandler);
    EXPECT_EQ(3, itemsSeenInHandler);
    EXPECT_TRUE(xySeenInHandler);
    EXPECT_FALSE(graph.Stale());

    // Stops being one: signalled again; the count stays 1 until a caller sets it.
    graph.SetData(0, 0, "Mon");
    // No read comes between the three edits, so the half-changed table is not analysed and only
    // one more signal is sent.
    graph.SetData(1, 0, "Tue");
    graph.SetData(2, 0, "Wed");
    EXPECT_FALSE(graph.XYPlot());
    EXPECT_EQ(2, signalCount);
    EXPECT_FALSE(xySeenInHandler);
    EXPECT_EQ(1, graph.NumberOfDataSeries());
}

TEST_F(GraphTest, NumericTableWithNonZeroSeriesReadsOneSeries) {
    graph.SetNumberOfDataSeries(3);
    Fill({{"1", "2", "3", "4"}, {"2", "5", "6", "7"}});
    // Labels 1 and 2 are numbers with values beside them, which makes this an x-y table. That
    // allows one series, so the three that were asked for become one.
    EXPECT_EQ(1, graph.NumberOfDataSeries());
}

TEST_F(GraphTest, RangesCoverOnlyTheSeriesInUse) {
    Fill({{"Mon", "3", "100"}, {"Tue", "5"}});
    graph.SetData(5, 4, "-50");  // a row whose only text is in column 4
    // Row 5 counts as the third item, although its only text is in a series not in use and rows 2
    // to 4 are empty.
    EXPECT_EQ(3, graph.NoOfItems());
    EXPECT_EQ(0, Peer::DataMin(graph, 1));
    // With one series in use, the 100 in column 2 does not count.
    EXPECT_EQ(5, Peer::DataMax(graph, 1));

    graph.SetNumberOfDataSeries(2);
    // The peer reads stored results, so the table has to be analysed again after the number of
    // series changes.
    graph.NoOfItems();
    // Index 1 holds the range of all value series in use together, and index 0 that of column 0.
    EXPECT_EQ(100, Peer::DataMax(graph, 1));
    EXPECT_EQ(0, Peer::DataMin(graph, 1));
    graph.SetNumberOfDataSeries(4);
    graph.NoOfItems();
    EXPECT_EQ(-50, Peer::DataMin(graph, 1));
    EXPECT_EQ(0, Peer::DataMin(graph, 0));
}

TEST_F(GraphTest, FitsTheLeastSquaresLine) {
    Fill({{"1", "2"}, {"2", "4"}});
    graph.SetData(7, 1, "100");  // not plotted: no x value
    graph.NoOfItems();
    EXPECT_TRUE(Peer::CorrelationValid(graph));
    // For (1, 2) and (2, 4), n is 2 and the sums are Sx 3, Sy 6, Sxy 10 and Sxx 5. The slope is
    // (20 - 18) / (10 - 9) = 2 and the intercept is (6 - 2 * 3) / 2 = 0.
    EXPECT_DOUBLE_EQ(2, Peer::Slope(graph));
    EXPECT_DOUBLE_EQ(0, Peer::Intercept(graph));
    EXPECT_DOUBLE_EQ(1, Peer::Correlation(graph));
}

TEST_F(GraphTest, FitWithoutSpreadIsNotValidAndKeepsTheLastLine) {
    Fill({{"1", "2"}, {"2", "4"}});
    // Leaves a valid line with slope 2, whose figures the cases below must not disturb.
    graph.NoOfItems();
    ASSERT_TRUE(Peer::CorrelationValid(graph));

    struct Row {
        const char* name;
        std::vector<std::vector<QString>> table;
    };
    // With equal x or equal y there is no correlation to compute. In the last case 1e999 does not
    // fit in a double, so its points cannot lead to a valid fit either.
    const Row rows[] = {
        {"all x equal", {{"3", "1"}, {"3", "2"}, {"3", "5"}}},
        {"all y equal", {{"1", "7"}, {"2", "7"}, {"4", "7"}}},
        // Rounding leaves n Sxx - Sx Sx slightly below zero here, and slightly above below.
        {"equal fractions, negative trace",
         {{"0.7", "1"}, {"0.7", "2"}, {"0.7", "3"}, {"0.7", "9"}, {"0.7", "4"}}},
        {"equal fractions, positive trace", {{"0.3", "1"}, {"0.3", "2"}, {"0.3", "5"}}},
        {"text labels", {{"Mon", "1"}, {"Tue", "2"}}},
        {"values beyond a double", {{"1e999", "1"}, {"2", "1e999"}, {"3", "4"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The tables differ in length. Without erasing, rows of the five-row table would remain
        // under the three-row one and could give it a spread. Erasing does not reset the stored
        // line.
        graph.EraseData();
        Fill(row.table);
        graph.NoOfItems();
        // Only this flag tells that the fit failed. Slope, intercept and correlation still belong
        // to the earlier table, so code that uses them has to check the flag first.
        EXPECT_FALSE(Peer::CorrelationValid(graph));
        EXPECT_DOUBLE_EQ(2, Peer::Slope(graph));
        EXPECT_DOUBLE_EQ(0, Peer::Intercept(graph));
        EXPECT_DOUBLE_EQ(1, Peer::Correlation(graph));
    }
}

TEST_F(GraphTest, FitIsValidWheneverTheXValuesDiffer) {
    struct Row {
        const char* name;
        std::vector<std::vector<QString>> table;
        bool valid;
        double slope, intercept, correlation;
    };
    // Large x values close together are the hard case, since the squares nearly cancel. From
    // (1000000, 1) and (1000001, 3) the slope is 2 and the intercept 1 - 2 * 1000000 = -1999999.
    const Row rows[] = {
        {"a million and one more", {{"1000000", "1"}, {"1000001", "3"}}, true, 2, -1999999, 1},
        {"far from zero, falling",
         {{"1000000000", "9"}, {"1000000001", "6"}, {"1000000002", "3"}},
         true,
         -3,
         3000000009,
         -1},
        {"small steps", {{"0.001", "1"}, {"0.002", "2"}, {"0.003", "3"}}, true, 1000, 0, 1},
        {"one point", {{"4", "2"}}, false, 0, 0, 0},
        {"no spread either way", {{"5", "5"}, {"5", "5"}, {"5", "5"}}, false, 0, 0, 0},
        {"x a million, all equal", {{"1000000", "1"}, {"1000000", "3"}}, false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        graph.EraseData();
        Fill(row.table);
        graph.NoOfItems();
        ASSERT_EQ(row.valid, Peer::CorrelationValid(graph));
        // Without a valid fit the graph keeps the previous line, so the zeros in these cases are
        // not compared.
        if (!row.valid) continue;
        EXPECT_NEAR(row.slope, Peer::Slope(graph), 1e-9 * std::abs(row.slope));
        // The tolerance grows with the expected value. The added 1 leaves room when the intercept
        // should be 0, as with the small steps.
        EXPECT_NEAR(row.intercept, Peer::Intercept(graph), 1e-6 * (1 + std::abs(row.intercept)));
        EXPECT_NEAR(row.correlation, Peer::Correlation(graph), 1e-12);
    }
}

TEST_F(GraphTest, EmptyTableAnalysesToNothing) {
    EXPECT_EQ(0, graph.NoOfItems());
    EXPECT_FALSE(graph.XYPlot());
    EXPECT_FALSE(Peer::CorrelationValid(graph));
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(0, Peer::DataMin(graph, c));
        EXPECT_EQ(0, Peer::DataMax(graph, c));
    }
}

// ---------------------------------------------------------------------------------------------
// Dialogs, through a stand-in without windows

namespace {

class GraphDialogsTest : public GraphTest {
  protected:
    // Not owned. It points into the object the graph received from the factory and is null until
    // the factory has run.
    FakeGraphDialogs* dialogs = nullptr;
    int redraws = 0;

    void SetUp() override {
        // The pointer is noted before ownership passes to the graph. The graph goes on using the
        // same dialogs in later calls, which is why a test can set onShow between two of them.
        graph.SetDialogsFactory([this] {
            auto made = std::make_unique<FakeGraphDialogs>();
            dialogs = made.get();
            return made;
        });
        QObject::connect(&graph, &Graph::RedrawGraph, [this] {
            ++redraws;
            // The graph must be Dirty before it sends the signal, or a listener asking for the
            // picture would get the old one.
            EXPECT_TRUE(graph.Dirty());
        });
    }
};

}  // namespace

TEST_F(GraphDialogsTest, WithoutAFactoryNothingIsShown) {
    // A separate graph, because SetUp has already given the fixture's graph a factory.
    Graph plain;
    plain.ShowOptions();
    plain.ShowGraphTools();
    EXPECT_FALSE(plain.Dirty());
}

TEST_F(GraphDialogsTest, BarOptionsShowTheDataRangeAndComeBack) {
    Fill({{"Mon", "3"}, {"Tue", "12.5"}});
    graph.NoOfItems();
    Render();
    bool first = true;
    graph.ShowOptions();
    ASSERT_NE(nullptr, dialogs);
    ASSERT_EQ(1u, dialogs->barShown.size());
    const BarChartOptionValues shown = dialogs->barShown[0];
    // While the scale is automatic, the dialog shows the limits of the data, here 0 to 12.5.
    EXPECT_EQ("0", shown.MinValue);
    EXPECT_EQ("12.5", shown.MaxValue);
    EXPECT_TRUE(shown.AutoScale);
    EXPECT_EQ(0, shown.BarType);
    // The colours are optional. The fallback -2 differs from the expected colour, so a missing one
    // fails the check and does not throw.
    EXPECT_EQ(0xFFC080, shown.BackgroundColour3D.value_or(-2));
    EXPECT_EQ(0x0000FF, shown.HistogramColour.value_or(-2));

    dialogs->onShow = [&first](FakeGraphDialogs& d) {
        // Answers only the first time. The later call just records what is shown, so the limits
        // set here can be seen coming back.
        if (!first) return;
        first = false;
        // Starts from the values shown, as a user does who changes some fields and leaves the
        // rest.
        BarChartOptionValues v = d.barShown.back();
        v.AutoScale = false;
        v.MinValue = "2";
        v.MaxValue = "10";
        v.BarType = 2;
        v.DisplayLegend = true;
        v.HistogramColour.reset();  // nothing selected: keeps the setting
        v.BackgroundColour3D = 0x00FFFF;
        emit d.ReadBarChartOptions(v);
    };
    graph.ShowOptions();
    // One answer gives one redraw, however many settings it changes.
    EXPECT_EQ(1, redraws);
    EXPECT_FALSE(Peer::AutoScale(graph));
    EXPECT_EQ(2, Peer::AxisMinimum(graph, 1));
    EXPECT_EQ(10, Peer::AxisMaximum(graph, 1));
    EXPECT_EQ(2, Peer::BarChartType(graph));
    EXPECT_TRUE(graph.DisplayLegend());
    EXPECT_EQ(0x0000FF, Peer::HistogramColour(graph));
    EXPECT_EQ(0x00FFFF, Peer::Background3DColour(graph));

    // The user's limits are shown next time.
    graph.ShowOptions();
    EXPECT_EQ("2", dialogs->barShown.back().MinValue);
    EXPECT_EQ("10", dialogs->barShown.back().MaxValue);
}

TEST_F(GraphDialogsTest, PieOptionsMapLabelsAndPosition) {
    graph.SetGraphType(ChartType::kPieChart);
    graph.LoadGraphDataText(
        "[Chartora Data File]\r\nGraphType = PieChart\r\n"
        "PieLabels = Labels and Percentages\r\nPieStartingAngle = 45\r\n");
    dialogs = nullptr;
    graph.ShowOptions();
    ASSERT_NE(nullptr, dialogs);
    ASSERT_EQ(1u, dialogs->pieShown.size());
    EXPECT_TRUE(dialogs->pieShown[0].Labels);
    EXPECT_TRUE(dialogs->pieShown[0].Percentages);
    EXPECT_EQ(-1, dialogs->pieShown[0].Position);  // 45 degrees has no button

    dialogs->onShow = [](FakeGraphDialogs& d) {
        PieChartOptionValues v = d.pieShown.back();
        v.Labels = false;
        // Position is still -1 here, so this answer changes the labels and has no angle to set.
        emit d.ReadPieChartOptions(v);  // no position selected
        v.Position = 3;
        emit d.ReadPieChartOptions(v);
    };
    graph.ShowOptions();
    EXPECT_EQ(PieLabelType::kPercentages, Peer::PieLabels(graph));
    // Position 3 means three quarter turns, 3 * 90 = 270 degrees.
    EXPECT_EQ(270, Peer::PieStartingAngle(graph));
    EXPECT_EQ(2, redraws);
}

TEST_F(GraphDialogsTest, LineOptionsCarryBothAxesAndThePointType) {
    graph.SetGraphType(ChartType::kScattergram);
    Fill({{"1", "2"}, {"4", "8"}});
    graph.NoOfItems();
    graph.ShowOptions();
    ASSERT_EQ(1u, dialogs->lineShown.size());
    const LineGraphOptionValues shown = dialogs->lineShown[0];
    EXPECT_EQ(ChartType::kScattergram, shown.GraphType);
    // The x range is widened to zero like the values, so x from 1 to 4 is shown as 0 to 4.
    EXPECT_EQ("0", shown.MinXValue);
    EXPECT_EQ("4", shown.MaxXValue);
    EXPECT_EQ("8", shown.MaxYValue);
    EXPECT_EQ(PointKind::kCross, shown.DotType);

    dialogs->onShow = [](FakeGraphDialogs& d) {
        LineGraphOptionValues v = d.lineShown.back();
        v.MinXValue = "-1";
        v.MaxXValue = "9";
        v.MinYValue = "0.5";
        v.MaxYValue = "20";
        v.DotType = PointKind::kCircle;
        v.LineOfBestFit = true;
        v.Correlation = true;
        emit d.ReadLineGraphOptions(v);
    };
    graph.ShowOptions();
    EXPECT_EQ(-1, Peer::AxisMinimum(graph, 0));
    EXPECT_EQ(9, Peer::AxisMaximum(graph, 0));
    // One half is exact in binary, so it can be compared without a tolerance.
    EXPECT_EQ(0.5, Peer::AxisMinimum(graph, 1));
    EXPECT_EQ(20, Peer::AxisMaximum(graph, 1));
    EXPECT_EQ(PointKind::kCircle, Peer::PointType(graph));
    EXPECT_TRUE(graph.DisplayLineOfBestFit());
    EXPECT_TRUE(graph.DisplayCorrelation());
    EXPECT_EQ(1, redraws);
}

TEST_F(GraphDialogsTest, ToolWindowStoresTypeAnd3DDirectly) {
    graph.SetGraph3D(true);
    graph.ShowGraphTools();
    ASSERT_EQ(1u, dialogs->toolsShown.size());
    // There is no data yet, so the options are not offered. They become available once a cell is
    // filled below.
    EXPECT_FALSE(dialogs->toolsShown[0].OptionsEnabled);
    EXPECT_TRUE(dialogs->toolsShown[0].Graph3D);

    dialogs->onShow = [](FakeGraphDialogs& d) {
        // The order matters: the type changes first, so Make3D reaches a line graph, for which
        // SetGraph3D would refuse.
        emit d.GraphTypeChanged(ChartType::kLineGraph);
        emit d.Make3D(true);
        emit d.GraphTitleChanged("Same");
        emit d.GraphTitleChanged("Same");
    };
    graph.SetData(0, 0, "a");
    graph.ShowGraphTools();
    EXPECT_TRUE(dialogs->toolsShown.back().OptionsEnabled);
    EXPECT_EQ(ChartType::kLineGraph, graph.GraphType());
    EXPECT_TRUE(graph.Graph3D());  // a three-dimensional line graph, from the tool window only
    EXPECT_EQ("Same", graph.GraphTitle());
    // All four signals cause a redraw, including the second title, which changes nothing.
    EXPECT_EQ(4, redraws);
}

TEST_F(GraphDialogsTest, ToolWindowOpensTheOptionsOfTheCurrentType) {
    dialogs = nullptr;
    graph.ShowGraphTools();
    dialogs->onShow = [](FakeGraphDialogs& d) {
        // The handler also runs for the options dialog that it opens itself. By then lineShown has
        // an entry, which stops it from opening another one.
        if (d.toolsShown.size() == 2 && d.lineShown.empty()) {
            emit d.GraphTypeChanged(ChartType::kLineGraph);
            emit d.ShowOptions();
        }
    };
    graph.ShowGraphTools();
    EXPECT_EQ(1u, dialogs->lineShown.size());
    // The new type was stored before the options were asked for, so the line dialog opens and not
    // the one for bars.
    EXPECT_EQ(ChartType::kLineGraph, dialogs->lineShown[0].GraphType);
}
