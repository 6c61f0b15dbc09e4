#include "platform/jet/Recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/jet/Catalogue.h"
#include "platform/jet/Collation.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Keyset.h"
#include "platform/jet/ReadOnlyAuthorizer.h"
#include "platform/jet/RepeatedSavepoint.h"
#include "platform/jet/SortKeys.h"
#include "platform/jet/Statement.h"

namespace jet {
namespace {

bool IsBeyondAscii(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

}  // namespace

Recordset::Recordset(Database& db, Type type, const QString& table, const QString& condition,
                     const SortOrder& order)
    : db_(&db), life_(db.Life()), type_(type), condition_(condition), order_(order) {
    const auto stored = catalogue::StoredTableName(db.Handle(), table);
    if (!stored) throw MakeError(Error::kItemNotFound);
    table_ = *stored;
    fields_ = catalogue::Fields(db.Handle(), table_);
    indexes_ = catalogue::Indexes(db.Handle(), table_);
    for (const IndexSpec& index : indexes_) {
        std::vector<int>& ordinals = indexFields_.emplace_back();
        for (const QString& name : index.Fields) {
            const auto field = std::find_if(
                fields_.begin(), fields_.end(),
                [&](const FieldSpec& f) { return f.Name.compare(name, Qt::CaseInsensitive) == 0; });
            ordinals.push_back(field == fields_.end() ? -1
                                                      : static_cast<int>(field - fields_.begin()));
        }
    }
    if (!order_.Field.isEmpty()) order_.Field = FieldInfo(FieldIndex(order_.Field)).Name;
    sortKeyColumns_.assign(fields_.size(), QString());
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!sortkeys::IsKeyed(db, table_, fields_[i].Name) ||
            !sortkeys::HasKeyColumn(db, table_, fields_[i].Name)) {
            continue;
        }
        keyedFields_.push_back(static_cast<int>(i));
        if (sortkeys::Ready(db, table_, fields_[i].Name))
            sortKeyColumns_[i] = sortkeys::KeyColumn(fields_[i].Name);
    }
    PrepareRowReading();
    MakeKeyset();
}

Recordset::Recordset(const Recordset& original, CloneOf)
    : db_(original.db_),
      life_(original.life_),
      type_(original.type_),
      table_(original.table_),
      condition_(original.condition_),
      order_(original.order_),
      fields_(original.fields_),
      indexes_(original.indexes_),
      indexFields_(original.indexFields_),
      keyedFields_(original.keyedFields_),
      sortKeyColumns_(original.sortKeyColumns_),
      index_(original.index_),
      keyset_(std::make_unique<Keyset>(*original.keyset_)) {
    PrepareRowReading();
    position_ = keyset_->Reach(0) ? 0 : -1;
}

std::unique_ptr<Recordset> Recordset::Clone() const {
    CheckOpen();
    return std::unique_ptr<Recordset>(new Recordset(*this, CloneOf{}));
}

void Recordset::PrepareRowReading() {
    QStringList columns;
    for (const FieldSpec& field : fields_) columns << QuoteIdentifier(field.Name);
    selectRow_ = std::make_unique<Statement>(
        db_->Handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                           .arg(columns.join(QStringLiteral(", ")), QuoteIdentifier(table_)));
}

Recordset::~Recordset() {
    if (holdsWriteLock_ && !life_.expired()) {
        try {
            EndPessimisticLock(false);
        } catch (...) {
        }
    }
}

void Recordset::CheckOpen() const {
    if (life_.expired()) throw MakeError(Error::kObjectClosed);
}

Database& Recordset::Db() const {
    CheckOpen();
    return *db_;
}

const FieldSpec& Recordset::FieldInfo(int index) const {
    if (index < 0 || index >= FieldCount()) throw MakeError(Error::kItemNotFound);
    return fields_[static_cast<size_t>(index)];
}

int Recordset::FieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].Name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    throw MakeError(Error::kItemNotFound);
}

int Recordset::IndexField(size_t index, size_t k) const {
    const int ordinal = indexFields_[index][k];
    return ordinal >= 0 ? ordinal : FieldIndex(indexes_[index].Fields[static_cast<qsizetype>(k)]);
}

ConditionTranslator Recordset::Translator() const {
    std::vector<ConditionTranslator::Column> columns;
    for (size_t i = 0; i < fields_.size(); ++i)
        columns.push_back({fields_[i].Name, fields_[i].Type, sortKeyColumns_[i]});
    return ConditionTranslator(std::move(columns));
}

