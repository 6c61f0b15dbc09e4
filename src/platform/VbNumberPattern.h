#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

// The number half of the formatter (see VbFormat.h): one section of a number pattern applied
// to a value. Digits come from the value rounded to 15 significant digits, as the runtime
// converts a double to decimal, and are then rounded half away from zero to the pattern's
// places, so 2.675 with "0.00" gives 2.68.
namespace VbNumberPattern {

// True when the section holds a digit placeholder (0 or #) outside quotes and escapes.
bool HasDigitPlaceholder(QStringView section);

// value formatted with one section. withSign: a negative value gets a leading "-" (false when
// the section chosen is the one written for negative values). "." and "," of the pattern
// become the locale's decimal and group separators.
QString Apply(double value, QStringView section, bool withSign, const QLocale& locale);

// The general number form (General::GeneralNumber) with the locale's decimal separator.
QString GeneralForm(double value, const QLocale& locale);

// The locale's currency form of value: symbol, group separators, two decimals (rounded half
// away from zero), the locale's place for the sign.
QString CurrencyForm(double value, const QLocale& locale);

}  // namespace VbNumberPattern
