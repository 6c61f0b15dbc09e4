#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace jet {

class Database;

// The row ids of a recordset, in its order: the rows of one table that satisfy a condition.
//
// A lazy order is one that an index gives without sorting: row id order, or a stored sort key
// (see SortKeys.h). Its rows are read a chunk at a time as positions are asked for, so that a
// large table opens and shows its first rows at once; the total is counted once when first
// asked for. Any other order is sorted and read whole when the keyset loads.
//
// The rows read stay in the order they were read until Reload: a row that another connection
// adds or renames later shows where the reading meets it, or at the next Reload.
class Keyset {
  public:
    struct Order {
        QString Sql;      // the ORDER BY terms before the row id; empty for row id order
        QString LazyKey;  // a lazy order's one column ("rowid" or a key column); else empty
        bool Descending = false;
    };

    // where is translated SQL with params bound in order; empty for every row. Reads nothing
    // until Reload.
    Keyset(Database& db, QString table, QString where, QVariantList params, Order order);

    bool IsLazy() const { return !order_.LazyKey.isEmpty(); }
    // Forgets the rows read and reads the first chunk (a lazy order) or every row.
    void Reload();
    bool IsComplete() const { return complete_; }
    int64_t Loaded() const { return static_cast<int64_t>(keys_.size()); }
    int64_t At(int64_t index) const { return keys_[static_cast<size_t>(index)]; }
    // Reads on until index is loaded; false when the order has no row there.
    bool Reach(int64_t index);
    // Reads every row not yet read, in one reading.
    void LoadAll();
    // The row's place among the rows read; -1 when it has not been read.
    int64_t IndexOf(int64_t rowId) const;
    // Reads on until the row is met; -1 when the order does not hold it.
    int64_t Locate(int64_t rowId);
    // The number of rows of the order.
    int64_t Count();
    // A row this recordset added goes after every other; Erase takes one out.
    void Append(int64_t rowId);
    void Erase(int64_t index);

    // A lazy order only. The first row of the order that also satisfies condition (translated
    // SQL and its params; empty for any row), going forward or backward from a row (the row
    // itself included when inclusive) or from the start or end of the order.
    std::optional<int64_t> Seek(const QString& condition, const QVariantList& params,
                                std::optional<int64_t> from, bool forward, bool inclusive);
    // A lazy order only: the number of rows before the row.
    int64_t CountBefore(int64_t rowId);

  private:
    struct Bound {
        QString Sql;
        QVariantList Params;
    };
    // The SQL that reads a lazy order on from the last row read, with its parameters.
    QString LazySql(QVariantList& params) const;
    // The next chunk of a lazy order.
    void ReadChunk();
    // Every row of a lazy order after those read.
    void ReadRest();
    // Rows after (ascending) or before the row (whose order key is key), as SQL.
    // Unindexed: the key written so that no index of it is used.
    Bound Beyond(const QVariant& key, int64_t rowId, bool ascending, bool inclusive,
                 bool unindexed = false) const;
    QVariant KeyOf(int64_t rowId) const;
    QString Where(const QStringList& parts) const;
    QString OrderBy(bool ascending, bool unindexed = false) const;
    QString KeyTerm(bool unindexed) const;

    Database* db_;
    QString table_;
    QString where_;
    QVariantList params_;
    Order order_;
    std::vector<int64_t> keys_;
    std::unordered_set<int64_t> read_;  // the rows of keys_ while a lazy order is read on
    bool complete_ = false;
    QVariant frontierKey_;  // the order key and row id of the last row read
    int64_t frontierRow_ = 0;
    int64_t chunk_ = 0;
    std::optional<int64_t> count_;
};

}  // namespace jet
