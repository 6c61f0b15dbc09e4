#pragma once

#include <QString>
#include <optional>

// How a text typed into a cell is read as a number, date, currency amount or percentage.
namespace CellEntry {

struct NumberEntry {
    double value = 0.0;
    QString numberFormat;  // the cell's number format after the entry
};

// text without its leading and trailing blanks (" " only).
QString TrimSpaces(const QString& text);

// The number a trimmed entry stands for, with the cell's number format after it, or nothing
// when the text is not numeric. A text is numeric when
//   - its leading number (Val), to the nearest whole number, is not 0, the text holds no blank
//     and nothing after the leading number holds a digit ("12cm", "50%"; not "2x4"), or
//   - the locale accepts it as a date or time, or as a number or currency amount.
// A date without "." gets "General Date" when the cell had no format; a text starting with the
// one-character currency symbol gets "Currency"; a number with a unit after it gets
// "#0.##" + unit, and "%" divides by 100. Raises AppError 6 (overflow) for a currency amount
// beyond range and for a number whose nearest whole number lies beyond the signed 32-bit range
// (3,000,000,000).
std::optional<NumberEntry> ReadNumber(const QString& text, const QString& currentFormat);

}  // namespace CellEntry
