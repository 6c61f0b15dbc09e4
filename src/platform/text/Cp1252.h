#pragma once

#include <QByteArray>
#include <QString>

// The one-byte code page Windows-1252 that Tabulon's own files keep.
namespace Cp1252 {

// A character outside the code page is written as "?".
QByteArray Encode(const QString& text);
QString Decode(const QByteArray& bytes);

// True when every character of text has a byte in the code page, so that Encode loses nothing.
bool CanEncode(const QString& text);

// Text for a file made for other programs: Windows-1252 when every character fits, else UTF-8
// after a byte-order mark (which DecodeImported reads back).
QByteArray EncodeForExport(const QString& text);

// Text being imported: UTF-8 when the bytes are valid UTF-8 (a BOM dropped), else Windows-1252.
QString DecodeImported(const QByteArray& bytes);

}  // namespace Cp1252
