#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <limits>
#include <vector>

#include "platform/jet/JetError.h"
#include "platform/jet/JetTestTable.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Statement.h"
#include "platform/jet/Transaction.h"

using jet::Database;
using jet::Recordset;

namespace {

QStringList NamesInOrder(Recordset& rs) {
    QStringList names;
    if (rs.RecordCount() == 0) return names;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        names << rs.Value(QStringLiteral("Name")).toString();
    return names;
}

QStringList ByName(Database& db, bool descending = false, const QString& condition = {}) {
    auto rs =
        db.OpenDynaset(QStringLiteral("People"), condition, {QStringLiteral("Name"), descending});
    return NamesInOrder(*rs);
}

// Sets the locale for one test and puts the test's own back afterwards.
class ScopedLocale {
  public:
    explicit ScopedLocale(const QLocale& locale) : previous_(QLocale()) {
        QLocale::setDefault(locale);
    }
    ~ScopedLocale() { QLocale::setDefault(previous_); }

  private:
    QLocale previous_;
};

// Runs the stock sqlite3 program on the file; empty when it is not installed.
QString RunSqlite(const QString& path, const QString& sql, bool* ran) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    *ran = !program.isEmpty();
    if (!*ran) return {};
    QProcess sqlite;
    sqlite.start(program, {path, sql});
    sqlite.waitForFinished(10000);
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).remove(QLatin1Char('\r'));
}

const QStringList kAccented = {
    "Zebra",  QString::fromUtf8("école"), QString::fromUtf8("Ärger"), "apple",
    "Banana", QString::fromUtf8("Élan")};
const QStringList kAccentedInOrder = {"apple",
                                      QString::fromUtf8("Ärger"),
                                      "Banana",
                                      QString::fromUtf8("école"),
                                      QString::fromUtf8("Élan"),
                                      "Zebra"};

struct AccentedFile : JetTestFile {
    std::unique_ptr<Database> db;
    AccentedFile() {
        db = Create();
        for (const QString& name : kAccented) AddPerson(*db, name, 1);
        db.reset();
        db = Open();
    }
};

// Adds a row named name, or renames the row named from; the error number, 0 when stored.
int Store(Recordset& rs, const QString& name, const QString& from = {}) {
    try {
        if (from.isEmpty()) {
            rs.AddNew();
            rs.SetValue(QStringLiteral("Age"), 1);
        } else {
            rs.FindFirst(QStringLiteral("[Name] = '%1'").arg(from));
            EXPECT_FALSE(rs.NoMatch()) << from.toStdString();
            rs.Edit();
        }
        rs.SetValue(QStringLiteral("Name"), name);
        rs.Update();
        return 0;
    } catch (const AppError& error) {
        rs.CancelUpdate();
        return error.Number();
    }
}

}  // namespace

TEST(JetTextOrder, AccentedNamesSortAmongTheirLettersInEveryOrder) {
    AccentedFile file;
    EXPECT_EQ(ByName(*file.db), kAccentedInOrder);
    QStringList reversed = kAccentedInOrder;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(ByName(*file.db, true), reversed);
    // "Comes before" and "comes after" follow the same order.
    EXPECT_EQ(ByName(*file.db, false, QStringLiteral("[Name] < 'B'")),
              (QStringList{"apple", QString::fromUtf8("Ärger")}));
    EXPECT_EQ(ByName(*file.db, false, QStringLiteral("[Name] >= 'E'")),
              (QStringList{QString::fromUtf8("école"), QString::fromUtf8("Élan"), "Zebra"}));
    EXPECT_EQ(ByName(*file.db, false, QStringLiteral("[Name] BETWEEN 'a' AND 'c'")),
              (QStringList{"apple", QString::fromUtf8("Ärger"), "Banana"}));
    // A field without stored keys (sorted as the set opens) orders the same way.
    {
        jet::Transaction transaction(*file.db);
        auto rs = file.db->OpenDynaset(QStringLiteral("People"));
        for (; !rs->IsEOF(); rs->MoveNext()) {
            rs->Edit();
            rs->SetValue(QStringLiteral("Notes"), rs->Value(QStringLiteral("Name")));
            rs->Update();
        }
        transaction.Commit();
    }
    auto byNotes =
        file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Notes"), false});
    EXPECT_EQ(NamesInOrder(*byNotes), kAccentedInOrder);
    // Equality ignores letter case beyond ASCII and finds the row through the stored keys.
    auto found =
        file.db->OpenDynaset(QStringLiteral("People"), QString::fromUtf8("[Name] = 'ÉCOLE'"));
    EXPECT_EQ(NamesInOrder(*found), (QStringList{QString::fromUtf8("école")}));
}

