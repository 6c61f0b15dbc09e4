#pragma once

#include <QString>
#include <vector>

#include "platform/jet/Field.h"
#include "platform/jet/Properties.h"
#include "platform/jet/Schema.h"

namespace jet {

class Database;

// A table definition: its fields in ordinal order, its indexes and custom properties, and
// the changes design work makes to its fields. Each change runs in one transaction.
class TableDef {
  public:
    TableDef(Database& db, QString name);

    const QString& Name() const { return name_; }
    std::vector<FieldSpec> FieldSpecs() const;
    std::vector<Field> Fields() const;
    // Throws kItemNotFound when the table has no such field.
    Field FieldByName(const QString& name) const;
    Field FieldAt(int ordinalPosition) const;
    bool HasField(const QString& name) const;
    std::vector<IndexSpec> Indexes() const;
    Properties TableProperties() const;

    // Adds a field after the last one. Required or auto-increment fields cannot be added to a
    // table that holds rows.
    Field AppendField(const FieldSpec& spec);
    // Deletes a field with its values and properties; the later fields move up one place.
    // A field that an index uses cannot be deleted (kFieldInIndex).
    void DeleteField(const QString& name);
    void RenameField(const QString& name, const QString& newName);
    // Moves a field to another ordinal position; the others keep their order.
    void SetOrdinalPosition(const QString& name, int position);
    // Whether a text field takes the empty text (a catalogue flag; the values stay).
    void SetAllowZeroLength(const QString& name, bool allow);
    // Gives a field another type (and size, for Text), converting each value as the engine
    // does: a value that cannot be converted becomes Null. Name, position and properties stay.
    void ChangeFieldType(const QString& name, JetType type, int size);

  private:
    Database* db_;
    QString name_;
};

}  // namespace jet
