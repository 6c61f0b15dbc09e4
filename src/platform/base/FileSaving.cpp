#include "platform/base/FileSaving.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "platform/base/AppError.h"
#include "platform/base/UniqueFd.h"

namespace General {

namespace {

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a save replaces: path itself, or the file its chain of links ends in (which need
// not exist yet).
QString SaveTarget(const QString& path) {
    QString target = path;
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// Writes every byte, going on after a partial write or a signal.
bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Makes a new file beside target with a name of its own; -1 with errno set when it cannot.
int CreateBeside(const QString& target, QString& created) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                  QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(created).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes the new file whole and puts it in target's place; the errno of the first failure.
int Replace(const QString& target, const QByteArray& bytes) {
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if (replacing && ::access(targetName.constData(), W_OK) != 0) return errno;
    QString created;
    UniqueFd file(CreateBeside(target, created));
    if (file.Fd() < 0) return errno;
    const QByteArray createdName = QFile::encodeName(created);
    const auto fail = [&createdName](int error) {
        ::unlink(createdName.constData());
        return error;
    };
    if (replacing) {
        if (::fchmod(file.Fd(), old.st_mode & 07777) != 0) return fail(errno);
        // Only a privileged process may give the file to another owner; the rest keep theirs.
        [[maybe_unused]] const int owned = ::fchown(file.Fd(), old.st_uid, old.st_gid);
    }
    if (!WriteAll(file.Fd(), bytes)) return fail(errno);
    if (::fsync(file.Fd()) != 0) return fail(errno);
    struct stat written {};
    if (::fstat(file.Fd(), &written) != 0) return fail(errno);
    if (written.st_size != bytes.size()) return fail(EIO);
    if (!file.Close()) return fail(errno);
    if (::rename(createdName.constData(), targetName.constData()) != 0) return fail(errno);
    // The rename itself reaches the disk with the folder.
    const UniqueFd folder(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Fd() >= 0) ::fsync(folder.Fd());
    return 0;
}

}  // namespace

std::optional<QString> TrySaveFileBytes(const QString& path, const QByteArray& bytes) {
    const int error = Replace(SaveTarget(path), bytes);
    if (error == 0) return std::nullopt;
    return SystemReason(error);
}

void SaveFileBytes(const QString& path, const QByteArray& bytes) {
    if (const std::optional<QString> reason = TrySaveFileBytes(path, bytes)) {
        throw AppError(RuntimeError::kPathFileAccess,
                       QStringLiteral("The file %1 could not be written: %2")
                           .arg(QDir::toNativeSeparators(path), *reason));
    }
}

}  // namespace General
