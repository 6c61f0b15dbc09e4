/*
 * Drives the database layer over real files in a temporary folder: creating and opening them,
 * changing table definitions, properties and stored queries, transactions, locking and the limits
 * on what a statement may read. JetTestFile gives each test its own path with Create and Open, and
 * its People table has the fields Name, Age, Born, Notes and Photo. A connection holds its lock
 * until its pointer is reset or leaves scope, so the inner blocks and resets are part of what is
 * tested. Refusals are checked by error number, and where a file must stay untouched its bytes are
 * compared before and after.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <functional>

#include "common/StockSqlite.h"
#include "common/TestSupport.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/JetTestTable.h"
#include "platform/jet/ReadOnlyAuthorizer.h"
#include "platform/jet/Statement.h"
#include "platform/jet/Transaction.h"

using jet::Database;
using jet::JetType;
namespace Error = jet::Error;

namespace {

// Gives the number of the AppError the action throws, or 0 when it returns normally, so a refusal
// that fails to come shows up as 0 beside the expected number. Exceptions of other types pass
// through and fail the test.
int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace

TEST(JetDatabase, TableDefinitionReadsBackInOrder) {
    JetTestFile file;
    // Resetting the result of Create closes that connection at once, so what Open finds next has
    // been read back from the file.
    file.Create().reset();
    auto db = file.Open();
    // The lookup ignores letter case, but the definition keeps the spelling it was created with.
    const jet::TableDef table = db->TableDefByName(QStringLiteral("people"));
    EXPECT_EQ(table.Name(), QStringLiteral("People"));
    const auto fields = table.FieldSpecs();
    // An assertion that ends the test, because the loop and the checks after it index into the
    // list.
    ASSERT_EQ(fields.size(), 5u);
    const QStringList expected = {"Name", "Age", "Born", "Notes", "Photo"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fields[i].Name, expected[i]);
        EXPECT_EQ(fields[i].OrdinalPosition, i);
    }
    EXPECT_EQ(fields[0].Type, JetType::Text);
    EXPECT_EQ(fields[0].Size, 20);
    EXPECT_TRUE(fields[0].Required);
    EXPECT_FALSE(fields[0].AllowZeroLength);
    EXPECT_TRUE(fields[3].AllowZeroLength);
    const auto indexes = table.Indexes();
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].Name, QStringLiteral("ByName"));
    EXPECT_TRUE(indexes[0].Primary && indexes[0].Unique && indexes[0].Required);
}

TEST(JetDatabase, CreateRefusesAnExistingFile) {
    JetTestFile file;
    file.Create().reset();
    EXPECT_EQ(ErrorNumberOf([&] { Database::Create(file.path); }), Error::kDatabaseExists);
}

TEST(JetDatabase, FileThatIsNotACardFileIsRefused) {
    JetTestFile file;
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // SQLite itself takes an empty file for a new, empty database, so that case needs a refusal of
    // its own. The third row is given its length of 16 to keep the zero byte that ends the SQLite
    // signature; with 40 more bytes it makes 56, short of the 100-byte header.
    const Row rows[] = {
        {"text", "just some text, not a database\n"},
        {"empty", ""},
        {"truncated header", QByteArray("SQLite format 3\0", 16) + QByteArray(40, '\x01')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = file.folder.filePath(QString::fromLatin1(row.name) + ".tbr");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(row.bytes);
        // Closing writes out the buffered bytes; otherwise Open might meet a shorter file than the
        // row describes.
        out.close();
        EXPECT_EQ(ErrorNumberOf([&] { Database::Open(path, Database::Mode::Shared, false); }),
                  Error::kNotCardFile);
        EXPECT_EQ(TestSupport::ReadFile(path), row.bytes) << "the refused file must stay as it was";
    }
}

// An index of the file that calls a function a file's schema may not call (json() is not
// trusted there) keeps the file from being read at all: the refusal names it.
TEST(JetDatabase, FileWhoseSchemaCallsAnUntrustedFunctionIsRefusedByName) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    JetTestFile file;
    file.Create().reset();
    bool ok = false;
    // The index is made with the stock program, standing in for a file changed outside the
    // application.
    TestSupport::RunStockSqlite(file.path, QStringLiteral("CREATE INDEX odd ON People(json(Name))"),
                                &ok);
    ASSERT_TRUE(ok);
    // Taken after the index is added, so the comparison at the end covers only what the refused
    // opening did.
    const QByteArray before = TestSupport::ReadFile(file.path);
    try {
        file.Open();
        ADD_FAILURE() << "opened";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), Error::kNotCardFile);
        EXPECT_EQ(error.Description(),
                  QStringLiteral("The card file '%1' holds 'odd', which calls json() from within "
                                 "the file; Tabulon cannot work with it safely, so it is not "
                                 "opened.")
                      .arg(file.path));
    }
    EXPECT_EQ(TestSupport::ReadFile(file.path), before);
}

TEST(JetDatabase, MissingFileIsReported) {
    JetTestFile file;
    // The path is valid but Create was never called, so there is no file to open.
    EXPECT_EQ(ErrorNumberOf([&] { file.Open(); }), Error::kFileNotFound);
}

TEST(JetDatabase, ExclusiveOpeningIsRefusedWhileSharedAndTheOtherWayRound) {
    JetTestFile file;
    file.Create().reset();
    {
        auto shared = file.Open();
        // Two errors tell the two directions apart: kFileInUse when an exclusive opening meets
        // shared users, kOpenedExclusively when a shared opening meets an exclusive one.
        EXPECT_EQ(ErrorNumberOf([&] { file.Open(Database::Mode::Exclusive); }), Error::kFileInUse);
        auto second = file.Open();  // shared beside shared is fine
        EXPECT_TRUE(second->IsOpen());
    }
    // Works only because both shared connections ended with the block above.
    auto exclusive = file.Open(Database::Mode::Exclusive);
    EXPECT_TRUE(exclusive->IsExclusive());
    EXPECT_EQ(ErrorNumberOf([&] { file.Open(); }), Error::kOpenedExclusively);
    exclusive.reset();
    // The temporary connection is closed at the end of this statement, which makes it the last one
    // before the lock file is looked for.
    EXPECT_TRUE(file.Open()->IsOpen());
    EXPECT_FALSE(QFile::exists(jet::FileLock::LockPathOf(file.path)))
        << "the last connection removes the lock file";
}

TEST(JetDatabase, WriteProtectedFileOpensOnlyReadOnly) {
    JetTestFile file;
    {
        auto db = file.Create();
        AddPerson(*db, QStringLiteral("Ann"), 30);
    }
    QFile::setPermissions(file.path, QFileDevice::ReadOwner);
    // A privileged user can write in spite of the permissions, and the refusal below would then
    // not come.
    if (QFileInfo(file.path).isWritable()) GTEST_SKIP() << "running with rights over every file";
    // An ordinary opening does not quietly fall back to reading only; the caller has to ask for
    // that with the last argument.
    EXPECT_EQ(ErrorNumberOf([&] { file.Open(); }), Error::kCannotOpen);
    EXPECT_TRUE(file.Open(Database::Mode::Shared, true)->IsReadOnly());
}

TEST(JetDatabase, ReadOnlyOpeningRefusesEveryWrite) {
    JetTestFile file;
    {
        auto db = file.Create();
        AddPerson(*db, QStringLiteral("Ann"), 30);
    }
    // Read once the writing connection is closed, so that no change of its own is still to reach
    // the file.
    const QByteArray before = TestSupport::ReadFile(file.path);
    auto db = file.Open(Database::Mode::Shared, true);
    EXPECT_TRUE(db->IsReadOnly());
    auto rs = db->OpenDynaset(QStringLiteral("People"));
    EXPECT_EQ(rs->RecordCount(), 1);
    // The refusal comes at AddNew already, not later when the row would be stored.
    EXPECT_EQ(ErrorNumberOf([&] { rs->AddNew(); }), Error::kReadOnly);
    EXPECT_EQ(ErrorNumberOf([&] { db->CreateQueryDef("Q", "SELECT 1"); }), Error::kReadOnly);
    EXPECT_EQ(ErrorNumberOf([&] { db->DatabaseProperties().Append("P", jet::JetType::Long, 1); }),
              Error::kReadOnly);
    db.reset();
    EXPECT_EQ(TestSupport::ReadFile(file.path), before);
}

TEST(JetDatabase, PropertiesAreTypedWhenCreatedAndConvertedLater) {
    JetTestFile file;
    auto db = file.Create();
    jet::Properties table = db->TableDefByName(QStringLiteral("People")).TableProperties();
    table.Append(QStringLiteral("Width"), JetType::Integer, 120);
    EXPECT_EQ(table.Type(QStringLiteral("width")), JetType::Integer);
    // Integer is the 16-bit type, returned as a short. Later values are converted to it: 9000.4
    // becomes 9000, and 40000 is above the limit of 32767 and refused as an overflow instead of
    // being cut down.
    EXPECT_EQ(table.Value(QStringLiteral("WIDTH")).typeId(), QMetaType::Short);
    table.SetValue(QStringLiteral("Width"), 9000.4);
    EXPECT_EQ(table.Value(QStringLiteral("Width")).toInt(), 9000);
    EXPECT_EQ(table.Type(QStringLiteral("Width")), JetType::Integer);
    EXPECT_EQ(ErrorNumberOf([&] { table.SetValue(QStringLiteral("Width"), 40000); }),
              Error::kNumericOverflow);
    EXPECT_EQ(ErrorNumberOf([&] { table.SetValue(QStringLiteral("Missing"), 1); }),
              Error::kPropertyNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { table.Value(QStringLiteral("Missing")); }),
              Error::kPropertyNotFound);
    // Names differing only in case count as the same property, so Append cannot be used to replace
    // a value or its type; SetValue is for that, and it does not create a missing one.
    EXPECT_EQ(ErrorNumberOf([&] { table.Append(QStringLiteral("width"), JetType::Long, 1); }),
              Error::kReservedName);
    EXPECT_EQ(ErrorNumberOf([&] { table.Append(QStringLiteral("Odd"), JetType::None, 1); }),
              Error::kInvalidDataType);

    // Each owner has its own properties.
    jet::Properties field = db->TableDefByName(QStringLiteral("People"))
                                .FieldByName(QStringLiteral("Age"))
                                .FieldProperties();
    EXPECT_FALSE(field.Exists(QStringLiteral("Width")));
    field.Append(QStringLiteral("Visible"), JetType::Boolean, true);
    EXPECT_EQ(field.Value(QStringLiteral("Visible")), QVariant(true));
    db->DatabaseProperties().Append(QStringLiteral("Version"), JetType::Integer, 7);
    EXPECT_EQ(db->DatabaseProperties().Names(), QStringList{QStringLiteral("Version")});
}

TEST(JetDatabase, QueryDefinitionsKeepTheirTextAndOrder) {
    JetTestFile file;
    auto db = file.Create();
    // The stored text gains a closing semicolon and line break, as checked below. The text 'x' of
    // the next query is no SQL at all and is accepted, so a query is not checked when it is
    // created.
    db->CreateQueryDef(QStringLiteral("Zeta"),
                       QStringLiteral("SELECT * FROM People WHERE [Age] > 3"));
    db->CreateQueryDef(QStringLiteral("Alpha"), QStringLiteral("x"));
    EXPECT_EQ(ErrorNumberOf([&] { db->CreateQueryDef(QStringLiteral("ZETA"), "y"); }),
              Error::kReservedName);
    EXPECT_EQ(ErrorNumberOf([&] { db->CreateQueryDef(QStringLiteral("bad.name"), "y"); }),
              Error::kInvalidName);
    EXPECT_EQ(ErrorNumberOf([&] { db->CreateQueryDef(QString(), "y"); }), Error::kInvalidName);
    // Queries come back in the order they were created, not by name: Zeta stands before Alpha.
    const auto definitions = db->QueryDefs();
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].Name, QStringLiteral("Zeta"));
    EXPECT_EQ(definitions[0].Sql, QStringLiteral("SELECT * FROM People WHERE [Age] > 3;\r\n"));
    EXPECT_EQ(definitions[1].Name, QStringLiteral("Alpha"));
    db->DeleteQueryDef(QStringLiteral("zeta"));
    EXPECT_EQ(db->QueryDefs().size(), 1u);
    EXPECT_EQ(ErrorNumberOf([&] { db->DeleteQueryDef(QStringLiteral("zeta")); }),
              Error::kItemNotFound);
}

TEST(JetDatabase, TransactionRollsBackUnlessCommitted) {
    JetTestFile file;
    auto db = file.Create();
    {
        // Leaving the block without Commit undoes the row, which is also what protects a caller
        // when an exception cuts its work short.
        jet::Transaction transaction(*db);
        AddPerson(*db, QStringLiteral("Ann"), 30);
    }
    EXPECT_EQ(db->OpenDynaset(QStringLiteral("People"))->RecordCount(), 0);
    {
        jet::Transaction outer(*db);
        AddPerson(*db, QStringLiteral("Ann"), 30);
        {
            // The inner transaction ends uncommitted and takes back only Bob; Ann belongs to the
            // outer one and is stored, which leaves a count of 1.
            jet::Transaction inner(*db);
            AddPerson(*db, QStringLiteral("Bob"), 40);
        }
        outer.Commit();
    }
    EXPECT_EQ(db->OpenDynaset(QStringLiteral("People"))->RecordCount(), 1);
    db->BeginTrans();
    AddPerson(*db, QStringLiteral("Cy"), 50);
    db->Rollback();
    EXPECT_EQ(db->OpenDynaset(QStringLiteral("People"))->RecordCount(), 1);
    // Rollback has already ended the transaction, so there is nothing left to commit.
    EXPECT_EQ(ErrorNumberOf([&] { db->CommitTrans(); }), Error::kNoTransaction);
}

TEST(JetDatabase, FieldChangesKeepPositionsAndProperties) {
    JetTestFile file;
    auto db = file.Create();
    AddPerson(*db, QStringLiteral("Ann"), 30);
    {
        auto rs = db->OpenDynaset(QStringLiteral("People"));
        rs->Edit();
        // Text that reads as a number, so the change to Long below can be seen to convert the
        // stored value to 12 rather than drop it.
        rs->SetValue(QStringLiteral("Notes"), QStringLiteral("12"));
        rs->Update();
    }
    jet::TableDef table = db->TableDefByName(QStringLiteral("People"));
    table.FieldByName(QStringLiteral("Notes"))
        .FieldProperties()
        .Append(QStringLiteral("Label"), JetType::Text, QStringLiteral("Remarks"));
    // The field must come through as the same field: still at position 3, with its Label property,
    // and only its type and value changed.
    table.ChangeFieldType(QStringLiteral("Notes"), JetType::Long, 0);
    const jet::FieldSpec notes = table.FieldByName(QStringLiteral("Notes")).Spec();
    EXPECT_EQ(notes.Type, JetType::Long);
    EXPECT_EQ(notes.OrdinalPosition, 3);
    EXPECT_EQ(
        table.FieldByName(QStringLiteral("Notes")).FieldProperties().Value(QStringLiteral("Label")),
        QVariant(QStringLiteral("Remarks")));
    EXPECT_EQ(db->OpenDynaset(QStringLiteral("People"))->Value(QStringLiteral("Notes")).toInt(),
              12);

    // A new field goes to the end: positions 0 to 4 are taken, so Town gets 5. Moved to 1, it
    // pushes Age to 2, and deleting Age closes the gap so that Born moves up to 2. One field added
    // and one deleted leave five.
    table.AppendField({QStringLiteral("Town"), JetType::Text, 50, false, true, false});
    EXPECT_EQ(table.FieldByName(QStringLiteral("Town")).OrdinalPosition(), 5);
    table.SetOrdinalPosition(QStringLiteral("Town"), 1);
    EXPECT_EQ(table.FieldAt(1).Name(), QStringLiteral("Town"));
    EXPECT_EQ(table.FieldAt(2).Name(), QStringLiteral("Age"));
    table.RenameField(QStringLiteral("Town"), QStringLiteral("City"));
    EXPECT_EQ(table.FieldAt(1).Name(), QStringLiteral("City"));
    table.DeleteField(QStringLiteral("Age"));
    EXPECT_EQ(table.FieldAt(2).Name(), QStringLiteral("Born"));
    EXPECT_EQ(table.FieldSpecs().size(), 5u);
    // Name is part of the ByName index, and a field an index uses cannot be deleted.
    EXPECT_EQ(ErrorNumberOf([&] { table.DeleteField(QStringLiteral("Name")); }),
              Error::kFieldInIndex);
    EXPECT_EQ(ErrorNumberOf([&] {
                  table.AppendField({QStringLiteral("city"), JetType::Long});
              }),
              Error::kReservedName);
}

TEST(JetDatabase, AuthorizerLetsAStatementReadTheOneTableOnly) {
    JetTestFile file;
    auto db = file.Create();
    struct Row {
        const char* sql;
        bool allowed;
    };
    // Reading is limited by function as well as by table: tb_like passes while upper and
    // load_extension do not. The subquery on tb_Tables shows that a table named deeper in the
    // statement is checked too.
    const Row rows[] = {
        {"SELECT rowid, Name FROM People WHERE tb_like('*a*', Name)", true},
        {"SELECT Name FROM People ORDER BY Name COLLATE TBTEXT", true},
        {"SELECT * FROM tb_Properties", false},
        {"SELECT Name FROM People WHERE Name IN (SELECT Name FROM tb_Tables)", false},
        {"DELETE FROM People", false},
        {"UPDATE People SET Age = 1", false},
        {"PRAGMA writable_schema = 1", false},
        {"ATTACH DATABASE 'x.db' AS x", false},
        {"SELECT load_extension('x')", false},
        {"SELECT Name FROM People WHERE upper(Name) = 'A'", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sql);
        // In force only while this object lives, which is one turn of the loop.
        const jet::ReadOnlyAuthorizer authorizer(db->Handle(), QStringLiteral("People"));
        // The statement is only prepared, not run, since SQLite asks its authorizer while
        // compiling. The DELETE and UPDATE rows could therefore not change the table even if they
        // were let through.
        const int number =
            ErrorNumberOf([&] { jet::Statement(db->Handle(), QString::fromLatin1(row.sql)); });
        EXPECT_EQ(number == 0, row.allowed) << number;
    }
    // Without the authorizer the layer's own statements run as before.
    EXPECT_NO_THROW(jet::Statement(db->Handle(), QStringLiteral("SELECT * FROM tb_Properties")));
}

TEST(JetDatabase, SharedOpenBecomesExclusiveAndBack) {
    JetTestFile file;
    file.Create().reset();
    auto mine = file.Open();
    // Opened before the change of mode to show that a recordset stays usable when its database is
    // reopened around it.
    auto rs = mine->OpenDynaset(QStringLiteral("People"));
    {
        auto other = file.Open();
        // A second shared connection, even from the same program, is enough to stop the change.
        // The mode must be as before afterwards, with neither hold lost.
        EXPECT_EQ(ErrorNumberOf([&] { mine->Reopen(Database::Mode::Exclusive); }),
                  jet::Error::kFileInUse);
        EXPECT_FALSE(mine->IsExclusive());
        // Refused, the shared hold is still there: an exclusive open elsewhere is refused.
        EXPECT_EQ(ErrorNumberOf([&] { file.Open(Database::Mode::Exclusive); }),
                  jet::Error::kFileInUse);
    }
    mine->Reopen(Database::Mode::Exclusive);
    EXPECT_TRUE(mine->IsExclusive());
    EXPECT_EQ(ErrorNumberOf([&] { file.Open(); }), jet::Error::kOpenedExclusively);
    AddPerson(*mine, QStringLiteral("Kept"), 1);
    // The set was opened on an empty table and does not notice the row added beside it until
    // Requery.
    EXPECT_EQ(rs->RecordCount(), 0) << "the recordset lives on through the change";
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 1);
    mine->Reopen(Database::Mode::Shared);
    EXPECT_EQ(file.Open()->OpenDynaset(QStringLiteral("People"))->RecordCount(), 1);
    auto readOnly = file.Open(Database::Mode::Shared, true);
    // A connection opened for reading only is refused for that reason, before other users of the
    // file come into question.
    EXPECT_EQ(ErrorNumberOf([&] { readOnly->Reopen(Database::Mode::Exclusive); }),
              jet::Error::kReadOnly);
}

TEST(JetDatabase, RecordsetOfAClosedDatabaseRaisesInsteadOfReadingFreedMemory) {
    JetTestFile file;
    auto db = file.Create();
    AddPerson(*db, QStringLiteral("Ann"), 30);
    // Two sets for two endings: one is used after Close, the other after the database object
    // itself is destroyed. Both must raise kObjectClosed.
    auto closedFirst = db->OpenDynaset(QStringLiteral("People"));
    auto destroyedWith = db->OpenDynaset(QStringLiteral("People"));
    // With an edit under way, the Update below is refused because the database is closed, not
    // because there was nothing to store.
    closedFirst->Edit();
    db->Close();
    EXPECT_EQ(ErrorNumberOf([&] { closedFirst->Value(0); }), jet::Error::kObjectClosed);
    EXPECT_EQ(ErrorNumberOf([&] { closedFirst->MoveNext(); }), jet::Error::kObjectClosed);
    EXPECT_EQ(ErrorNumberOf([&] { closedFirst->Update(); }), jet::Error::kObjectClosed);
    db.reset();
    EXPECT_EQ(ErrorNumberOf([&] { destroyedWith->RecordCount(); }), jet::Error::kObjectClosed);
    EXPECT_EQ(ErrorNumberOf([&] { destroyedWith->FindFirst(QStringLiteral("Age > 1")); }),
              jet::Error::kObjectClosed);
    closedFirst.reset();  // destroying them after their database touches nothing
    destroyedWith.reset();
}

TEST(JetDatabase, AnExclusiveHoldKeepsOtherProgramsOutUntilItEnds) {
    if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
    JetTestFile file;
    file.Create().reset();
    auto mine = file.Open();
    mine->SetLockRetry(0, 0);
    {
        TestSupport::StockSqliteReader reader(file.path, QStringLiteral("People"));
        // Unless the other program really holds the file, the refusal that follows would prove
        // nothing.
        ASSERT_TRUE(reader.Holding());
        EXPECT_EQ(ErrorNumberOf([&] { mine->Reopen(Database::Mode::Exclusive); }),
                  jet::Error::kFileInUse);
        EXPECT_FALSE(mine->IsExclusive());
        EXPECT_NO_THROW(file.Open()) << "refused, the hold is shared as before";
    }
    mine->Reopen(Database::Mode::Exclusive);
    // Starts as true, so the check below passes only if the stock program's failure has been
    // reported.
    bool ok = true;
    TestSupport::RunStockSqlite(file.path, QStringLiteral("SELECT count(*) FROM People;"), &ok);
    EXPECT_FALSE(ok) << "no other program reads the file while it is held";
    AddPerson(*mine, QStringLiteral("Kept"), 1);
    // Going back to shared has to let other programs in again, and the row stored during the
    // exclusive hold must be visible to them, hence the count of 1.
    mine->Reopen(Database::Mode::Shared);
    EXPECT_EQ(
        TestSupport::RunStockSqlite(file.path, QStringLiteral("SELECT count(*) FROM People;"), &ok),
        QStringLiteral("1"));
    EXPECT_TRUE(ok);
}
