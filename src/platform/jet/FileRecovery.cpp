#include "platform/jet/FileRecovery.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include "platform/jet/Catalogue.h"
#include "platform/jet/JetError.h"

namespace jet {
namespace {

// SQLite finds a hot journal at the first read of the file.
int FirstRead(sqlite3* db) {
    return sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
}

void RollBackUnfinishedWrite(const QString& path) {
    const Connection writer(path, SQLITE_OPEN_READWRITE);
    // SQLite quietly opens a write-protected file read-only.
    const int rc = sqlite3_db_readonly(writer.get(), "main") == 1 ? SQLITE_READONLY_ROLLBACK
                                                                  : FirstRead(writer.get());
    if (rc == SQLITE_READONLY_ROLLBACK) {
        throw AppError(Error::kCannotOpen,
                       QStringLiteral("The card file '%1' was left unfinished by a program that "
                                      "stopped while writing it, and cannot be repaired because "
                                      "it cannot be written.")
                           .arg(path),
                       QStringLiteral("Tabulon database"));
    }
    Check(rc, writer.get());
}

// A connection trusts no schema: an index, check or default of the file that calls a function
// SQLite does not let a file's schema call keeps the whole file from being read. Such a file is
// named with what it holds, not merely called no card file.
void RefuseUntrustedSchema(const QString& description, const QString& path) {
    static const QRegularExpression untrusted(
        QStringLiteral("malformed database schema \\((.*)\\) - unsafe use of (\\w+\\(\\))"));
    const auto match = untrusted.match(description);
    if (!match.hasMatch()) return;
    throw AppError(Error::kNotCardFile,
                   QStringLiteral("The card file '%1' holds '%2', which calls %3 from within the "
                                  "file; Tabulon cannot work with it safely, so it is not opened.")
                       .arg(path, match.captured(1), match.captured(2)),
                   QStringLiteral("Tabulon database"));
}

const QString kScratchSuffix = QStringLiteral(".compact");

}  // namespace

Connection OpenCardConnection(const QString& path, bool readOnly) {
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    Connection connection(path, flags);
    if (readOnly && FirstRead(connection.get()) == SQLITE_READONLY_ROLLBACK) {
        connection.Close();
        RollBackUnfinishedWrite(path);
        connection = Connection(path, flags);
    }
    return connection;
}

void CheckCardFile(sqlite3* db, const QString& path) {
    try {
        if (catalogue::IsCardFile(db)) return;
    } catch (const AppError& error) {
        if (error.Number() != Error::kNotCardFile) throw;
        RefuseUntrustedSchema(error.Description(), path);
    }
    throw MakeError(Error::kNotCardFile, path);
}

QString NewScratchPath(const QString& target) {
    const QFileInfo info(target);
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2%3")
            .arg(info.fileName(), QUuid::createUuid().toString(QUuid::Id128), kScratchSuffix));
}

void RemoveStaleScratchFiles(const QString& target) {
    const QFileInfo info(target);
    // The scratch copy and the journal SQLite keeps beside it while writing it.
    const QRegularExpression scratch(QStringLiteral("^\\.%1\\.[0-9a-f]{32}%2(-journal)?$")
                                         .arg(QRegularExpression::escape(info.fileName()),
                                              QRegularExpression::escape(kScratchSuffix)));
    QDir folder = info.absoluteDir();
    const QStringList candidates =
        folder.entryList({QLatin1Char('.') + info.fileName() + QStringLiteral(".*")},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        if (scratch.match(name).hasMatch()) folder.remove(name);
    }
}

}  // namespace jet
