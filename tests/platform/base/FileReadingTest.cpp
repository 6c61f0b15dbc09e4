/*
 * Checks what General::ReadFileBytes does with a path and a byte limit: it gives back the whole
 * contents or throws an AppError. The tests tell the refusals apart by error number and by words
 * in the description, and for files that must not be read they also bound the time and memory the
 * refusal takes. Files are made in a temporary folder that is removed when the test ends.
 */
#include "platform/base/FileReading.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "common/FileFaults.h"
#include "platform/base/AppError.h"
#include "platform/pictures/PictureFile.h"

namespace {

// Files that are no regular file, and a file larger than its kind holds: each refused before
// it is read, at once and without taking the memory its size asks for.
TEST(FileReadingTest, NoRegularFileAndNoOversizedFileIsRead) {
    QTemporaryDir folder;
    struct Row {
        const char* name;
        // Called in the loop, so a file is made only when its row's turn comes, under that row's
        // trace.
        std::function<QString()> make;
        const char* inMessage;
    };
    const Row rows[] = {
        {"FIFO", [&folder] { return TestSupport::MakeFifo(folder, "pipe.tbg"); },
         "not a regular file"},
        {"link to /dev/zero",
         [&folder] { return TestSupport::MakeLinkToDevZero(folder, "zero.tbh"); },
         "not a regular file"},
        {"/dev/zero", [] { return QStringLiteral("/dev/zero"); }, "not a regular file"},
        {"folder", [&folder] { return folder.path(); }, "not a regular file"},
        {"2 GiB sparse file", [&folder] { return TestSupport::MakeSparseFile(folder, "big.bmp"); },
         "larger"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = row.make();
        ASSERT_FALSE(path.isEmpty());
        // Taken after the file is made, so the cost of making it is not counted against the read.
        const long long memoryBefore = TestSupport::PeakMemoryBytes();
        QElapsedTimer clock;
        clock.start();
        try {
            General::ReadFileBytes(path, PictureFile::kMaxFileBytes);
            // Unlike FAIL, this does not leave the test, so the time and memory checks and the
            // remaining rows still run.
            ADD_FAILURE() << "the file was read";
        } catch (const AppError& error) {
            EXPECT_EQ(error.Number(), RuntimeError::kPathFileAccess);
            EXPECT_TRUE(error.Description().contains(QString::fromLatin1(row.inMessage)))
                << error.Description().toStdString();
        }
        EXPECT_LT(clock.elapsed(), 500);
        // 16 << 20 is 16 MiB, 1/128 of the 2 GiB file, so a buffer filled to the file's size would
        // show.
        EXPECT_LT(TestSupport::PeakMemoryBytes() - memoryBefore, 16 << 20);
    }
}

TEST(FileReadingTest, AFileWithinItsLimitIsReadWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("small.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes(100000, 'a');
    file.write(bytes);
    file.close();
    EXPECT_EQ(General::ReadFileBytes(path, bytes.size()), bytes);
    // The limit is inclusive: 100000 bytes pass with a limit of 100000 and are refused with 99999.
    EXPECT_THROW(General::ReadFileBytes(path, bytes.size() - 1), AppError);
}

TEST(FileReadingTest, AMissingFileIsErrorFiftyThree) {
    QTemporaryDir folder;
    try {
        General::ReadFileBytes(folder.filePath(QStringLiteral("gone.tbh")), 100);
        FAIL() << "a missing file was read";
    } catch (const AppError& error) {
        // A missing file has its own number, apart from the kPathFileAccess of a file that is
        // there but refused.
        EXPECT_EQ(error.Number(), RuntimeError::kFileNotFound);
        EXPECT_TRUE(error.Description().contains(QStringLiteral("gone.tbh")));
    }
}

}  // namespace