void Recordset::MakeKeyset() {
    Keyset::Order order;
    // A text field sorts by its stored keys when they are current, else by keys made now.
    auto term = [&](const QString& name, bool descending) {
        const int i = FieldIndex(name);
        const FieldSpec& field = fields_[static_cast<size_t>(i)];
        QString sql = QuoteIdentifier(field.Name);
        if (!sortKeyColumns_[static_cast<size_t>(i)].isEmpty()) {
            sql = QuoteIdentifier(sortKeyColumns_[static_cast<size_t>(i)]);
        } else if (IsTextType(field.Type)) {
            sql = QStringLiteral("tb_sortkey(%1)").arg(sql);
        }
        return sql + (descending ? QStringLiteral(" DESC") : QString());
    };
    if (type_ == Type::Table) {
        QStringList terms;
        for (const QString& name : index_.Fields) terms << term(name, false);
        order.Sql = terms.join(QStringLiteral(", "));
    } else if (order_.Field.isEmpty()) {
        order.LazyKey = QStringLiteral("rowid");
    } else if (const QString& key = sortKeyColumns_[static_cast<size_t>(FieldIndex(order_.Field))];
               !key.isEmpty()) {
        order.LazyKey = QuoteIdentifier(key);
        order.Descending = order_.Descending;
    } else {
        order.Sql = term(order_.Field, order_.Descending);
    }
    TranslatedCondition where;
    if (!condition_.trimmed().isEmpty()) where = Translator().Translate(condition_);
    keyset_ = std::make_unique<Keyset>(*db_, table_, where.Sql, where.Params, order);
    keyset_->Reload();
    detached_.reset();
    detachedPosition_.reset();
    currentDeleted_ = false;
    cacheValid_ = false;
    position_ = keyset_->Reach(0) ? 0 : -1;
}

bool Recordset::HasCurrentRow() const {
    if (mode_ == kEditAdd || currentDeleted_) return false;
    return detached_.has_value() || (position_ >= 0 && keyset_->Reach(position_));
}

int64_t Recordset::CurrentRowId() const {
    return detached_ ? *detached_ : keyset_->At(position_);
}

void Recordset::RequireCurrentRow() const {
    CheckOpen();
    if (currentDeleted_) throw MakeError(Error::kRecordDeleted);
    if (detached_) return;
    if (position_ < 0 || !keyset_->Reach(position_)) throw MakeError(Error::kNoCurrentRecord);
}

const std::vector<QVariant>& Recordset::CurrentRow() const {
    RequireCurrentRow();
    const int64_t rowId = CurrentRowId();
    if (!cacheValid_ || cachedRowId_ != rowId) {
        selectRow_->Reset();
        selectRow_->BindInt64(1, rowId);
        if (!selectRow_->Step()) {
            selectRow_->Reset();
            throw MakeError(Error::kRecordDeleted);
        }
        cachedRow_.assign(fields_.size(), QVariant());
        for (size_t i = 0; i < fields_.size(); ++i)
            cachedRow_[i] = selectRow_->Raw(static_cast<int>(i));
        selectRow_->Reset();
        cachedRowId_ = rowId;
        cacheValid_ = true;
    }
    return cachedRow_;
}

QVariant Recordset::Value(int index) const {
    CheckOpen();
    const FieldSpec& field = FieldInfo(index);
    if (mode_ != kEditNone) return FromStorage(field.Type, buffer_[static_cast<size_t>(index)]);
    return FromStorage(field.Type, CurrentRow()[static_cast<size_t>(index)]);
}

std::vector<QVariant> Recordset::FieldValues(int index) const {
    const FieldSpec& field = FieldInfo(index);
    keyset_->LoadAll();
    const auto rows = static_cast<size_t>(keyset_->Loaded());
    std::vector<QVariant> values(rows);
    if (rows == 0) return values;
    // The table is read in row id order, each value put straight at its row's place in the
    // order. Row ids mostly lie close together, and each row's place is then found in a table
    // by row id; row ids spread wide (or a row twice in the order) have the rows sorted by row
    // id instead, to be met one after another.
    int64_t first = keyset_->At(0);
    int64_t last = first;
    for (int64_t i = 1; i < keyset_->Loaded(); ++i) {
        first = std::min(first, keyset_->At(i));
        last = std::max(last, keyset_->At(i));
    }
    // The distance between the row ids, however far apart a file has them.
    const uint64_t gap = static_cast<uint64_t>(last) - static_cast<uint64_t>(first);
    constexpr uint32_t kNoPlace = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> placeOfRow;
    bool byTable = rows < kNoPlace && gap / 4 < rows;
    if (byTable) {
        placeOfRow.assign(gap + 1, kNoPlace);
        for (size_t i = 0; i < rows && byTable; ++i) {
            const int64_t rowId = keyset_->At(static_cast<int64_t>(i));
            uint32_t& place =
                placeOfRow[static_cast<uint64_t>(rowId) - static_cast<uint64_t>(first)];
            byTable = place == kNoPlace;
            place = static_cast<uint32_t>(i);
        }
    }
    Statement column(Db().Handle(),
                     QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid BETWEEN ? AND ? "
                                    "ORDER BY rowid")
                         .arg(QuoteIdentifier(field.Name), QuoteIdentifier(table_)));
    column.BindInt64(1, first);
    column.BindInt64(2, last);
    if (byTable) {
        while (column.Step()) {
            const uint64_t at =
                static_cast<uint64_t>(column.Int64(0)) - static_cast<uint64_t>(first);
            // Rows of the table outside the order are passed by.
            if (const uint32_t place = placeOfRow[at]; place != kNoPlace)
                values[place] = FromStorage(field.Type, column.Raw(1));
        }
        return values;
    }
    std::vector<std::pair<int64_t, size_t>> places(rows);
    for (size_t i = 0; i < rows; ++i) places[i] = {keyset_->At(static_cast<int64_t>(i)), i};
    std::sort(places.begin(), places.end());
    auto place = places.cbegin();
    while (place != places.cend() && column.Step()) {
        const int64_t rowId = column.Int64(0);
        // Rows of the order that the table no longer holds stay null.
        while (place != places.cend() && place->first < rowId) ++place;
        if (place == places.cend() || place->first != rowId) continue;
        const QVariant value = FromStorage(field.Type, column.Raw(1));
        for (; place != places.cend() && place->first == rowId; ++place)
            values[place->second] = value;
    }
    return values;
}

