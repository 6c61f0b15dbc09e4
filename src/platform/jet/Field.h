#pragma once

#include <QString>

#include "platform/jet/Properties.h"
#include "platform/jet/Schema.h"

namespace jet {

class Database;

// A field of a table definition: its definition as stored in the file and its custom
// properties. The handle reads the file on each call, so it always shows the current state.
class Field {
  public:
    Field(Database& db, QString table, QString name);

    const QString& Name() const { return name_; }
    const QString& TableName() const { return table_; }
    FieldSpec Spec() const;
    JetType Type() const { return Spec().Type; }
    int Size() const { return Spec().Size; }
    bool Required() const { return Spec().Required; }
    bool AllowZeroLength() const { return Spec().AllowZeroLength; }
    bool AutoIncrement() const { return Spec().AutoIncrement; }
    int OrdinalPosition() const { return Spec().OrdinalPosition; }

    Properties FieldProperties() const;

  private:
    Database* db_;
    QString table_;
    QString name_;
};

}  // namespace jet
