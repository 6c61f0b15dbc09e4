// A small command-line exporter: records the benchmarks' bar chart of 256 items by 4 series and
// writes it to an enhanced-metafile file, as Export Graph does, in one short process.
//
//   emf_export flat|3d FILE.emf
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../chart/engine/ChartBench.h"
#include "chart/engine/Graph.h"
#include "platform/base/AppError.h"

int main(int argc, char* argv[]) {
    if (argc != 3 || (std::strcmp(argv[1], "flat") != 0 && std::strcmp(argv[1], "3d") != 0)) {
        std::fprintf(stderr, "usage: emf_export flat|3d FILE.emf\n");
        return 2;
    }
    // The fonts that measure the texts need a GUI application, but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ChartBench::StartChartEngine();
    Graph graph;
    ChartBench::FillBars(graph, std::strcmp(argv[1], "3d") == 0);
    try {
        graph.ExportGraph(QString::fromLocal8Bit(argv[2]));
    } catch (const AppError& error) {
        std::fprintf(stderr, "emf_export: %s\n", qPrintable(error.Description()));
        return 1;
    }
    // The file is complete and in place: the process ends without taking the application's
    // fonts and windows system apart, which a short-lived tool has no need of.
    std::fflush(nullptr);
    std::_Exit(0);
}
