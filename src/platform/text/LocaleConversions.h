#pragma once

#include <QString>
#include <optional>

// The locale's conversions of text that the sheet and card tools call (QLocale()).
namespace General {

// The text as a number in the user's locale (group and decimal separators, sign, brackets for
// negatives, surrounding blanks); nothing when it is not one.
std::optional<double> TextToNumber(const QString& text);
bool IsNumeric(const QString& text);

// The text as a date (and optional time) in the user's locale, as a date serial: numbers
// separated by "/", "-", "." or blanks in the locale's day-month order (the other order when
// that is no date; a first number of three or four digits is the year), month and weekday
// names, times h:mm[:ss] with an optional AM/PM. Two-digit years below 30 are 20xx; a date
// without a year is in the current year. A time alone gives the fraction of a day.
std::optional<double> TextToDateSerial(const QString& text);
bool IsDate(const QString& text);

// The text as a currency amount (with or without the currency symbol), rounded to four
// decimals (a half to the even neighbour). Raises AppError 6 (overflow) for an amount beyond
// the currency range (about 9.2E+14); nothing when the text is no number.
std::optional<double> TextToCurrency(const QString& text);

}  // namespace General
