#include "platform/jet/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/jet/JetError.h"

namespace jet {

QString FileLock::LockPathOf(const QString& databasePath) {
    return databasePath + QStringLiteral("-lock");
}

FileLock::FileLock(const QString& databasePath, Mode mode, bool readOnly)
    : lockPath_(LockPathOf(databasePath)) {
    const QByteArray path = lockPath_.toLocal8Bit();
    // Another holder may remove the file between our open and our lock; the inode check
    // below notices that and tries again on the new file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (readOnly) return;
            throw MakeError(Error::kCannotOpen, databasePath);
        }
        const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (::flock(fd, operation) != 0) {
            ::close(fd);
            throw MakeError(mode == Mode::Exclusive ? Error::kFileInUse : Error::kOpenedExclusively,
                            databasePath);
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    throw MakeError(Error::kFileInUse, databasePath);
}

void FileLock::Change(Mode mode) {
    if (fd_ < 0) throw MakeError(Error::kFileInUse, lockPath_);
    if (::flock(fd_, (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return;
    // A refused change drops the lock held before (flock converts in two steps): take it again.
    ::flock(fd_, (mode == Mode::Exclusive ? LOCK_SH : LOCK_EX) | LOCK_NB);
    throw MakeError(mode == Mode::Exclusive ? Error::kFileInUse : Error::kOpenedExclusively,
                    lockPath_.chopped(5));
}

FileLock::~FileLock() {
    Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), lockPath_(other.lockPath_) {
    other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        lockPath_ = other.lockPath_;
        other.fd_ = -1;
    }
    return *this;
}

void FileLock::Release() noexcept {
    if (fd_ < 0) return;
    // The last holder removes the file: only it can take the lock alone.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(lockPath_.toLocal8Bit().constData());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace jet
