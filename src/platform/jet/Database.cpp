/*
 * Opens, creates and closes one card file on SQLite and builds the tables, indexes, stored
 * queries, record sets and transactions that callers ask for. Create and Open take the lock beside
 * the file first, then the connection, then set the connection up; Close gives these up in the
 * reverse order. Work on the file goes through Handle, which throws once the database is closed,
 * and the writing calls for tables and queries pass CheckWritable first. A table lives twice, as a
 * real SQLite table and as rows in tb_Tables, tb_Columns and tb_Indexes, so CreateTableDef writes
 * both in one transaction. Nested transactions are savepoints kept on a stack.
 */
#include "platform/jet/Database.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Collation.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/FileRecovery.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/RichTextFunctions.h"
#include "platform/jet/SchemaCheck.h"
#include "platform/jet/SortKeys.h"
#include "platform/jet/SqlFunctions.h"
#include "platform/jet/Statement.h"
#include "platform/jet/Transaction.h"

namespace jet {

Database::Database(const QString& path, Mode mode, bool readOnly)
    : path_(path), mode_(mode), readOnly_(readOnly) {}

// The busy handler holds a plain pointer to this object, so the connection has to be closed before
// the object goes.
Database::~Database() {
    Close();
}

std::unique_ptr<Database> Database::Create(const QString& path) {
    if (QFileInfo::exists(path)) throw MakeError(Error::kDatabaseExists, path);
    std::unique_ptr<Database> db(new Database(path, Mode::Exclusive, false));
    // The lock comes before the connection, so SQLite does not create the file unless the lock was
    // obtained. A throw further down destroys db, whose Close gives back whatever was already
    // taken.
    db->lock_ = FileLock(path, FileLock::Mode::Exclusive, false);
    db->connection_ = Connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db->Configure();
    Transaction transaction(*db);
    catalogue::Create(db->Handle());
    transaction.Commit();
    db->registration_ = OpenFileRegistry::Registration(path);
    return db;
}

// Checks run from cheap to costly: the path, the lock, the connection, then the file's content.
// Only a file that passes them gets Configure and a registration.
std::unique_ptr<Database> Database::Open(const QString& path, Mode mode, bool readOnly) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) throw MakeError(Error::kFileNotFound, path);
    std::unique_ptr<Database> db(new Database(path, mode, readOnly));
    db->lock_ =
        FileLock(path, mode == Mode::Exclusive ? FileLock::Mode::Exclusive : FileLock::Mode::Shared,
                 readOnly);
    // Holding the lock, this connection knows that no compaction of the file is running.
    if (db->lock_.IsHeld()) RemoveStaleScratchFiles(path);
    // SQLite opens lazily, so success here does not yet prove that the file is a database;
    // CheckCardFile follows for that reason.
    db->connection_ = OpenCardConnection(path, readOnly);
    // SQLite quietly opens a write-protected file read-only; a read-write open must fail.
    if (!readOnly && sqlite3_db_readonly(db->Handle(), "main") == 1) {
        throw MakeError(Error::kCannotOpen, path);
    }
    CheckCardFile(db->Handle(), path);
    const QString unsafe = UnsafeSchemaContent(db->Handle());
    if (!unsafe.isEmpty()) {
        if (!readOnly) {
            // The first attempt must let go of its lock and connection before the file is opened
            // again, or an exclusive hold would stand in the way of the second. The second call
            // has readOnly set, so it cannot come back here, and it leaves its reason in
            // schemaWarning_.
            db.reset();
            return Open(path, mode, true);
        }
        db->schemaWarning_ = QStringLiteral(
                                 "The card file '%1' holds %2, which Tabulon cannot "
                                 "work with safely, so it is opened read-only.")
                                 .arg(path, unsafe);
    }
    db->Configure();
    db->registration_ = OpenFileRegistry::Registration(path);
    return db;
}

