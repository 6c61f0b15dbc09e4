#pragma once

#include <QApplication>

// The widgets need an application; one serves every benchmark of the program, whichever
// benchmark runs first.
inline QApplication& BenchApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_platform";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
