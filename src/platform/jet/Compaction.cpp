#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Database.h"
#include "platform/jet/FileLock.h"
#include "platform/jet/FileRecovery.h"
#include "platform/jet/JetError.h"
#include "platform/jet/OpenFileRegistry.h"
#include "platform/jet/Statement.h"

namespace jet {
namespace {

// Removes the scratch file unless the compaction got as far as renaming it.
class ScratchFile {
  public:
    explicit ScratchFile(QString path) : path_(std::move(path)) {}
    ~ScratchFile() {
        if (!path_.isEmpty()) QFile::remove(path_);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const QString& Path() const { return path_; }
    void Keep() { path_.clear(); }

  private:
    QString path_;
};

void SyncToDisk(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || ::fsync(file.handle()) != 0) {
        throw MakeError(Error::kDiskError);
    }
}

// The copy is made in a file that only this user can read, until it takes the old file's
// permissions: a private card file is never readable by others on the way.
void MakeEmptyPrivateFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw MakeError(Error::kDiskError);
    ::close(fd);
}

// The names of the file's extended attributes; none where the file system keeps none.
std::vector<QByteArray> AttributeNames(const QByteArray& path) {
    std::vector<QByteArray> names;
    const ssize_t size = ::listxattr(path.constData(), nullptr, 0);
    if (size <= 0) return names;
    QByteArray list(size, '\0');
    const ssize_t read = ::listxattr(path.constData(), list.data(), list.size());
    if (read <= 0) return names;
    list.truncate(read);
    for (const QByteArray& name : list.split('\0')) {
        if (!name.isEmpty()) names.push_back(name);
    }
    return names;
}

void CopyAttributes(const QByteArray& from, const QByteArray& to) {
    for (const QByteArray& name : AttributeNames(from)) {
        const ssize_t size = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (size < 0) continue;
        QByteArray value(size, '\0');
        const ssize_t read = ::getxattr(from.constData(), name.constData(), value.data(), size);
        if (read < 0) continue;
        // Attributes this process may not set (another user's, a trusted one) stay behind, as
        // they would with a copy the user made.
        ::setxattr(to.constData(), name.constData(), value.constData(), static_cast<size_t>(read),
                   0);
    }
}

// The compacted copy takes the old file's permissions, its owner and group where this process
// may give them, and its extended attributes, so that a private file stays private.
void KeepFileAttributes(const QString& original, const QString& copy) {
    const QByteArray from = QFile::encodeName(original);
    const QByteArray to = QFile::encodeName(copy);
    struct stat old {};
    if (::stat(from.constData(), &old) != 0) throw MakeError(Error::kDiskError);
    // The owner first: a change of owner may clear the set-id bits that the mode then restores.
    if (::chown(to.constData(), old.st_uid, old.st_gid) != 0 &&
        ::chown(to.constData(), static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM) {
        throw MakeError(Error::kDiskError);
    }
    CopyAttributes(from, to);
    if (::chmod(to.constData(), old.st_mode & 07777) != 0) throw MakeError(Error::kDiskError);
}

// A card file reached through a symbolic link is compacted where the link leads, so that the
// link stays a link to the compacted file.
QString LinkTarget(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

void CheckCopy(const QString& path) {
    const Connection copy(path, SQLITE_OPEN_READONLY);
    Statement check(copy.get(), QStringLiteral("PRAGMA quick_check"));
    if (!check.Step() || check.Text(0) != QLatin1String("ok") ||
        !catalogue::IsCardFile(copy.get())) {
        throw MakeError(Error::kDiskError);
    }
}

}  // namespace

void CompactDatabase(const QString& source, const QString& named) {
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile()) throw MakeError(Error::kFileNotFound, source);
    if (OpenFileRegistry::IsOpen(source)) throw MakeError(Error::kFileInUse, source);
    const bool inPlace = OpenFileRegistry::KeyOf(source) == OpenFileRegistry::KeyOf(named);
    const QString destination = inPlace ? LinkTarget(named) : named;
    if (!inPlace && QFileInfo::exists(destination))
        throw MakeError(Error::kDatabaseExists, destination);
    if (!inPlace && OpenFileRegistry::IsOpen(destination)) {
        throw MakeError(Error::kFileInUse, destination);
    }

    // The exclusive lock keeps every other connection out until the new file is in place.
    const FileLock lock(source, FileLock::Mode::Exclusive, false);
    RemoveStaleScratchFiles(destination);
    ScratchFile scratch(NewScratchPath(destination));
    MakeEmptyPrivateFile(scratch.Path());
    {
        const Connection db = OpenCardConnection(source, true);
        CheckCardFile(db.get(), source);
        Statement vacuum(db.get(), QStringLiteral("VACUUM INTO ?"));
        vacuum.BindText(1, scratch.Path());
        vacuum.Run();
    }
    CheckCopy(scratch.Path());
    KeepFileAttributes(inPlace ? destination : source, scratch.Path());
    SyncToDisk(scratch.Path());
    if (std::rename(QFile::encodeName(scratch.Path()).constData(),
                    QFile::encodeName(destination).constData()) != 0) {
        throw MakeError(Error::kDiskError);
    }
    scratch.Keep();
}

}  // namespace jet
