/*
 * Describes a database's tables, fields and indexes in tb_ tables kept inside the same SQLite
 * file, since these hold details such as Jet types and AllowZeroLength that SQLite's own schema
 * does not. Create lays the tables down once and stamps the file, and IsCardFile looks for both
 * marks. The other functions read the rows back into specs, taking names without regard to ASCII
 * letter case because the name columns are declared NOCASE.
 */
#include "platform/jet/Catalogue.h"

#include <sqlite3.h>

#include "platform/jet/Connection.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Statement.h"

namespace jet::catalogue {

// Meant for a database without these tables: CREATE TABLE has no IF NOT EXISTS, so a second call
// fails. The NOCASE keys refuse two names that differ only in ASCII case, such as "Cards" and
// "cards". Value in tb_Properties has no declared type, so SQLite stores each value in the type it
// was given.
void Create(sqlite3* db) {
    const QString sql =
        QStringLiteral(
            "PRAGMA application_id = %1;"
            "CREATE TABLE tb_Tables(Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE);"
            "CREATE TABLE tb_Columns(TableName TEXT NOT NULL COLLATE NOCASE,"
            " ColumnName TEXT NOT NULL COLLATE NOCASE, Position INTEGER NOT NULL,"
            " JetType INTEGER NOT NULL, Size INTEGER NOT NULL DEFAULT 0,"
            " Required INTEGER NOT NULL DEFAULT 0, AllowZeroLength INTEGER NOT NULL DEFAULT 0,"
            " IsAutoIncrement INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(TableName, ColumnName));"
            "CREATE TABLE tb_Indexes(TableName TEXT NOT NULL COLLATE NOCASE,"
            " IndexName TEXT NOT NULL COLLATE NOCASE, Columns TEXT NOT NULL,"
            " IsPrimary INTEGER NOT NULL, IsUnique INTEGER NOT NULL, IsRequired INTEGER NOT NULL,"
            " PRIMARY KEY(TableName, IndexName));"
            "CREATE TABLE tb_Properties(Owner INTEGER NOT NULL, TableName TEXT NOT NULL COLLATE "
            "NOCASE,"
            " FieldName TEXT NOT NULL COLLATE NOCASE, Name TEXT NOT NULL COLLATE NOCASE,"
            " JetType INTEGER NOT NULL, Value, PRIMARY KEY(Owner, TableName, FieldName, Name));"
            "CREATE TABLE tb_QueryDefs(Position INTEGER PRIMARY KEY,"
            " Name TEXT NOT NULL UNIQUE COLLATE NOCASE, SQLText TEXT NOT NULL);")
            .arg(kApplicationId);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    // Freed before Check, so that the text is released whatever Check does with the result;
    // sqlite3_free accepts the null left by a success.
    sqlite3_free(message);
    Check(rc, db);
}

// The stamp is compared first, and then all five tables must exist; a stamped file with only four
// of them is not accepted.
bool IsCardFile(sqlite3* db) {
    Statement id(db, QStringLiteral("PRAGMA application_id"));
    if (!id.Step() || id.Int64(0) != kApplicationId) return false;
    Statement tables(
        db, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
                           "('tb_Tables', 'tb_Columns', 'tb_Indexes', 'tb_Properties', "
                           "'tb_QueryDefs')"));
    return tables.Step() && tables.Int64(0) == 5;
}

// Gives the name as it was stored: asked for "cards", it returns "Cards" when that is the row's
// spelling.
std::optional<QString> StoredTableName(sqlite3* db, const QString& table) {
    Statement find(db, QStringLiteral("SELECT Name FROM tb_Tables WHERE Name = ?"));
    find.BindText(1, table);
    if (!find.Step()) return std::nullopt;
    return find.Text(0);
}

QStringList Tables(sqlite3* db) {
    QStringList names;
    // The text primary key leaves the table its hidden rowid, which grows with each insert, so
    // names come in the order they were added.
    Statement list(db, QStringLiteral("SELECT Name FROM tb_Tables ORDER BY rowid"));
    while (list.Step()) names << list.Text(0);
    return names;
}

namespace {

// Reads columns by number, so the order here must match kFieldColumns. The row must already have
// been stepped to.
FieldSpec ReadField(const Statement& row) {
    FieldSpec spec;
    spec.Name = row.Text(0);
    spec.OrdinalPosition = static_cast<int>(row.Int64(1));
    const int type = static_cast<int>(row.Int64(2));
    // A type number outside the known ones becomes LongBinary, so the enum never holds an
    // undefined value.
    spec.Type = IsKnownType(type) ? static_cast<JetType>(type) : JetType::LongBinary;
    spec.Size = static_cast<int>(row.Int64(3));
    spec.Required = row.Int64(4) != 0;
    spec.AllowZeroLength = row.Int64(5) != 0;
    spec.AutoIncrement = row.Int64(6) != 0;
    return spec;
}

// Ends inside the WHERE clause so that callers can append a further condition or an ORDER BY;
// parameter 1 is the table.
const char* kFieldColumns =
    "SELECT ColumnName, Position, JetType, Size, Required, AllowZeroLength, IsAutoIncrement "
    "FROM tb_Columns WHERE TableName = ?";

}  // namespace

std::vector<FieldSpec> Fields(sqlite3* db, const QString& table) {
    std::vector<FieldSpec> fields;
    Statement list(db, QLatin1String(kFieldColumns) + QStringLiteral(" ORDER BY Position"));
    list.BindText(1, table);
    while (list.Step()) fields.push_back(ReadField(list));
    return fields;
}

// Table and column name form the primary key, so at most one row matches and a single step is
// enough.
std::optional<FieldSpec> FieldOf(sqlite3* db, const QString& table, const QString& field) {
    Statement find(db, QLatin1String(kFieldColumns) + QStringLiteral(" AND ColumnName = ?"));
    find.BindText(1, table);
    find.BindText(2, field);
    if (!find.Step()) return std::nullopt;
    return ReadField(find);
}

std::vector<IndexSpec> Indexes(sqlite3* db, const QString& table) {
    std::vector<IndexSpec> indexes;
    Statement list(db, QStringLiteral("SELECT IndexName, Columns, IsPrimary, IsUnique, IsRequired "
                                      "FROM tb_Indexes WHERE TableName = ? ORDER BY rowid"));
    list.BindText(1, table);
    while (list.Step()) {
        IndexSpec index;
        index.Name = list.Text(0);
        // The field names are stored in one text, in index order: "City;Name" gives City, then
        // Name.
        index.Fields = list.Text(1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        index.Primary = list.Int64(2) != 0;
        index.Unique = list.Int64(3) != 0;
        index.Required = list.Int64(4) != 0;
        indexes.push_back(index);
    }
    return indexes;
}

// SQLite index names are unique across the whole database, not per table, so the table's name is
// part of it: table "Cards" and index "Name" give "tbx_Cards_Name". Both values go into one arg()
// call, so a "%2" within a table name is not replaced.
QString SqliteIndexName(const QString& table, const QString& index) {
    return QStringLiteral("tbx_%1_%2").arg(table, index);
}

}  // namespace jet::catalogue