void Recordset::RowValuesInParts(const std::vector<int>& indexes, size_t rowsPerPart,
                                 const std::function<void(RowPart&& part)>& take) const {
    QStringList columns{QStringLiteral("rowid")};
    std::vector<JetType> types;
    for (const int index : indexes) {
        const FieldSpec& field = FieldInfo(index);
        columns << QuoteIdentifier(field.Name);
        types.push_back(field.Type);
    }
    Statement read(Db().Handle(),
                   QStringLiteral("SELECT %1 FROM %2")
                       .arg(columns.join(QStringLiteral(", ")), QuoteIdentifier(table_)));
    keyset_->LoadAll();
    // Each row's place, so that the table is read in its own order, once, and a row the set
    // does not hold is passed over before its values are read.
    std::unordered_map<int64_t, int64_t> places;
    places.reserve(static_cast<size_t>(keyset_->Loaded()));
    for (int64_t i = 0; i < keyset_->Loaded(); ++i) places.emplace(keyset_->At(i), i);
    rowsPerPart = std::max<size_t>(rowsPerPart, 1);
    const auto newPart = [&] {
        RowPart part;
        part.OrderSize = keyset_->Loaded();
        part.Columns = indexes.size();
        part.Places.reserve(std::min(rowsPerPart, places.size()));
        part.Values.reserve(part.Places.capacity() * part.Columns);
        return part;
    };
    RowPart part = newPart();
    while (read.Step()) {
        const auto found = places.find(read.Int64(0));
        if (found == places.end()) continue;
        part.Places.push_back(found->second);
        for (size_t i = 0; i < types.size(); ++i)
            part.Values.push_back(FromStorage(types[i], read.Raw(static_cast<int>(i + 1))));
        if (part.RowCount() == rowsPerPart) {
            take(std::move(part));
            part = newPart();
        }
    }
    if (part.RowCount() > 0) take(std::move(part));
}

void Recordset::SetValue(int index, const QVariant& value) {
    CheckOpen();
    const FieldSpec& field = FieldInfo(index);
    if (mode_ == kEditNone) throw MakeError(Error::kUpdateWithoutEdit);
    if (field.AutoIncrement) throw MakeError(Error::kReadOnly);
    const QVariant stored = ToStorage(field.Type, value);
    if (field.Type == JetType::Text && field.Size > 0 && stored.toString().size() > field.Size) {
        throw MakeError(Error::kFieldTooSmall);
    }
    buffer_[static_cast<size_t>(index)] = stored;
    changed_[static_cast<size_t>(index)] = true;
}

void Recordset::AppendChunk(int index, const QByteArray& bytes) {
    CheckOpen();
    const FieldSpec& field = FieldInfo(index);
    if (mode_ == kEditNone) throw MakeError(Error::kUpdateWithoutEdit);
    if (field.Type != JetType::LongBinary && field.Type != JetType::Memo) {
        throw MakeError(Error::kInvalidDataType);
    }
    const auto i = static_cast<size_t>(index);
    if (field.Type == JetType::Memo) {
        const QString before = chunked_[i] ? buffer_[i].toString() : QString();
        buffer_[i] = before + QString::fromUtf8(bytes);
    } else {
        QByteArray before = chunked_[i] ? buffer_[i].toByteArray() : QByteArray();
        before.append(bytes);
        buffer_[i] = before;
    }
    chunked_[i] = true;
    changed_[i] = true;
}

QByteArray Recordset::GetChunk(int index, int64_t offset, int64_t count) const {
    const QVariant value = Value(index);
    if (value.isNull()) return {};
    const QByteArray bytes =
        value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
    if (offset < 0 || count < 0 || offset >= bytes.size()) return {};
    return bytes.mid(offset, count);
}

