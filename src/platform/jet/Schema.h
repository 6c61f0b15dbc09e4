#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/jet/JetType.h"

namespace jet {

// A field as it is defined: name, type, size (text only), flags and position in the table.
struct FieldSpec {
    QString Name;
    JetType Type = JetType::Text;
    int Size = 0;  // characters of a Text field; 0 for the other types
    bool Required = false;
    bool AllowZeroLength = false;
    bool AutoIncrement = false;  // Long only; the table's row number, never reused
    int OrdinalPosition = -1;    // 0-based; -1 in a definition not yet appended
};

// An index: its fields and its flags. Unique text indexes ignore letter case.
struct IndexSpec {
    QString Name;
    QStringList Fields;
    bool Primary = false;
    bool Unique = false;
    bool Required = false;
};

// A table to be created: fields in their order, then indexes.
struct TableSpec {
    QString Name;
    std::vector<FieldSpec> Fields;
    std::vector<IndexSpec> Indexes;
};

// A stored query definition. Sql is the text as written; Database::QueryDefs returns it
// followed by ";" CR LF, as the engine does.
struct QueryDef {
    QString Name;
    QString Sql;
};

// The sort order of a dynaset: one field, ascending or descending. Text sorts without regard
// to letter case.
struct SortOrder {
    QString Field;
    bool Descending = false;
};

// True when name is usable as a table, field, index, query or property name: 1 to 64
// characters, no leading blank, no control character and none of . ! ` [ ]
bool IsValidObjectName(const QString& name);

}  // namespace jet
