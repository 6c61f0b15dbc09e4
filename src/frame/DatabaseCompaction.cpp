#include "frame/DatabaseCompaction.h"

#include <QFile>

#include "platform/base/AppError.h"

namespace General {

CompactionFunction CompactionEngine;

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
    // In place: the engine writes the new file beside the old one and renames it over the old
    // one while it holds the file, so no other program can write to it in between.
    CompactionEngine(path, path);
}

}  // namespace General
