#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace jet {
class Recordset;
}

// A picture kept in a long-binary column (the card's Picture, a keyword's KeyPicture):
//
//   offset  size        content
//   0       6           the last three characters of the source file's path, each one UTF-16
//                       code unit, little-endian ("bmp" is 62 00 6D 00 70 00)
//   6       the file's  the bytes of the picture file, unchanged
//
// No length, no terminator: the value's size gives the end. A null value, or one shorter than
// 8 bytes, holds no picture.
namespace StoredPicture {

inline constexpr int64_t kHeaderBytes = 6;
inline constexpr int64_t kBlockBytes = 262144;

bool HoldsPicture(int64_t storedSize);
// The header for a file of that path.
QByteArray Header(const QString& path);
// The extension a stored value names; empty when it is too short to have one.
QString Extension(const QByteArray& stored);

// Stores the file in the field of the row being edited or added: the header, then the file's
// bytes in blocks. The file is read whole first, so that a file that cannot be read changes
// nothing; AppError 53 when it cannot.
void Write(jet::Recordset& record, int field, const QString& path);
// The picture file's bytes of the current row's field, read in blocks; empty for none.
QByteArray FileBytes(const jet::Recordset& record, int field);
// Writes those bytes to a file, replacing it once complete; a value of 6 bytes or fewer
// gives an empty file. AppError 75 when the file cannot be written.
void Save(const jet::Recordset& record, int field, const QString& path);

}  // namespace StoredPicture