TEST(JetTextOrder, TheLocaleDecidesAndKeysAreMadeAgainUnderAnother) {
    AccentedFile file;
    file.db.reset();
    ScopedLocale swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
    auto db = file.Open();
    // In Swedish, Ä is a letter of its own after Z.
    EXPECT_EQ(ByName(*db),
              (QStringList{"apple", "Banana", QString::fromUtf8("école"), QString::fromUtf8("Élan"),
                           "Zebra", QString::fromUtf8("Ärger")}));
}

TEST(JetTextOrder, RowsTheStockProgramAddsOrRenamesTakeTheirPlace) {
    AccentedFile file;
    file.db.reset();
    bool ran = false;
    RunSqlite(file.path,
              QString::fromUtf8("INSERT INTO People(Name, Age) VALUES('Äpfel', 2);"
                                "UPDATE People SET Name = 'Cherry' WHERE Name = 'Zebra';"),
              &ran);
    if (!ran) GTEST_SKIP() << "sqlite3 is not installed";
    // "Äpfel" goes before "apple": the accent counts only between otherwise equal names.
    const QStringList expected = {QString::fromUtf8("Äpfel"),
                                  "apple",
                                  QString::fromUtf8("Ärger"),
                                  "Banana",
                                  "Cherry",
                                  QString::fromUtf8("école"),
                                  QString::fromUtf8("Élan")};
    // A read-only connection cannot mend the keys: it sorts by itself.
    EXPECT_EQ(ByName(*file.Open(Database::Mode::Shared, true)), expected);
    EXPECT_EQ(ByName(*file.Open()), expected);
    // The keys are whole again; the stock program still reads and checks the file.
    EXPECT_EQ(RunSqlite(file.path,
                        QStringLiteral("SELECT count(*) FROM People WHERE tbk_Name IS NULL;"
                                       "PRAGMA integrity_check;"),
                        &ran),
              QStringLiteral("0\nok\n"));
}

// Tabulon's connections run no trigger of the file, not even the one that clears a renamed
// row's key for other programs: a rename made while the file's keys follow another order
// (another connection made them again meanwhile) clears the key itself, for the next opening.
TEST(JetTextOrder, ARenameUnderKeysOfAnotherOrderClearsItsOwnKey) {
    AccentedFile file;
    auto rs = file.db->OpenDynaset(QStringLiteral("People"));
    jet::Statement(file.db->Handle(), QStringLiteral("PRAGMA user_version = 7")).Run();
    EXPECT_EQ(Store(*rs, QStringLiteral("Cherry"), QStringLiteral("Zebra")), 0);
    jet::Statement key(file.db->Handle(),
                       QStringLiteral("SELECT tbk_Name IS NULL FROM People WHERE Name = 'Cherry'"));
    ASSERT_TRUE(key.Step());
    EXPECT_EQ(key.Int64(0), 1) << "the key of the old name is gone";
    key.Reset();
    rs.reset();
    file.db.reset();
    EXPECT_EQ(ByName(*file.Open()),
              (QStringList{"apple", QString::fromUtf8("Ärger"), "Banana", "Cherry",
                           QString::fromUtf8("école"), QString::fromUtf8("Élan")}));
}

TEST(JetTextOrder, RowsAddedThroughASetAreStoredWithTheirKeys) {
    AccentedFile file;
    {
        jet::Transaction transaction(*file.db);
        auto rs = file.db->OpenDynaset(QStringLiteral("People"));
        for (const char* name : {"Äpfel", "Cherry", "éclair"}) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Name"), QString::fromUtf8(name));
            rs->Update();
        }
        transaction.Commit();
    }
    file.db.reset();
    bool ran = false;
    const QString missing = RunSqlite(
        file.path, QStringLiteral("SELECT count(*) FROM People WHERE tbk_Name IS NULL;"), &ran);
    if (!ran) GTEST_SKIP() << "sqlite3 is not installed";
    EXPECT_EQ(missing, QStringLiteral("0\n"));
    // A read-only connection orders by the stored keys when none is missing.
    EXPECT_EQ(ByName(*file.Open(Database::Mode::Shared, true)),
              (QStringList{QString::fromUtf8("Äpfel"), "apple", QString::fromUtf8("Ärger"),
                           "Banana", "Cherry", QString::fromUtf8("éclair"),
                           QString::fromUtf8("école"), QString::fromUtf8("Élan"), "Zebra"}));
}

