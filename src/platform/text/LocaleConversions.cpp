/*
 * Turns text typed in the user's locale into numbers, date serials and currency amounts. Numbers
 * lose their brackets, sign and currency symbol first, and what remains is rewritten in ASCII form
 * for from_chars. Dates are cut into tokens, the time is taken out, and the numbers and month name
 * left over are fitted to a year, month and day. Text that does not fit gives an empty optional,
 * and the Is functions simply run the conversion and look at that.
 */
#include "platform/text/LocaleConversions.h"

#include <QDate>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"
#include "platform/text/VbDatePattern.h"

namespace General {

namespace {

bool StripPrefix(QString& s, const QString& prefix) {
    // Every string starts with the empty one, so without the first test a locale with no such
    // symbol would count as a match.
    if (prefix.isEmpty() || !s.startsWith(prefix)) return false;
    s = s.mid(prefix.size()).trimmed();
    return true;
}

bool StripSuffix(QString& s, const QString& suffix) {
    if (suffix.isEmpty() || !s.endsWith(suffix)) return false;
    s.chop(suffix.size());
    s = s.trimmed();
    return true;
}

// Returns whether a sign was there, plus or minus; negative is set only for a minus and is
// otherwise left alone. The ASCII signs are accepted besides the locale's own.
bool StripSign(QString& s, const QLocale& locale, bool& negative) {
    if (StripPrefix(s, QStringLiteral("-")) || StripPrefix(s, locale.negativeSign())) {
        negative = true;
        return true;
    }
    return StripPrefix(s, QStringLiteral("+")) || StripPrefix(s, locale.positiveSign());
}

// Digits with group separators between digits, one decimal separator and an exponent; the
// whole text must be used. Gives the ASCII form for from_chars, or nothing.
std::optional<std::string> PlainNumber(const QString& body, const QLocale& locale) {
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    std::string ascii;
    bool digits = false;
    bool sawPoint = false;
    qsizetype i = 0;
    const auto isDigit = [&](qsizetype at) {
        return at < body.size() && body[at] >= u'0' && body[at] <= u'9';
    };
    // A group separator is dropped only between two digits and before the decimal point, but the
    // size of the groups is not checked: with "," as separator both 1,234 and 12,34 give 1234.
    // After the point it ends the loop, and the text is refused below.
    while (i < body.size()) {
        if (isDigit(i)) {
            ascii.push_back(static_cast<char>(body[i].unicode()));
            digits = true;
            ++i;
        } else if (!sawPoint && !group.isEmpty() && QStringView(body).sliced(i).startsWith(group) &&
                   i > 0 && isDigit(i - 1) && isDigit(i + group.size())) {
            i += group.size();
        } else if (!sawPoint && QStringView(body).sliced(i).startsWith(point)) {
            sawPoint = true;
            ascii.push_back('.');
            i += point.size();
        } else {
            break;
        }
    }
    // A point alone, or an exponent with nothing before it, is no number, while ".5" and "5." both
    // pass.
    if (!digits) return std::nullopt;
    if (i < body.size() && (body[i] == u'e' || body[i] == u'E')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < body.size() && (body[j] == u'+' || body[j] == u'-')) {
            exponent.push_back(static_cast<char>(body[j].unicode()));
            ++j;
        }
        // An "e" must be followed by at least one digit, so "5e" and "5e+" are refused.
        if (!isDigit(j)) return std::nullopt;
        while (isDigit(j)) exponent.push_back(static_cast<char>(body[j++].unicode()));
        ascii += exponent;
        i = j;
    }
    if (i != body.size()) return std::nullopt;
    return ascii;
}

// ---- dates ----

enum class DateTokenKind { Number, Month, Weekday, AmPm, Colon, Separator };

struct DateToken {
    DateTokenKind kind;
    int value = 0;   // number, month 1-12, or 1 for PM / 0 for AM
    int digits = 0;  // of a number
};

// Matches a whole word without regard to case: AM/PM first, then months, then weekdays. Three or
// more letters that begin a full name are enough, so "sept" is September in English. Because
// months come first, "mar" in French is mars and not mardi.
std::optional<DateToken> ReadWord(const QString& word, const QLocale& locale) {
    const QString w = word.toLower();
    if (w == locale.amText().toLower() || w == u"am" || w == u"a") {
        return DateToken{DateTokenKind::AmPm, 0};
    }
    if (w == locale.pmText().toLower() || w == u"pm" || w == u"p") {
        return DateToken{DateTokenKind::AmPm, 1};
    }
    for (int m = 1; m <= 12; ++m) {
        const QString full = locale.monthName(m, QLocale::LongFormat).toLower();
        if (w == full || w == locale.monthName(m, QLocale::ShortFormat).toLower() ||
            (w.size() >= 3 && full.startsWith(w))) {
            return DateToken{DateTokenKind::Month, m};
        }
    }
    for (int d = 1; d <= 7; ++d) {
        const QString full = locale.dayName(d, QLocale::LongFormat).toLower();
        if (w == full || w == locale.dayName(d, QLocale::ShortFormat).toLower() ||
            (w.size() >= 3 && full.startsWith(w))) {
            return DateToken{DateTokenKind::Weekday, d};
        }
    }
    return std::nullopt;
}

std::optional<std::vector<DateToken>> TokeniseDate(const QString& text, const QLocale& locale) {
    std::vector<DateToken> tokens;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            qsizetype j = i;
            int value = 0;
            // At most five digits are read, which keeps value far inside an int. A sixth digit
            // refuses the text, so a run such as 20240115 is no date.
            while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' && j - i < 5) {
                value = value * 10 + (text[j].unicode() - u'0');
                ++j;
            }
            if (j < text.size() && text[j] >= u'0' && text[j] <= u'9') return std::nullopt;
            tokens.push_back({DateTokenKind::Number, value, static_cast<int>(j - i)});
            i = j;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < text.size() && text[j].isLetter()) ++j;
            const std::optional<DateToken> word = ReadWord(text.mid(i, j - i), locale);
            if (!word) return std::nullopt;
            tokens.push_back(*word);
            i = j;
        } else if (c == u':') {
            tokens.push_back({DateTokenKind::Colon});
            ++i;
        } else if (c == u'/' || c == u'-' || c == u'.' || c == u',' || c.isSpace()) {
            tokens.push_back({DateTokenKind::Separator});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    int amPm = -1;  // -1 none, 0 AM, 1 PM
};

