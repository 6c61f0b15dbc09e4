#pragma once

#include <QString>

struct sqlite3;

namespace jet {

// What a card file holds in the tables Tabulon reads and writes (the catalogue's and the ones
// it lists) that would act on Tabulon's own writes, or stand in for a table, and that no setting
// of the connection switches off: a view or a virtual table in a table's place, a table without
// row numbers, a check of its own, a computed column, or a conflict rule that replaces or
// ignores rows. Empty when there is none; else what it is, as "a computed column in the table
// 'Cards'", for a message. (Triggers and views elsewhere never run on Tabulon's connections.)
QString UnsafeSchemaContent(sqlite3* db);

}  // namespace jet
