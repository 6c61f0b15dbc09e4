#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/jet/JetType.h"

namespace jet {

class Database;
class Statement;

// The custom properties of one object (the database, a table definition or a field). Names
// match without regard to letter case. A property's type is fixed when it is created; later
// writes are converted to it.
class Properties {
  public:
    enum class OwnerKind { Database = 0, Table = 1, Field = 2 };

    Properties(Database& db, OwnerKind kind, QString table = {}, QString field = {});

    bool Exists(const QString& name) const;
    // The value typed by the property's type; throws kPropertyNotFound when missing.
    QVariant Value(const QString& name) const;
    JetType Type(const QString& name) const;
    // Writes an existing property, converted to its type; throws kPropertyNotFound when the
    // property does not exist, kNumericOverflow or kConversion when the value does not fit.
    void SetValue(const QString& name, const QVariant& value);
    // Creates and appends a property; throws kReservedName when it exists, kInvalidName for
    // a bad name and kInvalidDataType for type None or an unknown type.
    void Append(const QString& name, JetType type, const QVariant& value);
    void Delete(const QString& name);
    // Names in the order they were created.
    QStringList Names() const;

  private:
    // Binds this object's owner columns (kind, table, field) from parameter `first` on.
    void BindOwner(Statement& statement, int first) const;
    // Prepares `sql`, whose %1 stands for the owner condition, and binds the owner from
    // parameter `firstOwnerParam` on.
    Statement OwnedStatement(const QString& sql, int firstOwnerParam = 1) const;
    // A query of `columns` from the named property's row, ready to step.
    Statement FindProperty(const char* columns, const QString& name) const;

    Database* db_;
    OwnerKind kind_;
    QString table_;
    QString field_;
};

}  // namespace jet
