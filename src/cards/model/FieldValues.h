#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

// The values of card fields as the card shows them and as a card's save stores them.
namespace FieldValues {

// The text form of a value: "" for null; texts as they stand; other values in the general
// form (dates as the general date, True/False for on/off values).
QString FieldString(const QVariant& value);

// A value as a user field's text box shows it: formatted with the field's display format
// (weeks starting on Sunday, the first week the one of 1 January); "" for null.
QString DisplayText(const QVariant& value, const QString& format);

// What a user field's typed text stores, by the field's kind:
//   whole and decimal numbers: the number the text begins with, when the text begins with the
//     digit 0, or that number is not 0 once rounded, or the whole text is a number; else null
//     (so words alone and an emptied box store null, "12 apples" stores 12, "0" stores 0)
//   currency: null for an emptied box, else the amount; a text that is no amount raises
//     AppError 3421 naming the field by its label
//   every other kind: the text
QVariant StoredValue(const QString& text, int32_t kind, const QString& label);

}  // namespace FieldValues
