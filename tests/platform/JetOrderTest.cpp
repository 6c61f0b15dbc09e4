/*
 * Checks the order of text in a database whose rows carry stored sort keys, and moving and
 * searching in a set too large to be read at once. The text tests write accented names, close the
 * file and open it again, sometimes under another locale or after the sqlite3 program has changed
 * it, and compare the order that comes back. Connections are closed before another program or
 * locale takes over, since that is when missing or outdated keys have to be noticed. The last test
 * builds 700 rows and follows one set through finds, moves, a deletion and an addition.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include "platform/JetTestTable.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

using jet::Database;
using jet::Recordset;

namespace {

QStringList NamesInOrder(Recordset& rs) {
    QStringList names;
    // An empty set gives an empty list without trying a move.
    if (rs.RecordCount() == 0) return names;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        names << rs.Value(QStringLiteral("Name")).toString();
    return names;
}

QStringList ByName(Database& db, bool descending = false, const QString& condition = {}) {
    // An empty condition leaves the rows unfiltered; the last argument pairs the sort field with
    // its direction.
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
    // The flag separates a program that is not installed from a query that printed nothing, so
    // callers can skip the test.
    if (!*ran) return {};
    QProcess sqlite;
    sqlite.start(program, {path, sql});
    sqlite.waitForFinished(10000);
    EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    // Carriage returns are dropped so that the expected text can use plain line feeds on any
    // platform.
    return QString::fromUtf8(sqlite.readAllStandardOutput()).remove(QLatin1Char('\r'));
}

const QStringList kAccented = {
    "Zebra",  QString::fromUtf8("école"), QString::fromUtf8("Ärger"), "apple",
    "Banana", QString::fromUtf8("Élan")};
// Comparing the UTF-8 bytes would give Banana, Zebra, apple, Ärger, Élan, école, so this list
// cannot come out right by accident.
const QStringList kAccentedInOrder = {"apple",
                                      QString::fromUtf8("Ärger"),
                                      "Banana",
                                      QString::fromUtf8("école"),
                                      QString::fromUtf8("Élan"),
                                      "Zebra"};

// A closed and reopened file with the six names. The connection is a member of the derived struct
// and is therefore destroyed before the base part that stands for the file.
struct AccentedFile : JetTestFile {
    std::unique_ptr<Database> db;
    AccentedFile() {
        db = Create();
        for (const QString& name : kAccented) AddPerson(*db, name, 1);
        // Closes the first connection before the next one opens; the assignment alone would call
        // Open while the old one was still alive.
        db.reset();
        db = Open();
    }
};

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
    // The bounds go by letter, not by code: "école" passes for 'E' despite its accent and lower
    // case, and in the range below 'a' still lets in "Banana".
    EXPECT_EQ(ByName(*file.db, false, QStringLiteral("[Name] >= 'E'")),
              (QStringList{QString::fromUtf8("école"), QString::fromUtf8("Élan"), "Zebra"}));
    EXPECT_EQ(ByName(*file.db, false, QStringLiteral("[Name] BETWEEN 'a' AND 'c'")),
              (QStringList{"apple", QString::fromUtf8("Ärger"), "Banana"}));
    // A field without stored keys (sorted as the set opens) orders the same way.
    {
        // The block ends both the set and the transaction before the sorted set is opened on the
        // same connection.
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
    // The file was written under the test's normal locale. It is closed before the switch, so the
    // connection below meets keys made for another language.
    file.db.reset();
    ScopedLocale swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
    // Declared after the locale guard, so the connection closes before the old locale returns.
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
    // Both statements write Name and leave tbk_Name out, so the keys of these two rows do not come
    // from this program.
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
    // This ordinary open has to follow the read-only one, because it mends the keys and the
    // read-only check would then no longer meet damaged ones. The temporary connection closes at
    // the end of the statement, before sqlite3 reads the file.
    EXPECT_EQ(ByName(*file.Open()), expected);
    // The keys are whole again; the stock program still reads and checks the file.
    EXPECT_EQ(RunSqlite(file.path,
                        QStringLiteral("SELECT count(*) FROM People WHERE tbk_Name IS NULL;"
                                       "PRAGMA integrity_check;"),
                        &ran),
              QStringLiteral("0\nok\n"));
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
    // Closed first, so that sqlite3 sees the finished file with no connection of the test still
    // open on it.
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
            // 7919 leaves 219 when divided by 700, and 219 shares no factor with 700. Each number
            // from 0000 to 0699 therefore appears exactly once but in scattered order: 0000, 0219,
            // 0438, 0657, 0176. A set sorted by Name cannot just follow the order of insertion.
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
    // Positions count from zero, so in name order the position equals the number on the card. The
    // search was typed in lower case and still matches.
    EXPECT_EQ(rs->AbsolutePosition(), 500);
    // The condition holds for all rows at this point, so the find moves exactly one row on.
    ASSERT_TRUE(rs->FindNext(QStringLiteral("[Age] >= 0")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0501"));
    rs->MovePrevious();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0500"));
    EXPECT_EQ(rs->AbsolutePosition(), 500);
    // Searching backwards from 0500 meets the highest of the cards 0000 to 0099 first.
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
    // The bookmark was taken on the last row, 0699, and leads back there after the jump to 650.
    rs->SetBookmark(mark);
    EXPECT_EQ(rs->AbsolutePosition(), kRows - 1);
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());

    // Deleting a found card and adding one keep the count and the neighbours right.
    ASSERT_TRUE(rs->FindFirst(QStringLiteral("[Name] = 'Card 0300'")));
    rs->Delete();
    // After a deletion one step forward gives the direct neighbour 0301; no card is skipped.
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0301"));
    EXPECT_EQ(rs->RecordCount(), kRows - 1);
    rs->AddNew();
    // By name this row would come first, so finding it last shows that the open set does not sort
    // it in. It gets no Age, which matters for the filter below.
    rs->SetValue(QStringLiteral("Name"), QStringLiteral("Aardvark"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), kRows);
    rs->MoveLast();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Aardvark"))
        << "a dynaset shows the rows it added after the others";

    auto descending = db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] >= 0"),
                                      {QStringLiteral("Name"), true});
    EXPECT_EQ(descending->Value(QStringLiteral("Name")).toString(), QStringLiteral("Card 0699"));
    // Sorts after "Card 0699", so the first comparison holds. The strict less-than also fails if a
    // row is delivered twice.
    QString previous = QStringLiteral("Zzz");
    int visited = 0;
    for (; !descending->IsEOF(); descending->MoveNext(), ++visited) {
        const QString name = descending->Value(QStringLiteral("Name")).toString();
        EXPECT_LT(name, previous);
        previous = name;
    }
    // 700 rows less the deleted 0300 make 699; Aardvark is in the table but a missing Age does not
    // satisfy the condition.
    EXPECT_EQ(visited, kRows - 1) << "Aardvark has no age";
}
