/*
 * Splits date serials into a day and whole seconds, joins them again, and writes them through date
 * patterns or the locale's own forms. Apply scans the section for a twelve-hour marker first, then
 * a Writer walks it token by token, each step appending text and returning the index where the
 * next begins. The Writer remembers whether the last token was an hour, which decides if an "m"
 * means month or minute. The scanning functions and the Writer skip quoted and escaped text by the
 * same rules, so these must change together.
 */
#include "platform/text/VbDatePattern.h"

#include <QTime>
#include <cmath>

namespace VbDatePattern {

namespace {

// The day of serial 0; GeneralDate also takes it to mean that a value has no date part.
const QDate kSerialBase(1899, 12, 30);
constexpr int kSecondsPerDay = 86400;

// The first separator character of one of the locale's short formats.
QString SeparatorOf(const QString& format, const QString& fallback) {
    // Letters and quote marks are passed over, so "dd.MM.yyyy" gives ".". The fallback serves a
    // format made of nothing else.
    for (QChar c : format) {
        if (!c.isLetter() && c != u'\'') return QString(c);
    }
    return fallback;
}

QString DateSeparator(const QLocale& locale) {
    return SeparatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString TimeSeparator(const QLocale& locale) {
    return SeparatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QTime TimeOf(const DateParts& parts) {
    return QTime(0, 0).addSecs(parts.seconds);
}

// The locale's long time format without its time-zone part, which a serial does not carry.
QString LongTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (QChar c : format) {
        // A "t" inside quotes is literal text and stays. A doubled quote flips the flag twice and
        // so changes nothing.
        if (c == u'\'') quoted = !quoted;
        if (quoted || c != u't') kept += c;
    }
    // Removing the zone leaves its blank behind: "h:mm:ss AP t" would otherwise end in a space.
    return kept.trimmed();
}

// Day of the week counted from firstDayOfWeek (1 Sunday .. 7 Saturday): 0 to 6.
int WeekdayFrom(const QDate& date, int firstDayOfWeek) {
    // Qt counts Monday 1 to Sunday 7; this turns it into Sunday 1 to Saturday 7. With weeks
    // starting on Monday (2), a Sunday gives (1 - 2 + 7) % 7 = 6; the added 7 keeps the remainder
    // from going negative.
    const int vbDay = date.dayOfWeek() % 7 + 1;
    return (vbDay - firstDayOfWeek + 7) % 7;
}

// The day on which week 1 of the year begins, which may lie in the previous December.
QDate FirstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear) {
    const QDate newYear(year, 1, 1);
    const int offset = WeekdayFrom(newYear, firstDayOfWeek);
    const QDate weekOfNewYear = newYear.addDays(-offset);
    switch (firstWeekOfYear) {
        case 2:
            // The week holding 1 January has 7 - offset days in the new year, so an offset of at
            // most 3 means four or more. 1 January 2021 was a Friday: with Monday weeks the offset
            // is 4, and week 1 starts on 4 January.
            return offset <= 3 ? weekOfNewYear : weekOfNewYear.addDays(7);
        case 3:
            return offset == 0 ? newYear : weekOfNewYear.addDays(7);
        default:
            return weekOfNewYear;
    }
}

int WeekOfYear(const QDate& date, int firstDayOfWeek, int firstWeekOfYear) {
    QDate start = FirstWeekStart(date.year(), firstDayOfWeek, firstWeekOfYear);
    // Early January days before week 1 belong to the previous year's last week. With Monday weeks
    // and rule 2, 1 January 2021 counts from 30 December 2019: 368 days, 368 / 7 = 52, so week 53.
    if (date < start) start = FirstWeekStart(date.year() - 1, firstDayOfWeek, firstWeekOfYear);
    return static_cast<int>(start.daysTo(date) / 7) + 1;
}

QString TwoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Counts the whole run whatever its letter case; i must be a valid index. Callers consume no more
// than their longest token, so the surplus is read again as a new token.
qsizetype RunLength(QStringView s, qsizetype i) {
    const QChar c = s[i].toLower();
    qsizetype n = 1;
    while (i + n < s.size() && s[i + n].toLower() == c) ++n;
    return n;
}

bool StartsWithNoCase(QStringView s, qsizetype i, QStringView word) {
    return s.sliced(i).startsWith(word, Qt::CaseInsensitive);
}

// Which of the twelve-hour markers the section uses, if any.
bool UsesTwelveHours(QStringView section) {
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section[i] == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            // An unclosed quote makes the rest of the section literal text, so no marker can
            // follow.
            if (close < 0) return false;
            i = close;
        } else if (section[i] == u'\\') {
            ++i;
        } else if (StartsWithNoCase(section, i, u"AM/PM") || StartsWithNoCase(section, i, u"A/P") ||
                   StartsWithNoCase(section, i, u"AMPM")) {
            return true;
        }
    }
    return false;
}

