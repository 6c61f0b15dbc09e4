/*
 * Reads and changes the structure of one table, which is kept in two places: the SQLite table
 * itself and the tb_ tables that describe it. A TableDef holds just the database and the table's
 * name, so each read goes to the catalogue again. Changes first check that the file is writable
 * and the request valid, then alter both places, within one transaction when more than one
 * statement is needed. Values are bound as parameters; names of tables and columns cannot be, so
 * they pass through QuoteIdentifier.
 */
#include "platform/jet/TableDef.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/jet/Catalogue.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Statement.h"
#include "platform/jet/Transaction.h"

namespace jet {

// The database is borrowed and must outlive this object.
TableDef::TableDef(Database& db, QString name) : db_(&db), name_(std::move(name)) {}

std::vector<FieldSpec> TableDef::FieldSpecs() const {
    return catalogue::Fields(db_->Handle(), name_);
}

std::vector<Field> TableDef::Fields() const {
    std::vector<Field> fields;
    for (const FieldSpec& spec : FieldSpecs()) fields.emplace_back(*db_, name_, spec.Name);
    return fields;
}

Field TableDef::FieldByName(const QString& name) const {
    const auto spec = catalogue::FieldOf(db_->Handle(), name_, name);
    if (!spec) throw MakeError(Error::kItemNotFound);
    return Field(*db_, name_, spec->Name);
}

// Compares stored positions instead of indexing the list, so a number that no field holds ends in
// kItemNotFound.
Field TableDef::FieldAt(int ordinalPosition) const {
    const std::vector<FieldSpec> specs = FieldSpecs();
    for (const FieldSpec& spec : specs) {
        if (spec.OrdinalPosition == ordinalPosition) return Field(*db_, name_, spec.Name);
    }
    throw MakeError(Error::kItemNotFound);
}

bool TableDef::HasField(const QString& name) const {
    return catalogue::FieldOf(db_->Handle(), name_, name).has_value();
}

std::vector<IndexSpec> TableDef::Indexes() const {
    return catalogue::Indexes(db_->Handle(), name_);
}

Properties TableDef::TableProperties() const {
    return Properties(*db_, Properties::OwnerKind::Table, name_);
}

namespace {

// The statement is finalized on return, so none stays open to block a schema change that follows.
void RunWith(sqlite3* db, const QString& sql, const QVariantList& params) {
    Statement statement(db, sql);
    for (int i = 0; i < params.size(); ++i) statement.Bind(i + 1, params[i]);
    statement.Run();
}

// Finds the field at any place in an index, not just as its first or sole column.
bool UsedByIndex(const std::vector<IndexSpec>& indexes, const QString& field) {
    return std::any_of(indexes.begin(), indexes.end(), [&](const IndexSpec& index) {
        return index.Fields.contains(field, Qt::CaseInsensitive);
    });
}

}  // namespace

Field TableDef::AppendField(const FieldSpec& spec) {
    db_->CheckWritable();
    if (!IsValidObjectName(spec.Name)) throw MakeError(Error::kInvalidName, spec.Name);
    // SQLite cannot add a primary key column to an existing table, so a row number field has to be
    // there from the table's creation.
    if (!IsKnownType(static_cast<int>(spec.Type)) || spec.AutoIncrement) {
        throw MakeError(Error::kInvalidDataType);
    }
    if (HasField(spec.Name)) throw MakeError(Error::kReservedName, spec.Name);
    // Positions run from 0 without gaps, so the count is the next free one: fields at 0, 1 and 2
    // put the new one at 3. DeleteField and SetOrdinalPosition keep the row unbroken.
    const int position = static_cast<int>(FieldSpecs().size());
    Transaction transaction(*db_);
    RunWith(
        db_->Handle(),
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
            .arg(QuoteIdentifier(name_), QuoteIdentifier(spec.Name), DeclaredSqlType(spec.Type)),
        {});
    // A Text field without a size gets 255; other types store 0. Required is recorded here only,
    // as the column is added without NOT NULL and rows already present hold null in it.
    RunWith(db_->Handle(),
            QStringLiteral(
                "INSERT INTO tb_Columns(TableName, ColumnName, Position, JetType, Size, "
                "Required, AllowZeroLength, IsAutoIncrement) VALUES(?, ?, ?, ?, ?, ?, ?, 0)"),
            {name_, spec.Name, position, static_cast<int>(spec.Type),
             spec.Type == JetType::Text ? (spec.Size > 0 ? spec.Size : 255) : 0,
             spec.Required ? 1 : 0, spec.AllowZeroLength ? 1 : 0});
    transaction.Commit();
    return Field(*db_, name_, spec.Name);
}

void TableDef::DeleteField(const QString& name) {
    db_->CheckWritable();
    const FieldSpec spec = FieldByName(name).Spec();
    // SQLite would refuse to drop an indexed or primary key column; testing first gives the caller
    // one clear error for both.
    if (UsedByIndex(Indexes(), spec.Name) || spec.AutoIncrement) {
        throw MakeError(Error::kFieldInIndex);
    }
    Transaction transaction(*db_);
    RunWith(db_->Handle(),
            QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                .arg(QuoteIdentifier(name_), QuoteIdentifier(spec.Name)),
            {});
    RunWith(db_->Handle(),
            QStringLiteral("DELETE FROM tb_Columns WHERE TableName = ? AND ColumnName = ?"),
            {name_, spec.Name});
    // Left behind, these properties would pass to a later field of the same name.
    RunWith(db_->Handle(),
            QStringLiteral(
                "DELETE FROM tb_Properties WHERE Owner = 2 AND TableName = ? AND FieldName = ?"),
            {name_, spec.Name});
    // Closes the gap: when the field at 1 goes, those at 2 and 3 move to 1 and 2.
    RunWith(
        db_->Handle(),
        QStringLiteral(
            "UPDATE tb_Columns SET Position = Position - 1 WHERE TableName = ? AND Position > ?"),
        {name_, spec.OrdinalPosition});
    transaction.Commit();
}

void TableDef::RenameField(const QString& name, const QString& newName) {
    db_->CheckWritable();
    const FieldSpec spec = FieldByName(name).Spec();
    if (!IsValidObjectName(newName)) throw MakeError(Error::kInvalidName, newName);
    // A change of letter case alone, such as name to Name, must pass, although HasField would find
    // the field itself.
    if (newName.compare(spec.Name, Qt::CaseInsensitive) != 0 && HasField(newName)) {
        throw MakeError(Error::kReservedName, newName);
    }
    Transaction transaction(*db_);
    // SQLite carries the new name into its own indexes and triggers; the catalogue's rows have to
    // be changed by the statements that follow.
    RunWith(db_->Handle(),
            QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                .arg(QuoteIdentifier(name_), QuoteIdentifier(spec.Name), QuoteIdentifier(newName)),
            {});
    RunWith(db_->Handle(),
            QStringLiteral(
                "UPDATE tb_Columns SET ColumnName = ? WHERE TableName = ? AND ColumnName = ?"),
            {newName, name_, spec.Name});
    RunWith(
        db_->Handle(),
        QStringLiteral("UPDATE tb_Properties SET FieldName = ? WHERE Owner = 2 AND TableName = ? "
                       "AND FieldName = ?"),
        {newName, name_, spec.Name});
    // An index's fields are stored as one text joined by semicolons, so the list is written anew:
    // renaming Deck to Pile turns "Name;Deck" into "Name;Pile".
    for (const IndexSpec& index : Indexes()) {
        if (!index.Fields.contains(spec.Name, Qt::CaseInsensitive)) continue;
        QStringList fields = index.Fields;
        for (QString& field : fields) {
            if (field.compare(spec.Name, Qt::CaseInsensitive) == 0) field = newName;
        }
        RunWith(db_->Handle(),
                QStringLiteral(
                    "UPDATE tb_Indexes SET Columns = ? WHERE TableName = ? AND IndexName = ?"),
                {fields.join(QLatin1Char(';')), name_, index.Name});
    }
    transaction.Commit();
}

void TableDef::SetOrdinalPosition(const QString& name, int position) {
    db_->CheckWritable();
    std::vector<FieldSpec> specs = FieldSpecs();
    const auto moved = std::find_if(specs.begin(), specs.end(), [&](const FieldSpec& spec) {
        return spec.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (moved == specs.end()) throw MakeError(Error::kItemNotFound);
    // Copied first, because erase makes the iterator invalid.
    const FieldSpec field = *moved;
    specs.erase(moved);
    // The position counts in the list without the moved field. Of A, B, C, D, moving A to 2 gives
    // B, C, A, D. A negative number means the front, and 99 is cut to 3, the end.
    const auto at = std::clamp<int>(position, 0, static_cast<int>(specs.size()));
    specs.insert(specs.begin() + at, field);
    Transaction transaction(*db_);
    Statement update(
        db_->Handle(),
        QStringLiteral(
            "UPDATE tb_Columns SET Position = ? WHERE TableName = ? AND ColumnName = ?"));
    // Numbers every field by its place in the list. Only the catalogue changes; the columns of the
    // SQLite table stay in their order.
    for (size_t i = 0; i < specs.size(); ++i) {
        update.Reset();
        update.BindInt64(1, static_cast<int64_t>(i));
        update.BindText(2, name_);
        update.BindText(3, specs[i].Name);
        update.Run();
    }
    transaction.Commit();
}

void TableDef::SetAllowZeroLength(const QString& name, bool allow) {
    db_->CheckWritable();
    const FieldSpec spec = FieldByName(name).Spec();
    // A single UPDATE is atomic by itself, so no transaction is opened. Texts already stored are
    // not looked at.
    RunWith(db_->Handle(),
            QStringLiteral("UPDATE tb_Columns SET AllowZeroLength = ? WHERE TableName = ? AND "
                           "ColumnName = ?"),
            {allow ? 1 : 0, name_, spec.Name});
}

// SQLite cannot change a column's type in place, so a second column is added, filled with
// converted values and given the old name once the old column is gone. The column thereby moves to
// the end of the SQLite table, while its catalogue position stays.
void TableDef::ChangeFieldType(const QString& name, JetType type, int size) {
    db_->CheckWritable();
    const FieldSpec old = FieldByName(name).Spec();
    if (!IsKnownType(static_cast<int>(type))) throw MakeError(Error::kInvalidDataType);
    if (UsedByIndex(Indexes(), old.Name) || old.AutoIncrement)
        throw MakeError(Error::kFieldInIndex);
    const int newSize = type == JetType::Text ? (size > 0 ? size : 255) : 0;
    const QString temporary = QStringLiteral("tb_Retype");
    Transaction transaction(*db_);
    RunWith(db_->Handle(),
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(QuoteIdentifier(name_), QuoteIdentifier(temporary), DeclaredSqlType(type)),
            {});
    {
        // The enclosing block finalizes both statements before the column is dropped, which an
        // open reader could block. Writing during the read is possible because the update leaves
        // the row ids, and so the scan's order, alone.
        Statement read(db_->Handle(), QStringLiteral("SELECT rowid, %1 FROM %2")
                                          .arg(QuoteIdentifier(old.Name), QuoteIdentifier(name_)));
        Statement write(db_->Handle(),
                        QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                            .arg(QuoteIdentifier(name_), QuoteIdentifier(temporary)));
        while (read.Step()) {
            QVariant converted;
            try {
                // Goes through the value as the old type understands it, not the raw stored form,
                // so that the new type starts from its meaning.
                converted = ToStorage(type, FromStorage(old.Type, read.Raw(1)));
                // A text over the size is dropped whole, not cut: with size 5, "abcdef" becomes
                // null.
                if (newSize > 0 && converted.toString().size() > newSize) converted = QVariant();
            } catch (const AppError&) {
                converted = QVariant();  // a value the new type cannot hold is lost
            }
            write.Reset();
            write.Bind(1, converted);
            write.BindInt64(2, read.Int64(0));
            write.Run();
        }
    }
    RunWith(db_->Handle(),
            QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                .arg(QuoteIdentifier(name_), QuoteIdentifier(old.Name)),
            {});
    // Must follow the drop, since the old name is free only then.
    RunWith(db_->Handle(),
            QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                .arg(QuoteIdentifier(name_), QuoteIdentifier(temporary), QuoteIdentifier(old.Name)),
            {});
    // The row keeps its name, position and flags, and the field's properties, filed under the same
    // name, still apply.
    RunWith(
        db_->Handle(),
        QStringLiteral(
            "UPDATE tb_Columns SET JetType = ?, Size = ? WHERE TableName = ? AND ColumnName = ?"),
        {static_cast<int>(type), newSize, name_, old.Name});
    transaction.Commit();
}

}  // namespace jet
