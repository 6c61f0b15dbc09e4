#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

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

void CheckCopy(const QString& path) {
    const Connection copy(path, SQLITE_OPEN_READONLY);
    Statement check(copy.get(), QStringLiteral("PRAGMA quick_check"));
    if (!check.Step() || check.Text(0) != QLatin1String("ok") ||
        !catalogue::IsCardFile(copy.get())) {
        throw MakeError(Error::kDiskError);
    }
}

}  // namespace

void CompactDatabase(const QString& source, const QString& destination) {
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isFile()) throw MakeError(Error::kFileNotFound, source);
    if (OpenFileRegistry::IsOpen(source)) throw MakeError(Error::kFileInUse, source);
    const bool inPlace = OpenFileRegistry::KeyOf(source) == OpenFileRegistry::KeyOf(destination);
    if (!inPlace && QFileInfo::exists(destination))
        throw MakeError(Error::kDatabaseExists, destination);
    if (!inPlace && OpenFileRegistry::IsOpen(destination)) {
        throw MakeError(Error::kFileInUse, destination);
    }

    // The exclusive lock keeps every other connection out until the new file is in place.
    const FileLock lock(source, FileLock::Mode::Exclusive, false);
    RemoveStaleScratchFiles(destination);
    ScratchFile scratch(NewScratchPath(destination));
    {
        const Connection db = OpenCardConnection(source, true);
        CheckCardFile(db.get(), source);
        Statement vacuum(db.get(), QStringLiteral("VACUUM INTO ?"));
        vacuum.BindText(1, scratch.Path());
        vacuum.Run();
    }
    CheckCopy(scratch.Path());
    SyncToDisk(scratch.Path());
    if (std::rename(QFile::encodeName(scratch.Path()).constData(),
                    QFile::encodeName(destination).constData()) != 0) {
        throw MakeError(Error::kDiskError);
    }
    scratch.Keep();
}

}  // namespace jet