// Takes the time out of the tokens (h:m[:s] with an optional AM/PM, or h AM/PM); the tokens
// left over are the date's. Nothing when a time is malformed.
std::optional<std::optional<TimeOfDay>> TakeTime(std::vector<DateToken>& tokens) {
    const auto isKind = [&tokens](std::size_t i, DateTokenKind k) {
        return i < tokens.size() && tokens[i].kind == k;
    };
    // The two layers of the result differ: an empty outer optional means a malformed time, an
    // empty inner one means that the text has no time at all.
    std::optional<TimeOfDay> time;
    std::vector<DateToken> rest;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool clock = isKind(i, DateTokenKind::Number) && isKind(i + 1, DateTokenKind::Colon);
        std::size_t next = i;
        TimeOfDay t;
        if (clock) {
            // A second time in the same text is refused, as is a colon without a number after it.
            if (time || !isKind(i + 2, DateTokenKind::Number)) return std::nullopt;
            t.hour = tokens[i].value;
            t.minute = tokens[i + 2].value;
            next = i + 3;
            if (isKind(next, DateTokenKind::Colon)) {
                if (!isKind(next + 1, DateTokenKind::Number)) return std::nullopt;
                t.second = tokens[next + 1].value;
                next += 2;
            }
        } else if (isKind(i, DateTokenKind::Number) &&
                   (isKind(i + 1, DateTokenKind::AmPm) ||
                    (isKind(i + 1, DateTokenKind::Separator) &&
                     isKind(i + 2, DateTokenKind::AmPm) &&
                     tokens[i + 1].kind == DateTokenKind::Separator))) {
            if (time) return std::nullopt;
            t.hour = tokens[i].value;
            next = i + 1;
        } else {
            // A colon or AM/PM that belongs to a time is consumed together with its number, so one
            // met here stands alone, as in "PM 3".
            if (tokens[i].kind == DateTokenKind::Colon || tokens[i].kind == DateTokenKind::AmPm) {
                return std::nullopt;
            }
            rest.push_back(tokens[i]);
            continue;
        }
        // Separators are passed over only to look for AM/PM; when none follows, next stays put and
        // they go to the date's tokens. For "10:30 pm" next is 3, after is 4, and next becomes 5.
        std::size_t after = next;
        while (isKind(after, DateTokenKind::Separator)) ++after;
        if (isKind(after, DateTokenKind::AmPm)) {
            t.amPm = tokens[after].value;
            next = after + 1;
        }
        time = t;
        // The loop's own increment then lands on next.
        i = next - 1;
    }
    tokens = std::move(rest);
    return time;
}

