#pragma once

#include <QByteArray>
#include <QString>

class MetaFilePicture;

// Tabulon's own enhanced-metafile writer: the picture's display list as EMF records (the
// header with frame, bounds, the "Morvane" description and the reference device, then one
// record per item, 16-bit point forms where every point fits, then EOF).
namespace EmfWriter {

QByteArray ToBytes(const MetaFilePicture& picture);

// Writes the file whole or not at all (a temporary file renamed over the target). Raises
// AppError 75 naming the file and the reason when it cannot be written.
void WriteFile(const MetaFilePicture& picture, const QString& path);

}  // namespace EmfWriter
