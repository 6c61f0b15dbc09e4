/*
 * Exercises the Jet recordset layer through real database files, with each test building its own
 * small People table and checking rows, cursor state and error numbers. Tests open dynasets,
 * table-type recordsets or SELECT statements on a connection, move or search the cursor, then
 * bracket writes between AddNew or Edit and Update or CancelUpdate. Failures are observed as
 * numbers, so an expected error and an unexpected success can both be compared with plain
 * equality. Tests about locking, conflicts and visibility open a second connection to the same
 * file, and there the order of calls on the two connections is what is being tested.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>
#include <map>

#include "platform/jet/JetError.h"
#include "platform/jet/JetTestTable.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Statement.h"

using jet::Database;
using jet::Recordset;
namespace Error = jet::Error;

namespace {

// Returns 0 when the action throws nothing, so a call that wrongly succeeds shows up as 0 against
// the expected number. Only AppError is caught; any other exception passes through and fails the
// test. What the action itself returns is dropped.
int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& error) {
        return error.Number();
    }
    return 0;
}

// Walks the recordset's own cursor, so afterwards it stands at EOF and a caller must reposition
// before reading. The count is tested first because MoveFirst on an empty recordset raises
// kNoCurrentRecord.
QStringList NamesInOrder(Recordset& rs) {
    QStringList names;
    if (rs.RecordCount() == 0) return names;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        names << rs.Value(QStringLiteral("Name")).toString();
    return names;
}

// The four rows are stored in an order that is neither alphabetical nor by age, so a recordset
// that ignored its sort order could not pass by luck. Tests declare further connections after this
// object, so those are destroyed before it, and db goes before the base part that owns the test
// file.
struct PeopleFile : JetTestFile {
    std::unique_ptr<Database> db;
    PeopleFile() {
        db = Create();
        // Without this the connection from Create would still be open while Open runs, because the
        // assignment releases the old pointer only after the new one exists.
        db.reset();
        db = Open();
        for (const auto& [name, age] : std::vector<std::pair<QString, int>>{
                 {"carol", 41}, {"Ann", 30}, {"bob", 25}, {"Dave", 60}}) {
            AddPerson(*db, name, age);
        }
    }
};

}  // namespace

TEST(JetRecordset, DynasetOrdersTextWithoutRegardToCase) {
    PeopleFile file;
    // The sort field is written in lower case and still finds the Name column. A plain byte order
    // would give Ann, Dave, bob, carol, since capitals come before small letters.
    auto ascending =
        file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("name"), false});
    EXPECT_EQ(NamesInOrder(*ascending), (QStringList{"Ann", "bob", "carol", "Dave"}));
    auto descending =
        file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Age"), true});
    EXPECT_EQ(NamesInOrder(*descending), (QStringList{"Dave", "carol", "Ann", "bob"}));
    // The age test keeps carol (41), Ann (30) and Dave (60). The pattern then has to match the
    // capital A of Ann as well as the small a in carol and Dave, so LIKE ignores case too, and *
    // stands for any run of characters.
    auto filtered = file.db->OpenDynaset(QStringLiteral("People"),
                                         QStringLiteral("[Age] >= 30 AND Name LIKE '*a*'"),
                                         {QStringLiteral("Name"), false});
    EXPECT_EQ(NamesInOrder(*filtered), (QStringList{"Ann", "carol", "Dave"}));
}

TEST(JetRecordset, NavigationBoundsAndPositions) {
    PeopleFile file;
    auto rs = file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_FALSE(rs->IsBOF());
    // Stepping back from the first row is allowed once and lands on BOF, at position -1. There is
    // no row there, so reading fails, and so does a second step in the same direction. EOF behaves
    // the same way below.
    rs->MovePrevious();
    EXPECT_TRUE(rs->IsBOF());
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    EXPECT_EQ(ErrorNumberOf([&] { rs->Value(0); }), Error::kNoCurrentRecord);
    EXPECT_EQ(ErrorNumberOf([&] { rs->MovePrevious(); }), Error::kNoCurrentRecord);
    rs->MoveLast();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Dave"));
    // The bookmark is taken while Dave is current, because it is needed after the cursor has run
    // off the end. Setting it brings back both the row and its position, 3 of 0 to 3.
    const int64_t dave = rs->Bookmark();
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(ErrorNumberOf([&] { rs->MoveNext(); }), Error::kNoCurrentRecord);
    rs->SetBookmark(dave);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    // Positions count from zero in the sort order: Ann 0, bob 1, carol 2, Dave 3.
    rs->SetAbsolutePosition(1);
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("bob"));

    // An empty recordset is at both ends at once, which is how callers can tell it from one that
    // has merely run past its last row.
    auto empty = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] > 100"));
    EXPECT_TRUE(empty->IsBOF() && empty->IsEOF());
    EXPECT_EQ(ErrorNumberOf([&] { empty->MoveFirst(); }), Error::kNoCurrentRecord);
}

TEST(JetRecordset, FindWrapsOnlyWhenAskedAndKeepsTheRowWithoutMatch) {
    PeopleFile file;
    auto rs = file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
    // In name order only bob and carol contain an o. FindNext starts after the current row, so the
    // third search has just Dave left to look at; it fails instead of going round to bob, sets
    // NoMatch and leaves carol current.
    EXPECT_TRUE(rs->FindFirst(QStringLiteral("[Name] LIKE '*o*'")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("bob"));
    EXPECT_TRUE(rs->FindNext(QStringLiteral("[Name] LIKE '*o*'")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("carol"));
    EXPECT_FALSE(rs->FindNext(QStringLiteral("[Name] LIKE '*o*'")));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("carol"));
    // Ann (30) and bob (25) are under 40. FindLast searches from the end and so meets bob first,
    // and FindPrevious goes on backwards from there to Ann.
    EXPECT_TRUE(rs->FindLast(QStringLiteral("Age < 40")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("bob"));
    EXPECT_TRUE(rs->FindPrevious(QStringLiteral("Age < 40")));
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Ann"));
    // A condition has to be one expression. Text that carries a second statement after a semicolon
    // is refused with kBadCondition.
    EXPECT_EQ(ErrorNumberOf([&] { rs->FindFirst(QStringLiteral("Age < 40; DELETE FROM People")); }),
              Error::kBadCondition);
}

TEST(JetRecordset, AddNewEditDeleteAndCancel) {
    PeopleFile file;
    auto rs = file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
    // Values can be set only between AddNew or Edit and the Update or CancelUpdate that ends it.
    EXPECT_EQ(ErrorNumberOf([&] { rs->SetValue(QStringLiteral("Age"), 1); }),
              Error::kUpdateWithoutEdit);
    // While a row is being added it has no place in the set, so the position reads -1 until Update
    // returns the cursor to the row it left.
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), Recordset::kEditAdd);
    EXPECT_EQ(rs->AbsolutePosition(), -1);
    rs->SetValue(QStringLiteral("Name"), QStringLiteral("Eve"));
    rs->SetValue(QStringLiteral("Born"), QDateTime(QDate(1999, 5, 1), QTime(12, 0), Qt::UTC));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->AbsolutePosition(), 0) << "the row current before AddNew stays current";
    // Update does not move to the new row, so LastModified is the way to reach it. Age was never
    // set and is therefore null, not zero.
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Value(QStringLiteral("Born")).toDateTime(),
              QDateTime(QDate(1999, 5, 1), QTime(12, 0), Qt::UTC));
    EXPECT_TRUE(rs->Value(QStringLiteral("Age")).isNull());

    // CancelUpdate throws away the value set and also ends the edit, so the Update that follows
    // fails just as if Edit had never been called.
    rs->Edit();
    rs->SetValue(QStringLiteral("Age"), QStringLiteral("33"));
    rs->CancelUpdate();
    EXPECT_TRUE(rs->Value(QStringLiteral("Age")).isNull());
    EXPECT_EQ(ErrorNumberOf([&] { rs->Update(); }), Error::kUpdateWithoutEdit);

    // The first row is Ann. Delete leaves the cursor on the place of the deleted row, where
    // reading raises kRecordDeleted, and one MoveNext is needed to reach bob. The table ends with
    // 4 rows: four to start with, plus Eve, minus Ann.
    rs->MoveFirst();
    rs->Delete();
    EXPECT_EQ(ErrorNumberOf([&] { rs->Value(0); }), Error::kRecordDeleted);
    rs->MoveNext();
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("bob"));
    EXPECT_EQ(file.db->OpenDynaset(QStringLiteral("People"))->RecordCount(), 4);
}

TEST(JetRecordset, WritesAreCheckedAgainstTheFieldDefinitions) {
    PeopleFile file;
    struct Row {
        const char* name;
        QString field;
        QVariant value;
        int32_t error;
    };
    // Each row gives one bad value and the error it must raise. A name of 21 characters is just
    // too long for the field, and 3e10 is beyond the largest 32-bit number, 2147483647. The
    // accented name differs from a stored one only in case, so the duplicate check must fold
    // letters outside ASCII too.
    const Row rows[] = {
        {"empty required text", "Name", QString(""), Error::kZeroLength},
        {"null required text", "Name", QVariant(), Error::kRequired},
        {"duplicate", "Name", QString("Ann"), Error::kDuplicateKey},
        {"duplicate in other case", "Name", QString("ANN"), Error::kDuplicateKey},
        {"duplicate beyond ASCII", "Name", QString::fromUtf8("ÉLODIE"), Error::kDuplicateKey},
        {"text too long", "Name", QString(21, QLatin1Char('x')), Error::kFieldTooSmall},
        {"long out of range", "Age", 3e10, Error::kNumericOverflow},
        {"long from words", "Age", QString("many"), Error::kConversion},
    };
    // Stored before the loop so that the case with the accented name has something to collide
    // with. It is also the fifth row in the count after the loop.
    AddPerson(*file.db, QString::fromUtf8("élodie"), 20);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh recordset for each case keeps the failed addition of one case from still being
        // pending in the next.
        auto rs = file.db->OpenDynaset(QStringLiteral("People"));
        // The whole sequence is inside the action, so a case passes whether SetValue or Update
        // reports the error. For cases on another field Name is filled with a valid value first;
        // otherwise the missing name could be what fails.
        const int32_t number = ErrorNumberOf([&] {
            rs->AddNew();
            if (row.field != QLatin1String("Name"))
                rs->SetValue(QStringLiteral("Name"), QStringLiteral("Zed"));
            rs->SetValue(row.field, row.value);
            rs->Update();
        });
        EXPECT_EQ(number, row.error);
    }
    // Four people and the accented name. No refused addition, including those that had set the
    // name Zed, may have left a row behind.
    EXPECT_EQ(file.db->OpenDynaset(QStringLiteral("People"))->RecordCount(), 5);
    // Memo allowing zero length takes "".
    auto rs = file.db->OpenDynaset(QStringLiteral("People"));
    rs->Edit();
    rs->SetValue(QStringLiteral("Notes"), QString(""));
    rs->Update();
    EXPECT_EQ(rs->Value(QStringLiteral("Notes")), QVariant(QString("")));
}

TEST(JetRecordset, ChangeByAnotherConnectionIsAWriteConflict) {
    PeopleFile file;
    auto other = file.Open();
    auto mine = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("Name = 'Ann'"));
    auto theirs = other->OpenDynaset(QStringLiteral("People"), QStringLiteral("Name = 'ann'"));
    // Both edits begin while Age is still 30. The second connection stores 31 first, so writing 32
    // from the older view would silently undo that change; Update compares and refuses instead.
    mine->Edit();
    theirs->Edit();
    theirs->SetValue(QStringLiteral("Age"), 31);
    theirs->Update();
    mine->SetValue(QStringLiteral("Age"), 32);
    EXPECT_EQ(ErrorNumberOf([&] { mine->Update(); }), Error::kWriteConflict);
    // The failed edit is given up first, then Move(0) stays on the same row but reads it again,
    // which is how the stored 31 becomes visible.
    mine->CancelUpdate();
    mine->Move(0);
    EXPECT_EQ(mine->Value(QStringLiteral("Age")).toInt(), 31) << "the row shows the other change";

    // A row deleted by the other connection while the edit is open is reported on Update as a
    // write conflict too, not as kRecordDeleted.
    mine->Edit();
    theirs->Delete();
    mine->SetValue(QStringLiteral("Age"), 33);
    EXPECT_EQ(ErrorNumberOf([&] { mine->Update(); }), Error::kWriteConflict);
}

TEST(JetRecordset, LockedWriteIsRetriedThenReported) {
    PeopleFile file;
    auto other = file.Open();
    // The first argument is how often a locked write is tried again, and LockRetriesMade must
    // report the same 4 once the write has given up.
    other->SetLockRetry(4, 0);
    file.db->BeginTrans();
    AddPerson(*file.db, QStringLiteral("Holder"), 1);  // holds the file's write lock
    EXPECT_EQ(ErrorNumberOf([&] { AddPerson(*other, QStringLiteral("Waiter"), 2); }),
              Error::kLocked);
    EXPECT_EQ(other->LockRetriesMade(), 4);
    // Committing releases the lock. The earlier attempt stored nothing, so the same name can now
    // be added without a duplicate error, giving 4 people plus Holder and Waiter, 6 rows.
    file.db->CommitTrans();
    AddPerson(*other, QStringLiteral("Waiter"), 2);
    EXPECT_EQ(other->OpenDynaset(QStringLiteral("People"))->RecordCount(), 6);

    // With pessimistic locking, Edit itself meets the lock.
    auto table = other->OpenDynaset(QStringLiteral("People"));
    // From here on Edit takes the lock, so the caller learns of it before any value has been set.
    table->SetLockEdits(true);
    file.db->BeginTrans();
    AddPerson(*file.db, QStringLiteral("Holder2"), 1);
    EXPECT_EQ(ErrorNumberOf([&] { table->Edit(); }), Error::kLocked);
    // Rollback frees the lock as a commit does. The refused Edit left the recordset usable, and
    // calling Edit again on it succeeds.
    file.db->Rollback();
    table->Edit();
    table->SetValue(QStringLiteral("Age"), 99);
    table->Update();
}

// A pessimistic edit holds a lock that other connections meet, whether or not the editing
// connection is inside a transaction, and only until the edit or the transaction ends.
TEST(JetRecordset, PessimisticEditHoldsTheLockInsideATransactionToo) {
    PeopleFile file;
    auto other = file.Open();
    // With no retries the blocked writes fail at once.
    other->SetLockRetry(0, 0);
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside a transaction");
        if (inTransaction) file.db->BeginTrans();
        auto mine =
            file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Name] = 'bob'"));
        mine->SetLockEdits(true);
        mine->Edit();
        // The row being edited is bob and the one being added is new, yet the addition is refused:
        // the lock covers writing to the file, not just the edited row.
        EXPECT_EQ(ErrorNumberOf([&] { AddPerson(*other, QStringLiteral("Intruder"), 1); }),
                  Error::kLocked);
        mine->SetValue(QStringLiteral("Age"), 26);
        mine->Update();
        if (inTransaction) {
            EXPECT_EQ(ErrorNumberOf([&] { AddPerson(*other, QStringLiteral("Intruder"), 1); }),
                      Error::kLocked)
                << "the lock lasts as long as the transaction";
            file.db->CommitTrans();
        }
        // The names become Guest0 and Guest1, since Name accepts no duplicates. That the addition
        // succeeds shows the lock is gone after Update outside a transaction, and after
        // CommitTrans inside one.
        AddPerson(*other, QStringLiteral("Guest") + QString::number(inTransaction), 1);
    }
    auto check = other->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Name] = 'bob'"));
    EXPECT_EQ(check->Value(QStringLiteral("Age")).toInt(), 26);
}

// An update whose commit another connection's reading keeps out fails with kLocked, writes
// nothing and stays pending, so that it can be tried again.
TEST(JetRecordset, PessimisticUpdateKeptOutByAReaderCanBeTriedAgain) {
    PeopleFile file;
    // No retries, so the Update that is kept out returns its error at once and does not wait for
    // the reader, which this same thread would have to release.
    file.db->SetLockRetry(0, 0);
    auto reader = file.Open();
    reader->BeginTrans();
    auto held = reader->OpenDynaset(QStringLiteral("People"));
    held->MoveFirst();
    held->Value(QStringLiteral("Name"));  // the open read keeps the file from being written
    // The temporary statement is destroyed at the end of this line, so it is the reader's
    // transaction that goes on keeping the writer out. The recordset above stays open to the end
    // of the test, and writing works once the transaction is committed.
    jet::Statement(reader->Handle(), QStringLiteral("SELECT count(*) FROM People")).Step();

    auto mine = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Name] = 'bob'"));
    mine->SetLockEdits(true);
    // Edit gets its lock although the other connection is reading; only Update, which has to
    // commit, is stopped by the reader.
    mine->Edit();
    mine->SetValue(QStringLiteral("Age"), 70);
    EXPECT_EQ(ErrorNumberOf([&] { mine->Update(); }), Error::kLocked);
    EXPECT_EQ(mine->EditMode(), Recordset::kEditInProgress);
    reader->CommitTrans();
    auto before = reader->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Name] = 'bob'"));
    EXPECT_EQ(before->Value(QStringLiteral("Age")).toInt(), 25) << "nothing was written";
    // The same call is repeated with no new Edit or SetValue, so the pending value 70 must have
    // survived the failure.
    mine->Update();
    auto after = reader->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Name] = 'bob'"));
    EXPECT_EQ(after->Value(QStringLiteral("Age")).toInt(), 70);
}

TEST(JetRecordset, ChunksOverSeveralBlocksRoundTrip) {
    PeopleFile file;
    // The picture is 525288 bytes long, which makes two full pieces of 262144 bytes and a last one
    // of 1000. The i / 251 term keeps the pieces from being alike: they begin with the values 0,
    // 20 and 40, so pieces stored in the wrong order would be noticed.
    QByteArray picture;
    for (int i = 0; i < 262144 * 2 + 1000; ++i)
        picture.append(static_cast<char>((i * 7 + i / 251) & 0xff));
    auto rs = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Name] = 'bob'"));
    rs->Edit();
    // Stores an earlier value, so that the second edit has something to replace. Bytes left over
    // from it would make the size and content checks fail.
    rs->AppendChunk(rs->FieldIndex(QStringLiteral("Photo")), QByteArray("stale"));
    rs->Update();
    rs->Edit();
    const int photo = rs->FieldIndex(QStringLiteral("Photo"));
    // Only the first AppendChunk after Edit starts the value anew; the later ones add to its end.
    for (int offset = 0; offset < picture.size(); offset += 262144)
        rs->AppendChunk(photo, picture.mid(offset, 262144));
    rs->Update();
    // Reading through another connection shows that the picture reached the file. The field index
    // found above is used again here, as both recordsets are on the same table.
    auto reader = file.Open();
    auto again = reader->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Name] = 'bob'"));
    EXPECT_EQ(again->FieldSize(photo), picture.size());
    // The last request starts at 524288 and asks for 262144 bytes where 1000 are left; GetChunk
    // must return just those, without padding.
    QByteArray read;
    for (int64_t offset = 0; offset < again->FieldSize(photo); offset += 262144)
        read += again->GetChunk(photo, offset, 262144);
    EXPECT_EQ(read, picture) << "the first chunk after Edit replaces the old value";
}

TEST(JetRecordset, TableTypeSeeksOnItsIndex) {
    PeopleFile file;
    auto table = file.db->OpenTable(QStringLiteral("People"));
    // Seek looks up a key in the chosen index, so SetIndex has to come first. The index also sets
    // the order in which the table is walked.
    EXPECT_EQ(ErrorNumberOf([&] { table->Seek("=", QStringLiteral("Ann")); }),
              Error::kNoCurrentIndex);
    table->SetIndex(QStringLiteral("ByName"));
    EXPECT_EQ(NamesInOrder(*table), (QStringList{"Ann", "bob", "carol", "Dave"}));
    table->Seek("=", QStringLiteral("CAROL"));
    EXPECT_FALSE(table->NoMatch());
    EXPECT_EQ(table->Value(QStringLiteral("Age")).toInt(), 41);
    // Unlike a failed Find, which keeps its row, a failed Seek leaves no current record, so
    // NoMatch must be looked at before any value is read.
    table->Seek("=", QStringLiteral("nobody"));
    EXPECT_TRUE(table->NoMatch());
    EXPECT_EQ(ErrorNumberOf([&] { table->Value(QStringLiteral("Age")); }), Error::kNoCurrentRecord);
    // A null key matches nothing and is reported through NoMatch, not as an error.
    table->Seek("=", QVariant());
    EXPECT_TRUE(table->NoMatch());
    AddPerson(*file.Open(), QStringLiteral("Fay"), 5);  // another connection adds a row
    // Seek finds the row just added by the other connection without a Requery, while a dynaset's
    // set of rows would not yet include it.
    table->Seek("=", QStringLiteral("fay"));
    EXPECT_FALSE(table->NoMatch());
}

TEST(JetRecordset, StatementsInTheCardWindowsFormOpenAsDynasets) {
    PeopleFile file;
    struct Row {
        const char* statement;
        QStringList names;
    };
    // Without ORDER BY the rows come as stored. The other statements vary what may be written:
    // keywords in either case, brackets around names or none, a closing semicolon and line break,
    // and ASC spelled out.
    const Row rows[] = {
        {"SELECT * FROM People", {"carol", "Ann", "bob", "Dave"}},
        {"SELECT * FROM People ORDER BY [Name]", {"Ann", "bob", "carol", "Dave"}},
        {"select * from [People] where [Age] > 28 order by [Age] DESC;\r\n",
         {"Dave", "carol", "Ann"}},
        {"SELECT * FROM People WHERE ([Age] > 28) AND ([Name] LIKE '*a*') ORDER BY Name ASC",
         {"Ann", "carol", "Dave"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        auto rs = file.db->OpenRecordset(QString::fromUtf8(row.statement));
        QStringList names;
        // There is no MoveFirst, because a newly opened recordset already stands on its first row.
        for (; !rs->IsEOF(); rs->MoveNext()) names << rs->Value(QStringLiteral("Name")).toString();
        EXPECT_EQ(names, row.names);
    }
    // Only a SELECT * from one table with an optional condition and order is accepted. A different
    // statement, a list of fields, an empty condition, a second statement and a UNION are each
    // refused with the same error.
    const char* refused[] = {
        "DELETE FROM People",
        "SELECT Name FROM People",
        "SELECT * FROM People WHERE",
        "SELECT * FROM People; DROP TABLE People",
        "SELECT * FROM People ORDER BY [Name]; DROP TABLE People",
        "SELECT * FROM People WHERE 1=1 UNION SELECT * FROM tb_Properties",
    };
    for (const char* statement : refused) {
        SCOPED_TRACE(statement);
        EXPECT_EQ(ErrorNumberOf([&] { file.db->OpenRecordset(QString::fromUtf8(statement)); }),
                  Error::kBadCondition);
    }
    // SQLite's own schema table is reported as not found, just like a name that no table has, so
    // statements of this form cannot read it.
    for (const char* table : {"tb_Properties", "sqlite_schema", "Nobody"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(ErrorNumberOf(
                      [&] { file.db->OpenRecordset(QStringLiteral("SELECT * FROM ") + table); }),
                  Error::kItemNotFound);
    }
    // None of the DELETE or DROP texts above may have been carried out.
    EXPECT_EQ(file.db->OpenDynaset(QStringLiteral("People"))->RecordCount(), 4);
}

TEST(JetRecordset, FieldRangeGivesTheSmallestAndLargestValue) {
    PeopleFile file;
    const auto ages = file.db->FieldRange(QStringLiteral("People"), QStringLiteral("Age"));
    EXPECT_EQ(ages.first, QVariant::fromValue<qint32>(25));
    EXPECT_EQ(ages.second, QVariant::fromValue<qint32>(60));
    // The range follows the same order without regard to case as sorting does. By bytes the
    // largest name would be carol, because small letters come after capitals.
    const auto names = file.db->FieldRange(QStringLiteral("People"), QStringLiteral("Name"));
    EXPECT_EQ(names.first.toString(), QStringLiteral("Ann"));
    EXPECT_EQ(names.second.toString(), QStringLiteral("Dave"));
    EXPECT_TRUE(
        file.db->FieldRange(QStringLiteral("People"), QStringLiteral("Born")).first.isNull());
    // A text another program put into the number column reads as null, and is no largest value.
    jet::Statement(file.db->Handle(),
                   QStringLiteral("INSERT INTO People(Name, Age) VALUES('Eve', 'old')"))
        .Run();
    // SQLite ranks text above numbers, so a plain maximum over the column would have given the
    // word and not 60.
    EXPECT_EQ(file.db->FieldRange(QStringLiteral("People"), QStringLiteral("Age")).second,
              QVariant::fromValue<qint32>(60));
}

TEST(JetRecordset, FieldValuesReadOneFieldOfEveryRowInTheRecordsetsOrder) {
    PeopleFile file;
    auto byName =
        file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
    const int age = byName->FieldIndex(QStringLiteral("Age"));
    // The pending 99 belongs to Dave, the last row by name, and must not appear: FieldValues
    // returns what is stored, here 30, 25, 41 and 60 for Ann, bob, carol and Dave.
    byName->MoveLast();
    byName->Edit();
    byName->SetValue(age, 99);
    const std::vector<QVariant> ages = byName->FieldValues(age);
    EXPECT_EQ(ages, (std::vector<QVariant>{
                        QVariant::fromValue<qint32>(30), QVariant::fromValue<qint32>(25),
                        QVariant::fromValue<qint32>(41), QVariant::fromValue<qint32>(60)}));
    EXPECT_EQ(byName->EditMode(), Recordset::kEditInProgress) << "the pending edit stays";
    byName->CancelUpdate();
    auto older = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] > 35"));
    // A row another recordset deletes meanwhile reads as null.
    auto other = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] = 60"));
    other->Delete();
    // The recordset holds carol and Dave. The deleted Dave keeps his place as a null, so an index
    // into the result still agrees with the position in the recordset.
    EXPECT_EQ(older->FieldValues(older->FieldIndex(QStringLiteral("Name"))),
              (std::vector<QVariant>{QStringLiteral("carol"), QVariant()}));
}

// The fields' values of every row the recordset holds, walked row after row in its order; a
// row deleted since the recordset opened is passed over.
std::vector<std::vector<QVariant>> WalkedRows(Recordset& rs, const std::vector<int>& fields) {
    std::vector<std::vector<QVariant>> rows;
    // The recordset must not be empty, as MoveFirst would then raise kNoCurrentRecord. The cursor
    // is left at EOF.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        std::vector<QVariant> row;
        try {
            for (const int field : fields) row.push_back(rs.Value(field));
        } catch (const AppError& error) {
            // Only the error for a deleted row is swallowed. The row begun is dropped and continue
            // still runs the loop's MoveNext; any other error goes on to the caller.
            if (error.Number() != Error::kRecordDeleted) throw;
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(JetRecordset, RowValuesInPartsGiveTheRowsOfTheSetInItsOrderAPartAtATime) {
    // Each i below 40 gives a different name, because 17 and 40 share no factor: 1, 2 and 3 become
    // p17, p34 and p11. Two digits with a leading zero make text order agree with number order.
    PeopleFile file;
    // Names whose order is not the order they were stored in, ages that a condition narrows.
    for (int i = 0; i < 40; ++i)
        AddPerson(*file.db, QStringLiteral("p%1").arg((i * 17) % 40, 2, 10, QLatin1Char('0')), i);
    struct Case {
        const char* name;
        QString condition;
        jet::SortOrder order;
    };
    const Case cases[] = {
        {"stored order, narrowed", QStringLiteral("[Age] >= 20"), {}},
        {"by name, narrowed", QStringLiteral("[Age] < 35 OR [Age] > 50"), {QStringLiteral("Name")}},
        {"by age descending", {}, {QStringLiteral("Age"), true}},
    };
    // All sets are opened before anything is deleted or added, so that each one holds places whose
    // rows are gone by the time it is read.
    std::vector<std::unique_ptr<Recordset>> sets;
    for (const Case& c : cases)
        sets.push_back(file.db->OpenDynaset(QStringLiteral("People"), c.condition, c.order));
    // After the sets were made: rows of theirs deleted (the first stored, rows within, one
    // that a condition leaves out), and a row added that they do not hold.
    for (const char* gone : {"[Age] = 30", "[Age] = 0", "[Age] = 39", "[Age] = 10"})
        file.db->OpenDynaset(QStringLiteral("People"), QString::fromLatin1(gone))->Delete();
    AddPerson(*file.db, QStringLiteral("later"), 45);
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Recordset* rs = sets[i].get();
        const int name = rs->FieldIndex(QStringLiteral("Name"));
        const int age = rs->FieldIndex(QStringLiteral("Age"));
        // Walking row by row gives the expected result against which every part size is compared.
        const std::vector<std::vector<QVariant>> walked = WalkedRows(*rs, {age, name});
        const int64_t places = rs->RecordCount();
        ASSERT_GT(walked.size(), 10u);
        // The sizes cover one row per part, sizes that may leave a smaller last part, and one
        // larger than the whole set.
        for (const size_t perPart : {size_t{1}, size_t{4}, size_t{7}, size_t{1000}}) {
            SCOPED_TRACE(perPart);
            std::map<int64_t, std::vector<QVariant>> byPlace;
            size_t parts = 0;
            rs->RowValuesInParts({age, name}, perPart, [&](const Recordset::RowPart& part) {
                ++parts;
                EXPECT_EQ(part.OrderSize, places);
                EXPECT_EQ(part.Columns, 2u);
                EXPECT_GE(part.RowCount(), 1u);
                EXPECT_LE(part.RowCount(), perPart);
                for (size_t row = 0; row < part.RowCount(); ++row) {
                    // A place is the row's position in the whole order, deleted rows included, so
                    // places may have gaps but must stay below OrderSize. Row gives the two values
                    // in the order the fields were asked for, age and then name.
                    const int64_t place = part.Places[row];
                    EXPECT_TRUE(place >= 0 && place < places) << place;
                    EXPECT_TRUE(
                        byPlace
                            .emplace(place, std::vector<QVariant>(part.Row(row), part.Row(row) + 2))
                            .second)
                        << "place " << place << " given twice";
                }
            });
            // Rounded up, so parts are filled even where deleted rows lie between. In the first
            // case 24 rows match and two are deleted, leaving 22; with 7 per part that is (22 + 6)
            // / 7 = 4 parts, of 7, 7, 7 and 1.
            EXPECT_EQ(parts, (walked.size() + perPart - 1) / perPart);
            // The map is sorted by place, so this puts the rows back in the set's order even if
            // the parts arrived in another one.
            std::vector<std::vector<QVariant>> inOrder;
            for (auto& [place, row] : byPlace) inOrder.push_back(std::move(row));
            EXPECT_EQ(inOrder, walked);
        }
    }
    // A set with no rows left gives no part.
    auto gone = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] = 2"));
    file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] = 2"))->Delete();
    bool given = false;
    // The callback must not be called with an empty part, so receivers can rely on at least one
    // row.
    gone->RowValuesInParts({0}, 5, [&](const Recordset::RowPart&) { given = true; });
    EXPECT_FALSE(given);
}

TEST(JetRecordset, ValuesComeBackTypedAsTheEngineGivesThem) {
    JetTestFile file;
    auto db = file.Create();
    jet::TableSpec spec;
    spec.Name = QStringLiteral("Kinds");
    struct Row {
        const char* field;
        jet::JetType type;
        QVariant written;
        QVariant read;
    };
    // Each row pairs a value as written with the value and type that must come back. Text is
    // converted with spaces around it ignored, currency keeps four decimals (2.123456 becomes
    // 2.1235), and a number put in a text field returns as text. The byte value starts with a zero
    // byte, so its length is passed explicitly.
    const Row rows[] = {
        {"Flag", jet::JetType::Boolean, QStringLiteral("Yes"), true},
        {"Small", jet::JetType::Integer, 120.5, QVariant::fromValue<qint16>(120)},
        {"Whole", jet::JetType::Long, QStringLiteral(" 42 "), QVariant::fromValue<qint32>(42)},
        {"Money", jet::JetType::Currency, 2.123456, 2.1235},
        {"Ratio", jet::JetType::Single, 0.5, QVariant::fromValue(0.5f)},
        {"Real", jet::JetType::Double, 1e300, 1e300},
        {"When", jet::JetType::Date, QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC),
         QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC)},
        {"Words", jet::JetType::Text, 12, QStringLiteral("12")},
        {"Bytes", jet::JetType::LongBinary, QByteArray("\0\1\2", 3), QByteArray("\0\1\2", 3)},
        {"Empty", jet::JetType::Long, QVariant(), QVariant()},
    };
    for (const Row& row : rows)
        spec.Fields.push_back({QLatin1String(row.field), row.type, 0, false, true});
    db->CreateTableDef(spec);
    {
        // The recordset that writes ends with this block, and a new one reads the values back from
        // the table.
        auto rs = db->OpenDynaset(QStringLiteral("Kinds"));
        rs->AddNew();
        for (const Row& row : rows) rs->SetValue(QLatin1String(row.field), row.written);
        rs->Update();
    }
    auto rs = db->OpenDynaset(QStringLiteral("Kinds"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        const QVariant value = rs->Value(QLatin1String(row.field));
        // The type is compared separately because QVariant treats equal numbers of different types
        // as equal; a 120 returned as a 32-bit number would pass the value check alone.
        EXPECT_EQ(value.typeId(), row.read.typeId());
        EXPECT_EQ(value, row.read);
    }
}

TEST(JetRecordset, RequerySeesRowsOtherConnectionsAdded) {
    PeopleFile file;
    auto rs = file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
    // Starting on the last row makes it visible that Requery moves to the first one. Until then
    // the set stays as it was opened, with four rows, although a fifth is already stored.
    rs->MoveLast();
    AddPerson(*file.Open(), QStringLiteral("Aaron"), 3);
    EXPECT_EQ(rs->RecordCount(), 4);
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("Aaron"));
}

TEST(JetRecordset, MovingDuringAnAdditionDropsTheNewRow) {
    PeopleFile file;
    auto rs = file.db->OpenDynaset(QStringLiteral("People"), {}, {QStringLiteral("Name"), false});
    rs->MoveFirst();
    rs->AddNew();
    rs->SetValue(QStringLiteral("Name"), QStringLiteral("Dropped"));
    // Moving ends the addition without storing it and counts from the row that was current before
    // AddNew, so from Ann it arrives at bob.
    rs->MoveNext();
    EXPECT_EQ(rs->EditMode(), Recordset::kEditNone);
    EXPECT_EQ(rs->Value(QStringLiteral("Name")).toString(), QStringLiteral("bob"));
    // At the end of the set, as when the card window adds a card after the last one.
    rs->MoveLast();
    rs->MoveNext();
    rs->AddNew();
    // The addition began at EOF, and dropping it returns there. A plain MoveNext at EOF would
    // raise kNoCurrentRecord, but here it does not.
    rs->MoveNext();
    EXPECT_TRUE(rs->IsEOF());
    EXPECT_EQ(file.db->OpenDynaset(QStringLiteral("People"))->RecordCount(), 4);
}

TEST(JetRecordset, CloneReadsTheSameRowsInTheSameOrderWithoutMovingTheOriginal) {
    PeopleFile file;
    // Sorted by age with a keyset read whole, and by name with one read as far as needed.
    for (const QString& order : {QStringLiteral("Age"), QStringLiteral("Name")}) {
        SCOPED_TRACE(order.toStdString());
        auto people = file.db->OpenDynaset(QStringLiteral("People"), {}, {order, false});
        people->AddNew();
        // Both passes use the same file, so the order is made part of the name to keep the second
        // addition from being a duplicate.
        const QString added = QStringLiteral("Aaron by ") + order;
        people->SetValue(QStringLiteral("Name"), added);
        people->SetValue(QStringLiteral("Age"), 1);  // first by either order, when sorted
        people->Update();  // a dynaset shows the row it added after all the others
        const QStringList expected = NamesInOrder(*people);
        ASSERT_EQ(expected.back(), added);
        // NamesInOrder left the cursor at EOF. The third row now gets an unfinished edit, so that
        // the clone is made while the original has a pending value.
        people->SetAbsolutePosition(2);
        people->Edit();
        people->SetValue(QStringLiteral("Age"), 7);

        auto clone = people->Clone();
        EXPECT_EQ(clone->AbsolutePosition(), 0);
        EXPECT_EQ(clone->EditMode(), Recordset::kEditNone);
        EXPECT_EQ(clone->RecordCount(), people->RecordCount());
        EXPECT_EQ(NamesInOrder(*clone), expected);
        // The same position must give the same bookmark in both, so a bookmark taken from one also
        // identifies the row in the other.
        clone->SetAbsolutePosition(2);
        EXPECT_EQ(clone->Bookmark(), people->Bookmark());

        EXPECT_EQ(people->EditMode(), Recordset::kEditInProgress) << "the edit is kept";
        EXPECT_EQ(people->AbsolutePosition(), 2);
        // Value shows the pending 7 in the recordset being edited, though it is not stored until
        // the Update below.
        EXPECT_EQ(people->Value(QStringLiteral("Age")).toInt(), 7);
        people->Update();
        // The clone was on this row before the value was stored, so Move(0) is needed to read the
        // row again.
        clone->Move(0);
        EXPECT_EQ(clone->Value(QStringLiteral("Age")).toInt(), 7) << "rows are read when current";
    }
    auto empty = file.db->OpenDynaset(QStringLiteral("People"), QStringLiteral("[Age] > 200"));
    auto none = empty->Clone();
    EXPECT_TRUE(none->IsEOF());
    EXPECT_EQ(none->AbsolutePosition(), -1);
}