int64_t Recordset::ValueBytes(const QVariant& stored) const {
    if (stored.isNull()) return 0;
    if (stored.typeId() == QMetaType::QByteArray) return stored.toByteArray().size();
    return stored.toString().size();
}

int64_t Recordset::FieldSize(int index) const {
    CheckOpen();
    FieldInfo(index);
    if (mode_ != kEditNone) return ValueBytes(buffer_[static_cast<size_t>(index)]);
    return ValueBytes(CurrentRow()[static_cast<size_t>(index)]);
}

int Recordset::RecordCount() const {
    CheckOpen();
    return static_cast<int>(keyset_->Count());
}

void Recordset::LeaveRow() {
    if (mode_ != kEditNone) CancelUpdate();
    cacheValid_ = false;
}

void Recordset::Attach() {
    if (!detached_) return;
    const int64_t found = keyset_->Locate(*detached_);
    detached_.reset();
    detachedPosition_.reset();
    // A row that has left the set since it was found: the position is past the end.
    position_ = found >= 0 ? found : keyset_->Loaded();
}

void Recordset::MoveFirst() {
    CheckOpen();
    LeaveRow();
    detached_.reset();
    if (!keyset_->Reach(0)) throw MakeError(Error::kNoCurrentRecord);
    currentDeleted_ = false;
    position_ = 0;
}

void Recordset::MoveLast() {
    CheckOpen();
    LeaveRow();
    detached_.reset();
    keyset_->LoadAll();
    if (keyset_->Loaded() == 0) throw MakeError(Error::kNoCurrentRecord);
    currentDeleted_ = false;
    position_ = keyset_->Loaded() - 1;
}

void Recordset::MoveNext() {
    CheckOpen();
    const bool adding = mode_ == kEditAdd;
    LeaveRow();
    Attach();
    // Leaving a new row drops it; from the end of the set there is nowhere further to go.
    if (adding && IsEOF()) return;
    if (currentDeleted_) {
        currentDeleted_ = false;  // the position already names the row after the deleted one
        return;
    }
    if (IsEOF()) throw MakeError(Error::kNoCurrentRecord);
    ++position_;
}

void Recordset::MovePrevious() {
    CheckOpen();
    const bool adding = mode_ == kEditAdd;
    LeaveRow();
    Attach();
    if (adding && IsBOF()) return;
    if (!currentDeleted_ && IsBOF()) throw MakeError(Error::kNoCurrentRecord);
    currentDeleted_ = false;
    --position_;
}

void Recordset::Move(int rows) {
    if (rows == 0) {
        LeaveRow();
        RequireCurrentRow();
        return;
    }
    for (int i = 0; i < std::abs(rows); ++i) rows > 0 ? MoveNext() : MovePrevious();
}

bool Recordset::IsBOF() const {
    CheckOpen();
    if (detached_) return false;
    return !keyset_->Reach(0) || (position_ < 0 && !currentDeleted_);
}

bool Recordset::IsEOF() const {
    CheckOpen();
    if (detached_) return false;
    return !keyset_->Reach(0) || (position_ >= 0 && !keyset_->Reach(position_));
}

int Recordset::AbsolutePosition() const {
    if (!HasCurrentRow()) return -1;
    if (!detached_) return static_cast<int>(position_);
    if (!detachedPosition_) detachedPosition_ = keyset_->CountBefore(*detached_);
    return static_cast<int>(*detachedPosition_);
}

void Recordset::SetAbsolutePosition(int position) {
    CheckOpen();
    LeaveRow();
    if (position < 0 || !keyset_->Reach(position)) throw MakeError(Error::kNoCurrentRecord);
    detached_.reset();
    currentDeleted_ = false;
    position_ = position;
}

int64_t Recordset::Bookmark() const {
    RequireCurrentRow();
    return CurrentRowId();
}

void Recordset::SetBookmark(int64_t bookmark) {
    CheckOpen();
    LeaveRow();
    const int64_t found = keyset_->Locate(bookmark);
    if (found < 0) throw MakeError(Error::kRecordDeleted);
    detached_.reset();
    currentDeleted_ = false;
    position_ = found;
}

void Recordset::MoveTo(int64_t rowId) {
    LeaveRow();
    currentDeleted_ = false;
    const int64_t index = keyset_->IndexOf(rowId);
    if (index >= 0) {
        detached_.reset();
        position_ = index;
    } else {
        detached_ = rowId;
        detachedPosition_.reset();
    }
}

bool Recordset::Find(const QString& condition, FindFrom from) {
    CheckOpen();
    const bool found =
        keyset_->IsLazy() ? FindInOrder(condition, from) : FindAmongRows(condition, from);
    noMatch_ = !found;
    return found;
}

