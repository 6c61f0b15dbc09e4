#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace General {

// Writes the bytes to a new file beside path, checking every write; flushes and syncs it and
// checks its size on the disk, and only then renames it over path. An existing file keeps its
// permissions (and its owner and group where the process may set them); a path that is a
// symbolic link is saved through to its target, the link kept. A file that may not be written
// is refused as such. Nothing when the bytes are saved; else why not, in the system's words,
// with the old file left as it was and no temporary file left behind.
std::optional<QString> TrySaveFileBytes(const QString& path, const QByteArray& bytes);

// TrySaveFileBytes that raises AppError 75 naming the file and the reason when it fails.
void SaveFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace General
