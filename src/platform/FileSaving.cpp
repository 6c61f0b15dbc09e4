/*
 * Saves a whole byte array through QSaveFile, so the target is replaced only on commit.
 */
#include "platform/FileSaving.h"

#include <QDir>
#include <QSaveFile>

#include "platform/AppError.h"

namespace General {

void SaveFileBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The order matters: a short write stops the chain before commit, and the destructor then
    // discards the temporary file.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        // The two-argument arg() fills both places in one pass, so a "%2" inside the path is left
        // alone.
        throw AppError(RuntimeError::kPathFileAccess,
                       QStringLiteral("The file %1 could not be written: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    }
}

}  // namespace General
