#pragma once

#include <QByteArray>
#include <QString>

// The one-byte code page Windows-1252 that Tabulon's own files keep.
namespace Cp1252 {

// A character outside the code page is written as "?".
QByteArray Encode(const QString& text);
QString Decode(const QByteArray& bytes);

// Text being imported: UTF-8 when the bytes are valid UTF-8 (a BOM dropped), else Windows-1252.
QString DecodeImported(const QByteArray& bytes);

}  // namespace Cp1252
