#include "platform/jet/Keyset.h"

#include <algorithm>

#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/ReadOnlyAuthorizer.h"
#include "platform/jet/Statement.h"

namespace jet {
namespace {

constexpr int64_t kFirstChunk = 64;
constexpr int64_t kLargestChunk = 16384;

}  // namespace

Keyset::Keyset(Database& db, QString table, QString where, QVariantList params, Order order)
    : db_(&db),
      table_(std::move(table)),
      where_(std::move(where)),
      params_(std::move(params)),
      order_(std::move(order)) {}

QString Keyset::Where(const QStringList& parts) const {
    QStringList all;
    if (!where_.isEmpty()) all << QStringLiteral("(%1)").arg(where_);
    for (const QString& part : parts) {
        if (!part.isEmpty()) all << QStringLiteral("(%1)").arg(part);
    }
    return all.isEmpty() ? QString()
                         : QStringLiteral(" WHERE ") + all.join(QStringLiteral(" AND "));
}

// A lazy order's ties are broken by the row id in the same direction, so that one index scan
// gives the whole order.
QString Keyset::OrderBy(bool ascending, bool unindexed) const {
    const QString direction = ascending ? QString() : QStringLiteral(" DESC");
    if (order_.LazyKey == QLatin1String("rowid"))
        return QStringLiteral(" ORDER BY rowid") + direction;
    return QStringLiteral(" ORDER BY %1%2, rowid%2").arg(KeyTerm(unindexed), direction);
}

// A search by a condition on other columns reads the rows the condition picks and keeps the
// first in the order ("+" keeps the planner from walking the key's index and looking every row
// up on the way, which grows faster than the rows).
QString Keyset::KeyTerm(bool unindexed) const {
    return unindexed ? QStringLiteral("+") + order_.LazyKey : order_.LazyKey;
}

void Keyset::Reload() {
    keys_.clear();
    read_.clear();
    count_.reset();
    complete_ = false;
    frontierKey_ = QVariant();
    frontierRow_ = 0;
    chunk_ = kFirstChunk;
    if (IsLazy()) {
        ReadChunk();
        return;
    }
    const QString sql =
        QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdentifier(table_)) + Where({}) +
        (order_.Sql.isEmpty() ? QStringLiteral(" ORDER BY rowid")
                              : QStringLiteral(" ORDER BY %1, rowid").arg(order_.Sql));
    auto statement = PrepareReading(db_->Handle(), table_, sql, params_);
    while (statement->Step()) keys_.push_back(statement->Int64(0));
    complete_ = true;
}

Keyset::Bound Keyset::Beyond(const QVariant& key, int64_t rowId, bool ascending, bool inclusive,
                             bool unindexed) const {
    const QString after = ascending ? (inclusive ? QStringLiteral("<") : QStringLiteral("<="))
                                    : (inclusive ? QStringLiteral(">") : QStringLiteral(">="));
    if (order_.LazyKey == QLatin1String("rowid")) {
        const QString op = ascending ? (inclusive ? QStringLiteral(">=") : QStringLiteral(">"))
                                     : (inclusive ? QStringLiteral("<=") : QStringLiteral("<"));
        return {QStringLiteral("rowid %1 ?").arg(op), {QVariant::fromValue<qint64>(rowId)}};
    }
    // Written so that the planner starts the index scan at the key.
    return {QStringLiteral("%1 %2 ? AND NOT (%1 = ? AND rowid %3 ?)")
                .arg(KeyTerm(unindexed), ascending ? QStringLiteral(">=") : QStringLiteral("<="),
                     after),
            {key, key, QVariant::fromValue<qint64>(rowId)}};
}

QString Keyset::LazySql(QVariantList& params) const {
    const bool ascending = !order_.Descending;
    QString sql =
        QStringLiteral("SELECT rowid, %1 FROM %2").arg(order_.LazyKey, QuoteIdentifier(table_));
    params = params_;
    if (keys_.empty()) {
        sql += Where({});
    } else {
        const Bound bound = Beyond(frontierKey_, frontierRow_, ascending, false);
        sql += Where({bound.Sql});
        params += bound.Params;
    }
    return sql + OrderBy(ascending);
}

