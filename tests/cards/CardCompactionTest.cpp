/*
 * Runs in-place and copying compaction on card files built in temporary folders, checking what
 * survives and which error number each refusal gives. Most checks compare file bytes, record
 * counts or directory contents before and after the call. Each test closes its own handle before a
 * compaction that must succeed, because an open file is refused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "cards/CardTestFiles.h"
#include "common/TestSupport.h"
#include "platform/jet/JetError.h"

namespace Error = jet::Error;

TEST(CardCompaction, ReplacesTheFileOnlyWhenCompleteAndKeepsTheCards) {
    QTemporaryDir folder;
    const QString path = folder.filePath("cards.tbr");
    CardFile::CreateNewDataBase(path, 3);
    {
        auto file = CardFile::OpenDatabase(path, false);
        for (int i = 0; i < 200; ++i)
            AddCard(file->DataBase(), QStringLiteral("Card %1").arg(i),
                    {{"Field1", QString(40, 'x')}});
        // The pattern matches Card 1, Card 10 to 19 and Card 100 to 199, so 1 + 10 + 100 = 111 of
        // the 200 cards go and 89 remain.
        auto cards =
            file->DataBase().OpenDynaset(CardFile::kCardTable, "[CardName] LIKE 'Card 1*'");
        while (cards->RecordCount() > 0 && !cards->IsEOF()) {
            cards->Delete();
            cards->MoveNext();
        }
    }
    // The size is read after the block has closed the file and before compaction, so the
    // comparison covers only the space freed by the deleted cards.
    const qint64 before = QFileInfo(path).size();
    jet::CompactDatabase(path, path);
    EXPECT_LT(QFileInfo(path).size(), before);
    auto file = CardFile::OpenDatabase(path, false);
    EXPECT_EQ(file->DataBase().OpenDynaset(CardFile::kCardTable)->RecordCount(), 89);
    EXPECT_EQ(file->TableProperty("ViewType"), QVariant::fromValue<qint16>(3));
    file.reset();

    const QString copy = folder.filePath("copy.tbr");
    jet::CompactDatabase(path, copy);
    EXPECT_EQ(CardFile::OpenDatabase(copy, false)
                  ->DataBase()
                  .OpenDynaset(CardFile::kCardTable)
                  ->RecordCount(),
              89);
    // The copy now exists, and a target other than the source must not be overwritten; only equal
    // paths mean replacement.
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(path, copy); }), Error::kDatabaseExists);
}

TEST(CardCompaction, RefusesAFileThatIsOpenOrNotACardFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("cards.tbr");
    CardFile::CreateNewDataBase(path, 3);
    {
        auto open = CardFile::OpenDatabase(path, false);
        const QByteArray before = TestSupport::ReadFile(path);
        EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(path, path); }), Error::kFileInUse);
        EXPECT_EQ(TestSupport::ReadFile(path), before);
    }
    const QString letter = folder.filePath("letter.tbr");
    QFile out(letter);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a card file");
    out.close();
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(letter, letter); }), Error::kNotCardFile);
    EXPECT_EQ(TestSupport::ReadFile(letter), QByteArray("not a card file"));
    // The target exists here too, so this also fixes the precedence: a missing source is reported
    // ahead of an existing target.
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(folder.filePath("none.tbr"), path); }),
              Error::kFileNotFound);
    // Including hidden files exposes any temporary file left behind by a refused compaction, and
    // shows that none.tbr was not created.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"cards.tbr", "letter.tbr"}));
}

// A card file that another program holds locked is reported as locked, never as "not a card
// file", and stays as it was.
TEST(CardCompaction, FileLockedByAnotherProgramIsReportedAsLocked) {
    const QString program = QStandardPaths::findExecutable("sqlite3");
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    QTemporaryDir folder;
    const QString path = folder.filePath("cards.tbr");
    CardFile::CreateNewDataBase(path, 3);
    const QByteArray before = TestSupport::ReadFile(path);
    QProcess sqlite;
    sqlite.start(program, {path});
    ASSERT_TRUE(sqlite.waitForStarted());
    // The SELECT prints a line only after BEGIN EXCLUSIVE has been processed, so waiting for
    // output avoids compacting before the lock is held. The input channel stays open to keep the
    // shell and its transaction alive.
    sqlite.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    while (!sqlite.canReadLine()) ASSERT_TRUE(sqlite.waitForReadyRead(10000));
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(path, path); }), Error::kLocked);
    // End of input makes the shell exit, which drops the uncommitted transaction and its lock, so
    // the final compaction can succeed.
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(TestSupport::ReadFile(path), before);
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(path, path); }), 0);
}