// With AM/PM the hour must be 1 to 12, and hour % 12 turns 12 into 0 before the PM half is added:
// 12 AM is 0, 12 PM is 12 and 3 PM is 15. The largest result, 86,399,000, fits an int.
std::optional<int> TimeMilliseconds(const TimeOfDay& t) {
    int hour = t.hour;
    if (t.amPm >= 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (t.amPm == 1 ? 12 : 0);
    }
    if (hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return ((hour * 60 + t.minute) * 60 + t.second) * 1000;
}

int FullYear(const DateToken& number) {
    // The digits typed decide, not the value: 24 becomes 2024, but 024 stays year 24, which
    // ValidDate then refuses. Of the short forms, 29 gives 2029 and 30 gives 1930.
    if (number.digits > 2) return number.value;
    return number.value < 30 ? 2000 + number.value : 1900 + number.value;
}

// A number above 31 cannot be a day or a month, so 45 counts as a year even with two digits.
bool LooksLikeYear(const DateToken& number) {
    return number.digits > 2 || number.value > 31;
}

// Gives a null QDate for a day that does not exist and for years outside 100 to 9999; callers test
// isValid to try another order or give up.
QDate ValidDate(int year, int month, int day) {
    const QDate date(year, month, day);
    return date.isValid() && year >= 100 && year <= 9999 ? date : QDate();
}

// True when the locale writes the month before the day in its short dates.
bool MonthFirst(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = format.indexOf(u'd');
    const qsizetype m = format.indexOf(u'M');
    // Only the first "d" and "M" matter: "M/d/yy" and "yyyy-MM-dd" are both month first,
    // "dd/MM/yyyy" is not.
    return m >= 0 && d >= 0 && m < d;
}

QDate DateFromNumbers(const std::vector<DateToken>& n, const QLocale& locale) {
    const int thisYear = QDate::currentDate().year();
    const bool monthFirst = MonthFirst(locale);
    if (n.size() == 2) {
        // A month and a year stand for the first of that month: 3/2024 is 1 March 2024.
        if (LooksLikeYear(n[1])) return ValidDate(FullYear(n[1]), n[0].value, 1);
        if (LooksLikeYear(n[0])) return ValidDate(FullYear(n[0]), n[1].value, 1);
        const QDate first = monthFirst ? ValidDate(thisYear, n[0].value, n[1].value)
                                       : ValidDate(thisYear, n[1].value, n[0].value);
        // The locale's order is preferred and the other is only a fallback: in a month-first
        // locale 2/3 is 3 February, while 13/2 has no month 13 and becomes 13 February.
        if (first.isValid()) return first;
        return monthFirst ? ValidDate(thisYear, n[1].value, n[0].value)
                          : ValidDate(thisYear, n[0].value, n[1].value);
    }
    if (n.size() == 3) {
        // With the year in front, the order is fixed as year, month, day, and the swapped order is
        // not tried.
        if (LooksLikeYear(n[0])) return ValidDate(FullYear(n[0]), n[1].value, n[2].value);
        const int year = FullYear(n[2]);
        const QDate first = monthFirst ? ValidDate(year, n[0].value, n[1].value)
                                       : ValidDate(year, n[1].value, n[0].value);
        if (first.isValid()) return first;
        return monthFirst ? ValidDate(year, n[1].value, n[0].value)
                          : ValidDate(year, n[0].value, n[1].value);
    }
    // A single number, or more than three, makes no date.
    return QDate();
}

QDate DateWithMonthName(int month, const std::vector<DateToken>& n) {
    if (n.size() == 1) {
        // "Jan 2024" is 1 January 2024, while "Jan 5" is the fifth in the current year.
        if (LooksLikeYear(n[0])) return ValidDate(FullYear(n[0]), month, 1);
        return ValidDate(QDate::currentDate().year(), month, n[0].value);
    }
    if (n.size() == 2) {
        // The first number is the year only when it alone looks like one, as in "2024 Jan 5".
        // Otherwise the year comes last, so "5 Jan 24" is 5 January 2024.
        if (LooksLikeYear(n[0]) && !LooksLikeYear(n[1])) {
            return ValidDate(FullYear(n[0]), month, n[1].value);
        }
        return ValidDate(FullYear(n[1]), month, n[0].value);
    }
    return QDate();
}

}  // namespace

