/*
 * Reads a whole regular file into memory under a size limit, turning each failure into an AppError
 * that names the path. The type is tested by name before opening and again on the descriptor, and
 * the size from the descriptor's status and again after each read, so a file swapped or growing
 * meanwhile is still held to the same rules.
 */
#include "platform/base/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/AppError.h"
#include "platform/base/UniqueFd.h"

namespace General {

namespace {

QString Shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void RaiseCannotOpen(const QString& path, int error) {
    throw AppError(error == ENOENT ? RuntimeError::kFileNotFound : RuntimeError::kPathFileAccess,
                   QStringLiteral("The file %1 could not be read: it could not be opened (%2).")
                       .arg(Shown(path), QString::fromLocal8Bit(std::strerror(error))));
}

void CheckRegular(const QString& path, const struct stat& status) {
    if (S_ISREG(status.st_mode)) return;
    throw AppError(RuntimeError::kPathFileAccess,
                   QStringLiteral("The file %1 cannot be read: it is not a regular file but "
                                  "a device, a pipe, a socket or a folder.")
                       .arg(Shown(path)));
}

// The limit is inclusive: with maxBytes 100, a size of 100 passes and 101 raises.
void CheckSize(const QString& path, int64_t size, int64_t maxBytes) {
    if (size <= maxBytes) return;
    throw AppError(RuntimeError::kPathFileAccess,
                   QStringLiteral("The file %1 cannot be read: it is larger (%2 bytes) than a "
                                  "file of its kind can be (%3 bytes).")
                       .arg(Shown(path))
                       .arg(size)
                       .arg(maxBytes));
}

}  // namespace

void CheckRegularFile(const QString& path) {
    struct stat status {};
    // stat follows links, so a link is judged by the file it leads to.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) RaiseCannotOpen(path, errno);
    CheckRegular(path, status);
}

QByteArray ReadFileBytes(const QString& path, int64_t maxBytes) {
    CheckRegularFile(path);
    // Not blocking: should a FIFO take the file's place after the check, opening it does not
    // wait for a writer, and the opened file is checked once more.
    const UniqueFd file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Fd() < 0) RaiseCannotOpen(path, errno);
    struct stat status {};
    if (::fstat(file.Fd(), &status) != 0) RaiseCannotOpen(path, errno);
    CheckRegular(path, status);
    // Comes before the buffer is allocated, so that an oversized file never claims its memory.
    CheckSize(path, status.st_size, maxBytes);
    // Room for one byte more than the file had tells that it grows while it is read; it is
    // read on up to its limit.
    QByteArray bytes(static_cast<qsizetype>(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (true) {
        // filled is at most maxBytes here, so the new size always exceeds it; a full buffer would
        // make read ask for zero bytes and its 0 pass for the end of the file. With a reported
        // size of 0 and maxBytes 100, the buffer goes from 1 byte to 101.
        if (filled == bytes.size())
            bytes.resize(static_cast<qsizetype>(std::min<int64_t>(maxBytes + 1, filled + 65536)));
        const ssize_t got =
            ::read(file.Fd(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            throw AppError(RuntimeError::kPathFileAccess,
                           QStringLiteral("The file %1 could not be read: %2")
                               .arg(Shown(path), QString::fromLocal8Bit(std::strerror(errno))));
        }
        if (got == 0) break;
        filled += got;
        CheckSize(path, filled, maxBytes);
    }
    // Drops the unfilled tail, whose bytes were never initialised.
    bytes.truncate(filled);
    return bytes;
}

}  // namespace General
