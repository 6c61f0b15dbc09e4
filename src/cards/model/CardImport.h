#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/AppError.h"

class DelimitedFile;
namespace jet {
class Database;
class Recordset;
class TableDef;
}  // namespace jet

// Cards made from the records of a delimited text file whose first record holds the labels:
// each later record becomes a card named by its first field, the other fields going into the
// user fields whose labels they carry. Everything is written in one transaction, each card in
// one Update of the set, which adds a row whole or not at all, so that a card that cannot be
// stored takes nothing with it.
namespace CardImport {

// What came of an import.
struct Outcome {
    int32_t Imported = 0;
    // Records whose card could not be stored (no name, a name in use, a text too long), left
    // out; the first of them, by its line, and why.
    int32_t Skipped = 0;
    int32_t FirstSkippedLine = 0;
    QString FirstSkipReason;
    // The failure that ended the import (a text that will not convert to its field's type),
    // and the line of the record it ended at; the cards before it are kept.
    std::optional<AppError> Stop;
    int32_t StopLine = 0;
};

// For each field of the file's records, from 0: the ordinal of the card field that takes it,
// or -1. Field 0 is the card's name; a later field goes to a user field whose label equals the
// field's label, both trimmed, letter case ignored: the k-th field of the file with a label to
// the k-th user field with it, so that fields sharing a label (as a new file's do) each keep
// their own column. An empty label, and a label with fewer user fields than columns, match
// nothing.
std::vector<int> MatchFields(const jet::TableDef& cardTable, const DelimitedFile& file);

// Adds a card to cards for each record still to be read from file; a record whose fields are
// all empty (a blank line) is no card and is passed over. Raises only when the cards cannot be
// committed (a full disk), and then none is kept.
Outcome Import(jet::Database& db, jet::Recordset& cards, const jet::TableDef& cardTable,
               DelimitedFile& file);

// What the user is told of an import from the file of that name.
QString Summary(const Outcome& outcome, const QString& fileName);

}  // namespace CardImport
