/*
 * Keeps custom properties as rows of tb_Properties, each found by its owner's kind, table and
 * field plus its own name. Statements on existing rows share one owner condition, put in for %1,
 * whose parameters are bound together with the name after them. Values go in through ToStorage and
 * come out through FromStorage, both following the row's JetType. Writers call CheckWritable
 * before they touch the table.
 */
#include "platform/jet/Properties.h"

#include <sqlite3.h>

#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Statement.h"

namespace jet {

namespace {
// BindOwner fills these three marks by position, so their order must match its own.
const char* kOwnerClause = "Owner = ? AND TableName = ? AND FieldName = ?";
}

Properties::Properties(Database& db, OwnerKind kind, QString table, QString field)
    : db_(&db), kind_(kind), table_(std::move(table)), field_(std::move(field)) {}

void Properties::BindOwner(Statement& statement, int first) const {
    // The enum's number is what the file stores, so renumbering OwnerKind would cut existing rows
    // off from their owners.
    statement.BindInt64(first, static_cast<int>(kind_));
    statement.BindText(first + 1, table_);
    statement.BindText(first + 2, field_);
}

Statement Properties::OwnedStatement(const QString& sql, int firstOwnerParam) const {
    Statement statement(db_->Handle(), sql.arg(QLatin1String(kOwnerClause)));
    BindOwner(statement, firstOwnerParam);
    return statement;
}

Statement Properties::FindProperty(const char* columns, const QString& name) const {
    Statement find = OwnedStatement(QStringLiteral("SELECT ") + QLatin1String(columns) +
                                    QStringLiteral(" FROM tb_Properties WHERE %1 AND Name = ?"));
    // The owner takes parameters 1 to 3, which leaves 4 for the name.
    find.BindText(4, name);
    return find;
}

bool Properties::Exists(const QString& name) const {
    Statement find = FindProperty("1", name);
    return find.Step();
}

QVariant Properties::Value(const QString& name) const {
    Statement find = FindProperty("JetType, Value", name);
    if (!find.Step()) throw MakeError(Error::kPropertyNotFound);
    return FromStorage(static_cast<JetType>(find.Int64(0)), find.Raw(1));
}

JetType Properties::Type(const QString& name) const {
    Statement find = FindProperty("JetType", name);
    if (!find.Step()) throw MakeError(Error::kPropertyNotFound);
    return static_cast<JetType>(find.Int64(0));
}

void Properties::SetValue(const QString& name, const QVariant& value) {
    db_->CheckWritable();
    // Type throws for a missing property, so the UPDATE below is not reached without a row to
    // change.
    const QVariant stored = ToStorage(Type(name), value);
    // Value comes first in this SQL, so the owner moves to parameters 2 to 4 and the name to 5.
    Statement update = OwnedStatement(
        QStringLiteral("UPDATE tb_Properties SET Value = ? WHERE %1 AND Name = ?"), 2);
    update.Bind(1, stored);
    update.BindText(5, name);
    update.Run();
}

void Properties::Append(const QString& name, JetType type, const QVariant& value) {
    db_->CheckWritable();
    if (!IsValidObjectName(name)) throw MakeError(Error::kInvalidName, name);
    if (!IsKnownType(static_cast<int>(type))) throw MakeError(Error::kInvalidDataType);
    if (Exists(name)) throw MakeError(Error::kReservedName, name);
    const QVariant stored = ToStorage(type, value);
    Statement insert(db_->Handle(),
                     QStringLiteral("INSERT INTO tb_Properties(Owner, TableName, "
                                    "FieldName, Name, JetType, Value) VALUES(?, ?, ?, ?, ?, ?)"));
    BindOwner(insert, 1);
    insert.BindText(4, name);
    insert.BindInt64(5, static_cast<int>(type));
    insert.Bind(6, stored);
    insert.Run();
}

void Properties::Delete(const QString& name) {
    db_->CheckWritable();
    Statement remove =
        OwnedStatement(QStringLiteral("DELETE FROM tb_Properties WHERE %1 AND Name = ?"));
    remove.BindText(4, name);
    remove.Run();
    // A DELETE that matches no row still succeeds; only the change count shows that the property
    // was missing.
    if (sqlite3_changes(db_->Handle()) == 0) throw MakeError(Error::kPropertyNotFound);
}

QStringList Properties::Names() const {
    QStringList names;
    Statement list =
        OwnedStatement(QStringLiteral("SELECT Name FROM tb_Properties WHERE %1 ORDER BY rowid"));
    while (list.Step()) names << list.Text(0);
    return names;
}

}  // namespace jet
