#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/jet/Schema.h"

struct sqlite3;

// The catalogue of a card file, beside SQLite's own schema:
//   tb_Tables(Name)                                    tables in creation order
//   tb_Columns(TableName, ColumnName, Position, JetType, Size, Required, AllowZeroLength,
//              IsAutoIncrement)                       fields with their ordinal positions
//   tb_Indexes(TableName, IndexName, Columns, IsPrimary, IsUnique, IsRequired)
//              Columns holds the field names joined with ";"
//   tb_Properties(Owner, TableName, FieldName, Name, JetType, Value)
//              Owner 0 database, 1 table, 2 field; names match without regard to case
//   tb_QueryDefs(Position, Name, SQLText)             query definitions in saving order
// The file's application id marks it as a card file.
namespace jet::catalogue {

inline constexpr int kApplicationId = 0x5442524e;  // "TBRN"

void Create(sqlite3* db);
bool IsCardFile(sqlite3* db);
// The table's name as stored, found without regard to case; nullopt when there is none.
std::optional<QString> StoredTableName(sqlite3* db, const QString& table);
QStringList Tables(sqlite3* db);
std::vector<FieldSpec> Fields(sqlite3* db, const QString& table);
std::optional<FieldSpec> FieldOf(sqlite3* db, const QString& table, const QString& field);
std::vector<IndexSpec> Indexes(sqlite3* db, const QString& table);
// The SQLite index that stands for a catalogue index.
QString SqliteIndexName(const QString& table, const QString& index);

}  // namespace jet::catalogue
