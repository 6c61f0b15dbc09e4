#pragma once

#include <QApplication>

// The sheet windows need an application; one serves every benchmark of the program, on the
// offscreen platform, whichever benchmark runs first.
inline QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "bench_sheet";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}