void Keyset::ReadRest() {
    QVariantList params;
    const QString sql = LazySql(params);
    // One reading sees every row once: only a row read before it, and renamed since, can come
    // again; the rows it reads are never looked up, as nothing is read after them.
    auto statement = PrepareReading(db_->Handle(), table_, sql, params);
    while (statement->Step()) {
        const int64_t row = statement->Int64(0);
        if (!read_.contains(row)) keys_.push_back(row);
    }
    read_.clear();
    complete_ = true;
}

void Keyset::ReadChunk() {
    QVariantList params;
    const QString sql = LazySql(params) + QStringLiteral(" LIMIT %1").arg(chunk_);
    auto statement = PrepareReading(db_->Handle(), table_, sql, params);
    int64_t rows = 0;
    while (statement->Step()) {
        ++rows;
        frontierRow_ = statement->Int64(0);
        // The next chunk starts after the last row of a full one; a chunk that ends short ends
        // the order, so only that row's key is kept.
        if (rows == chunk_) frontierKey_ = statement->Raw(1);
        // A row renamed after it was read may come again further on.
        if (read_.insert(frontierRow_).second) keys_.push_back(frontierRow_);
    }
    if (rows < chunk_) complete_ = true;
    chunk_ = std::min(chunk_ * 2, kLargestChunk);
}

bool Keyset::Reach(int64_t index) {
    while (index >= Loaded() && !complete_) ReadChunk();
    return index >= 0 && index < Loaded();
}

void Keyset::LoadAll() {
    if (!complete_) ReadRest();
}

int64_t Keyset::IndexOf(int64_t rowId) const {
    const auto found = std::find(keys_.begin(), keys_.end(), rowId);
    return found == keys_.end() ? -1 : found - keys_.begin();
}

int64_t Keyset::Locate(int64_t rowId) {
    int64_t found = IndexOf(rowId);
    while (found < 0 && !complete_) {
        const int64_t before = Loaded();
        ReadChunk();
        const auto at = std::find(keys_.begin() + before, keys_.end(), rowId);
        if (at != keys_.end()) found = at - keys_.begin();
    }
    return found;
}

int64_t Keyset::Count() {
    if (complete_) return Loaded();
    if (!count_) {
        auto statement = PrepareReading(
            db_->Handle(), table_,
            QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdentifier(table_)) + Where({}),
            params_);
        statement->Step();
        count_ = statement->Int64(0);
    }
    return std::max(*count_, Loaded());
}

void Keyset::Append(int64_t rowId) {
    LoadAll();
    keys_.push_back(rowId);
}

void Keyset::Erase(int64_t index) {
    read_.erase(keys_[static_cast<size_t>(index)]);
    keys_.erase(keys_.begin() + index);
    if (count_) --*count_;
}

QVariant Keyset::KeyOf(int64_t rowId) const {
    auto statement = PrepareReading(db_->Handle(), table_,
                                    QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                        .arg(order_.LazyKey, QuoteIdentifier(table_)),
                                    {QVariant::fromValue<qint64>(rowId)});
    if (!statement->Step()) throw MakeError(Error::kRecordDeleted);
    return statement->Raw(0);
}

std::optional<int64_t> Keyset::Seek(const QString& condition, const QVariantList& params,
                                    std::optional<int64_t> from, bool forward, bool inclusive) {
    const bool ascending = forward != order_.Descending;
    QStringList parts{condition};
    QVariantList all = params_;
    all += params;
    const bool byCondition = !condition.isEmpty();
    if (from) {
        const Bound bound = Beyond(KeyOf(*from), *from, ascending, inclusive, byCondition);
        parts << bound.Sql;
        all += bound.Params;
    }
    const QString sql = QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdentifier(table_)) +
                        Where(parts) + OrderBy(ascending, byCondition) + QStringLiteral(" LIMIT 1");
    auto statement = PrepareReading(db_->Handle(), table_, sql, all);
    if (!statement->Step()) return std::nullopt;
    return statement->Int64(0);
}

int64_t Keyset::CountBefore(int64_t rowId) {
    const Bound bound = Beyond(KeyOf(rowId), rowId, order_.Descending, false);
    QVariantList all = params_;
    all += bound.Params;
    auto statement = PrepareReading(
        db_->Handle(), table_,
        QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdentifier(table_)) + Where({bound.Sql}),
        all);
    statement->Step();
    return statement->Int64(0);
}

}  // namespace jet