// Writes one section for one date. It keeps references to the parts and the locale, which must
// outlive it, and out_ is never cleared, so each object serves a single Run.
class Writer {
  public:
    Writer(const DateParts& parts, const QLocale& locale, int firstDayOfWeek, int firstWeekOfYear,
           bool twelveHours)
        : parts_(parts),
          time_(TimeOf(parts)),
          locale_(locale),
          firstDayOfWeek_(firstDayOfWeek),
          firstWeekOfYear_(firstWeekOfYear),
          twelveHours_(twelveHours) {}

    QString Run(QStringView s) {
        // Step moves forward by at least one character, which ends the loop. It may return an
        // index past the end, after an unclosed quote or a final backslash, so the test has to be
        // "less than".
        for (qsizetype i = 0; i < s.size();) i = Step(s, i);
        return out_;
    }

  private:
    // Writes the token at i; returns the index after it.
    qsizetype Step(QStringView s, qsizetype i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            // Without a closing quote everything up to the end is copied as text.
            const qsizetype end = close < 0 ? s.size() : close;
            out_ += s.sliced(i + 1, end - i - 1);
            return end + 1;
        }
        if (c == u'\\') {
            if (i + 1 < s.size()) out_ += s[i + 1];
            return i + 2;
        }
        if (c == u':') return Literal(TimeSeparator(locale_), i + 1);
        if (c == u'/') return Literal(DateSeparator(locale_), i + 1);
        // The markers are tried before single letters; otherwise the "m" in "AM/PM" would be
        // written as a month. The case of the first letter sets the case of the output.
        if (StartsWithNoCase(s, i, u"AM/PM")) return Marker(s[i].isLower(), 5, i, false);
        if (StartsWithNoCase(s, i, u"A/P")) return Marker(s[i].isLower(), 3, i, true);
        if (StartsWithNoCase(s, i, u"AMPM")) return LocaleMarker(i + 4);
        const qsizetype run = RunLength(s, i);
        switch (c.toLower().unicode()) {
            case u'd':
                return Day(i, run);
            case u'w':
                return Token(run >= 2
                                 ? QString::number(
                                       WeekOfYear(parts_.date, firstDayOfWeek_, firstWeekOfYear_))
                                 : QString::number(WeekdayFrom(parts_.date, firstDayOfWeek_) + 1),
                             i + std::min<qsizetype>(run, 2));
            case u'm':
                return Month(i, run);
            case u'q':
                // May gives (5 - 1) / 3 + 1 = 2. One "q" is consumed at a time, so "qq" writes the
                // quarter twice.
                return Token(QString::number((parts_.date.month() - 1) / 3 + 1), i + 1);
            case u'y':
                return Year(i, run);
            case u'h':
                return Hour(i, run);
            case u'n':
                return Token(run >= 2 ? TwoDigits(time_.minute()) : QString::number(time_.minute()),
                             i + std::min<qsizetype>(run, 2));
            case u's':
                return Token(run >= 2 ? TwoDigits(time_.second()) : QString::number(time_.second()),
                             i + std::min<qsizetype>(run, 2));
            case u't':
                // Fewer than five are ordinary letters and are copied one by one, in step with
                // HasDateToken.
                if (run >= 5) return Token(LongTime(parts_, locale_), i + 5);
                break;
            case u'c':
                return Token(GeneralDate(parts_, locale_), i + 1);
            default:
                break;
        }
        return Literal(QString(c), i + 1);
    }

    // Leaves afterHour_ alone, so the separator in "h:mm" does not turn the minutes into a month.
    qsizetype Literal(const QString& text, qsizetype next) {
        out_ += text;
        return next;
    }

    // Clears afterHour_, so in "h:nn:mm" the "mm" is a month again.
    qsizetype Token(const QString& text, qsizetype next) {
        out_ += text;
        afterHour_ = false;
        return next;
    }

    qsizetype Day(qsizetype i, qsizetype run) {
        const QDate& d = parts_.date;
        // A longer run is cut at six: "ddddddd" writes the long date and then the day number.
        switch (std::min<qsizetype>(run, 6)) {
            case 1:
                return Token(QString::number(d.day()), i + 1);
            case 2:
                return Token(TwoDigits(d.day()), i + 2);
            case 3:
                return Token(locale_.dayName(d.dayOfWeek(), QLocale::ShortFormat), i + 3);
            case 4:
                return Token(locale_.dayName(d.dayOfWeek(), QLocale::LongFormat), i + 4);
            case 5:
                return Token(ShortDate(parts_, locale_), i + 5);
            default:
                return Token(LongDate(parts_, locale_), i + 6);
        }
    }

    qsizetype Month(qsizetype i, qsizetype run) {
        const int month = parts_.date.month();
        // Three or more letters are a month name even after an hour, since minutes have no such
        // form.
        if (run <= 2 && afterHour_) {
            const int minute = time_.minute();
            return Token(run == 2 ? TwoDigits(minute) : QString::number(minute), i + run);
        }
        switch (std::min<qsizetype>(run, 4)) {
            case 1:
                return Token(QString::number(month), i + 1);
            case 2:
                return Token(TwoDigits(month), i + 2);
            case 3:
                return Token(locale_.monthName(month, QLocale::ShortFormat), i + 3);
            default:
                return Token(locale_.monthName(month, QLocale::LongFormat), i + 4);
        }
    }

    qsizetype Year(qsizetype i, qsizetype run) {
        const QDate& d = parts_.date;
        // Three letters fall to the two-digit case and leave one "y" for the day of the year: 5
        // March 2024 under "yyy" gives "24" and then "65".
        if (run >= 4)
            return Token(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')), i + 4);
        if (run >= 2) return Token(TwoDigits(d.year() % 100), i + 2);
        return Token(QString::number(d.dayOfYear()), i + 1);
    }

    qsizetype Hour(qsizetype i, qsizetype run) {
        int hour = time_.hour();
        if (twelveHours_) {
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            hour %= 12;
            if (hour == 0) hour = 12;
        }
        const qsizetype next = Token(run >= 2 ? TwoDigits(hour) : QString::number(hour),
                                     i + std::min<qsizetype>(run, 2));
        // Must come after Token, which has just cleared the flag.
        afterHour_ = true;
        return next;
    }

    // Noon counts as PM and midnight as AM. single chooses the one-letter form, and length is how
    // much of the pattern to skip.
    qsizetype Marker(bool lower, qsizetype length, qsizetype i, bool single) {
        const bool pm = time_.hour() >= 12;
        const QString text = QString::fromLatin1(single ? (pm ? "P" : "A") : (pm ? "PM" : "AM"));
        return Token(lower ? text.toLower() : text, i + length);
    }

    // The text comes from the locale as it is, so the letter case in the pattern has no effect
    // here.
    qsizetype LocaleMarker(qsizetype next) {
        return Token(time_.hour() >= 12 ? locale_.pmText() : locale_.amText(), next);
    }

    const DateParts& parts_;
    const QTime time_;
    const QLocale& locale_;
    const int firstDayOfWeek_;
    const int firstWeekOfYear_;
    const bool twelveHours_;
    // True from an hour token until the next token; literals, quoted text and escapes leave it
    // unchanged.
    bool afterHour_ = false;
    QString out_;
};

}  // namespace

