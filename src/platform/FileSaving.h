#pragma once

#include <QByteArray>
#include <QString>

namespace General {

// Writes the bytes to a temporary file beside path and puts it in path's place only when it is
// complete. Raises AppError 75, leaving any old file as it was, when it cannot be written.
void SaveFileBytes(const QString& path, const QByteArray& bytes);

}  // namespace General
