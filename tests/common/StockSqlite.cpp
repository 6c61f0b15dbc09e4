/*
 * Runs the installed sqlite3 program as a child process, found anew at each use. RunStockSqlite
 * passes its statements as an argument and waits for the end, while StockSqliteReader feeds the
 * program through standard input, so that the transaction begun in its constructor outlasts it.
 */
#include "common/StockSqlite.h"

#include <QStandardPaths>

namespace TestSupport {
namespace {

QString Program() {
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

constexpr int kWaitMs = 20000;

}  // namespace

bool HasStockSqlite() {
    return !Program().isEmpty();
}

QString RunStockSqlite(const QString& path, const QString& sql, bool* ok) {
    QProcess sqlite;
    sqlite.start(Program(), {path, sql});
    const bool finished = sqlite.waitForFinished(kWaitMs);
    const bool succeeded =
        finished && sqlite.exitStatus() == QProcess::NormalExit && sqlite.exitCode() == 0;
    if (ok != nullptr) *ok = succeeded;
    const QByteArray text =
        succeeded ? sqlite.readAllStandardOutput() : sqlite.readAllStandardError();
    return QString::fromUtf8(text).remove(QLatin1Char('\r')).trimmed();
}

StockSqliteReader::StockSqliteReader(const QString& path, const QString& table) {
    process_.start(Program(), {QStringLiteral("-batch"), path});
    // On failure holding_ stays false, so a test must check Holding() before it relies on the
    // lock.
    if (!process_.waitForStarted(kWaitMs)) return;
    // The answer to the read shows that the transaction holds the file.
    process_.write(
        QStringLiteral("BEGIN;\nSELECT 'held', count(*) FROM %1;\n").arg(table).toUtf8());
    QByteArray seen;
    // Output can come in pieces, so it is gathered until the marker shows; a wait that fails or
    // times out ends the loop.
    while (!seen.contains("held") && process_.waitForReadyRead(kWaitMs))
        seen += process_.readAllStandardOutput();
    holding_ = seen.contains("held");
}

StockSqliteReader::~StockSqliteReader() {
    Release();
}

void StockSqliteReader::Release() {
    // Lets the destructor follow an explicit Release().
    if (process_.state() == QProcess::NotRunning) return;
    process_.write("COMMIT;\n.quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kWaitMs)) process_.kill();
    process_.waitForFinished(kWaitMs);
    holding_ = false;
}

}  // namespace TestSupport