// The order comes from an index: ask it for the next matching row, reading no other.
bool Recordset::FindInOrder(const QString& condition, FindFrom from) {
    const TranslatedCondition where = Translator().Translate(condition);
    const bool forward = from == FindFrom::First || from == FindFrom::Next;
    std::optional<int64_t> start;
    bool inclusive = false;
    const bool fromEnd = from == FindFrom::First || from == FindFrom::Last || mode_ == kEditAdd;
    if (!fromEnd) {
        if (currentDeleted_) {
            // The position names the row after the deleted one.
            const int64_t next = forward ? position_ : position_ - 1;
            if (next < 0 || !keyset_->Reach(next)) return false;
            start = keyset_->At(next);
            inclusive = true;
        } else if (HasCurrentRow()) {
            start = CurrentRowId();
        } else if (forward ? IsEOF() : IsBOF()) {
            return false;
        }
    }
    const std::optional<int64_t> found =
        keyset_->Seek(where.Sql, where.Params, start, forward, inclusive);
    if (!found) return false;
    MoveTo(*found);
    return true;
}

// A sorted keyset: collect the matching rows, then walk the keyset from the current row.
bool Recordset::FindAmongRows(const QString& condition, FindFrom from) {
    const TranslatedCondition where = Translator().Translate(condition);
    auto statement = PrepareReading(
        db_->Handle(), table_,
        QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(QuoteIdentifier(table_), where.Sql),
        where.Params);
    std::unordered_set<int64_t> matching;
    while (statement->Step()) matching.insert(statement->Int64(0));
    const int64_t size = keyset_->Loaded();
    const bool forward = from == FindFrom::First || from == FindFrom::Next;
    int64_t start = 0;
    switch (from) {
        case FindFrom::First:
            start = 0;
            break;
        case FindFrom::Last:
            start = size - 1;
            break;
        case FindFrom::Next:
            start = currentDeleted_ ? position_ : std::max<int64_t>(position_ + 1, 0);
            break;
        case FindFrom::Previous:
            start = std::min(position_ - 1, size - 1);
            break;
    }
    if (mode_ == kEditAdd) start = forward ? 0 : size - 1;
    for (int64_t i = start; i >= 0 && i < size; i += forward ? 1 : -1) {
        if (matching.count(keyset_->At(i)) != 0) {
            MoveTo(keyset_->At(i));
            return true;
        }
    }
    return false;
}

void Recordset::Requery() {
    CheckOpen();
    LeaveRow();
    keyset_->Reload();
    detached_.reset();
    currentDeleted_ = false;
    cacheValid_ = false;
    position_ = keyset_->Reach(0) ? 0 : -1;
}

void Recordset::Edit() {
    if (mode_ != kEditNone) CancelUpdate();
    RequireCurrentRow();
    Db().CheckWritable();
    if (pessimistic_) TakeWriteLock();
    cacheValid_ = false;
    try {
        original_ = CurrentRow();
    } catch (...) {
        if (holdsWriteLock_) EndPessimisticLock(false);
        throw;
    }
    buffer_ = original_;
    changed_.assign(fields_.size(), false);
    chunked_.assign(fields_.size(), false);
    mode_ = kEditInProgress;
}

void Recordset::AddNew() {
    if (mode_ != kEditNone) CancelUpdate();
    Db().CheckWritable();
    positionBeforeAdd_ = position_;
    detachedBeforeAdd_ = detached_;
    buffer_.assign(fields_.size(), QVariant());
    original_.clear();
    changed_.assign(fields_.size(), false);
    chunked_.assign(fields_.size(), false);
    mode_ = kEditAdd;
}

void Recordset::CancelUpdate() {
    CheckOpen();
    if (mode_ == kEditNone) throw MakeError(Error::kUpdateWithoutEdit);
    if (mode_ == kEditAdd) {
        position_ = positionBeforeAdd_;
        detached_ = detachedBeforeAdd_;
    }
    mode_ = kEditNone;
    buffer_.clear();
    if (holdsWriteLock_) EndPessimisticLock(false);
}

// Outside a transaction the edit opens one of its own that holds the file's write lock until
// Update or CancelUpdate. Inside the caller's transaction a write that changes nothing takes
// the same lock at once; it lasts until that transaction ends.
void Recordset::TakeWriteLock() {
    if (sqlite3_get_autocommit(db_->Handle()) != 0) {
        Statement(db_->Handle(), QStringLiteral("BEGIN IMMEDIATE")).Run();
        holdsWriteLock_ = true;
    } else {
        Statement(
            db_->Handle(),
            QStringLiteral("UPDATE %1 SET rowid = rowid WHERE 0").arg(QuoteIdentifier(table_)))
            .Run();
    }
}