// SQLite keeps functions, collations and the busy handler per connection, so every newly opened
// connection needs this before it runs statements that use them, such as those with tb_fold or
// TBTEXT.
void Database::Configure() {
    collation_ = std::make_unique<Collation>(QLocale().name());
    RegisterSqlFunctions(Handle(), *collation_);
    RegisterRichTextFunctions(Handle());
    life_ = std::make_shared<const int>(0);
    sqlite3_busy_handler(Handle(), &Database::OnBusy, this);
}

// SQLite passes how often it has already called for the same lock. With retries_ at 3, counts 0, 1
// and 2 wait and return 1 to try again; count 3 returns 0, and the statement fails as busy.
// retriesMade_ adds up over all locks and is not reset here.
int Database::OnBusy(void* self, int count) {
    auto* db = static_cast<Database*>(self);
    if (count >= db->retries_) return 0;
    ++db->retriesMade_;
    if (db->waitMs_ > 0) sqlite3_sleep(db->waitMs_);
    return 1;
}

// Negative values become 0: no retries means a busy file fails at once, no wait means retries
// follow each other without a pause.
void Database::SetLockRetry(int retries, int waitMs) {
    retries_ = std::max(0, retries);
    waitMs_ = std::max(0, waitMs);
}

// Can be called again, as the destructor does after an explicit Close: with no connection left,
// only empty members are reset. The lock is given up last, so nobody else obtains it while this
// connection is still open.
void Database::Close() {
    life_.reset();
    if (connection_) {
        // Transactions still open when the file closes are rolled back.
        if (sqlite3_get_autocommit(Handle()) == 0) {
            // Autocommit is off exactly while a transaction is open. A plain ROLLBACK ends it with
            // all its savepoints, so the names in transactions_ are void afterwards and are
            // dropped.
            sqlite3_exec(Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        transactions_.clear();
        connection_.Close();
    }
    registration_ = OpenFileRegistry::Registration();
    lock_ = FileLock();
}

// Handle is called only for its throw on a closed database. Asking for the present mode does
// nothing, even on a read-only file, which otherwise cannot change mode. mode_ is set last, so a
// refused change leaves it as it was.
void Database::Reopen(Mode mode) {
    Handle();
    if (mode == mode_) return;
    if (readOnly_) throw MakeError(Error::kReadOnly, path_);
    const bool exclusive = mode == Mode::Exclusive;
    lock_.Change(exclusive ? FileLock::Mode::Exclusive : FileLock::Mode::Shared);
    try {
        HoldFile(exclusive);
    } catch (const AppError&) {
        // The lock beside the file was changed before HoldFile was tried, so a refusal has to put
        // it back to shared; otherwise others would stay shut out by a hold that failed.
        lock_.Change(FileLock::Mode::Shared);
        throw;
    }
    mode_ = mode;
}

// Other programs (the stock sqlite3 among them) do not see the lock beside the file: an
// exclusive hold also takes the file's own lock and keeps it until the hold ends, so that no
// other connection reads or writes the file meanwhile. Refused while another connection has a
// transaction open on it.
void Database::HoldFile(bool exclusive) {
    if (!exclusive) {
        LetFileGo();
        return;
    }
    connection_.Execute("PRAGMA locking_mode = EXCLUSIVE");
    try {
        connection_.Execute("BEGIN EXCLUSIVE");
    } catch (const AppError&) {
        // The lock the refused attempt took goes too, or it would keep readers out.
        LetFileGo();
        throw MakeError(Error::kFileInUse, path_);
    }
    connection_.Execute("COMMIT");
}

// The file's lock goes with the next access to the file.
void Database::LetFileGo() {
    connection_.Execute("PRAGMA locking_mode = NORMAL");
    connection_.Execute("SELECT count(*) FROM sqlite_master");
}

sqlite3* Database::Handle() const {
    if (!connection_)
        throw MakeError(Error::kEngineError, QStringLiteral("The database is closed."));
    return connection_.get();
}

// A closed database is reported before a read-only one.
void Database::CheckWritable() const {
    Handle();
    if (readOnly_) throw MakeError(Error::kReadOnly);
}

// Each call gives a new name, because RELEASE and ROLLBACK TO act on the latest savepoint with the
// given name. The names are plain identifiers and need no quotes.
QString Database::NextSavepointName() {
    return QStringLiteral("tb_sp%1").arg(++savepointCounter_);
}

std::vector<QString> Database::TableNames() const {
    const QStringList names = catalogue::Tables(Handle());
    return {names.begin(), names.end()};
}

bool Database::HasTable(const QString& name) const {
    return catalogue::StoredTableName(Handle(), name).has_value();
}

// The TableDef gets the name as the catalogue spells it, not as the caller wrote it.
TableDef Database::TableDefByName(const QString& name) {
    const auto stored = catalogue::StoredTableName(Handle(), name);
    if (!stored) throw MakeError(Error::kItemNotFound);
    return TableDef(*this, *stored);
}

namespace {

// Refuses a bad specification before anything is written. CreateTableDef relies on it later: every
// field an index names is known to exist.
void ValidateSpec(const TableSpec& spec) {
    if (!IsValidObjectName(spec.Name)) throw MakeError(Error::kInvalidName, spec.Name);
    if (spec.Fields.empty()) throw MakeError(Error::kInvalidDataType);
    int autoIncrements = 0;
    for (size_t i = 0; i < spec.Fields.size(); ++i) {
        const FieldSpec& field = spec.Fields[i];
        if (!IsValidObjectName(field.Name)) throw MakeError(Error::kInvalidName, field.Name);
        if (!IsKnownType(static_cast<int>(field.Type))) throw MakeError(Error::kInvalidDataType);
        // The count goes up only for a Long field, since any other type is refused first. A second
        // one makes it 2 and is refused, because SQLite allows one INTEGER PRIMARY KEY per table.
        if (field.AutoIncrement && (field.Type != JetType::Long || ++autoIncrements > 1)) {
            throw MakeError(Error::kInvalidDataType);
        }
        // Each name is compared with the ones before it, so "Town" followed by "TOWN" is refused
        // at the second.
        for (size_t j = 0; j < i; ++j) {
            if (spec.Fields[j].Name.compare(field.Name, Qt::CaseInsensitive) == 0) {
                throw MakeError(Error::kReservedName, field.Name);
            }
        }
    }
    for (const IndexSpec& index : spec.Indexes) {
        if (!IsValidObjectName(index.Name)) throw MakeError(Error::kInvalidName, index.Name);
        if (index.Fields.isEmpty()) throw MakeError(Error::kItemNotFound);
        for (const QString& name : index.Fields) {
            const bool known = std::any_of(
                spec.Fields.begin(), spec.Fields.end(),
                [&](const FieldSpec& f) { return f.Name.compare(name, Qt::CaseInsensitive) == 0; });
            if (!known) throw MakeError(Error::kItemNotFound);
        }
    }
}

QString ColumnDefinition(const FieldSpec& field) {
    if (field.AutoIncrement) {
        // INTEGER PRIMARY KEY makes the column another name for SQLite's row id, and AUTOINCREMENT
        // keeps ids of deleted rows from being given out again. The row id cannot be null, so
        // Required needs no NOT NULL here.
        return QuoteIdentifier(field.Name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    QString sql = QuoteIdentifier(field.Name) + QLatin1Char(' ') + DeclaredSqlType(field.Type);
    if (field.Required) sql += QStringLiteral(" NOT NULL");
    return sql;
}

const FieldSpec* FindSpec(const TableSpec& spec, const QString& name) {
    for (const FieldSpec& field : spec.Fields) {
        if (field.Name.compare(name, Qt::CaseInsensitive) == 0) return &field;
    }
    return nullptr;
}

}  // namespace

// Builds the real index for a catalogue entry. A unique index on the text field Town of Cards ends
// in ON "Cards"("Town" COLLATE NOCASE), so "Rome" and "ROME" count as duplicates; NOCASE folds
// only the letters A to Z.
static void CreateSqliteIndex(sqlite3* db, const QString& table, const IndexSpec& index,
                              const std::vector<FieldSpec>& fields) {
    QStringList columns;
    for (const QString& name : index.Fields) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldSpec& f) {
            return f.Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (field == fields.end()) throw MakeError(Error::kItemNotFound);
        // The row id needs no index of its own.
        if (index.Fields.size() == 1 && field->AutoIncrement) return;
        columns << QuoteIdentifier(field->Name) +
                       (IsTextType(field->Type) ? QStringLiteral(" COLLATE NOCASE") : QString());
    }
    // The four texts go in through a single arg call, so a "%1" inside a table or field name is
    // not taken for a placeholder.
    const QString sql =
        QStringLiteral("CREATE %1INDEX %2 ON %3(%4)")
            .arg(index.Unique || index.Primary ? QStringLiteral("UNIQUE ") : QString(),
                 QuoteIdentifier(catalogue::SqliteIndexName(table, index.Name)),
                 QuoteIdentifier(table), columns.join(QStringLiteral(", ")));
    Statement(db, sql).Run();
}

// Everything from CREATE TABLE to the sort key columns belongs to one transaction, and Commit
// comes last, so a failure part way leaves neither a table without catalogue rows nor rows without
// a table.
TableDef Database::CreateTableDef(const TableSpec& spec) {
    CheckWritable();
    ValidateSpec(spec);
    if (HasTable(spec.Name)) throw MakeError(Error::kReservedName, spec.Name);
    Transaction transaction(*this);
    QStringList columns;
    for (const FieldSpec& field : spec.Fields) columns << ColumnDefinition(field);
    Statement(Handle(), QStringLiteral("CREATE TABLE %1(%2)")
                            .arg(QuoteIdentifier(spec.Name), columns.join(QStringLiteral(", "))))
        .Run();
    Statement table(Handle(), QStringLiteral("INSERT INTO tb_Tables(Name) VALUES(?)"));
    table.BindText(1, spec.Name);
    table.Run();
    Statement column(
        Handle(), QStringLiteral("INSERT INTO tb_Columns(TableName, ColumnName, Position, JetType, "
                                 "Size, Required, AllowZeroLength, IsAutoIncrement) "
                                 "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    for (size_t i = 0; i < spec.Fields.size(); ++i) {
        const FieldSpec& field = spec.Fields[i];
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // must precede the binds from the second field on.
        column.Reset();
        column.BindText(1, spec.Name);
        column.BindText(2, field.Name);
        column.BindInt64(3, static_cast<int64_t>(i));
        column.BindInt64(4, static_cast<int64_t>(field.Type));
        // Only Text fields carry a size: 50 is stored as 50, while 0 or a negative size becomes
        // 255. Other types store 0.
        column.BindInt64(5, field.Type == JetType::Text ? (field.Size > 0 ? field.Size : 255) : 0);
        column.BindInt64(6, field.Required || field.AutoIncrement ? 1 : 0);
        column.BindInt64(7, field.AllowZeroLength ? 1 : 0);
        column.BindInt64(8, field.AutoIncrement ? 1 : 0);
        column.Run();
    }
    std::vector<FieldSpec> stored = spec.Fields;
    for (const IndexSpec& index : spec.Indexes) {
        IndexSpec named = index;
        // An index may name a field in another case; the catalogue gets the field's own spelling.
        // FindSpec cannot return null here, since ValidateSpec has checked these names.
        for (QString& name : named.Fields) name = FindSpec(spec, name)->Name;
        Statement row(Handle(),
                      QStringLiteral("INSERT INTO tb_Indexes(TableName, IndexName, Columns, "
                                     "IsPrimary, IsUnique, IsRequired) VALUES(?, ?, ?, ?, ?, ?)"));
        row.BindText(1, spec.Name);
        row.BindText(2, named.Name);
        row.BindText(3, named.Fields.join(QLatin1Char(';')));
        row.BindInt64(4, named.Primary ? 1 : 0);
        // A primary index counts as unique and required whatever its own flags say. The row is
        // written even when CreateSqliteIndex makes no index because the field is the row id.
        row.BindInt64(5, named.Unique || named.Primary ? 1 : 0);
        row.BindInt64(6, named.Required || named.Primary ? 1 : 0);
        row.Run();
        CreateSqliteIndex(Handle(), spec.Name, named, stored);
    }
    for (const FieldSpec& field : spec.Fields) {
        if (sortkeys::IsKeyed(*this, spec.Name, field.Name))
            sortkeys::CreateKeyColumn(*this, spec.Name, field.Name);
    }
    transaction.Commit();
    return TableDef(*this, spec.Name);
}

Properties Database::DatabaseProperties() {
    return Properties(*this, Properties::OwnerKind::Database);
}

// The returned text is not the stored one: a semicolon and a line break are added to each. Passing
// it back to CreateQueryDef unchanged would store them too, and the next read would add another
// pair.
std::vector<QueryDef> Database::QueryDefs() const {
    std::vector<QueryDef> definitions;
    Statement list(Handle(),
                   QStringLiteral("SELECT Name, SQLText FROM tb_QueryDefs ORDER BY Position"));
    while (list.Step())
        definitions.push_back({list.Text(0), list.Text(1) + QStringLiteral(";\r\n")});
    return definitions;
}

void Database::CreateQueryDef(const QString& name, const QString& sql) {
    CheckWritable();
    if (!IsValidObjectName(name)) throw MakeError(Error::kInvalidName, name);
    // Both sides are folded by the same function, so names that differ only in what it evens out
    // count as one, here and in DeleteQueryDef.
    Statement exists(Handle(),
                     QStringLiteral("SELECT 1 FROM tb_QueryDefs WHERE tb_fold(Name) = tb_fold(?)"));
    exists.BindText(1, name);
    if (exists.Step()) throw MakeError(Error::kReservedName, name);
    Statement insert(Handle(),
                     QStringLiteral("INSERT INTO tb_QueryDefs(Name, SQLText) VALUES(?, ?)"));
    insert.BindText(1, name);
    insert.BindText(2, sql);
    insert.Run();
}

void Database::DeleteQueryDef(const QString& name) {
    CheckWritable();
    Statement remove(Handle(),
                     QStringLiteral("DELETE FROM tb_QueryDefs WHERE tb_fold(Name) = tb_fold(?)"));
    remove.BindText(1, name);
    remove.Run();
    // The count belongs to the last write on this connection, so no other write may come between
    // Run and this line.
    if (sqlite3_changes(Handle()) == 0) throw MakeError(Error::kItemNotFound);
}

std::unique_ptr<Recordset> Database::OpenDynaset(const QString& table, const QString& condition,
                                                 const SortOrder& order) {
    return std::make_unique<Recordset>(*this, Recordset::Type::Dynaset, table, condition, order);
}

std::unique_ptr<Recordset> Database::OpenTable(const QString& table) {
    return std::make_unique<Recordset>(*this, Recordset::Type::Table, table, QString(),
                                       SortOrder());
}

// Splits a statement into table, condition and order without reading the condition itself. From
// SELECT * FROM [My Cards] WHERE Town = 'Rome' ORDER BY Name DESC; it takes My Cards, Town =
// 'Rome' and Name descending. A name with a space needs its brackets: FROM My Cards reads the
// table as My, and the leftover Cards is refused.
std::unique_ptr<Recordset> Database::OpenRecordset(const QString& statement) {
    static const QRegularExpression head(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+(?:\\[([^\\]]+)\\]|(\\w+))(\\s+WHERE\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tail(
        QStringLiteral("\\s+ORDER\\s+BY\\s+(?:\\[([^\\]]+)\\]|(\\w+))(?:\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = statement.trimmed();
    while (text.endsWith(QLatin1Char(';'))) text.chop(1);
    const auto start = head.match(text);
    if (!start.hasMatch()) {
        throw MakeError(Error::kBadCondition,
                        QStringLiteral("the statement must read SELECT * FROM a table."));
    }
    const QString table = start.captured(1).isEmpty() ? start.captured(2) : start.captured(1);
    QString rest = text.mid(start.capturedEnd(0));
    SortOrder order;
    // The pattern is tied to the end of the text, so the order must close the statement. It is cut
    // off here, and what is left is the condition alone.
    const auto sort = tail.match(rest);
    if (sort.hasMatch()) {
        order.Field = sort.captured(1).isEmpty() ? sort.captured(2) : sort.captured(1);
        order.Descending =
            sort.captured(3).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        rest.truncate(sort.capturedStart(0));
    }
    // The group needs a space after WHERE. "WHERE ;" therefore reports an empty condition, while a
    // bare WHERE at the end stays in rest and is refused as not expected.
    const bool hasWhere = !start.captured(3).isEmpty();
    if (hasWhere && rest.trimmed().isEmpty()) {
        throw MakeError(Error::kBadCondition, QStringLiteral("the condition is empty."));
    }
    if (!hasWhere && !rest.trimmed().isEmpty()) {
        throw MakeError(Error::kBadCondition,
                        QStringLiteral("'%1' was not expected.").arg(rest.trimmed()));
    }
    return OpenDynaset(table, rest, order);
}

// Returns the smallest and largest value of a field; min and max skip nulls. With 3, 'abc' and 10
// in a number column the result is 3 and 10, whereas without the CASE the text would be the
// largest, since SQLite sorts texts after numbers.
std::pair<QVariant, QVariant> Database::FieldRange(const QString& table, const QString& field) {
    const auto stored = catalogue::StoredTableName(Handle(), table);
    if (!stored) throw MakeError(Error::kItemNotFound);
    const auto spec = catalogue::FieldOf(Handle(), *stored, field);
    if (!spec) throw MakeError(Error::kItemNotFound);
    const QString name = QuoteIdentifier(spec->Name);
    // A number or date column may hold a text another program stored: it reads as null, so it
    // is no smallest or largest value either.
    const QString column =
        IsTextType(spec->Type)
            ? name + QStringLiteral(" COLLATE TBTEXT")
            : QStringLiteral("CASE WHEN typeof(%1) IN ('integer', 'real') THEN %1 END").arg(name);
    Statement range(
        Handle(),
        QStringLiteral("SELECT min(%1), max(%1) FROM %2").arg(column, QuoteIdentifier(*stored)));
    // A min and max without GROUP BY give exactly one row, even for an empty table, where both
    // values are null. The result of Step therefore needs no test.
    range.Step();
    return {FromStorage(spec->Type, range.Raw(0)), FromStorage(spec->Type, range.Raw(1))};
}

// The outermost SAVEPOINT starts a transaction if none is open, and further ones nest inside it.
// The name is pushed only once SQLite has accepted it, so the stack matches the open savepoints.
void Database::BeginTrans() {
    const QString name = NextSavepointName();
    Statement(Handle(), QStringLiteral("SAVEPOINT ") + name).Run();
    transactions_.push_back(name);
}

void Database::CommitTrans() {
    if (transactions_.empty()) throw MakeError(Error::kNoTransaction);
    const QString name = transactions_.back();
    // The name leaves the stack only after RELEASE succeeds. Releasing the outermost savepoint is
    // the real commit and can fail on a busy file; the transaction then stays open and can be
    // committed again or rolled back.
    Statement(Handle(), QStringLiteral("RELEASE ") + name).Run();
    transactions_.pop_back();
}

void Database::Rollback() {
    if (transactions_.empty()) throw MakeError(Error::kNoTransaction);
    const QString name = transactions_.back();
    transactions_.pop_back();
    // ROLLBACK TO undoes the work since the savepoint but leaves the savepoint itself open, so
    // RELEASE has to follow to remove it. With two levels open, only the inner one's changes are
    // lost.
    Statement(Handle(), QStringLiteral("ROLLBACK TO ") + name).Run();
    Statement(Handle(), QStringLiteral("RELEASE ") + name).Run();
}

}  // namespace jet
