/*
 * Compacts card files in temporary folders and checks what the result holds and what a refusal
 * leaves behind. Given the same path twice, jet::CompactDatabase works in place; given two paths,
 * it writes a new file and refuses a target that exists. The source has to be closed first, so the
 * tests open their files in inner blocks or reset the pointer before the call. ErrorNumberOf gives
 * the number of a thrown error, or 0 for success.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include "cards/model/CardTestFiles.h"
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
        // The pattern takes Card 1, Card 10 to 19 and Card 100 to 199, which is 1 + 10 + 100 = 111
        // cards, so 200 - 111 = 89 stay. The deleted rows leave the space that compaction wins
        // back.
        auto cards =
            file->DataBase().OpenDynaset(CardFile::kCardTable, "[CardName] LIKE 'Card 1*'");
        while (cards->RecordCount() > 0 && !cards->IsEOF()) {
            cards->Delete();
            // Delete does not step on by itself: if it did, this call would skip every other match
            // and the count of 89 below would not come out.
            cards->MoveNext();
        }
    }
    const qint64 before = QFileInfo(path).size();
    jet::CompactDatabase(path, path);
    EXPECT_LT(QFileInfo(path).size(), before);
    auto file = CardFile::OpenDatabase(path, false);
    EXPECT_EQ(file->DataBase().OpenDynaset(CardFile::kCardTable)->RecordCount(), 89);
    EXPECT_EQ(file->TableProperty("ViewType"), QVariant::fromValue<qint16>(3));
    // Closed again, because the next compaction reads from the same path.
    file.reset();

    const QString copy = folder.filePath("copy.tbr");
    jet::CompactDatabase(path, copy);
    EXPECT_EQ(CardFile::OpenDatabase(copy, false)
                  ->DataBase()
                  .OpenDynaset(CardFile::kCardTable)
                  ->RecordCount(),
              89);
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(path, copy); }), Error::kDatabaseExists);
}

TEST(CardCompaction, RefusesAFileThatIsOpenOrNotACardFile) {
    QTemporaryDir folder;
    const QString path = folder.filePath("cards.tbr");
    CardFile::CreateNewDataBase(path, 3);
    {
        auto open = CardFile::OpenDatabase(path, false);
        // Read while the file is open, so that anything opening it may write is not mistaken for
        // the work of the refused compaction.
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
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(folder.filePath("none.tbr"), path); }),
              Error::kFileNotFound);
    // Hidden files are listed too, so a working file left behind by one of the three refusals
    // would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"cards.tbr", "letter.tbr"}));
}

// A private card file stays private, its extended attributes stay with it, and a file reached
// through a link is compacted where the link leads, the link kept.
TEST(CardCompaction, KeepsTheFilesPermissionsAttributesAndLink) {
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("real");
    const QString real = folder.filePath("real/cards.tbr");
    const QString link = folder.filePath("cards.tbr");
    CardFile::CreateNewDataBase(real, 3);
    {
        auto file = CardFile::OpenDatabase(real, false);
        for (int i = 0; i < 50; ++i) AddCard(file->DataBase(), QStringLiteral("Card %1").arg(i));
    }
    ASSERT_TRUE(QFile::link(real, link));
    const QByteArray name = QFile::encodeName(real);
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);
    // Some file systems take no user attributes; the attribute checks are then skipped and the
    // permissions are still tested. The two bytes are stored without a closing zero, which is why
    // the reader below starts from a zeroed buffer.
    const bool attributes = ::setxattr(name.constData(), "user.tabulon.class", "4B", 2, 0) == 0;

    auto expectKept = [&](const char* how) {
        struct stat status {};
        ASSERT_EQ(::stat(name.constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0600u) << how;
        if (attributes) {
            char value[8] = {};
            EXPECT_EQ(::getxattr(name.constData(), "user.tabulon.class", value, sizeof value), 2)
                << how;
            EXPECT_STREQ(value, "4B") << how;
        }
    };

    jet::CompactDatabase(real, real);
    expectKept("compacted by its own name");
    // Renaming a finished file over this path would replace the link itself and leave the real
    // file uncompacted, so the link has to be followed first.
    jet::CompactDatabase(link, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is kept";
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    expectKept("compacted through the link");
    EXPECT_EQ(CardCount(link), 50);
    EXPECT_EQ(QDir(folder.filePath("real")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"cards.tbr"});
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
    // The SELECT prints its line only once BEGIN EXCLUSIVE has run, so a readable line means that
    // the lock is held.
    sqlite.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    while (!sqlite.canReadLine()) ASSERT_TRUE(sqlite.waitForReadyRead(10000));
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(path, path); }), Error::kLocked);
    // End of input makes sqlite3 quit, which drops its transaction and the lock; the last
    // compaction can then succeed on the same file.
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    EXPECT_EQ(TestSupport::ReadFile(path), before);
    EXPECT_EQ(ErrorNumberOf([&] { jet::CompactDatabase(path, path); }), 0);
}