TEST(JetLargeSet, PositionsCountsAndFindsAcrossTheRowsNotYetRead) {
    JetTestFile file;
    auto db = file.Create();
    constexpr int kRows = 700;  // several chunks of the keyset
    {
        jet::Transaction transaction(*db);
        auto rs = db->OpenDynaset(QStringLiteral("People"));
        for (int i = 0; i < kRows; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Name"), QStringLiteral("Card %1").arg(
                                                     (i * 7919) % kRows, 4, 10, QLatin1Char('0')));
            rs->SetValue(QStringLiteral("Age"), i);
            rs->Update();
        }
        transaction.Commit();
    }
    auto rs = db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
    EXPECT_EQ(rs->RecordCount(), kRows);
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0000"));

    // A card found far beyond the rows read: its place is counted, and moves go on from it.
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("[Name] = 'card 0500'")));
    EXPECT_EQ(rs->AbsolutePosition(), 500);
    ASSERT_TRUE(rs->FindNext(QStringLiteral("[Age] >= 0")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0501"));
    rs->MovePrevious();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0500"));
    EXPECT_EQ(rs->AbsolutePosition(), 500);
    ASSERT_TRUE(rs->FindPrevious(QStringLiteral("[Name] LIKE 'Card 00*'")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0099"));
    ASSERT_TRUE(rs->FindLast(QStringLiteral("[Age] >= 0")));
    EXPECT_EQ(rs->AbsolutePosition(), kRows - 1);
    EXPECT_FALSE(rs->FindNext(QStringLiteral("[Age] >= 0")));
    EXPECT_EQ(rs->AbsolutePosition(), kRows - 1) << "no match keeps the row";

    // Bookmarks, absolute positions and the end of the set.
    const int64_t mark = rs->Bookmark();
    rs->SetAbsolutePosition(650);
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0650"));
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->AbsolutePosition(), kRows - 1);
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());

    // Deleting a found card and adding one keep the count and the neighbours right.
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("[Name] = 'Card 0300'")));
    rs->Delete();
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0301"));
    EXPECT_EQ(rs->RecordCount(), kRows - 1);
    rs->AddNew();
    rs->SetValue(QStringLiteral("Name"), QStringLiteral("Aardvark"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), kRows);
    rs->MoveLast();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Aardvark"))
        << "a dynaset shows the rows it added after the others";

    auto descending = db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] >= 0"),
                                      {QStringLiteral("Name"), true});
    EXPECT_EQ(descending->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0699"));
    QString previous = QStringLiteral("Zzz");
    int visited = 0;
    for (; !descending->IsEOF(); descending->MoveNext(), ++visited) {
        const QString name = descending->Value(QStringLiteral("Name")).toString();
        EXPECT_LT(name, previous);
        previous = name;
    }
    EXPECT_EQ(visited, kRows - 1) << "Aardvark has no age";
}

// One field of every row of a large subset, in its order: the rows read in chunks, a row
// another set deletes meanwhile (null at its place) and a row the set added (last); the row
// ids of the subset close together, and spread thin among rows of the table outside it.
TEST(JetLargeSet, FieldValuesFollowTheOrderOverEveryChunk) {
    struct Row {
        const char* name;
        int goneFrom;  // the ages [goneFrom, goneTo) deleted before the set opens
        int goneTo;
        int deletedMeanwhile;
    };
    const Row rows[] = {
        {"row ids close together", 0, 0, 350},
        {"row ids spread thin", 101, 650, 660},
    };
    constexpr int kRows = 700;
    const auto nameOf = [](int age) {
        return QStringLiteral("Card %1").arg((age * 7919) % kRows, 4, 10, QLatin1Char('0'));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JetTestFile file;
        auto db = file.Create();
        {
            jet::Transaction transaction(*db);
            auto rs = db->OpenDynaset(QStringLiteral("People"));
            for (int age = 0; age < kRows; ++age) {
                rs->AddNew();
                rs->SetValue(QStringLiteral("Name"), nameOf(age));
                rs->SetValue(QStringLiteral("Age"), age);
                rs->Update();
            }
            transaction.Commit();
        }
        std::vector<int> ages;
        {
            jet::Transaction transaction(*db);
            for (int age = 100; age < kRows; ++age) {
                if (age < row.goneFrom || age >= row.goneTo) {
                    ages.push_back(age);
                    continue;
                }
                db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] = %1").arg(age))
                    ->Delete();
            }
            transaction.Commit();
        }
        auto rs = db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] >= 100"),
                                  {QStringLiteral("Name"), true});
        rs->MoveLast();  // every row read before the deletion
        db->OpenDynaset(QStringLiteral("People"),
                        QStringLiteral("[Age] = %1").arg(row.deletedMeanwhile))
            ->Delete();
        rs->AddNew();
        rs->SetValue(QStringLiteral("Name"), QStringLiteral("Aardvark"));
        rs->SetValue(QStringLiteral("Age"), 1000);
        rs->Update();

        std::sort(ages.begin(), ages.end(), [&](int a, int b) { return nameOf(a) > nameOf(b); });
        ages.push_back(1000);
        std::vector<QVariant> expected;
        for (const int age : ages) {
            expected.push_back(age == row.deletedMeanwhile ? QVariant()
                                                           : QVariant::fromValue<qint32>(age));
        }
        EXPECT_EQ(rs->FieldValues(rs->FieldIndex(QStringLiteral("Age"))), expected);
    }
}

