#pragma once

#include <QGuiApplication>
#include <QString>

#include "chart/engine/Geometry.h"
#include "chart/engine/Graph.h"
#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"

// What the chart benchmarks and the command-line exporter share: the application the fonts
// need, the chart engine's start-up state, and the largest bar chart the table holds.
namespace ChartBench {

// The colour table and the projections, as the program's start-up fills them.
inline void StartChartEngine() {
    static const bool started = [] {
        Resources::EnsureResources();
        General::LoadColourTable(Resources::kDefaultColours);
        Geometry::InitProjections();
        return true;
    }();
    (void)started;
}

// One GUI application serves every benchmark of the program, whichever benchmark made it; the
// chart engine is started with it.
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "bench_chart";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
    StartChartEngine();
}

// The value of one bar, also written into the data file of the comparison program.
inline int BarValue(int row, int series) {
    return (row * 7 + series * 13) % 50 + 1;
}

// 256 items of 4 series, with the legend, flat or in 3-D.
inline void FillBars(Graph& graph, bool threeD) {
    graph.SetGraph3D(threeD);
    graph.SetNumberOfDataSeries(4);
    graph.SetDisplayLegend(true);
    for (int row = 0; row < Graph::kRows; ++row) {
        graph.SetData(row, 0, QString("Item %1").arg(row));
        for (int series = 1; series <= 4; ++series) {
            graph.SetData(row, series, QString::number(BarValue(row, series)));
        }
    }
}

}  // namespace ChartBench
