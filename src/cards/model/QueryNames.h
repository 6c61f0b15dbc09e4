#pragma once

#include <QString>
#include <cstdint>

// The names of a card window's queries: the one the Create Query dialog proposes and the rules
// a name must keep, so that the card file can store every query under its name.
namespace QueryNames {

// "Query" and the next number of the program's run: Query1 at the first call, then Query2,
// whichever card window asks.
QString Propose();
// The number the last proposed name carried; 0 before the first.
int32_t Counter();

// Why a name (trimmed of the blanks around it) cannot be a query's name: it is empty, too long for
// the card file or holds a character the file does not take in names. Empty when the name can be
// used.
QString Problem(const QString& name);

}  // namespace QueryNames
