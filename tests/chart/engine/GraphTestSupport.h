/*
 * Supplies the chart tests with a view of a graph's private state, a fixed colour table and
 * dialogs that open no window. The peer only reads, so a test brings the graph up to date before
 * using it. The colour guard has to exist before the graph whose defaults it should affect. The
 * fake dialogs are handed to a graph by a factory, and they call the test's handler while the
 * graph is still inside its show call.
 */
#pragma once

#include <QString>
#include <vector>

#include "chart/engine/Graph.h"
#include "chart/engine/GraphDialogs.h"
#include "platform/resources/Colours.h"

// Reads the graph's private state for the chart tests.
struct GraphTestPeer {
    static Graph& Self(Graph& g) { return g; }
    // Returns the stored result without analysing the table, and the index is not checked, so it
    // must be a column from 0 to 4.
    static double DataMin(const Graph& g, int c) { return g.m_DataMin[static_cast<size_t>(c)]; }
    static double DataMax(const Graph& g, int c) { return g.m_DataMax[static_cast<size_t>(c)]; }
    static double Slope(const Graph& g) { return g.m_Slope; }
    static double Intercept(const Graph& g) { return g.m_Intercept; }
    static double Correlation(const Graph& g) { return g.m_Correlation; }
    static bool CorrelationValid(const Graph& g) { return g.m_CorrelationValid; }
    static int32_t BarChartType(const Graph& g) { return g.m_BarChartType; }
    static int32_t PieLabels(const Graph& g) { return g.m_PieLabels; }
    static int16_t PieStartingAngle(const Graph& g) { return g.m_PieStartingAngle; }
    static int16_t Pie3DElevation(const Graph& g) { return g.m_Pie3DElevation; }
    static int16_t Pie3DRotation(const Graph& g) { return g.m_Pie3DRotation; }
    static int32_t PointType(const Graph& g) { return g.m_PointType; }
    static bool JoinPoints(const Graph& g) { return g.m_JoinPoints; }
    static bool UseColour(const Graph& g) { return g.m_UseColour; }
    static bool AutoScale(const Graph& g) { return g.m_AutoScale; }
    static int32_t Background3DColour(const Graph& g) { return g.m_Background3DColour; }
    static int32_t HistogramColour(const Graph& g) { return g.m_HistogramColour; }
    static double AxisMinimum(const Graph& g, int a) {
        return g.m_AxisMinimum[static_cast<size_t>(a)];
    }
    static double AxisMaximum(const Graph& g, int a) {
        return g.m_AxisMaximum[static_cast<size_t>(a)];
    }
    static int32_t SortIndex(const Graph& g, int row) {
        return g.m_SortIndex[static_cast<size_t>(row)];
    }
    // The field as stored. The graph's own getter analyses a changed table first, which can bring
    // the number down to 1.
    static int32_t StoredSeriesCount(const Graph& g) { return g.m_NumberOfDataSeries; }
};

// The colour table the graph's defaults come from, replaced for one test.
class ScopedGraphColours {
  public:
    // The old table is copied before the body replaces it.
    ScopedGraphColours() : saved_(General::ColourTable) {
        General::ColourTable = {{"RED", 0x0000FF}, {"LIGHT BLUE", 0xFFC080}, {"YELLOW", 0x00FFFF}};
    }
    ~ScopedGraphColours() { General::ColourTable = saved_; }
    // A copy would put the old table back when it is destroyed, even while the first object is
    // still in use.
    ScopedGraphColours(const ScopedGraphColours&) = delete;
    ScopedGraphColours& operator=(const ScopedGraphColours&) = delete;

  private:
    std::vector<ColourEntry> saved_;
};

// Dialogs without windows: each Show records what it was given and then plays the user's part
// by emitting what the test queued for it.
class FakeGraphDialogs : public GraphDialogs {
  public:
    std::vector<BarChartOptionValues> barShown;
    std::vector<PieChartOptionValues> pieShown;
    std::vector<LineGraphOptionValues> lineShown;
    std::vector<GraphToolsValues> toolsShown;
    // May be left empty, and the dialogs then only record.
    std::function<void(FakeGraphDialogs&)> onShow;

    void ShowBarChartOptions(const BarChartOptionValues& v) override {
        // Recorded before the handler runs, so the handler can take these values from the end of
        // the list and answer with a changed copy.
        barShown.push_back(v);
        Play();
    }
    void ShowPieChartOptions(const PieChartOptionValues& v) override {
        pieShown.push_back(v);
        Play();
    }
    void ShowLineGraphOptions(const LineGraphOptionValues& v) override {
        lineShown.push_back(v);
        Play();
    }
    void ShowGraphTools(const GraphToolsValues& v) override {
        toolsShown.push_back(v);
        Play();
    }

  private:
    void Play() {
        // Runs before the show call returns, and may itself lead to another one, so a handler that
        // opens dialogs needs its own stop condition.
        if (onShow) onShow(*this);
    }
};
