/*
 * Moves a picture file into and out of a long-binary field, in blocks so that no single chunk call
 * carries the whole picture. Write appends the header and then the file's bytes; FileBytes skips
 * that header, and Save passes its result on to a file. The layout written by Header is the one
 * Extension reads back.
 */
#include "cards/model/StoredPicture.h"

#include <QFile>

#include "platform/base/AppError.h"
#include "platform/base/FileReading.h"
#include "platform/base/FileSaving.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/PictureFile.h"

namespace StoredPicture {

bool HoldsPicture(int64_t storedSize) {
    return storedSize >= kHeaderBytes + 2;
}

QByteArray Header(const QString& path) {
    // The last three characters are taken whether or not a dot precedes them: "photo.jpeg" gives
    // "peg". A shorter path is padded with blanks, so the header keeps its six bytes.
    const QString last = path.right(3).leftJustified(3, QLatin1Char(' '));
    QByteArray header;
    for (const QChar c : last) {
        header.append(static_cast<char>(c.unicode() & 0xff));
        header.append(static_cast<char>(c.unicode() >> 8));
    }
    return header;
}

QString Extension(const QByteArray& stored) {
    if (stored.size() < kHeaderBytes) return {};
    QString extension;
    for (int i = 0; i < kHeaderBytes; i += 2) {
        // The casts to uint8_t stop a byte of 0x80 or more from being sign-extended where char is
        // signed, which would spoil the other half.
        extension += QChar(static_cast<char16_t>(static_cast<uint8_t>(stored[i]) |
                                                 static_cast<uint8_t>(stored[i + 1]) << 8));
    }
    return extension;
}

void Write(jet::Recordset& record, int field, const QString& path) {
    const QByteArray bytes = General::ReadFileBytes(path, PictureFile::kMaxFileBytes);
    record.AppendChunk(field, Header(path));
    // A file of 600000 bytes goes in as 262144, 262144 and 75712; an empty file leaves the header
    // alone.
    for (qsizetype offset = 0; offset < bytes.size(); offset += kBlockBytes)
        record.AppendChunk(field, bytes.mid(offset, kBlockBytes));
}

QByteArray FileBytes(const jet::Recordset& record, int field) {
    const int64_t size = record.FieldSize(field);
    QByteArray bytes;
    for (int64_t offset = kHeaderBytes; offset < size; offset += kBlockBytes)
        bytes += record.GetChunk(field, offset, kBlockBytes);
    return bytes;
}

void Save(const jet::Recordset& record, int field, const QString& path) {
    const QByteArray bytes = FileBytes(record, field);
    if (const std::optional<QString> reason = General::TrySaveFileBytes(path, bytes)) {
        throw AppError(
            RuntimeError::kPathFileAccess,
            QStringLiteral("The picture cannot be written to '%1': %2").arg(path, *reason));
    }
}

}  // namespace StoredPicture
