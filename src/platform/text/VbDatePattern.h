#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// The date half of the formatter (see VbFormat.h): date serials split into a day and a time
// of day, the locale's named date and time forms, and date patterns.
namespace VbDatePattern {

// A date serial split: the calendar day and the time of day in whole seconds.
struct DateParts {
    QDate date;
    int seconds = 0;  // 0 to 86399
};

// Days from 30 December 1899; the time of day is the fraction, taken without its sign (-1.25
// is 29 December 1899 at 06:00). Seconds are rounded half away from zero. Nothing outside the
// years 100 to 9999.
std::optional<DateParts> SplitSerial(double serial);
double JoinSerial(const QDate& date, int milliseconds);

// True when the section holds a date or time token outside quotes and escapes.
bool HasDateToken(QStringView section);

// The named forms. GeneralDate: the date only for a whole serial, the time only below one day.
QString ShortDate(const DateParts& parts, const QLocale& locale);
QString LongDate(const DateParts& parts, const QLocale& locale);
QString LongTime(const DateParts& parts, const QLocale& locale);
QString GeneralDate(const DateParts& parts, const QLocale& locale);

// A date pattern (d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy yyyy h hh n nn s ss
// ttttt c AM/PM am/pm A/P a/p AMPM, ":" and "/" as the locale's separators), letter case
// ignored. m and mm right after an hour token are minutes. firstDayOfWeek 1 Sunday to
// 7 Saturday; firstWeekOfYear 1 the week of 1 January, 2 the first week of four days or more,
// 3 the first full week.
QString Apply(const DateParts& parts, QStringView section, const QLocale& locale,
              int firstDayOfWeek, int firstWeekOfYear);

}  // namespace VbDatePattern
