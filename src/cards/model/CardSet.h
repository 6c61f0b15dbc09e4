#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "cards/model/tbQuery.h"

namespace jet {
class Database;
class Recordset;
}  // namespace jet

// The cards a card window shows: Tabulon_Card limited by the applied queries and ordered by
// one field, as a dynaset whose current row is the card shown; and the count field, the user
// field the count window counts, bound again by name each time the set opens.
class CardSet {
  public:
    CardSet() = default;
    ~CardSet();
    CardSet(const CardSet&) = delete;
    CardSet& operator=(const CardSet&) = delete;

    // "SELECT * FROM Tabulon_Card[ WHERE (q1) AND (q2)...] ORDER BY [field][ DESC]": the
    // conditions of the applied queries in their order, descending for any order but 0.
    static QString Statement(const std::vector<tbQuery>& queries, const QString& sortField,
                             int32_t sortOrder);
    // "SELECT * FROM Tabulon_Card[ WHERE (c1) join (c2)...]": the conditions in their order,
    // each in brackets, joined by the word (AND or OR). No order is asked for: the rows come in
    // the order the file keeps them, read as they are needed, with nothing sorted.
    static QString Statement(const QStringList& conditions, const QString& join);

    // Closes the set and opens it again; the count field keeps its name when the new set has
    // it, else becomes the first user field. Engine errors (a condition it cannot read) reach
    // the caller, with the set as it was. True when the queries applied leave no card.
    bool Open(jet::Database& db, const std::vector<tbQuery>& queries, const QString& sortField,
              int32_t sortOrder);
    // Releases the set and the count field.
    void Close();

    bool IsOpen() const { return static_cast<bool>(cards_); }
    // The set; nullptr when closed.
    jet::Recordset* Cards() const { return cards_.get(); }

    // The ordinal positions of the user fields (names beginning with "Field"), in order.
    std::vector<int> UserFields() const;
    // The first user field; -1 when the table has none (or the set is closed).
    int FirstUserField() const;

    // The count field by ordinal position; -1 for none.
    int CountField() const { return countField_; }
    void SetCountField(int ordinal);

  private:
    std::unique_ptr<jet::Recordset> cards_;
    int countField_ = -1;
};
