#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/jet/Statement.h"

namespace jet {

class Database;

// Stored sort keys: a text field that carries an index of its own (a card's name, a keyword's
// text) has a hidden column beside it holding the collation's sort key of its value, with an
// index, so that the cards come in the locale's order straight from that index: opening a
// large file and finding a card by name read a few index entries instead of sorting every row.
//
//   column  tbk_<field> BLOB        not in the catalogue, so fields and statements never see it
//   index   tbk_<table>_<field>     on that column (row id last, as every SQLite index)
//   trigger tbk_<table>_<field>     after an update of the field: the key becomes null (for
//                                   other programs; Tabulon's connections run no trigger and
//                                   write the keys in their own statements)
//   PRAGMA user_version             the stamp of the collation that made the keys
//
// Everything here is plain SQLite: the stock sqlite3 program reads and writes the file as it
// likes. A row it adds or renames has a null key, which the next writer fills in; keys made
// under another locale are made again. A connection that cannot write and meets such keys
// sorts the rows itself instead.
namespace sortkeys {

QString KeyColumn(const QString& field);

// True when the field is text and an index of the table has that field alone.
bool IsKeyed(Database& db, const QString& table, const QString& field);
// True when the key column exists.
bool HasKeyColumn(Database& db, const QString& table, const QString& field);

// Adds the key column, index and trigger (the file must be writable), filling the keys of the
// rows already there.
void CreateKeyColumn(Database& db, const QString& table, const QString& field);

// True when the key column exists and every row's key is current, after making it so when
// the connection can write: the order may then be read from the column's index. False when
// the rows must be sorted by the collation instead.
bool Ready(Database& db, const QString& table, const QString& field);

// Writes the keys of one field, row after row, its statements prepared once. The key column
// must exist.
class KeyWriter {
  public:
    KeyWriter(Database& db, const QString& table, const QString& field);
    // Writes the key of a row after its field changed, when the file's keys follow this
    // connection's collation; otherwise clears it, leaving it to the next Ready.
    void Write(int64_t rowId);
    // True when the file's keys follow this connection's collation, so that keys may be
    // written (a new row may take its key as it is inserted, with tb_sortkey).
    bool Current();

  private:
    uint32_t DataVersion() const;

    Database& db_;
    Statement stamp_;
    // The file's stamp as read last, and when.
    std::optional<int32_t> fileStamp_;
    uint32_t dataVersion_ = 0;
    int64_t stampWrites_ = 0;
    Statement update_;
    Statement clear_;
};

}  // namespace sortkeys
}  // namespace jet
