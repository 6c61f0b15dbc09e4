/*
 * Checks how card values, pictures and keywords pass between the program and the card file. The
 * value tests call plain conversions, while the others work on a freshly created file from
 * NewCardFile and read the result back through a recordset. The keyword tests also cover
 * contention: a second connection or a separate process holds the write lock, and a recorder
 * counts the pauses made between attempts. Those tests turn off the database's own lock retries
 * first, so the pauses counted are those of KeywordDictionary.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/model/FieldValues.h"
#include "cards/model/KeywordDictionary.h"
#include "cards/model/StoredPicture.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"
#include "platform/text/SharedFunctions.h"

namespace {

// Creates an empty card file in its own folder and holds it open. The order of the members
// matters: path is built from folder, and file is destroyed first, so the database is closed
// before the temporary folder is deleted.
struct NewCardFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("values.tbr"));
    std::unique_ptr<CardFile> file;
    NewCardFile() {
        CardFile::CreateNewDataBase(path, 3);
        file = CardFile::OpenDatabase(path, false);
    }
    // Returns the full path of the written file, ready to hand to StoredPicture::Write.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        return WriteTestFile(folder.filePath(name), bytes);
    }
};

}  // namespace

// A number is taken from the start of the typed text, so "12 apples" gives 12 and "apples" gives
// null. Typed "0" must be stored as 0 and not be mistaken for an emptied field, which is null.
TEST(FieldValues, TypedTextStoresByTheFieldsKind) {
    struct Row {
        const char* name;
        const char* text;
        int32_t kind;
        QVariant stored;
    };
    const Row rows[] = {
        {"number with words", "12 apples", FieldKind::kWholeNumber, 12.0},
        {"words alone", "apples", FieldKind::kWholeNumber, QVariant()},
        {"zero", "0", FieldKind::kWholeNumber, 0.0},
        {"emptied number", "", FieldKind::kDecimalNumber, QVariant()},
        {"point first", ".5", FieldKind::kDecimalNumber, 0.5},
        {"small negative", "-0.25", FieldKind::kDecimalNumber, -0.25},
        {"emptied currency", "", FieldKind::kCurrency, QVariant()},
        {"currency with symbol", "£3.50", FieldKind::kCurrency, 3.5},
        {"text", "12 apples", FieldKind::kText, QStringLiteral("12 apples")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The table holds UTF-8 because of the pound sign, which takes two bytes; read as Latin-1
        // it would turn into two characters.
        EXPECT_EQ(FieldValues::StoredValue(QString::fromUtf8(row.text), row.kind,
                                           QStringLiteral("Price")),
                  row.stored);
    }
    // Currency is stricter than the number kinds: words alone raise a conversion error that names
    // the field, where a whole number would quietly become null.
    try {
        FieldValues::StoredValue(QStringLiteral("lots"), FieldKind::kCurrency,
                                 QStringLiteral("Price"));
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), jet::Error::kConversion);
        EXPECT_TRUE(error.Description().contains(QStringLiteral("'Price'")));
    }
}

TEST(FieldValues, ValuesShowWithTheFieldsFormat) {
    EXPECT_EQ(FieldValues::DisplayText(2.5, QStringLiteral("Fixed")), QStringLiteral("2.50"));
    EXPECT_EQ(FieldValues::DisplayText(QDateTime(QDate(2004, 3, 3), QTime(0, 0), Qt::UTC),
                                       QStringLiteral("dd MMM yyyy")),
              QStringLiteral("03 Mar 2004"));
    // Null shows as empty text even with a number format, so an empty field does not look like
    // 0.00.
    EXPECT_EQ(FieldValues::DisplayText(QVariant(), QStringLiteral("Fixed")), QString());
    EXPECT_EQ(FieldValues::FieldString(true), QStringLiteral("True"));
    EXPECT_EQ(FieldValues::FieldString(QVariant()), QString());
}

// The stored value is a header of six bytes, three UTF-16 letters of the extension, followed by
// the unchanged bytes of the file. Each row is written, measured, and saved to a copy that must
// equal the original.
TEST(StoredPicture, FileBytesFollowASixByteExtension) {
    NewCardFile created;
    QByteArray large;
    // This makes two blocks of 262144 bytes and 77 more, 524365 in all, so the last block is a
    // partial one. The pattern repeats after 1792 bytes, which does not divide the block size, so
    // a block written twice or in the wrong place changes the result.
    for (int i = 0; i < 262144 * 2 + 77; ++i)
        large.append(static_cast<char>((i * 31 + i / 7) & 0xff));
    struct Row {
        const char* name;
        const char* file;
        QByteArray bytes;
        bool picture;
    };
    const Row rows[] = {
        {"one byte", "dot.gif", QByteArray("G"), false},
        {"over two blocks", "big.bmp", large, true},
        {"four-letter extension", "photo.jpeg", QByteArray("\xff\xd8\xff\xe0jpeg"), true},
    };
    auto cards = created.file->DataBase().OpenDynaset(CardFile::kCardTable);
    const int picture = cards->FieldIndex(QStringLiteral("Picture"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = created.WriteFile(QLatin1String(row.file), row.bytes);
        cards->AddNew();
        cards->SetValue(QStringLiteral("CardName"), QLatin1String(row.name));
        cards->SetValue(QStringLiteral("FreeText"), QStringLiteral("{\\rtf1 }"));
        // The picture goes into the record being added, so the call must stand between AddNew and
        // Update.
        StoredPicture::Write(*cards, picture, path);
        cards->Update();
        // Update does not move to the added record, so the bookmark is needed before its size and
        // bytes can be read.
        cards->SetBookmark(cards->LastModified());
        EXPECT_EQ(cards->FieldSize(picture), row.bytes.size() + 6);
        // The decision rests on the stored size alone: the one-byte file takes 7 bytes and counts
        // as no picture, the eight-byte one takes 14 and does.
        EXPECT_EQ(StoredPicture::HoldsPicture(cards->FieldSize(picture)), row.picture);
        const QByteArray stored = cards->GetChunk(picture, 0, 6);
        // Just the last three letters fit the header, so photo.jpeg is stored, and its copy named,
        // with "peg".
        EXPECT_EQ(StoredPicture::Extension(stored), QString::fromLatin1(row.file).right(3));
        EXPECT_EQ(stored.at(1), '\0') << "UTF-16, little-endian";
        const QString copy =
            created.folder.filePath(QStringLiteral("copy.") + StoredPicture::Extension(stored));
        StoredPicture::Save(*cards, picture, copy);
        QFile read(copy);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), row.bytes) << "byte for byte";
    }
    // A file that cannot be read changes nothing.
    cards->MoveFirst();
    cards->Edit();
    EXPECT_THROW(StoredPicture::Write(*cards, picture, created.folder.filePath("none.bmp")),
                 AppError);
    // The failed write leaves the edit open, so Update can still finish it.
    cards->Update();
    // The first record is the one-byte file, 6 + 1 bytes, with its picture intact.
    EXPECT_EQ(cards->FieldSize(picture), 7);
}

// Lookup ignores letter case, and the first spelling added is the one kept. Three additions
// therefore leave two records, and "cAT" gets the number of "Cat".
TEST(KeywordDictionary, TextsInOtherCaseShareTheirNumber) {
    NewCardFile created;
    auto table = created.file->OpenKeywordTable();
    KeywordDictionary keywords(*table);
    const int32_t cat = keywords.Add(QStringLiteral("Cat"));
    EXPECT_EQ(keywords.Add(QStringLiteral("cAT")), cat);
    EXPECT_NE(keywords.Add(QStringLiteral("Dog")), cat);
    EXPECT_EQ(created.file->DataBase().OpenDynaset(CardFile::kKeywordTable)->RecordCount(), 2);
    EXPECT_EQ(keywords.TextOf(cat), QStringLiteral("Cat"));
    EXPECT_EQ(keywords.TextOf(QVariant()), QString());
    EXPECT_EQ(keywords.TextOf(999), QString()) << "a number no keyword has";
    // Dog was the next new keyword, so its number follows directly; the repeated "cAT" used none
    // up.
    EXPECT_EQ(keywords.IdOf(QStringLiteral("DOG")), cat + 1);
    // The two directions differ on a miss: TextOf gives an empty text, whereas IdOf raises an
    // error.
    EXPECT_EQ(ErrorNumberOf([&] { keywords.IdOf(QStringLiteral("Emu")); }),
              jet::Error::kNoCurrentRecord);
}

TEST(KeywordDictionary, KeywordThatCannotBeAddedFailsAfterTenAttempts) {
    NewCardFile created;
    created.file->DataBase().SetLockRetry(0, 0);
    auto other = CardFile::OpenDatabase(created.path, false);
    // The lock lasts as long as this transaction. Closing the recordset in the block below does
    // not release it, since the record stays uncommitted.
    jet::Transaction holding(other->DataBase());
    {
        auto rs = other->DataBase().OpenTable(CardFile::kKeywordTable);
        rs->AddNew();
        rs->SetValue(QStringLiteral("KeyText"), QStringLiteral("Held"));
        rs->Update();  // the other connection now holds the file's write lock
    }
    auto table = created.file->OpenKeywordTable();
    General::ScopedPauseRecorder pauses;
    try {
        KeywordDictionary(*table).Add(QStringLiteral("Owl"));
        FAIL() << "added";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Description(), QStringLiteral("Cannot add keyword Owl"));
    }
    // The parentheses matter: this is ten elements of value 2, while braces would make a list of
    // the two numbers 10 and 2.
    EXPECT_EQ(pauses.Pauses(), std::vector<int32_t>(10, 2)) << "ten attempts, each with its pause";
    holding.Rollback();
    // With the held record rolled back, a count of 0 shows that none of the ten attempts left
    // "Owl" behind.
    EXPECT_EQ(created.file->DataBase().OpenDynaset(CardFile::kKeywordTable)->RecordCount(), 0);
}

// Only a lock is waited for: any other failure ends the addition at once with its message.
TEST(KeywordDictionary, FailureOtherThanALockIsReportedWithoutWaiting) {
    NewCardFile created;
    auto table = created.file->OpenKeywordTable();
    General::ScopedPauseRecorder pauses;
    try {
        KeywordDictionary(*table).Add(QString(25, QLatin1Char('x')));  // longer than KeyText
        FAIL() << "added";
    } catch (const AppError& error) {
        EXPECT_NE(error.Number(), jet::Error::kLocked);
        EXPECT_TRUE(error.Description().startsWith(QStringLiteral("Cannot add keyword xxx")))
            << error.Description().toStdString();
    }
    // Repeating the attempt could not make the text shorter, so not even one pause is allowed.
    EXPECT_TRUE(pauses.Pauses().empty());
}

// Another program holds the file's write lock; the addition waits, and once the lock goes
// (here after the third pause) the next attempt adds the keyword.
TEST(KeywordDictionary, LockOfAnotherProgramIsWaitedForAndTheKeywordAddedOnceItGoes) {
    NewCardFile created;
    created.file->DataBase().SetLockRetry(0, 0);
    QProcess holder;
    holder.start(QStringLiteral(TABULON_CARD_FILE_HELPER),
                 {QStringLiteral("lock"), created.path, QStringLiteral("-")});
    ASSERT_TRUE(holder.waitForStarted(30000));
    // Waits for a complete line from the helper. The loop also ends when the process stops, so a
    // helper that dies gives a wrong line and a failed check instead of an endless wait.
    const auto nextLine = [&holder] {
        while (!holder.canReadLine() && holder.state() == QProcess::Running)
            holder.waitForReadyRead(30000);
        return holder.readLine().trimmed();
    };
    // Without the lock the addition would succeed at once and test nothing, hence an assertion
    // that stops the test.
    ASSERT_EQ(nextLine(), QByteArray("locked"));
    auto table = created.file->OpenKeywordTable();
    // The callback receives the number of pauses made so far. It waits for "released" before
    // returning, so the lock is certainly gone when the fourth attempt starts; otherwise the count
    // of three pauses would depend on timing.
    General::ScopedPauseRecorder pauses([&](int made) {
        if (made != 3) return;
        holder.write("release\n");
        EXPECT_EQ(nextLine(), QByteArray("released"));
    });
    const int32_t id = KeywordDictionary(*table).Add(QStringLiteral("Owl"));
    EXPECT_EQ(pauses.Pauses(), std::vector<int32_t>(3, 2));
    EXPECT_EQ(KeywordDictionary(*table).TextOf(id), QStringLiteral("Owl"));
    // Closing the helper's input tells it that no more commands come, and it can then finish.
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));
}

// Removing waits for a lock like adding; a keyword that is not there is no failure.
TEST(KeywordDictionary, RemovingDeletesTheKeywordAndNumbersAreNotReused) {
    NewCardFile created;
    auto table = created.file->OpenKeywordTable();
    KeywordDictionary keywords(*table);
    const int32_t cat = keywords.Add(QStringLiteral("Cat"));
    keywords.Remove(QStringLiteral("CAT"));
    keywords.Remove(QStringLiteral("Emu"));
    EXPECT_EQ(keywords.TextOf(cat), QString());
    // The table is empty at this point, yet the new number must be higher. A reused number would
    // let a card that still refers to the old keyword show the new one.
    EXPECT_GT(keywords.Add(QStringLiteral("Cat")), cat);

    created.file->DataBase().SetLockRetry(0, 0);
    auto other = CardFile::OpenDatabase(created.path, false);
    jet::Transaction holding(other->DataBase());
    {
        auto rs = other->DataBase().OpenTable(CardFile::kKeywordTable);
        rs->AddNew();
        rs->SetValue(QStringLiteral("KeyText"), QStringLiteral("Held"));
        rs->Update();
    }
    General::ScopedPauseRecorder pauses;
    try {
        // "Cat" exists again from the addition above, so there is something to delete and the lock
        // is really met.
        keywords.Remove(QStringLiteral("Cat"));
        FAIL() << "removed";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Description(), QStringLiteral("Cannot delete keyword Cat"));
    }
    EXPECT_EQ(pauses.Pauses().size(), 10u);
}
