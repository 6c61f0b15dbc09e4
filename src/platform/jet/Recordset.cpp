#include "platform/jet/Recordset.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

#include "platform/jet/Catalogue.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/ReadOnlyAuthorizer.h"
#include "platform/jet/Statement.h"

namespace jet {
namespace {

bool IsBeyondAscii(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

ConditionTranslator TranslatorFor(const std::vector<FieldSpec>& fields) {
    std::vector<ConditionTranslator::Column> columns;
    for (const FieldSpec& field : fields) columns.push_back({field.Name, field.Type});
    return ConditionTranslator(std::move(columns));
}

// Prepares a statement built from outside text: one statement, reading table only.
std::unique_ptr<Statement> PrepareReading(sqlite3* db, const QString& table, const QString& sql,
                                          const QVariantList& params) {
    std::unique_ptr<Statement> statement;
    {
        const ReadOnlyAuthorizer authorizer(db, table);
        try {
            statement = std::make_unique<Statement>(db, sql);
        } catch (const AppError& error) {
            throw MakeError(Error::kBadCondition, error.Description());
        }
    }
    for (int i = 0; i < params.size(); ++i) statement->Bind(i + 1, params[i]);
    return statement;
}

}  // namespace

Recordset::Recordset(Database& db, Type type, const QString& table, const QString& condition,
                     const SortOrder& order)
    : db_(&db), type_(type), condition_(condition), order_(order) {
    const auto stored = catalogue::StoredTableName(db.Handle(), table);
    if (!stored) throw MakeError(Error::kItemNotFound);
    table_ = *stored;
    fields_ = catalogue::Fields(db.Handle(), table_);
    indexes_ = catalogue::Indexes(db.Handle(), table_);
    if (!order_.Field.isEmpty()) order_.Field = FieldInfo(FieldIndex(order_.Field)).Name;
    QStringList columns;
    for (const FieldSpec& field : fields_) columns << QuoteIdentifier(field.Name);
    selectRow_ = std::make_unique<Statement>(
        db.Handle(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                         .arg(columns.join(QStringLiteral(", ")), QuoteIdentifier(table_)));
    LoadKeys();
    position_ = keys_.empty() ? -1 : 0;
}

Recordset::~Recordset() {
    if (holdsWriteLock_) {
        try {
            EndPessimisticLock(false);
        } catch (...) {
        }
    }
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

QString Recordset::KeysetSql(QVariantList* params) const {
    QString sql = QStringLiteral("SELECT rowid FROM %1").arg(QuoteIdentifier(table_));
    if (!condition_.trimmed().isEmpty()) {
        const TranslatedCondition where = TranslatorFor(fields_).Translate(condition_);
        sql += QStringLiteral(" WHERE ") + where.Sql;
        *params = where.Params;
    }
    QStringList keys;
    auto orderBy = [&](const QString& name, bool descending) {
        const FieldSpec& field = FieldInfo(FieldIndex(name));
        keys << QuoteIdentifier(field.Name) +
                    (IsTextType(field.Type) ? QStringLiteral(" COLLATE TBTEXT") : QString()) +
                    (descending ? QStringLiteral(" DESC") : QString());
    };
    if (type_ == Type::Table) {
        for (const QString& name : index_.Fields) orderBy(name, false);
    } else if (!order_.Field.isEmpty()) {
        orderBy(order_.Field, order_.Descending);
    }
    keys << QStringLiteral("rowid");
    return sql + QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

void Recordset::LoadKeys() {
    QVariantList params;
    const QString sql = KeysetSql(&params);
    auto statement = PrepareReading(db_->Handle(), table_, sql, params);
    std::vector<int64_t> keys;
    while (statement->Step()) keys.push_back(statement->Int64(0));
    keys_ = std::move(keys);
    cacheValid_ = false;
    currentDeleted_ = false;
}

bool Recordset::HasCurrentRow() const {
    return mode_ != kEditAdd && !currentDeleted_ && position_ >= 0 &&
           position_ < static_cast<int64_t>(keys_.size());
}

void Recordset::RequireCurrentRow() const {
    if (currentDeleted_) throw MakeError(Error::kRecordDeleted);
    if (position_ < 0 || position_ >= static_cast<int64_t>(keys_.size())) {
        throw MakeError(Error::kNoCurrentRecord);
    }
}

const std::vector<QVariant>& Recordset::CurrentRow() const {
    RequireCurrentRow();
    const int64_t rowId = keys_[static_cast<size_t>(position_)];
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
    const FieldSpec& field = FieldInfo(index);
    if (mode_ != kEditNone) return FromStorage(field.Type, buffer_[static_cast<size_t>(index)]);
    return FromStorage(field.Type, CurrentRow()[static_cast<size_t>(index)]);
}

void Recordset::SetValue(int index, const QVariant& value) {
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
    FieldInfo(index);
    if (mode_ != kEditNone) return ValueBytes(buffer_[static_cast<size_t>(index)]);
    return ValueBytes(CurrentRow()[static_cast<size_t>(index)]);
}

void Recordset::LeaveRow() {
    if (mode_ != kEditNone) CancelUpdate();
    cacheValid_ = false;
}

void Recordset::MoveFirst() {
    LeaveRow();
    if (keys_.empty()) throw MakeError(Error::kNoCurrentRecord);
    currentDeleted_ = false;
    position_ = 0;
}

void Recordset::MoveLast() {
    LeaveRow();
    if (keys_.empty()) throw MakeError(Error::kNoCurrentRecord);
    currentDeleted_ = false;
    position_ = static_cast<int64_t>(keys_.size()) - 1;
}

void Recordset::MoveNext() {
    const bool adding = mode_ == kEditAdd;
    LeaveRow();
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
    const bool adding = mode_ == kEditAdd;
    LeaveRow();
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
    return keys_.empty() || (position_ < 0 && !currentDeleted_);
}

bool Recordset::IsEOF() const {
    return keys_.empty() || position_ >= static_cast<int64_t>(keys_.size());
}

int Recordset::AbsolutePosition() const {
    return HasCurrentRow() ? static_cast<int>(position_) : -1;
}

void Recordset::SetAbsolutePosition(int position) {
    LeaveRow();
    if (position < 0 || position >= RecordCount()) throw MakeError(Error::kNoCurrentRecord);
    currentDeleted_ = false;
    position_ = position;
}

int64_t Recordset::Bookmark() const {
    RequireCurrentRow();
    return keys_[static_cast<size_t>(position_)];
}

void Recordset::SetBookmark(int64_t bookmark) {
    LeaveRow();
    const auto found = std::find(keys_.begin(), keys_.end(), bookmark);
    if (found == keys_.end()) throw MakeError(Error::kRecordDeleted);
    currentDeleted_ = false;
    position_ = found - keys_.begin();
}

bool Recordset::Find(const QString& condition, FindFrom from) {
    const TranslatedCondition where = TranslatorFor(fields_).Translate(condition);
    auto statement = PrepareReading(
        db_->Handle(), table_,
        QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(QuoteIdentifier(table_), where.Sql),
        where.Params);
    std::unordered_set<int64_t> matching;
    while (statement->Step()) matching.insert(statement->Int64(0));
    const auto size = static_cast<int64_t>(keys_.size());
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
        if (matching.count(keys_[static_cast<size_t>(i)]) != 0) {
            LeaveRow();
            currentDeleted_ = false;
            position_ = i;
            noMatch_ = false;
            return true;
        }
    }
    noMatch_ = true;
    return false;
}

void Recordset::Requery() {
    LeaveRow();
    LoadKeys();
    position_ = keys_.empty() ? -1 : 0;
}

void Recordset::Edit() {
    if (mode_ != kEditNone) CancelUpdate();
    RequireCurrentRow();
    db_->CheckWritable();
    if (pessimistic_ && sqlite3_get_autocommit(db_->Handle()) != 0) {
        Statement(db_->Handle(), QStringLiteral("BEGIN IMMEDIATE")).Run();
        holdsWriteLock_ = true;
    }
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
    db_->CheckWritable();
    positionBeforeAdd_ = position_;
    buffer_.assign(fields_.size(), QVariant());
    original_.clear();
    changed_.assign(fields_.size(), false);
    chunked_.assign(fields_.size(), false);
    mode_ = kEditAdd;
}

void Recordset::CancelUpdate() {
    if (mode_ == kEditNone) throw MakeError(Error::kUpdateWithoutEdit);
    if (mode_ == kEditAdd) position_ = positionBeforeAdd_;
    mode_ = kEditNone;
    buffer_.clear();
    if (holdsWriteLock_) EndPessimisticLock(false);
}

void Recordset::EndPessimisticLock(bool commit) {
    holdsWriteLock_ = false;
    if (sqlite3_get_autocommit(db_->Handle()) == 0) {
        Statement(db_->Handle(), commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"))
            .Run();
    }
}

void Recordset::CheckRowBeforeWrite() const {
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
    for (const IndexSpec& index : indexes_) {
        if (!index.Required && !index.Primary) continue;
        for (const QString& name : index.Fields) {
            const int i = FieldIndex(name);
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
void Recordset::CheckUniqueBeyondAscii() const {
    for (const IndexSpec& index : indexes_) {
        if (!(index.Unique || index.Primary) || index.Fields.size() != 1) continue;
        const auto i = static_cast<size_t>(FieldIndex(index.Fields.front()));
        const FieldSpec& field = fields_[i];
        const QVariant& value = buffer_[i];
        if (!IsTextType(field.Type) || value.isNull() || !IsBeyondAscii(value.toString())) continue;
        if (mode_ == kEditInProgress && (!changed_[i] || value == original_[i])) continue;
        Statement find(db_->Handle(),
                       QStringLiteral("SELECT 1 FROM %1 WHERE tb_fold(%2) = ? AND rowid IS NOT ?")
                           .arg(QuoteIdentifier(table_), QuoteIdentifier(field.Name)));
        find.BindText(1, value.toString().toCaseFolded());
        if (mode_ == kEditInProgress) {
            find.BindInt64(2, keys_[static_cast<size_t>(position_)]);
        } else {
            find.BindNull(2);
        }
        if (find.Step()) throw MakeError(Error::kDuplicateKey);
    }
}

void Recordset::Insert() {
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!changed_[i]) continue;
        names << QuoteIdentifier(fields_[i].Name);
        marks << QStringLiteral("?");
        values << buffer_[i];
    }
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(table_))
            : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                  .arg(QuoteIdentifier(table_), names.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", ")));
    if (!insert_ || insertKey_ != sql) {
        insert_ = std::make_unique<Statement>(db_->Handle(), sql);
        insertKey_ = sql;
    }
    insert_->Reset();
    for (int i = 0; i < values.size(); ++i) insert_->Bind(i + 1, values[i]);
    insert_->Run();
    lastModified_ = sqlite3_last_insert_rowid(db_->Handle());
    if (type_ == Type::Table) {
        LoadKeys();
        const auto found = std::find(keys_.begin(), keys_.end(), lastModified_);
        // The row that was current stays current; it may have moved in the index order.
        if (positionBeforeAdd_ >= 0 && found != keys_.end() &&
            positionBeforeAdd_ >= found - keys_.begin()) {
            ++positionBeforeAdd_;
        }
    } else {
        keys_.push_back(lastModified_);
    }
    position_ = positionBeforeAdd_;
}

void Recordset::Rewrite() {
    QStringList assignments;
    QVariantList values;
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!changed_[i]) continue;
        assignments << QuoteIdentifier(fields_[i].Name) + QStringLiteral(" = ?");
        values << buffer_[i];
    }
    if (assignments.isEmpty()) return;
    const int64_t rowId = keys_[static_cast<size_t>(position_)];
    // The row is written only when it still holds what Edit read: another connection's
    // change or deletion in between is a conflict.
    QStringList unchanged;
    for (size_t i = 0; i < fields_.size(); ++i) {
        unchanged << QuoteIdentifier(fields_[i].Name) + QStringLiteral(" IS ? COLLATE BINARY");
    }
    Statement update(db_->Handle(),
                     QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? AND %3")
                         .arg(QuoteIdentifier(table_), assignments.join(QStringLiteral(", ")),
                              unchanged.join(QStringLiteral(" AND "))));
    int parameter = 1;
    for (const QVariant& value : values) update.Bind(parameter++, value);
    update.BindInt64(parameter++, rowId);
    for (const QVariant& value : original_) update.Bind(parameter++, value);
    update.Run();
    if (sqlite3_changes(db_->Handle()) == 0) throw MakeError(Error::kWriteConflict);
    lastModified_ = rowId;
}

void Recordset::Update() {
    if (mode_ == kEditNone) throw MakeError(Error::kUpdateWithoutEdit);
    db_->CheckWritable();
    CheckRowBeforeWrite();
    if (mode_ == kEditAdd) {
        Insert();
    } else {
        Rewrite();
    }
    mode_ = kEditNone;
    buffer_.clear();
    cacheValid_ = false;
    if (holdsWriteLock_) EndPessimisticLock(true);
}

void Recordset::Delete() {
    if (mode_ != kEditNone) CancelUpdate();
    RequireCurrentRow();
    db_->CheckWritable();
    Statement remove(db_->Handle(),
                     QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdentifier(table_)));
    remove.BindInt64(1, keys_[static_cast<size_t>(position_)]);
    remove.Run();
    if (sqlite3_changes(db_->Handle()) == 0) throw MakeError(Error::kRecordDeleted);
    keys_.erase(keys_.begin() + position_);
    currentDeleted_ = true;
    cacheValid_ = false;
}

void Recordset::SetIndex(const QString& name) {
    if (type_ != Type::Table) throw MakeError(Error::kNoCurrentIndex);
    const auto found = std::find_if(indexes_.begin(), indexes_.end(), [&](const IndexSpec& index) {
        return index.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == indexes_.end()) throw MakeError(Error::kItemNotFound);
    LeaveRow();
    index_ = *found;
    LoadKeys();
    position_ = keys_.empty() ? -1 : 0;
}

void Recordset::Seek(const QString& comparison, const QVariant& key) {
    if (type_ != Type::Table || index_.Name.isEmpty()) throw MakeError(Error::kNoCurrentIndex);
    if (comparison.trimmed() != QLatin1String("=")) throw MakeError(Error::kInvalidDataType);
    LeaveRow();
    noMatch_ = true;
    currentDeleted_ = false;
    position_ = static_cast<int64_t>(keys_.size());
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
    auto found = std::find(keys_.begin(), keys_.end(), rowId);
    if (found == keys_.end()) {
        LoadKeys();  // another connection added the row
        found = std::find(keys_.begin(), keys_.end(), rowId);
        if (found == keys_.end()) return;
    }
    position_ = found - keys_.begin();
    noMatch_ = false;
}

}  // namespace jet
