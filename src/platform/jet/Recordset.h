#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/jet/Schema.h"

namespace jet {

class ConditionTranslator;
class Database;
namespace sortkeys {
class KeyWriter;
}  // namespace sortkeys
class Keyset;
class RepeatedSavepoint;
class Statement;

// A recordset over one table.
//
// Dynaset: a keyset of row ids (Keyset.h) taken when it opens (and at Requery), in the order
// asked for; each row's values are read from the file when the row becomes current, so
// changes other connections made to a row show, and a row they deleted reads as
// kRecordDeleted. In row id order and in the order of a field with stored sort keys (a card's
// name) the keyset is read from the index as far as it is needed, so that a large table opens
// at once; a row that a Find reaches beyond the rows read is current without a known place
// until something asks for its position or moves on from it. Text sorts in the locale's
// order with letter case ignored.
// Table type: all rows in the order of the current Index, with Seek on that index.
//
// A recordset outlives its database only as an empty shell: once the database has closed,
// every call that would read or write raises kObjectClosed.
//
// Position: BOF (before the first row), a row, or EOF (after the last); an empty recordset
// is at BOF and EOF at once. After Delete the position is "deleted": no current row, and
// MoveNext / MovePrevious go to the neighbours of the deleted row.
//
// Editing: Edit and AddNew fill an edit buffer that SetValue and AppendChunk change and
// Update writes (checking Required, zero-length, text size and uniqueness). Update of an Edit
// fails with kWriteConflict when another connection changed or deleted the row since Edit
// (optimistic locking). With LockEdits (pessimistic locking) Edit takes the file's write lock
// at once, inside a transaction as outside one, so that other connections meet it (kLocked)
// until the edit ends (outside a transaction) or the transaction does. Moving cancels a
// pending edit. An Update that fails leaves the edit pending, and of an added row nothing
// in the file.
class Recordset {
  public:
    enum class Type { Dynaset, Table };
    enum EditModeValue { kEditNone = 0, kEditInProgress = 1, kEditAdd = 2 };

    Recordset(Database& db, Type type, const QString& table, const QString& condition,
              const SortOrder& order);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // A second recordset over the same rows in the same order (the rows this recordset added
    // included), with a position of its own on the first row and no pending edit: the rows can
    // be read through it while this recordset, its current row and its edit stay as they are.
    std::unique_ptr<Recordset> Clone() const;

