/*
 * Makes real files and folders fail, so that tests meet the kernel's own errors. FullDisk tries to
 * mount a tmpfs in its constructor, and whether that worked decides how Fill() and MakeReadOnly()
 * act and what the destructor undoes. The functions for single hostile files return an empty path
 * on failure and MakeHostileFiles drops those; ExpectEachRefusedAtOnce notices the gap by
 * expecting three files, then times and measures each refusal.
 */
#include "common/FileFaults.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <utility>
#include <vector>

#include "platform/base/AppError.h"

namespace TestSupport {

FullDisk::FullDisk() {
    if (!folder_.isValid()) return;
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0,
                       "size=64k") == 0;
}

FullDisk::~FullDisk() {
    // The limit and the signal handler belong to the whole process; left in place, they would make
    // later tests' writes fail too.
    if (limited_) {
        ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // The body runs before folder_ is destroyed, so the mount is gone when QTemporaryDir removes
    // the directory, which could not be removed as a mount point.
    if (mounted_) {
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    } else if (folder_.isValid()) {
        // The folder may have been made read-only; it is removed with its files.
        ::chmod(QFile::encodeName(folder_.path()).constData(), 0700);
    }
}

QString FullDisk::WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        << name.toStdString();
    return path;
}

void FullDisk::Fill() {
    if (mounted_) {
        QFile filler(folder_.filePath(QStringLiteral("filler")));
        // Unbuffered, so that each write reaches the kernel and its result shows at once whether
        // room is left.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) {
        }
        // The last partial page too.
        while (filler.write("x", 1) == 1) {
        }
        return;
    }
    // A second call would save the zero limit as the old one, and the destructor would then
    // restore zero.
    if (limited_) return;
    ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
    // By default SIGXFSZ ends the process at the first write over the limit; ignored, the write
    // returns an error instead.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = oldLimit_;
    // Only the soft limit drops. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    none.rlim_cur = 0;
    limited_ = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
}

void FullDisk::MakeReadOnly() {
    const QByteArray folder = QFile::encodeName(folder_.path());
    if (mounted_) {
        ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k");
        return;
    }
    const QStringList files = QDir(folder_.path()).entryList(QDir::Files);
    for (const QString& name : files)
        ::chmod(QFile::encodeName(folder_.filePath(name)).constData(), 0444);
    ::chmod(folder.constData(), 0555);
}

// Opening a FIFO to read normally blocks until a writer comes, so code that does not check the
// kind of file first would hang.
QString MakeFifo(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

// The device reports no size yet never reaches an end, so reading it whole would grow without
// bound.
QString MakeLinkToDevZero(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    return QFile::link(QStringLiteral("/dev/zero"), path) ? path : QString();
}

QString MakeSparseFile(const QTemporaryDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // resize sets the length without writing data: 2 << 30 is 2,147,483,648 bytes, one more than a
    // 32-bit int holds, hence qint64.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64{2} << 30)) return {};
    return path;
}

std::vector<HostileFile> MakeHostileFiles(const QTemporaryDir& folder, const QString& extension) {
    const std::pair<const char*, QString> made[] = {
        {"FIFO", MakeFifo(folder, QStringLiteral("pipe") + extension)},
        {"link to /dev/zero", MakeLinkToDevZero(folder, QStringLiteral("zero") + extension)},
        {"2 GiB sparse file", MakeSparseFile(folder, QStringLiteral("big") + extension)},
    };
    std::vector<HostileFile> files;
    for (const auto& [kind, path] : made) {
        if (!path.isEmpty()) files.push_back({kind, path});
    }
    return files;
}

void ExpectEachRefusedAtOnce(const std::vector<HostileFile>& files,
                             const std::function<void(const QString& path)>& open) {
    EXPECT_EQ(files.size(), 3u) << "not every kind of file could be made";
    for (const HostileFile& file : files) {
        SCOPED_TRACE(file.Kind);
        // The peak never falls, so the later difference is how far open pushed it past its earlier
        // height, with 64 MiB (64 << 20) as the bound.
        const long long memoryBefore = PeakMemoryBytes();
        QElapsedTimer clock;
        clock.start();
        try {
            open(file.Path);
            ADD_FAILURE() << "the file was read";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.Description().contains(QFileInfo(file.Path).fileName()))
                << error.Description().toStdString();
        }
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_LT(PeakMemoryBytes() - memoryBefore, 64 << 20);
    }
}

long long PeakMemoryBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB: 2048 becomes 2,097,152 bytes.
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

}  // namespace TestSupport