// A file's row ids may lie as far apart as row ids can: the values still come in the order.
TEST(JetLargeSet, FieldValuesOfRowIdsAsFarApartAsTheyGo) {
    JetTestFile file;
    auto db = file.Create();
    for (const int64_t rowId :
         {std::numeric_limits<int64_t>::max(), int64_t{5}, std::numeric_limits<int64_t>::min()}) {
        jet::Statement insert(
            db->Handle(), QStringLiteral("INSERT INTO People (rowid, Name, Age) VALUES (?, ?, ?)"));
        insert.BindInt64(1, rowId);
        insert.BindText(2, QStringLiteral("Row %1").arg(rowId));
        insert.BindInt64(3, rowId == 5 ? 2 : rowId > 0 ? 3 : 1);
        insert.Run();
    }
    auto rs = db->OpenDynaset(QStringLiteral("People"));
    EXPECT_EQ(rs->FieldValues(rs->FieldIndex(QStringLiteral("Age"))),
              (std::vector<QVariant>{QVariant::fromValue<qint32>(1), QVariant::fromValue<qint32>(2),
                                     QVariant::fromValue<qint32>(3)}));
}

// A row renamed after the set read it, to a name further on in the order, stays where it was
// read and is not met again, whether the set then reads on chunk by chunk, reads the rest of
// the order at once, or reads on a little first; a row renamed before it was read shows at its
// new name's place.
TEST(JetLargeSet, ARowRenamedAfterItWasReadIsListedOnceWhereItWasRead) {
    struct Row {
        const char* name;
        const char* renamed;  // the row renamed to "Card 0650b" once the first rows are read
        int readOnTo;         // the place read to after the rename, before the rest
        bool restAtOnce;      // the rest read by one reading of the whole order
    };
    const Row rows[] = {
        {"read on chunk by chunk", "Card 0001", 0, false},
        {"the rest read at once", "Card 0001", 0, true},
        {"a chunk read, then the rest at once", "Card 0001", 300, true},
        {"renamed before it was read", "Card 0400", 0, true},
    };
    constexpr int kRows = 700;  // several chunks
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        JetTestFile file;
        auto db = file.Create();
        QStringList names;
        {
            jet::Transaction transaction(*db);
            auto rs = db->OpenDynaset(QStringLiteral("People"));
            for (int i = 0; i < kRows; ++i) {
                names << QStringLiteral("Card %1").arg(i, 4, 10, QLatin1Char('0'));
                rs->AddNew();
                rs->SetValue(QStringLiteral("Name"), names.back());
                rs->SetValue(QStringLiteral("Age"), i);
                rs->Update();
            }
            transaction.Commit();
        }
        auto rs = db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
        ASSERT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0000"));
        {
            const QString renamed = QString::fromUtf8(row.renamed);
            auto other = db->OpenDynaset(QStringLiteral("People"),
                                         QStringLiteral("[Name] = '%1'").arg(renamed));
            ASSERT_EQ(Store(*other, QStringLiteral("Card 0650b"), renamed), 0);
            names.removeOne(renamed);
            // Read already: it keeps its place, with its new name.
            const bool read = renamed < QStringLiteral("Card 0064");
            names.insert(read ? renamed.right(2).toInt() : 650, QStringLiteral("Card 0650b"));
        }
        if (row.readOnTo > 0) rs->SetAbsolutePosition(row.readOnTo);
        std::vector<QVariant> ages;
        if (row.restAtOnce) ages = rs->FieldValues(rs->FieldIndex(QStringLiteral("Age")));
        EXPECT_EQ(NamesInOrder(*rs), names);
        EXPECT_EQ(rs->RecordCount(), kRows);
        if (row.restAtOnce) EXPECT_EQ(ages.size(), static_cast<size_t>(kRows));
    }
}