std::optional<double> TextToNumber(const QString& text) {
    const QLocale locale;
    QString s = text.trimmed();
    bool negative = false;
    // Brackets already mean negative, so no further sign is stripped inside them and "(-5)" is no
    // number.
    if (s.startsWith(u'(') && s.endsWith(u')') && s.size() >= 2) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    bool signed_ = negative ? false : StripSign(s, locale, negative);
    const QString symbol = locale.currencySymbol();
    // The sign may stand before or after the currency symbol, but not in both places: with "$" as
    // symbol, "-$5" and "$-5" are both -5 and "-$-5" is refused.
    if (StripPrefix(s, symbol) && !signed_ && !negative) signed_ = StripSign(s, locale, negative);
    StripSuffix(s, symbol);
    // A trailing minus counts only when no sign or brackets came before. The symbol has been taken
    // off the end by now, so "5-$" works too.
    if (!signed_ && !negative &&
        (StripSuffix(s, QStringLiteral("-")) || StripSuffix(s, locale.negativeSign()))) {
        negative = true;
    }
    const std::optional<std::string> ascii = PlainNumber(s, locale);
    if (!ascii) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(ascii->data(), ascii->data() + ascii->size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too small gives 0; too large is no number the program can hold.
        const std::size_t e = ascii->find('e');
        // from_chars gives the same error for both cases, so the exponent's sign tells them apart:
        // 1e-400 gives 0 and 1e400 gives nothing.
        if (e == std::string::npos || e + 1 >= ascii->size() || (*ascii)[e + 1] != '-') {
            return std::nullopt;
        }
        value = 0;
    }
    return negative ? -value : value;
}

// The currency range is not looked at, so text that passes here can still make TextToCurrency
// throw.
bool IsNumeric(const QString& text) {
    return TextToNumber(text).has_value();
}

std::optional<double> TextToDateSerial(const QString& text) {
    const QLocale locale;
    std::optional<std::vector<DateToken>> tokens = TokeniseDate(text.trimmed(), locale);
    if (!tokens || tokens->empty()) return std::nullopt;
    const std::optional<std::optional<TimeOfDay>> time = TakeTime(*tokens);
    if (!time) return std::nullopt;

    std::vector<DateToken> numbers;
    int month = 0;
    // Separators and weekday names are dropped here; a weekday is not checked against the date.
    // The numbers keep their order in the text, which the date functions depend on.
    for (const DateToken& t : *tokens) {
        if (t.kind == DateTokenKind::Number) {
            numbers.push_back(t);
        } else if (t.kind == DateTokenKind::Month) {
            // Two month names in one text are refused, even when they are the same.
            if (month != 0) return std::nullopt;
            month = t.value;
        }
    }
    int milliseconds = 0;
    if (*time) {
        const std::optional<int> ms = TimeMilliseconds(**time);
        if (!ms) return std::nullopt;
        milliseconds = *ms;
    }
    QDate date;
    // Without a month or number there must be a time, so a weekday alone is no date.
    if (month == 0 && numbers.empty()) {
        if (!*time) return std::nullopt;
        // This is day 0 of the serial, so a time alone comes out as the bare fraction: 6:00 gives
        // 0.25.
        date = QDate(1899, 12, 30);
    } else {
        date = month != 0 ? DateWithMonthName(month, numbers) : DateFromNumbers(numbers, locale);
        if (!date.isValid()) return std::nullopt;
    }
    return VbDatePattern::JoinSerial(date, milliseconds);
}

// The answer can depend on today's date: "29 Feb" takes the current year and is a date only in a
// leap year.
bool IsDate(const QString& text) {
    return TextToDateSerial(text).has_value();
}

std::optional<double> TextToCurrency(const QString& text) {
    const std::optional<double> number = TextToNumber(text);
    if (!number) return std::nullopt;
    // The currency type holds 64-bit integers of ten-thousandths.
    constexpr double kLargestCurrency = 922337203685477.5807;
    if (std::fabs(*number) > kLargestCurrency) {
        throw AppError(RuntimeError::kOverflow, QStringLiteral("Overflow"));
    }
    // The product is taken at 15 significant digits, so that 0.00025 is the half it reads as.
    return Nearest(Val(GeneralNumber(*number * 10000.0))) / 10000.0;
}

}  // namespace General
