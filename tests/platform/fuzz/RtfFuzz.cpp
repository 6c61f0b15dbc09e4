// Feeds arbitrary bytes to the RTF reader: it may not crash, hang or read out of bounds, and
// what it reads must hold together: the plain text agrees with the document read, and the
// document written again reads back to the same text.
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "platform/richtext/Rtf.h"

namespace {

QGuiApplication& Application() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Application();
    if (size > 256 * 1024) return 0;
    const QString rtf =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static QTextDocument document;
    Rtf::Read(rtf, document);
    const QString text = Rtf::PlainText(rtf);
    if (text != document.toPlainText()) __builtin_trap();

    const QString written = Rtf::Write(document);
    for (const QChar c : written) {
        if (c.unicode() > 127) __builtin_trap();
    }
    if (Rtf::PlainText(written) != text) __builtin_trap();
    return 0;
}
