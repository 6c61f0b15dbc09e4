#pragma once

#include <QString>
#include <optional>

// The locale's conversions of text that the sheet and card tools call (QLocale()).
namespace General {

// The text as a number in the user's locale (group and decimal separators, sign, brackets for
// negatives, surrounding blanks); nothing when it is not one.
std::optional<double> TextToNumber(const QString& text);
bool IsNumeric(const QString& text);

// The text as a date (and optional time) in the user's locale, as a date serial.
std::optional<double> TextToDateSerial(const QString& text);
bool IsDate(const QString& text);

// The text as a currency amount (with or without the currency symbol), rounded to four
// decimals.
std::optional<double> TextToCurrency(const QString& text);

}  // namespace General
