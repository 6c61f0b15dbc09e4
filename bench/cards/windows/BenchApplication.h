#pragma once

#include <QApplication>

// The one application object of the card benchmarks, on the offscreen platform unless
// QT_QPA_PLATFORM names another, made on first use by whichever benchmark needs widgets. It is
// never destroyed: at the program's end Qt's own statics made after it (the input devices' list)
// are gone before it would go.
inline QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "bench_cards";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* application = new QApplication(argc, argv);
    return *application;
}
