#include "platform/jet/Properties.h"

#include <sqlite3.h>

#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Statement.h"

namespace jet {

namespace {
const char* kOwnerClause = "Owner = ? AND TableName = ? AND FieldName = ?";
}

Properties::Properties(Database& db, OwnerKind kind, QString table, QString field)
    : db_(&db), kind_(kind), table_(std::move(table)), field_(std::move(field)) {}

bool Properties::Exists(const QString& name) const {
    Statement find(db_->Handle(),
                   QStringLiteral("SELECT 1 FROM tb_Properties WHERE %1 AND Name = ?")
                       .arg(QLatin1String(kOwnerClause)));
    find.BindInt64(1, static_cast<int>(kind_));
    find.BindText(2, table_);
    find.BindText(3, field_);
    find.BindText(4, name);
    return find.Step();
}

QVariant Properties::Value(const QString& name) const {
    Statement find(db_->Handle(),
                   QStringLiteral("SELECT JetType, Value FROM tb_Properties WHERE %1 AND Name = ?")
                       .arg(QLatin1String(kOwnerClause)));
    find.BindInt64(1, static_cast<int>(kind_));
    find.BindText(2, table_);
    find.BindText(3, field_);
    find.BindText(4, name);
    if (!find.Step()) throw MakeError(Error::kPropertyNotFound);
    return FromStorage(static_cast<JetType>(find.Int64(0)), find.Raw(1));
}

JetType Properties::Type(const QString& name) const {
    Statement find(db_->Handle(),
                   QStringLiteral("SELECT JetType FROM tb_Properties WHERE %1 AND Name = ?")
                       .arg(QLatin1String(kOwnerClause)));
    find.BindInt64(1, static_cast<int>(kind_));
    find.BindText(2, table_);
    find.BindText(3, field_);
    find.BindText(4, name);
    if (!find.Step()) throw MakeError(Error::kPropertyNotFound);
    return static_cast<JetType>(find.Int64(0));
}

void Properties::SetValue(const QString& name, const QVariant& value) {
    db_->CheckWritable();
    const QVariant stored = ToStorage(Type(name), value);
    Statement update(db_->Handle(),
                     QStringLiteral("UPDATE tb_Properties SET Value = ? WHERE %1 AND Name = ?")
                         .arg(QLatin1String(kOwnerClause)));
    update.Bind(1, stored);
    update.BindInt64(2, static_cast<int>(kind_));
    update.BindText(3, table_);
    update.BindText(4, field_);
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
    insert.BindInt64(1, static_cast<int>(kind_));
    insert.BindText(2, table_);
    insert.BindText(3, field_);
    insert.BindText(4, name);
    insert.BindInt64(5, static_cast<int>(type));
    insert.Bind(6, stored);
    insert.Run();
}

void Properties::Delete(const QString& name) {
    db_->CheckWritable();
    Statement remove(db_->Handle(),
                     QStringLiteral("DELETE FROM tb_Properties WHERE %1 AND Name = ?")
                         .arg(QLatin1String(kOwnerClause)));
    remove.BindInt64(1, static_cast<int>(kind_));
    remove.BindText(2, table_);
    remove.BindText(3, field_);
    remove.BindText(4, name);
    remove.Run();
    if (sqlite3_changes(db_->Handle()) == 0) throw MakeError(Error::kPropertyNotFound);
}

QStringList Properties::Names() const {
    QStringList names;
    Statement list(db_->Handle(),
                   QStringLiteral("SELECT Name FROM tb_Properties WHERE %1 ORDER BY rowid")
                       .arg(QLatin1String(kOwnerClause)));
    list.BindInt64(1, static_cast<int>(kind_));
    list.BindText(2, table_);
    list.BindText(3, field_);
    while (list.Step()) names << list.Text(0);
    return names;
}

}  // namespace jet
