#include "frame/DatabaseCompaction.h"

#include <QFile>
#include <QSaveFile>

#include "platform/AppError.h"

namespace General {

CompactionFunction CompactionEngine;

namespace {

// Writes the bytes of from over to through a temporary file beside it, renamed when complete.
void ReplaceFileWith(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        throw AppError(RuntimeError::kPathFileAccess, source.errorString());
    }
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        throw AppError(RuntimeError::kPermissionDenied, target.errorString());
    }
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() && source.error() != QFile::NoError) {
            throw AppError(RuntimeError::kPathFileAccess, source.errorString());
        }
        if (target.write(block) != block.size()) {
            throw AppError(RuntimeError::kPathFileAccess, target.errorString());
        }
    }
    if (!target.commit()) throw AppError(RuntimeError::kPathFileAccess, target.errorString());
}

}  // namespace

void CompactDatabaseFile(const QString& path, const QString& tempFolder) {
    if (tempFolder.isEmpty()) {
        throw AppError(RuntimeError::kPathFileAccess,
                       QStringLiteral("There is no temporary folder for the compaction."));
    }
    if (!CompactionEngine) {
        throw AppError(RuntimeError::kInvalidProcedureCall,
                       QStringLiteral("Card files cannot be compacted in this version."));
    }
    const QString scratch = tempFolder + QLatin1Char('/') + QLatin1String(kCompactionScratchName);
    if (QFile::exists(scratch) && !QFile::remove(scratch)) {
        throw AppError(RuntimeError::kPermissionDenied,
                       QStringLiteral("Cannot remove %1").arg(scratch));
    }
    CompactionEngine(path, scratch);
    if (QFile::exists(scratch)) {
        ReplaceFileWith(scratch, path);
        QFile::remove(scratch);
    }
}

}  // namespace General
