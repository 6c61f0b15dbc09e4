// Rendering speed of the chart engine: both passes of one picture, for the largest charts the
// data table can hold.
#include <benchmark/benchmark.h>

#include <QString>
#include <cmath>

#include "ChartBench.h"
#include "chart/engine/Graph.h"

namespace {

// Renders the graph again and again, alternating its title so that every pass records anew.
void RenderRepeatedly(benchmark::State& state, Graph& graph) {
    bool odd = false;
    for (auto _ : state) {
        graph.SetGraphTitle(odd ? "Odd" : "Even");
        odd = !odd;
        benchmark::DoNotOptimize(graph.hMF());
    }
}

void BM_Bars3D_256x4(benchmark::State& state) {
    ChartBench::EnsureApplication();
    Graph graph;
    ChartBench::FillBars(graph, true);
    RenderRepeatedly(state, graph);
}
BENCHMARK(BM_Bars3D_256x4)->Unit(benchmark::kMillisecond);

void BM_FourPies(benchmark::State& state) {
    ChartBench::EnsureApplication();
    Graph graph;
    graph.SetGraphType(ChartType::kPieChart);
    graph.SetNumberOfDataSeries(4);
    graph.SetDisplayLegend(true);
    for (int row = 0; row < 12; ++row) {
        graph.SetData(row, 0, QString("Slice %1").arg(row));
        for (int series = 1; series <= 4; ++series) {
            graph.SetData(row, series, QString::number(row + series));
        }
    }
    RenderRepeatedly(state, graph);
}
BENCHMARK(BM_FourPies)->Unit(benchmark::kMillisecond);

void BM_Scattergram256BestFit(benchmark::State& state) {
    ChartBench::EnsureApplication();
    Graph graph;
    graph.SetGraphType(ChartType::kScattergram);
    graph.SetDisplayLineOfBestFit(true);
    graph.SetDisplayCorrelation(true);
    for (int row = 0; row < Graph::kRows; ++row) {
        graph.SetData(row, 0, QString::number(row + 1));
        graph.SetData(row, 1, QString::number(row * 0.5 + 10 * std::sin(row)));
    }
    RenderRepeatedly(state, graph);
}
BENCHMARK(BM_Scattergram256BestFit)->Unit(benchmark::kMillisecond);

}  // namespace
