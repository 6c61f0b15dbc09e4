#pragma once

struct sqlite3;

namespace jet {

class Collation;

// Registers on a connection the functions the layer's statements use, so that comparisons
// ignore letter case beyond ASCII without a collation that other SQLite tools lack in the
// file's schema:
//   tb_fold(text)             the text case-folded
//   tb_like(pattern, value)   1 when value matches the engine's LIKE pattern, 0 when not
//   tb_datepart(part, day)    "w" weekday (Sunday 1) or "m" month (1..12) of a Date value
//   tb_sortkey(text)          the bytes that sort as text does in the collation's order (an
//                             empty key for null)
//   collation TBTEXT          text order of the collation: the locale's, case ignored
// The collation must outlive the connection.
void RegisterSqlFunctions(sqlite3* db, const Collation& collation);

}  // namespace jet