void Recordset::EndPessimisticLock(bool commit) {
    holdsWriteLock_ = false;
    if (sqlite3_get_autocommit(db_->Handle()) == 0) {
        Statement(db_->Handle(), commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"))
            .Run();
    }
}

void Recordset::CheckRowBeforeWrite() {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const FieldSpec& field = fields_[i];
        if (field.AutoIncrement || (mode_ == kEditInProgress && !changed_[i])) continue;
        const QVariant& value = buffer_[i];
        if (value.isNull() && field.Required)
            throw MakeError(Error::kRequired, table_ + "." + field.Name);
        if (IsTextType(field.Type) && !field.AllowZeroLength && !value.isNull() &&
            value.toString().isEmpty()) {
            throw MakeError(Error::kZeroLength, table_ + "." + field.Name);
        }
    }
    for (size_t n = 0; n < indexes_.size(); ++n) {
        const IndexSpec& index = indexes_[n];
        if (!index.Required && !index.Primary) continue;
        for (size_t k = 0; k < static_cast<size_t>(index.Fields.size()); ++k) {
            const int i = IndexField(n, k);
            if (!fields_[static_cast<size_t>(i)].AutoIncrement &&
                buffer_[static_cast<size_t>(i)].isNull()) {
                throw MakeError(Error::kIndexNull);
            }
        }
    }
    CheckUniqueBeyondAscii();
}

// SQLite's NOCASE indexes fold ASCII letters only; a text with other letters is checked here.
// Only a value being added or changed is checked: another program may have stored two names
// that differ beyond ASCII alone, and each of those cards must stay editable.
void Recordset::CheckUniqueBeyondAscii() {
    for (size_t n = 0; n < indexes_.size(); ++n) {
        const IndexSpec& index = indexes_[n];
        if (!(index.Unique || index.Primary) || index.Fields.size() != 1) continue;
        const auto i = static_cast<size_t>(IndexField(n, 0));
        const FieldSpec& field = fields_[i];
        const QVariant& value = buffer_[i];
        if (!IsTextType(field.Type) || value.isNull() || !IsBeyondAscii(value.toString())) continue;
        if (mode_ == kEditInProgress && (!changed_[i] || value == original_[i])) continue;
        if (HoldsCaseVariant(i, value.toString())) throw MakeError(Error::kDuplicateKey);
    }
}

// True when a row other than the current one holds text in the field, letter case aside.
// Where the key index can tell, only the rows whose keys have text's letters and the rows not
// yet keyed (added or renamed by another program) are compared; otherwise every row is. (A
// name stored with a combining Greek iota is not found from the name with the letter iota.)
bool Recordset::HoldsCaseVariant(size_t field, const QString& text) {
    const QString table = QuoteIdentifier(table_);
    const QString same = QStringLiteral("tb_fold(%1) = ?1 AND rowid IS NOT ?2")
                             .arg(QuoteIdentifier(fields_[field].Name));
    const bool byKey = KeyIndexFindsCaseVariants(field, text);
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, same);
    if (byKey) {
        const QString key = QuoteIdentifier(sortkeys::KeyColumn(fields_[field].Name));
        sql = QStringLiteral(
                  "SELECT 1 FROM %1 WHERE %2 >= ?3 AND %2 < ?4 AND %3 UNION ALL "
                  "SELECT 1 FROM %1 WHERE %2 IS NULL AND %3")
                  .arg(table, key, same);
    }
    if (!caseVariant_ || caseVariantSql_ != sql) {
        caseVariant_ = std::make_unique<Statement>(db_->Handle(), sql);
        caseVariantSql_ = sql;
    }
    Statement& find = *caseVariant_;
    find.Reset();
    find.BindText(1, text.toCaseFolded());
    if (mode_ == kEditInProgress) {
        find.BindInt64(2, CurrentRowId());
    } else {
        find.BindNull(2);
    }
    if (byKey) {
        // From the letters and the level separator 0x01 up to the letters and 0x02: the keys of
        // every text with these letters.
        const QByteArray letters = db_->TextOrder().LetterWeights(text);
        find.Bind(3, letters + '\x01');
        find.Bind(4, letters + '\x02');
    }
    const bool found = find.Step();
    find.Reset();
    return found;
}

// True when the field's stored keys follow this connection's order and every text equal to
// text letter case aside has text's letter weights.
bool Recordset::KeyIndexFindsCaseVariants(size_t field, const QString& text) {
    const auto keyed = std::find(keyedFields_.begin(), keyedFields_.end(), static_cast<int>(field));
    if (keyed == keyedFields_.end()) return false;
    return KeyWriterOf(static_cast<size_t>(keyed - keyedFields_.begin())).Current() &&
           db_->TextOrder().LettersCoverCaseVariants(text);
}

