// Export Graph's speed: the bar chart of 256 items by 4 series, flat and in 3-D, rendered and
// written as an enhanced metafile, beside gnuplot writing the same chart to an EMF in the same
// run. The targets: the render and export in the process take no longer than gnuplot's whole
// process less its start-up (its one-point plot), and the command-line exporter's whole process
// no longer than gnuplot's. Benchmarks with /0 are the flat chart, /1 the 3-D one.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <vector>

#include "ChartBench.h"
#include "chart/engine/Graph.h"

namespace {

QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

QString ScratchFile(const QString& name) {
    return Scratch().filePath(name);
}

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
}

// gnuplot's scripts and the data they plot: the items and values of ChartBench::FillBars, the
// same title, legend and upright item labels, at the exporter's picture size.
QString GnuplotScript(int chart) {
    static const bool written = [] {
        QString data;
        for (int row = 0; row < Graph::kRows; ++row) {
            data += QStringLiteral("\"Item %1\"").arg(row);
            for (int series = 1; series <= 4; ++series) {
                data += QLatin1Char(' ') + QString::number(ChartBench::BarValue(row, series));
            }
            data += QLatin1Char('\n');
        }
        WriteText(ScratchFile("bars.dat"), data);
        const QString common = QStringLiteral(
            "set terminal emf size 1600,600 font \"Arial,10\"\n"
            "set title \"Even\"\n"
            "set style fill solid border -1\n"
            "set key outside right\n"
            "set xtics rotate by -90 font \",4\"\n");
        WriteText(ScratchFile("flat.gp"),
                  common + QStringLiteral("set output \"flat.emf\"\n"
                                          "set style data histograms\n"
                                          "set style histogram clustered gap 1\n"
                                          "plot for [s=2:5] \"bars.dat\" using s:xtic(1) "
                                          "title sprintf(\"Series %d\", s-1)\n"));
        WriteText(ScratchFile("3d.gp"),
                  common + QStringLiteral("set output \"3d.emf\"\n"
                                          "set boxwidth 0.8\n"
                                          "set boxdepth 0.3\n"
                                          "set view 60,30\n"
                                          "set grid\n"
                                          "splot for [s=2:5] \"bars.dat\" using 0:(s-1):s:xtic(1) "
                                          "with boxes title sprintf(\"Series %d\", s-1)\n"));
        WriteText(ScratchFile("point.gp"), QStringLiteral("set terminal emf\n"
                                                          "set output \"point.emf\"\n"
                                                          "set xrange [0:2]\n"
                                                          "set yrange [0:2]\n"
                                                          "plot \"-\" with points notitle\n"
                                                          "1 1\n"
                                                          "e\n"));
        return true;
    }();
    (void)written;
    const char* names[] = {"flat.gp", "3d.gp", "point.gp"};
    return ScratchFile(QString::fromLatin1(names[chart]));
}

// Runs a program to its end in the scratch folder; its time in milliseconds, or a negative
// value when it could not be run or failed.
double RunProcess(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(Scratch().path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_RenderAndExportEmfInMemory(benchmark::State& state) {
    ChartBench::EnsureApplication();
    Graph graph;
    ChartBench::FillBars(graph, state.range(0) == 1);
    bool odd = false;
    qsizetype bytes = 0;
    for (auto _ : state) {
        graph.SetGraphTitle(odd ? "Odd" : "Even");  // so that every export renders anew
        odd = !odd;
        bytes = graph.ExportGraphData().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["emf_bytes"] = double(bytes);
}
BENCHMARK(BM_RenderAndExportEmfInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The render alone, to set the export beside.
void BM_RenderOnly(benchmark::State& state) {
    ChartBench::EnsureApplication();
    Graph graph;
    ChartBench::FillBars(graph, state.range(0) == 1);
    bool odd = false;
    for (auto _ : state) {
        graph.SetGraphTitle(odd ? "Odd" : "Even");
        odd = !odd;
        benchmark::DoNotOptimize(graph.hMF());
    }
}
BENCHMARK(BM_RenderOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole processes side by side, each iteration running the three in turn so that a busy
// machine weighs on all alike: the exporter, gnuplot drawing the same chart, and gnuplot's
// one-point plot. The iteration time is the exporter's; the counters give the medians in
// milliseconds and the two target ratios (at most 1 where the target is met).
void BM_ExporterProcessBesideGnuplot(benchmark::State& state) {
    ChartBench::EnsureApplication();
    const QString gnuplot = QStandardPaths::findExecutable(QStringLiteral("gnuplot"));
    if (gnuplot.isEmpty()) {
        state.SkipWithError("gnuplot is not installed (scripts/deps installs gnuplot-nox)");
        return;
    }
    const int chart = static_cast<int>(state.range(0));
    const QString kind = chart == 1 ? QStringLiteral("3d") : QStringLiteral("flat");
    const QString tabulonOutput = ScratchFile(QStringLiteral("tabulon-%1.emf").arg(kind));

    Graph graph;  // the in-process render and export of the same chart
    ChartBench::FillBars(graph, chart == 1);
    bool odd = false;

    std::vector<double> inProcess, exporter, plotter, startup;
    for (auto _ : state) {
        graph.SetGraphTitle(odd ? "Odd" : "Even");
        odd = !odd;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(graph.ExportGraphData());
        inProcess.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        exporter.push_back(RunProcess(QStringLiteral(TABULON_EMF_EXPORT), {kind, tabulonOutput}));
        plotter.push_back(RunProcess(gnuplot, {GnuplotScript(chart)}));
        startup.push_back(RunProcess(gnuplot, {GnuplotScript(2)}));
        if (exporter.back() < 0 || plotter.back() < 0 || startup.back() < 0) {
            state.SkipWithError("a process did not finish");
            return;
        }
        state.SetIterationTime(exporter.back() / 1000);
    }
    const double gnuplotWork = Median(plotter) - Median(startup);
    state.counters["render_export_ms"] = Median(inProcess);
    state.counters["exporter_ms"] = Median(exporter);
    state.counters["gnuplot_ms"] = Median(plotter);
    state.counters["gnuplot_startup_ms"] = Median(startup);
    state.counters["inprocess_vs_gnuplot_work"] = Median(inProcess) / gnuplotWork;
    state.counters["exporter_vs_gnuplot"] = Median(exporter) / Median(plotter);
    state.counters["emf_bytes"] = double(QFile(tabulonOutput).size());
    state.counters["gnuplot_emf_bytes"] =
        double(QFile(ScratchFile(chart == 1 ? "3d.emf" : "flat.emf")).size());
}
BENCHMARK(BM_ExporterProcessBesideGnuplot)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