std::optional<DateParts> SplitSerial(double serial) {
    // 1 January 100 to 31 December 9999.
    if (!(serial > -657435.0 && serial < 2958466.0)) return std::nullopt;
    // Truncation toward zero keeps the day apart from the unsigned fraction: -1.25 gives day -1
    // and 0.25, which is 21600 seconds or 06:00.
    double day = std::trunc(serial);
    const double fraction = std::fabs(serial - day);
    int seconds = static_cast<int>(std::floor(fraction * kSecondsPerDay + 0.5));
    DateParts parts;
    parts.date = kSerialBase.addDays(static_cast<qint64>(day));
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes midnight of day
    // 2. Without the carry, seconds would leave its range.
    if (seconds >= kSecondsPerDay) {
        seconds -= kSecondsPerDay;
        parts.date = parts.date.addDays(1);
    }
    parts.seconds = seconds;
    // The carry above can push the last moment of 31 December 9999 into the year 10000.
    if (parts.date.year() > 9999) return std::nullopt;
    return parts;
}

// Mirrors SplitSerial: before the base day the fraction is subtracted, so 29 December 1899 at
// 06:00 gives -1 - 0.25 = -1.25. milliseconds is the time since midnight.
double JoinSerial(const QDate& date, int milliseconds) {
    const double days = static_cast<double>(kSerialBase.daysTo(date));
    const double fraction = milliseconds / (1000.0 * kSecondsPerDay);
    return days < 0 ? days - fraction : days + fraction;
}