// The keys of the keyed fields set go in with the row when the file's keys follow this
// connection's order (the keys of those left to their defaults are written after it);
// otherwise they stay null for the next Ready. The row goes in whole or not at all: in its one
// INSERT, which the engine writes whole or not at all, or, when keys follow it, in a savepoint.
void Recordset::Insert() {
    const bool withKeys = !keyedFields_.empty() && KeyWriterOf(0).Current();
    const bool keysAfter =
        withKeys && std::any_of(keyedFields_.begin(), keyedFields_.end(),
                                [&](int keyed) { return !changed_[static_cast<size_t>(keyed)]; });
    if (keysAfter) {
        if (!rowSavepoint_) rowSavepoint_ = std::make_unique<RepeatedSavepoint>(*db_);
        rowSavepoint_->Set();
        try {
            WriteNewRow(withKeys);
        } catch (...) {
            // An engine that gave up the whole transaction (a full disk) has no savepoint left
            // to go back to: the failure is the row's, not the undoing's.
            try {
                rowSavepoint_->Undo();
            } catch (const AppError&) {
            }
            throw;
        }
        rowSavepoint_->Keep();
    } else {
        WriteNewRow(withKeys);
    }
    if (type_ == Type::Table) {
        keyset_->Reload();
        const int64_t found = keyset_->IndexOf(lastModified_);
        // The row that was current stays current; it may have moved in the index order.
        if (positionBeforeAdd_ >= 0 && found >= 0 && positionBeforeAdd_ >= found) {
            ++positionBeforeAdd_;
        }
    } else {
        // A dynaset shows the rows it added after all others, as the engine's do.
        const bool wasEmpty = keyset_->Count() == 0;
        keyset_->Append(lastModified_);
        // In an empty set the start is also the end: the new row lies before the position,
        // as it does after a row added at the end.
        if (wasEmpty && positionBeforeAdd_ < 0 && !detachedBeforeAdd_) {
            positionBeforeAdd_ = keyset_->Loaded();
        }
    }
    position_ = positionBeforeAdd_;
    detached_ = detachedBeforeAdd_;
    if (detached_) Attach();
}

// The INSERT of the fields set (with their keys when withKeys); a key is made from its field's
// own parameter, bound once for both.
std::unique_ptr<Statement> Recordset::PrepareInsert(bool withKeys) {
    QStringList names;
    QStringList marks;
    std::vector<int> parameterOf(fields_.size(), 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!changed_[i]) continue;
        names << QuoteIdentifier(fields_[i].Name);
        parameterOf[i] = static_cast<int>(names.size());
        marks << QStringLiteral("?%1").arg(parameterOf[i]);
    }
    for (const int keyed : keyedFields_) {
        const auto i = static_cast<size_t>(keyed);
        if (!withKeys || !changed_[i]) continue;
        names << QuoteIdentifier(sortkeys::KeyColumn(fields_[i].Name));
        marks << QStringLiteral("tb_sortkey(?%1)").arg(parameterOf[i]);
    }
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(table_))
            : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                  .arg(QuoteIdentifier(table_), names.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", ")));
    return std::make_unique<Statement>(db_->Handle(), sql);
}

int Recordset::BindChangedValues(Statement& statement) const {
    int parameter = 1;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (changed_[i]) statement.Bind(parameter++, buffer_[i]);
    }
    return parameter;
}

void Recordset::WriteNewRow(bool withKeys) {
    if (lastInsert_ == nullptr || lastInsertFields_ != changed_ ||
        lastInsertWithKeys_ != withKeys) {
        std::vector<bool> shape = changed_;
        shape.push_back(withKeys);
        auto kept = inserts_.find(shape);
        if (kept == inserts_.end()) {
            // Rows that each set other fields (a delimited file's empty cells) could otherwise
            // keep statements without end; beyond a few dozen they are made anew.
            if (inserts_.size() >= kKeptInserts) inserts_.clear();
            kept = inserts_.emplace(std::move(shape), PrepareInsert(withKeys)).first;
        }
        lastInsert_ = kept->second.get();
        lastInsertFields_ = changed_;
        lastInsertWithKeys_ = withKeys;
    }
    Statement& insert = *lastInsert_;
    insert.Reset();
    BindChangedValues(insert);
    insert.Run();
    lastModified_ = sqlite3_last_insert_rowid(db_->Handle());
    for (size_t k = 0; withKeys && k < keyedFields_.size(); ++k) {
        if (!changed_[static_cast<size_t>(keyedFields_[k])]) KeyWriterOf(k).Write(lastModified_);
    }
}

sortkeys::KeyWriter& Recordset::KeyWriterOf(size_t keyed) {
    if (keyWriters_.size() != keyedFields_.size()) keyWriters_.resize(keyedFields_.size());
    if (!keyWriters_[keyed]) {
        const QString& field = fields_[static_cast<size_t>(keyedFields_[keyed])].Name;
        keyWriters_[keyed] = std::make_unique<sortkeys::KeyWriter>(*db_, table_, field);
    }
    return *keyWriters_[keyed];
}

void Recordset::WriteSortKeys(int64_t rowId, bool onlyChanged) {
    for (size_t k = 0; k < keyedFields_.size(); ++k) {
        if (onlyChanged && !changed_[static_cast<size_t>(keyedFields_[k])]) continue;
        KeyWriterOf(k).Write(rowId);
    }
}

