#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace General {

// Refuses, before anything is read, a path that is no regular file: a FIFO, a device, a socket
// or a link to one. Raises AppError 53 when nothing is there, else 75, naming the file.
void CheckRegularFile(const QString& path);

// The whole of the regular file at path, when it holds at most maxBytes (the most a file of
// its kind can hold). A FIFO, a device, a socket or a link to one is refused before it is
// opened, and checked again on the opened file, which is opened without waiting for a writer;
// a larger file is refused before any of it is read. Raises AppError 53 when the file does not
// exist, else 75, naming the file and why.
QByteArray ReadFileBytes(const QString& path, int64_t maxBytes);

}  // namespace General