bool HasDateToken(QStringView section) {
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            if (close < 0) return false;
            i = close;
        } else if (c == u'\\') {
            ++i;
        } else if (QStringView(u"dwmqyhnsc").contains(c.toLower())) {
            return true;
        } else if (c.toLower() == u't' && RunLength(section, i) >= 5) {
            // A "t" counts only in a run of five, the length that Writer turns into the long time.
            return true;
        } else if (StartsWithNoCase(section, i, u"AM/PM") || StartsWithNoCase(section, i, u"A/P") ||
                   StartsWithNoCase(section, i, u"AMPM")) {
            return true;
        }
    }
    return false;
}

QString ShortDate(const DateParts& parts, const QLocale& locale) {
    return locale.toString(parts.date, QLocale::ShortFormat);
}

QString LongDate(const DateParts& parts, const QLocale& locale) {
    return locale.toString(parts.date, QLocale::LongFormat);
}

QString LongTime(const DateParts& parts, const QLocale& locale) {
    return locale.toString(TimeOf(parts), LongTimeFormat(locale));
}

QString GeneralDate(const DateParts& parts, const QLocale& locale) {
    const bool hasTime = parts.seconds != 0;
    const bool hasDate = parts.date != kSerialBase;
    if (hasDate && !hasTime) return ShortDate(parts, locale);
    // This also covers serial 0, which has neither date nor time and is shown as midnight.
    if (!hasDate) return LongTime(parts, locale);
    return ShortDate(parts, locale) + u' ' + LongTime(parts, locale);
}

QString Apply(const DateParts& parts, QStringView section, const QLocale& locale,
              int firstDayOfWeek, int firstWeekOfYear) {
    // The writer refers to parts and locale without copying them; both stay alive until Run
    // returns.
    Writer writer(parts, locale, firstDayOfWeek, firstWeekOfYear, UsesTwelveHours(section));
    return writer.Run(section);
}

}  // namespace VbDatePattern
