#pragma once

struct sqlite3;

namespace jet {

// Registers on a connection the functions the layer's statements use, so that comparisons
// ignore letter case beyond ASCII without a collation that other SQLite tools lack in the
// file's schema:
//   tb_fold(text)             the text case-folded
//   tb_like(pattern, value)   1 when value matches the engine's LIKE pattern, 0 when not
//   tb_datepart(part, day)    "w" weekday (Sunday 1) or "m" month (1..12) of a Date value
//   collation TBTEXT          text order without regard to letter case
void RegisterSqlFunctions(sqlite3* db);

}  // namespace jet