// A name equal to another letter case aside is refused, however the order of the locale
// treats the two: names beyond ASCII are looked up among the stored keys of their letters
// where case variants share them, and compared row by row where they may not.
TEST(JetTextOrder, NamesEqualLetterCaseAsideAreRefusedInEveryOrder) {
    struct Row {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* stored;
        const char* name;
        const char* from;  // the row renamed; null for a row added
        bool refused;
    };
    const QLocale::Language en = QLocale::English;
    const QLocale::Territory gb = QLocale::UnitedKingdom;
    const Row rows[] = {
        {en, gb, "ZOË", "Zoë", nullptr, true},
        {en, gb, "ZOË", "zoë", "Banana", true},
        {en, gb, "ZOË", "Zoë", "ZOË", false},  // its own name in other letters
        {en, gb, "ZOË", "Zoe", nullptr, false},
        {en, gb, "STRAẞE", "straße", nullptr, true},
        {en, gb, "STRASSE", "straße", nullptr, false},  // ß folds to itself, not to ss
        {en, gb, "ſtraße", "Straße", nullptr, true},    // the long s: one letter, two accents
        {en, gb, "Straße", "ſtraße", nullptr, true},
        {en, gb, "Oἱ ΜΑΘΗΤΑΙ", "oἱ μαθηται", nullptr, true},
        {QLocale::Greek, QLocale::Greece, "ΟΔΥΣΣΕΥΣ", "Οδυσσευς", nullptr, true},
        {QLocale::Greek, QLocale::Greece, "σίσυφος", "ΣΊΣΥΦΟΣ", "Banana", true},
        {QLocale::Greek, QLocale::Greece, "σίσυφος", "ΣΙΣΥΦΟΣ", nullptr, false},
        // The Turkic I is the capital of the dotless ı; case folding makes it i all the same.
        {QLocale::Turkish, QLocale::Turkey, "ZÖE ISIK", "zöe isik", nullptr, true},
        {QLocale::Azerbaijani, QLocale::Azerbaijan, "ZÖE ISIK", "zöe isik", "Banana", true},
        {QLocale::Turkish, QLocale::Turkey, "zöe isik", "ZÖE ISIK", nullptr, true},
        // Danish sorts aa, Aa and AA as the letter å, but aA as a and A.
        {QLocale::Danish, QLocale::Denmark, "ærø aAby", "ÆRØ AABY", nullptr, true},
        {QLocale::Danish, QLocale::Denmark, "ÆRØ AABY", "ærø aAby", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1: %2 beside %3")
                         .arg(QLocale(row.language, row.territory).name(),
                              QString::fromUtf8(row.name), QString::fromUtf8(row.stored))
                         .toStdString());
        ScopedLocale locale(QLocale(row.language, row.territory));
        AccentedFile file;
        auto rs = file.db->OpenDynaset(QStringLiteral("People"));
        ASSERT_EQ(Store(*rs, QString::fromUtf8(row.stored)), 0);
        const QString from = row.from ? QString::fromUtf8(row.from) : QString();
        EXPECT_EQ(Store(*rs, QString::fromUtf8(row.name), from),
                  row.refused ? jet::Error::kDuplicateKey : 0);
    }
}

// Rows the stock program adds or renames while the file is open carry no key until the next
// set opens; a name equal to theirs letter case aside is refused all the same.
TEST(JetTextOrder, NamesOfRowsWithoutKeysAreStillFound) {
    AccentedFile file;
    auto rs = file.db->OpenDynaset(QStringLiteral("People"));
    bool ran = false;
    RunSqlite(file.path,
              QString::fromUtf8("INSERT INTO People(Name, Age) VALUES('ZOË', 2);"
                                "UPDATE People SET Name = 'ÅSA' WHERE Name = 'Zebra';"),
              &ran);
    if (!ran) GTEST_SKIP() << "sqlite3 is not installed";
    jet::Statement missing(file.db->Handle(),
                           QStringLiteral("SELECT count(*) FROM People WHERE tbk_Name IS NULL"));
    ASSERT_TRUE(missing.Step());
    ASSERT_EQ(missing.Int64(0), 2);
    missing.Reset();
    EXPECT_EQ(Store(*rs, QString::fromUtf8("Zoë")), jet::Error::kDuplicateKey);
    EXPECT_EQ(Store(*rs, QString::fromUtf8("åsa"), QStringLiteral("apple")),
              jet::Error::kDuplicateKey);
    EXPECT_EQ(Store(*rs, QString::fromUtf8("Åse")), 0);
}
