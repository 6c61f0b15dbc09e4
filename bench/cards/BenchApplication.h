#pragma once

#include <QApplication>

// The one application object of the card benchmarks, on the offscreen platform, made on first
// use by whichever benchmark needs widgets.
inline QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "bench_cards";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}
