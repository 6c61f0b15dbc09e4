#pragma once

#include <QString>
#include <cstdint>

namespace General {

// A value typed or counted by the user, written as a literal of a card condition for a field
// of the kind (FieldKind.h); the caller adds the field name and the comparison.
//   whole and decimal numbers: the number the text begins with (0 when none), "." as point
//   currency: the text's amount, "." as point; raises AppError 13 (Type mismatch) with a
//     message naming the text when it is no amount, so that the caller can report it
//   dates and times: #m-d-yyyy# of the date part when the text reads as a date or time
//   on/off: True or False for True/Yes/On and False/No/Off (any case), a number as a number
//   anything else, and texts of the kinds above that do not read so: 'text', quotes doubled
QString SqlLiteral(const QString& value, int32_t kind);

}  // namespace General