void Recordset::Rewrite() {
    if (std::none_of(changed_.begin(), changed_.end(), [](bool changed) { return changed; }))
        return;
    const int64_t rowId = CurrentRowId();
    // The statement is kept for the next rewrite of the same fields.
    if (!rewrite_ || rewriteFields_ != changed_) {
        QStringList assignments;
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (changed_[i])
                assignments << QuoteIdentifier(fields_[i].Name) + QStringLiteral(" = ?");
        }
        // The row is written only when it still holds what Edit read: another connection's
        // change or deletion in between is a conflict.
        QStringList unchanged;
        for (size_t i = 0; i < fields_.size(); ++i) {
            unchanged << QuoteIdentifier(fields_[i].Name) + QStringLiteral(" IS ? COLLATE BINARY");
        }
        rewrite_ = std::make_unique<Statement>(
            db_->Handle(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? AND %3")
                               .arg(QuoteIdentifier(table_), assignments.join(QStringLiteral(", ")),
                                    unchanged.join(QStringLiteral(" AND "))));
        rewriteFields_ = changed_;
    }
    Statement& update = *rewrite_;
    update.Reset();
    int parameter = BindChangedValues(update);
    update.BindInt64(parameter++, rowId);
    for (const QVariant& value : original_) update.Bind(parameter++, value);
    update.Run();
    if (sqlite3_changes(db_->Handle()) == 0) throw MakeError(Error::kWriteConflict);
    WriteSortKeys(rowId, true);
    lastModified_ = rowId;
}

void Recordset::Update() {
    if (mode_ == kEditNone) throw MakeError(Error::kUpdateWithoutEdit);
    Db().CheckWritable();
    CheckRowBeforeWrite();
    if (mode_ == kEditAdd) {
        Insert();
    } else {
        Rewrite();
    }
    if (holdsWriteLock_) {
        try {
            EndPessimisticLock(true);
        } catch (const AppError&) {
            // A commit that another connection's readers keep out: nothing was written, the
            // edit stays pending without a lock, and Update may be tried again.
            sqlite3_exec(db_->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            cacheValid_ = false;
            throw;
        }
    }
    mode_ = kEditNone;
    buffer_.clear();
    cacheValid_ = false;
}

void Recordset::Delete() {
    if (mode_ != kEditNone) CancelUpdate();
    RequireCurrentRow();
    Db().CheckWritable();
    Attach();
    RequireCurrentRow();
    Statement remove(db_->Handle(),
                     QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdentifier(table_)));
    remove.BindInt64(1, keyset_->At(position_));
    remove.Run();
    if (sqlite3_changes(db_->Handle()) == 0) throw MakeError(Error::kRecordDeleted);
    keyset_->Erase(position_);
    currentDeleted_ = true;
    cacheValid_ = false;
}

void Recordset::SetIndex(const QString& name) {
    if (type_ != Type::Table) throw MakeError(Error::kNoCurrentIndex);
    const auto found = std::find_if(indexes_.begin(), indexes_.end(), [&](const IndexSpec& index) {
        return index.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == indexes_.end()) throw MakeError(Error::kItemNotFound);
    CheckOpen();
    LeaveRow();
    index_ = *found;
    MakeKeyset();
}

void Recordset::Seek(const QString& comparison, const QVariant& key) {
    if (type_ != Type::Table || index_.Name.isEmpty()) throw MakeError(Error::kNoCurrentIndex);
    if (comparison.trimmed() != QLatin1String("=")) throw MakeError(Error::kInvalidDataType);
    CheckOpen();
    LeaveRow();
    noMatch_ = true;
    currentDeleted_ = false;
    detached_.reset();
    position_ = keyset_->Loaded();
    if (key.isNull()) return;
    const FieldSpec& field = fields_[static_cast<size_t>(FieldIndex(index_.Fields.front()))];
    QVariant stored;
    try {
        stored = ToStorage(field.Type, key);
    } catch (const AppError&) {
        return;  // a key the field cannot hold matches no row
    }
    const bool folded = IsTextType(field.Type) && IsBeyondAscii(stored.toString());
    const QString column = QuoteIdentifier(field.Name);
    const QString sql =
        QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1")
            .arg(QuoteIdentifier(table_), folded ? QStringLiteral("tb_fold(%1) = ?").arg(column)
                                                 : column + QStringLiteral(" = ?"));
    if (!seek_ || seekKey_ != sql) {
        seek_ = std::make_unique<Statement>(db_->Handle(), sql);
        seekKey_ = sql;
    }
    seek_->Reset();
    seek_->Bind(1, folded ? QVariant(stored.toString().toCaseFolded()) : stored);
    const bool matched = seek_->Step();
    const int64_t rowId = matched ? seek_->Int64(0) : 0;
    seek_->Reset();
    if (!matched) return;
    int64_t found = keyset_->IndexOf(rowId);
    if (found < 0) {
        keyset_->Reload();  // another connection added the row
        found = keyset_->IndexOf(rowId);
        position_ = keyset_->Loaded();
        if (found < 0) return;
    }
    position_ = found;
    noMatch_ = false;
}

}  // namespace jet
