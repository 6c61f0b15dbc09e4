#pragma once

#include <QString>
#include <QVariant>

// Formatting of numbers, dates and texts with format strings in the user's locale
// (QLocale()): the named formats (General Number, Currency, Fixed, Standard, Percent,
// Scientific, Yes/No, True/False, On/Off, General Date, Long Date, Medium Date, Short Date,
// Long Time, Medium Time, Short Time), number patterns (0 # . , % E+ E- e+ e-, literals in
// quotes or after "\", other characters as they stand, up to four ";" sections) and date
// patterns (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss AM/PM).
//
// value may hold a double (or integer), a bool, a QDate/QDateTime, or a QString (a text that
// reads as a number is formatted as that number; other text as it stands). An empty format
// gives the general form. Numbers are rounded half away from zero for display.
// firstDayOfWeek: 1 Sunday .. 7 Saturday (0 = locale default); firstWeekOfYear: 1 the week of
// 1 January, 2 the first week of four days, 3 the first full week (0 = 1).
QString VbFormat(const QVariant& value, const QString& format = QString(),
                 int firstDayOfWeek = 1, int firstWeekOfYear = 1);

// Date serials: days from 30 December 1899, the time of day as the fraction.
double DateToSerial(const QDateTime& dateTime);
QDateTime SerialToDate(double serial);
