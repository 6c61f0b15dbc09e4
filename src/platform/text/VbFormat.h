#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/text/VbNumberPattern.h"

// Formatting of numbers, dates and texts with format strings in the user's locale
// (QLocale()): the named formats (General Number, Currency, Fixed, Standard, Percent,
// Scientific, Yes/No, True/False, On/Off, General Date, Long Date, Medium Date, Short Date,
// Long Time, Medium Time, Short Time; names in any letter case), number patterns (0 # . , %
// E+ E- e+ e-, literals in quotes or after "\", other characters as they stand, up to four ";"
// sections: positive, negative, zero, null), date patterns (d dd ddd dddd m mm mmm mmmm yy
// yyyy h hh n nn s ss AM/PM and the rest of the runtime's tokens, letter case ignored, m after
// an hour token meaning minutes) and text patterns (@ & < > !).
//
// value may hold a double (or integer), a bool (true counts as -1), a QDate/QDateTime/QTime,
// or a QString (a text that reads as a locale number, or else as a date, is formatted as that
// number or date serial; other text as it stands). An empty or null QVariant is null. An empty
// format gives the general form. Numbers are taken at 15 significant digits and then rounded
// half away from zero to the pattern's places (2.675 with "0.00" gives 2.68). A number with no
// digits shown after the point shows no point either ("12cm" for 12 with "#0.##cm"). A date
// serial outside the years 100 to 9999 is shown in the general number form. Never fails.
// firstDayOfWeek: 1 Sunday .. 7 Saturday (0 = locale default); firstWeekOfYear: 1 the week of
// 1 January, 2 the first week of four days, 3 the first full week (0 = 1).
QString VbFormat(const QVariant& value, const QString& format = QString(), int firstDayOfWeek = 1,
                 int firstWeekOfYear = 1);

// A format read once for showing many numbers: Format(x) gives VbFormat(x, format), with the
// locale's separators and the format's number patterns taken when it is made.
class VbNumberFormat {
  public:
    explicit VbNumberFormat(const QString& format, const QLocale& locale = QLocale());
    QString Format(double value) const;

  private:
    struct Section {
        bool isDate = false;  // shown as a date: left to VbFormat
        VbNumberPattern::Pattern pattern;
        bool isEmpty = false;
    };

    QString format_;
    QString point_;
    QString group_;
    bool general_ = false;
    bool named_ = false;  // a named format: left to VbFormat
    std::vector<Section> sections_;
};

// Date serials: days from 30 December 1899, the time of day as the fraction (without its sign
// for days before the base: -1.25 is 29 December 1899, 06:00). DateToSerial reads the date and
// time as they stand, whatever the time spec; SerialToDate rounds to whole seconds and gives a
// UTC QDateTime (so that no time-zone rule moves it), invalid outside the years 100 to 9999.
double DateToSerial(const QDateTime& dateTime);
QDateTime SerialToDate(double serial);
