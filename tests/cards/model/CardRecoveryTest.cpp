// Card files that a program left behind when it was killed in the middle of its work: a write
// transaction (SQLite's hot journal) and a compaction (its scratch copy).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "cards/model/CardTestFiles.h"
#include "common/TestSupport.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Statement.h"
#include "platform/jet/Transaction.h"

namespace Error = jet::Error;

namespace {

constexpr int kSavedCards = 20;

// A card file of kSavedCards cards (each with a long free text when large), in a folder of
// its own.
struct SavedFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("cards.tbr"));

    explicit SavedFile(int textLength = 10) {
        CardFile::CreateNewDataBase(path, 3);
        auto file = CardFile::OpenDatabase(path, false);
        jet::Transaction transaction(file->DataBase());
        for (int i = 0; i < kSavedCards; ++i) {
            AddCard(file->DataBase(), QStringLiteral("Saved %1").arg(i),
                    {{"FreeText", QString(textLength, QLatin1Char('s'))}});
        }
        transaction.Commit();
    }

    // The folder's files, hidden ones included.
    QStringList Files() const {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Those beside the file and its lock.
    QStringList Leftovers() const {
        QStringList files = Files();
        files.removeAll(QStringLiteral("cards.tbr"));
        files.removeAll(QStringLiteral("cards.tbr-lock"));
        return files;
    }
};

// Runs the helper program with its arguments until it ends or, once it prints "ready", until
// it is killed; true when it ended by a signal.
bool RunHelperUntilKilled(const QStringList& arguments) {
    QProcess helper;
    helper.start(QStringLiteral(TABULON_CARD_FILE_HELPER), arguments);
    if (!helper.waitForStarted(30000)) return false;
    while (helper.state() == QProcess::Running && !helper.canReadLine()) {
        helper.waitForReadyRead(30000);
    }
    if (helper.canReadLine() && helper.readLine().trimmed() == "ready") helper.kill();
    helper.waitForFinished(30000);
    return helper.exitStatus() == QProcess::CrashExit;
}

int CardCount(CardFile& file) {
    return file.DataBase().OpenDynaset(CardFile::kCardTable)->RecordCount();
}

QString IntegrityOf(CardFile& file) {
    jet::Statement check(file.DataBase().Handle(), QStringLiteral("PRAGMA integrity_check"));
    return check.Step() ? check.Text(0) : QString();
}

}  // namespace

// Killed with SIGKILL in a large transaction, after SQLite had written part of it into the
// file: the journal beside the file is hot. Whatever opens or compacts the file next rolls the
// journal back and finds the cards as they were before the transaction.
TEST(CardRecovery, HotJournalOfAKilledWriterIsRolledBackByWhateverComesNext) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<CardFile>(const QString&)> next;
    };
    const Row rows[] = {
        {"read-only opening",
         [](const QString& path) { return CardFile::OpenDatabase(path, false, true); }},
        {"compaction",
         [](const QString& path) {
             jet::CompactDatabase(path, path);
             return CardFile::OpenDatabase(path, false, true);
         }},
        {"shared opening", [](const QString& path) { return CardFile::OpenDatabase(path, false); }},
        {"exclusive opening",
         [](const QString& path) { return CardFile::OpenDatabase(path, true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SavedFile saved;
        const QByteArray before = TestSupport::ReadFile(saved.path);
        ASSERT_TRUE(RunHelperUntilKilled({"write", saved.path, "3000"}));
        ASSERT_GT(QFileInfo(saved.path + "-journal").size(), 0);
        ASSERT_NE(TestSupport::ReadFile(saved.path), before) << "the file holds part of the write";

        std::unique_ptr<CardFile> file;
        EXPECT_EQ(ErrorNumberOf([&] { file = row.next(saved.path); }), 0);
        if (!file) continue;
        EXPECT_EQ(CardCount(*file), kSavedCards);
        EXPECT_EQ(IntegrityOf(*file), QStringLiteral("ok"));
        EXPECT_FALSE(QFile::exists(saved.path + "-journal"));
    }
}

// A file that cannot be written cannot be rolled back: opening it read-only says so, does not
// call it "not a card file", and leaves it as it was. (The helper opens it as an ordinary user:
// the superuser writes to write-protected files.)
TEST(CardRecovery, HotJournalOfAFileThatCannotBeWrittenIsReportedAsSuch) {
    SavedFile saved;
    ASSERT_TRUE(RunHelperUntilKilled({"write", saved.path, "3000"}));
    const auto readable = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(saved.path, readable));
    ASSERT_TRUE(QFile::setPermissions(
        saved.folder.path(), readable | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup |
                                 QFile::ExeOther | QFile::WriteOwner));
    const QByteArray before = TestSupport::ReadFile(saved.path);
    QProcess helper;
    helper.start(QStringLiteral(TABULON_CARD_FILE_HELPER), {"read", saved.path, "65534"});
    ASSERT_TRUE(helper.waitForFinished(30000));
    ASSERT_EQ(helper.exitCode(), 0);
    const QString said = QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    EXPECT_TRUE(said.startsWith(QString::number(Error::kCannotOpen) + " ")) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("cannot be written"))) << said.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(saved.path), before);
}

// A compaction killed while it wrote its copy leaves the copy behind; the next compaction or
// opening of the file removes it, so that no full-size copies pile up beside the file.
TEST(CardRecovery, ScratchCopyOfAKilledCompactionIsRemovedByWhateverComesNext) {
    struct Row {
        const char* name;
        std::function<void(const QString&)> next;
    };
    const Row rows[] = {
        {"compaction", [](const QString& path) { jet::CompactDatabase(path, path); }},
        {"shared opening", [](const QString& path) { CardFile::OpenDatabase(path, false); }},
        {"read-only opening",
         [](const QString& path) { CardFile::OpenDatabase(path, false, true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SavedFile saved(100000);
        const QString half = QString::number(QFileInfo(saved.path).size() / 2);
        ASSERT_TRUE(RunHelperUntilKilled({"compact", saved.path, half}));
        ASSERT_FALSE(saved.Leftovers().isEmpty()) << "the killed compaction left its copy";

        ASSERT_EQ(ErrorNumberOf([&] { row.next(saved.path); }), 0);
        EXPECT_EQ(saved.Files(), QStringList{"cards.tbr"});
        EXPECT_EQ(CardCount(*CardFile::OpenDatabase(saved.path, false)), kSavedCards);
    }
}
