/*
 * Finds fixtures and output files, compares bytes and turns Qt's warnings into test failures. Both
 * folders come from macros set when the tests are built. FailOnQtWarnings swaps the process-wide
 * message handler and puts the previous one back, so nested ones must end in reverse order.
 */
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace TestSupport {

QString DataPath(const QString& name) {
    return QStringLiteral(TABULON_TEST_DATA) + QLatin1Char('/') + name;
}

QString ArtefactPath(const QString& name) {
    const QString dir = QStringLiteral(TABULON_TEST_OUTPUT);
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same result as an empty one.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString DescribeDifference(const QByteArray& expected, const QByteArray& actual) {
    // Bytes are compared before sizes: "abc" against "abd!" reports offset 2, expected 0x63, got
    // 0x64, and not the lengths.
    const qsizetype common = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (expected[i] != actual[i]) {
            return QStringLiteral("first difference at offset %1: expected 0x%2, got 0x%3")
                .arg(i)
                .arg(static_cast<uint8_t>(expected[i]), 2, 16, QLatin1Char('0'))
                .arg(static_cast<uint8_t>(actual[i]), 2, 16, QLatin1Char('0'));
        }
    }
    if (expected.size() != actual.size()) {
        return QStringLiteral("sizes differ: expected %1 bytes, got %2")
            .arg(expected.size())
            .arg(actual.size());
    }
    return {};
}

namespace {

bool IsTestPlatformNote(const QString& message) {
    return message.startsWith(QLatin1String("This plugin does not support ")) ||
           message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void FailOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Messages let through here are dropped, not passed on to the previous handler.
    if (type == QtDebugMsg || type == QtInfoMsg || IsTestPlatformNote(message)) return;
    ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

}  // namespace

FailOnQtWarnings::FailOnQtWarnings() : previous_(qInstallMessageHandler(FailOnWarning)) {}

FailOnQtWarnings::~FailOnQtWarnings() {
    qInstallMessageHandler(previous_);
}

}  // namespace TestSupport