    Type RecordsetType() const { return type_; }
    const QString& TableName() const { return table_; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const FieldSpec& FieldInfo(int index) const;
    // Throws kItemNotFound.
    int FieldIndex(const QString& name) const;

    QVariant Value(int index) const;
    QVariant Value(const QString& name) const { return Value(FieldIndex(name)); }
    // The values of one field in every row, in the recordset's order, as the file holds them
    // and typed as Value gives them (a row deleted meanwhile gives null): one read of the
    // column for a count over the whole set. The position and a pending edit stay as they are.
    std::vector<QVariant> FieldValues(int index) const;
    // Some rows' values of some fields, as RowValuesInParts hands them over: row after row,
    // Columns values each, every row with its place in the recordset's order.
    struct RowPart {
        int64_t OrderSize = 0;  // the places of the recordset's order; every place is below it
        size_t Columns = 0;
        std::vector<int64_t> Places;
        std::vector<QVariant> Values;

        size_t RowCount() const { return Places.size(); }
        const QVariant* Row(size_t row) const { return Values.data() + row * Columns; }
    };
    // The values of some fields (by index, in that order) of every row of the recordset, typed
    // as Value gives them, handed to take a part of at most rowsPerPart rows at a time, so that
    // the rows of a large set are never all held at once: one read of the table, in the
    // table's own order, for a report over the whole set. A row deleted meanwhile is left
    // out, and no part is empty. Each part is take's to keep or let go. The position and a
    // pending edit stay as they are.
    void RowValuesInParts(const std::vector<int>& indexes, size_t rowsPerPart,
                          const std::function<void(RowPart&& part)>& take) const;
    void SetValue(int index, const QVariant& value);
    void SetValue(const QString& name, const QVariant& value) { SetValue(FieldIndex(name), value); }
    // Long binary and memo fields: the first AppendChunk after Edit or AddNew replaces the
    // value, later ones append.
    void AppendChunk(int index, const QByteArray& bytes);
    QByteArray GetChunk(int index, int64_t offset, int64_t count) const;
    int64_t FieldSize(int index) const;

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Moves rows rows from the current row; 0 reads the current row again.
    void Move(int rows);
    bool IsBOF() const;
    bool IsEOF() const;
    int RecordCount() const;
    int AbsolutePosition() const;
    void SetAbsolutePosition(int position);
    int64_t Bookmark() const;
    void SetBookmark(int64_t bookmark);
    int64_t LastModified() const { return lastModified_; }

    bool FindFirst(const QString& condition) { return Find(condition, FindFrom::First); }
    bool FindNext(const QString& condition) { return Find(condition, FindFrom::Next); }
    bool FindPrevious(const QString& condition) { return Find(condition, FindFrom::Previous); }
    bool FindLast(const QString& condition) { return Find(condition, FindFrom::Last); }
    bool NoMatch() const { return noMatch_; }
    void Requery();

    void Edit();
    void AddNew();
    void Update();
    void CancelUpdate();
    int EditMode() const { return mode_; }
    void Delete();
    void SetLockEdits(bool pessimistic) { pessimistic_ = pessimistic; }
    bool LockEdits() const { return pessimistic_; }

    // Table type only. Seek accepts "=".
    void SetIndex(const QString& name);
    const QString& Index() const { return index_.Name; }
    void Seek(const QString& comparison, const QVariant& key);

  private:
    enum class FindFrom { First, Next, Previous, Last };
    struct CloneOf {};

    Recordset(const Recordset& original, CloneOf);
    // Prepares the statement that reads one row's values.
    void PrepareRowReading();

    void CheckOpen() const;
    // The ordinal of the k-th field of indexes_[index]; raises kItemNotFound for none.
    int IndexField(size_t index, size_t k) const;
    Database& Db() const;
    // The translator of conditions on this table, comparing stored sort keys where current.
    ConditionTranslator Translator() const;
    // The keyset for the current order and condition, read from its start.
    void MakeKeyset();
    bool HasCurrentRow() const;
    int64_t CurrentRowId() const;
    void RequireCurrentRow() const;
    const std::vector<QVariant>& CurrentRow() const;
    void LeaveRow();
    // Gives a row found beyond the rows read its place, before a move from it.
    void Attach();
    bool Find(const QString& condition, FindFrom from);
    bool FindInOrder(const QString& condition, FindFrom from);
    bool FindAmongRows(const QString& condition, FindFrom from);
    void MoveTo(int64_t rowId);
    void CheckRowBeforeWrite();
    void CheckUniqueBeyondAscii();
    bool HoldsCaseVariant(size_t field, const QString& text);
    bool KeyIndexFindsCaseVariants(size_t field, const QString& text);
    void Insert();
    // The INSERT of the row being added and the keys written after it.
    void WriteNewRow(bool withKeys);
    std::unique_ptr<Statement> PrepareInsert(bool withKeys);
    // Binds the values of the fields changed, in their order, from parameter 1; the next
    // parameter.
    int BindChangedValues(Statement& statement) const;
    void Rewrite();
    void WriteSortKeys(int64_t rowId, bool onlyChanged);
    sortkeys::KeyWriter& KeyWriterOf(size_t keyed);
    void TakeWriteLock();
    void EndPessimisticLock(bool commit);
    int64_t ValueBytes(const QVariant& stored) const;

    Database* db_;
    std::weak_ptr<const int> life_;
    Type type_;
    QString table_;
    QString condition_;
    SortOrder order_;
    std::vector<FieldSpec> fields_;
    std::vector<IndexSpec> indexes_;
    std::vector<std::vector<int>> indexFields_;  // by index: its fields' ordinals, -1 for none
    std::vector<int> keyedFields_;               // fields whose stored sort key the writes keep
    std::vector<QString> sortKeyColumns_;        // by field: the current key column, or empty
    IndexSpec index_;
    // The keyset reads on when a position beyond what it read is asked for, even in a const
    // call: that changes what is known, not what the recordset holds.
    mutable std::unique_ptr<Keyset> keyset_;
    int64_t position_ = -1;
    std::optional<int64_t> detached_;  // the current row, found beyond the rows read
    mutable std::optional<int64_t> detachedPosition_;
    bool currentDeleted_ = false;
    bool noMatch_ = false;
    int64_t lastModified_ = 0;

    mutable int64_t cachedRowId_ = 0;
    mutable bool cacheValid_ = false;
    mutable std::vector<QVariant> cachedRow_;  // the values as the file holds them
    std::unique_ptr<Statement> selectRow_;
    // Statements kept for repeated use: the INSERTs and the last UPDATE (by the fields they
    // set, an INSERT's shape ending in whether it writes keys), the key writers of the keyed
    // fields, the last seek and the last search for a name letter case aside.
    static constexpr size_t kKeptInserts = 64;
    std::map<std::vector<bool>, std::unique_ptr<Statement>> inserts_;
    Statement* lastInsert_ = nullptr;  // one of inserts_, for the fields below
    std::vector<bool> lastInsertFields_;
    bool lastInsertWithKeys_ = false;
    std::unique_ptr<RepeatedSavepoint> rowSavepoint_;  // for a row whose keys follow it
    std::vector<bool> rewriteFields_;                  // the fields the kept UPDATE sets
    std::unique_ptr<Statement> rewrite_;
    std::vector<std::unique_ptr<sortkeys::KeyWriter>> keyWriters_;  // by keyedFields_
    QString seekKey_;
    std::unique_ptr<Statement> seek_;
    QString caseVariantSql_;
    std::unique_ptr<Statement> caseVariant_;

    int mode_ = kEditNone;
    int64_t positionBeforeAdd_ = -1;
    std::optional<int64_t> detachedBeforeAdd_;
    std::vector<QVariant> original_;
    std::vector<QVariant> buffer_;
    std::vector<bool> changed_;
    std::vector<bool> chunked_;
    bool pessimistic_ = false;
    bool holdsWriteLock_ = false;
};

}  // namespace jet
