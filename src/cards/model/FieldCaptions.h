#pragma once

#include <QString>

namespace jet {
class Field;
class TableDef;
}  // namespace jet

// The names the card window's messages give fields: the names the card shows them by, never
// the columns' own names that the user does not see.
namespace FieldCaptions {

// A user field's label; the caption beside the card name's box for the card name, the
// keyword boxes' caption for a keyword slot. A field the card shows without a caption (the free
// text, the picture), and a user field without a label, keep the column's name.
QString Of(const jet::Field& field);

// What is said of a text too long for a field, naming it as Of does: "The field 'Name' takes at
// most 30 characters."
QString TooLong(const jet::Field& field);

// Why a condition cannot pick cards of the table, naming the fields it asks about as Of names
// them; a user field the table no longer has goes by no name. Empty when the condition can be
// applied.
QString ConditionProblem(const jet::TableDef& table, const QString& condition);

}  // namespace FieldCaptions
