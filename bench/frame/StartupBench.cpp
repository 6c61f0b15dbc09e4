// Time from starting the program with "/n" to its frame being shown: the program is started as
// a separate process (offscreen, with its own socket name and temporary folder) and reports the
// moment its frame is up on its standard output when TABULON_STARTUP_PROBE is set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_frame";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Starts the program, waits for the frame, then ends the process. Returns the milliseconds
// from the start to the frame, or a negative value when the frame never came.
double StartOnce(const QString& scratchDir) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    environment.insert(QStringLiteral("TABULON_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("TABULON_LINK_SOCKET"), scratchDir + QStringLiteral("/link"));
    // The process is killed once timed, so its private folder is made where the bench cleans up.
    environment.insert(QStringLiteral("TEMP"), scratchDir);
    QProcess program;
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(TABULON_EXECUTABLE), {QStringLiteral("/n")});
    QByteArray output;
    double elapsed = -1;
    while (clock.elapsed() < 10000 && program.waitForReadyRead(10000)) {
        output += program.readAllStandardOutput();
        if (output.contains("TABULON_FRAME_SHOWN")) {
            elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    program.kill();
    program.waitForFinished(5000);
    return elapsed;
}

void BM_StartupToFrameShown(benchmark::State& state) {
    Application();
    QTemporaryDir scratchDir;
    for (auto _ : state) {
        const double ms = StartOnce(scratchDir.path());
        if (ms < 0) {
            state.SkipWithError("the frame was not shown");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_StartupToFrameShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
