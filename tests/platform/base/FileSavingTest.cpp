/*
 * Checks that a save either puts the new bytes in place whole or leaves the old file as it was.
 * General::TrySaveFileBytes reports through its result, nullopt for success and a reason
 * otherwise, while General::SaveFileBytes throws an AppError. The failure tests write the old file
 * first, fill the disk, then save and read the file back. The others check what a successful save
 * must preserve: permissions and symbolic links.
 */
#include "platform/base/FileSaving.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "platform/base/AppError.h"

namespace {

// A failed ASSERT here ends only this helper, not the test that called it. The file is closed on
// return, which flushes the bytes to disk before the save under test starts.
void WriteOld(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(FileSavingTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    TestSupport::FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    const QByteArray old(198, 'o');
    const QString path = disk.WriteFile(QStringLiteral("sheet.tbg"), old);
    // Filled only after the old file is written, which needs room itself.
    disk.Fill();

    const std::optional<QString> reason = General::TrySaveFileBytes(path, QByteArray(472, 'n'));

    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(path), old);
    // Hidden files are listed too, since a temporary file whose name starts with a dot would
    // otherwise go unseen.
    const QStringList left = QDir(QFileInfo(path).absolutePath())
                                 .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_FALSE(left.join(' ').contains(QStringLiteral(".tmp"))) << left.join(' ').toStdString();
}

TEST(FileSavingTest, AFailedSaveRaisesErrorSeventyFiveNamingTheFile) {
    TestSupport::FullDisk disk;
    const QString path = disk.WriteFile(QStringLiteral("graph.tbh"), "old");
    disk.Fill();
    try {
        General::SaveFileBytes(path, QByteArray(4096, 'n'));
        FAIL() << "the save was reported done";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), RuntimeError::kPathFileAccess);
        EXPECT_TRUE(error.Description().contains(QStringLiteral("graph.tbh")));
    }
    // Throwing is not enough: the old contents must survive this way of saving as well.
    EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("old"));
}

TEST(FileSavingTest, TheSavedFileKeepsItsPermissions) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("private.tbg"));
    WriteOld(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    EXPECT_EQ(General::TrySaveFileBytes(path, "new"), std::nullopt);

    EXPECT_EQ(TestSupport::ReadFile(path), QByteArray("new"));
    struct stat saved {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &saved), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits: a
    // regular file's 0100600 becomes 0600.
    EXPECT_EQ(saved.st_mode & 07777, 0600u);
}

TEST(FileSavingTest, ALinkIsSavedThroughToItsTarget) {
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("real.tbh"));
    const QString link = folder.filePath(QStringLiteral("link.tbh"));
    WriteOld(target, "old");
    ASSERT_TRUE(QFile::link(target, link));

    EXPECT_EQ(General::TrySaveFileBytes(link, "new"), std::nullopt);

    // Both checks are needed: a save that replaced the link itself would leave a regular file here
    // and "old" in the target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestSupport::ReadFile(target), QByteArray("new"));
}

TEST(FileSavingTest, ANewFileIsMadeWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("new.csv"));
    const QByteArray bytes(100000, 'b');
    EXPECT_EQ(General::TrySaveFileBytes(path, bytes), std::nullopt);
    EXPECT_EQ(TestSupport::ReadFile(path), bytes);
}

TEST(FileSavingTest, AMissingFolderSaysWhy) {
    QTemporaryDir folder;
    const std::optional<QString> reason =
        General::TrySaveFileBytes(folder.filePath(QStringLiteral("gone/new.csv")), "x");
    ASSERT_TRUE(reason.has_value());
    EXPECT_FALSE(reason->isEmpty());
}

}  // namespace
