#pragma once

#include <sys/resource.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <vector>

// Files that fail as a user's disk and a user's folder can: a disk that fills up, and names
// that are no regular file.
namespace TestSupport {

// A folder whose disk is full once Fill() is called. As a process that may mount, the folder
// is a 64 KiB tmpfs that Fill() fills up (writes then fail with ENOSPC); elsewhere it is an
// ordinary folder and Fill() limits the size of the files this process writes to nothing
// (writes then fail with EFBIG), until the FullDisk ends. Files written before Fill() stay.
class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool IsValid() const { return folder_.isValid(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }
    // Writes a file of the folder while there is room; its path.
    QString WriteFile(const QString& name, const QByteArray& bytes) const;
    void Fill();
    // Makes the folder and its files read-only: a read-only mount for a process that may
    // mount, else no write permission on them.
    void MakeReadOnly();

  private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit oldLimit_{};
    void (*oldHandler_)(int) = nullptr;
};

// Beside each: a FIFO, a link to /dev/zero, and a sparse file of 2 GiB, made in folder with the
// given name. Empty when it cannot be made.
QString MakeFifo(const QTemporaryDir& folder, const QString& name);
QString MakeLinkToDevZero(const QTemporaryDir& folder, const QString& name);
QString MakeSparseFile(const QTemporaryDir& folder, const QString& name);

// A FIFO, a link to /dev/zero and a 2 GiB sparse file, each named with the extension given
// (".tbg"); the ones that could be made.
struct HostileFile {
    const char* Kind;
    QString Path;
};
std::vector<HostileFile> MakeHostileFiles(const QTemporaryDir& folder, const QString& extension);

// Checks that open refuses each file with an AppError naming it, in well under a second and
// without taking the memory the file's size asks for.
void ExpectEachRefusedAtOnce(const std::vector<HostileFile>& files,
                             const std::function<void(const QString& path)>& open);

// The peak resident memory of this process so far, in bytes.
long long PeakMemoryBytes();

}  // namespace TestSupport
