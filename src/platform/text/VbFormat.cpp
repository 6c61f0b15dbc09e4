/*
 * Turns a QVariant and a VB-style format string into text. VbFormat reduces the value to a kind
 * and a double, then treats the format as empty, as a named format or, failing both, as a pattern
 * whose section follows the value's sign. Dates travel as serials and go to VbDatePattern, numbers
 * to VbNumberPattern. VbNumberFormat parses the format once for repeated numbers and hands named
 * formats and date sections back to VbFormat. The section choice in PatternText and
 * VbNumberFormat::Format must stay the same, or the two routes give different text.
 */
#include "platform/text/VbFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <array>

#include "platform/text/LocaleConversions.h"
#include "platform/text/VbDatePattern.h"
#include "platform/text/VbNumberPattern.h"

namespace {

using VbDatePattern::DateParts;

enum class ValueKind { Null, Number, Date, Boolean, Text };

struct FormatValue {
    ValueKind kind = ValueKind::Null;
    double number = 0.0;  // the number, the date serial, or -1 / 0 for a Boolean
    QString text;
};

bool IsNumberType(int typeId) {
    switch (typeId) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

// textOnly false keeps a text as text: no format, or a text pattern.
FormatValue Classify(const QVariant& value, bool convertText) {
    FormatValue v;
    if (!value.isValid() || value.isNull()) return v;
    const int type = value.typeId();
    if (type == QMetaType::Bool) {
        v.kind = ValueKind::Boolean;
        v.number = value.toBool() ? -1.0 : 0.0;
    } else if (type == QMetaType::QDateTime) {
        v.kind = ValueKind::Date;
        v.number = DateToSerial(value.toDateTime());
    } else if (type == QMetaType::QDate) {
        v.kind = ValueKind::Date;
        // A date alone is taken as midnight, so its serial has no fraction. UTC has no
        // daylight-saving gap in which midnight might not exist.
        v.number = DateToSerial(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC));
    } else if (type == QMetaType::QTime) {
        v.kind = ValueKind::Date;
        // A time alone is put on the base day, which leaves just the fraction: 06:00 becomes 0.25.
        v.number =
            VbDatePattern::JoinSerial(QDate(1899, 12, 30), value.toTime().msecsSinceStartOfDay());
    } else if (IsNumberType(type)) {
        v.kind = ValueKind::Number;
        v.number = value.toDouble();
    } else {
        v.kind = ValueKind::Text;
        v.text = value.toString();
        // For an empty format or a text pattern the text must survive as written: "007" with
        // "@@@@" gives " 007", whose zeros would be lost if it became the number 7.
        if (!convertText) return v;
        // The number reading is tried first, so text that reads both ways counts as a number. If
        // neither fits, the kind stays Text.
        if (const auto number = General::TextToNumber(v.text)) {
            v.kind = ValueKind::Number;
            v.number = *number;
        } else if (const auto serial = General::TextToDateSerial(v.text)) {
            v.kind = ValueKind::Date;
            v.number = *serial;
        }
    }
    return v;
}

// The sections of a format, split at ";" outside quotes and escapes; at most four.
QStringList SplitSections(const QString& format) {
    QStringList sections(1);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < format.size()) {
            // The backslash is kept with its character, as quotes are, because the pattern readers
            // parse the section again; without it "\0" would turn into a digit place.
            sections.back() += c;
            sections.back() += format[++i];
            continue;
        } else if (c == u';' && !quoted) {
            if (sections.size() == 4) break;
            sections.append(QString());
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

QString DateText(double serial, const QLocale& locale,
                 QString (*form)(const DateParts&, const QLocale&)) {
    const std::optional<DateParts> parts = VbDatePattern::SplitSerial(serial);
    return parts ? form(*parts, locale) : VbNumberPattern::GeneralForm(serial, locale);
}

QString DatePatternText(double serial, const QString& pattern, const QLocale& locale,
                        int firstDayOfWeek, int firstWeekOfYear) {
    const std::optional<DateParts> parts = VbDatePattern::SplitSerial(serial);
    if (!parts) return VbNumberPattern::GeneralForm(serial, locale);
    return VbDatePattern::Apply(*parts, pattern, locale, firstDayOfWeek, firstWeekOfYear);
}

QString GeneralText(const FormatValue& v, const QLocale& locale) {
    switch (v.kind) {
        case ValueKind::Null:
            return QString();
        case ValueKind::Boolean:
            return v.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case ValueKind::Date:
            return DateText(v.number, locale, VbDatePattern::GeneralDate);
        case ValueKind::Text:
            return v.text;
        case ValueKind::Number:
            break;
    }
    return VbNumberPattern::GeneralForm(v.number, locale);
}

// A named format's text, or nothing when the format is not a name.
std::optional<QString> NamedFormat(const QString& name, double x, const QLocale& locale,
                                   int firstDayOfWeek, int firstWeekOfYear) {
    const auto is = [&name](const char* candidate) {
        return name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
    };
    // These patterns have a single section, so a negative number needs its own "-": -0.256 as
    // Percent gives "-25.60%".
    const auto pattern = [&](QStringView p) { return VbNumberPattern::Apply(x, p, true, locale); };
    if (is("General Number")) return VbNumberPattern::GeneralForm(x, locale);
    if (is("Currency")) return VbNumberPattern::CurrencyForm(x, locale);
    if (is("Fixed")) return pattern(u"0.00");
    if (is("Standard")) return pattern(u"#,##0.00");
    if (is("Percent")) return pattern(u"0.00%");
    if (is("Scientific")) return pattern(u"0.00E+00");
    if (is("Yes/No")) return x != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (is("True/False")) return x != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (is("On/Off")) return x != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    if (is("General Date")) return DateText(x, locale, VbDatePattern::GeneralDate);
    if (is("Long Date")) return DateText(x, locale, VbDatePattern::LongDate);
    if (is("Short Date")) return DateText(x, locale, VbDatePattern::ShortDate);
    if (is("Long Time")) return DateText(x, locale, VbDatePattern::LongTime);
    if (is("Medium Date")) {
        return DatePatternText(x, QStringLiteral("dd-mmm-yy"), locale, firstDayOfWeek,
                               firstWeekOfYear);
    }
    if (is("Medium Time")) {
        return DatePatternText(x, QStringLiteral("hh:mm AMPM"), locale, firstDayOfWeek,
                               firstWeekOfYear);
    }
    if (is("Short Time")) {
        return DatePatternText(x, QStringLiteral("hh:mm"), locale, firstDayOfWeek, firstWeekOfYear);
    }
    // Callers rely on this to tell a name from a pattern; VbNumberFormat's constructor passes 0.0
    // just to get that answer.
    return std::nullopt;
}

// A text pattern: "@" a character or a blank, "&" a character or nothing, "<" lower case,
// ">" upper case, "!" fills the places from the left; places fill from the right otherwise.
QString TextPattern(const QString& text, const QStringList& sections) {
    const QString& section = text.isEmpty() && sections.size() >= 2 ? sections[1] : sections[0];
    struct Piece {
        QString literal;
        QChar place;  // '@', '&' or none
    };
    std::vector<Piece> pieces;
    bool lower = false, upper = false, leftFirst = false;
    int places = 0;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            pieces.push_back({section.mid(i + 1, end - i - 1), {}});
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < section.size()) pieces.push_back({QString(section[++i]), {}});
        } else if (c == u'@' || c == u'&') {
            pieces.push_back({{}, c});
            ++places;
        } else if (c == u'<') {
            lower = true;
        } else if (c == u'>') {
            upper = true;
        } else if (c == u'!') {
            leftFirst = true;
        } else {
            pieces.push_back({QString(c), {}});
        }
    }
    // This is how text that could not be converted passes through a number pattern: "abc" with
    // "0.00" gives "abc".
    if (places == 0) return text;
    // Case is changed before the lengths are measured, since it can alter them: "ß" becomes "SS".
    // With both marks, upper case wins.
    const QString source = upper ? text.toUpper() : lower ? text.toLower() : text;
    const qsizetype extra = std::max<qsizetype>(0, source.size() - places);
    QString out;
    int placeIndex = 0;
    for (const Piece& piece : pieces) {
        if (piece.place.isNull()) {
            out += piece.literal;
            continue;
        }
        // Index into source of this place's character.
        const qsizetype at = leftFirst ? placeIndex : source.size() - places + placeIndex;
        // Text longer than the places puts its surplus before the first place: "12345" with
        // "@@-@@" has one extra character and gives "123-45".
        if (!leftFirst && placeIndex == 0 && extra > 0) out += source.left(extra);
        // Filling from the right, short text makes the index negative at first: "ab" with "@@@"
        // starts at -1 and gives " ab". Filling from the left, the index runs past the end
        // instead: "ab ".
        if (at >= 0 && at < source.size()) {
            out += source[at];
        } else if (piece.place == u'@') {
            out += u' ';
        }
        ++placeIndex;
        if (leftFirst && placeIndex == places && extra > 0) out += source.mid(places);
    }
    return out;
}

// Decides whether Classify may convert text. A digit place in one section rules out the text
// reading for the whole format, so "@;0" is not a text pattern.
bool IsTextPattern(const QString& format) {
    if (VbNumberPattern::HasDigitPlaceholder(format)) return false;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\') {
            ++i;
        } else if (!quoted && (c == u'@' || c == u'&')) {
            return true;
        }
    }
    return false;
}

QString PatternText(const FormatValue& v, const QString& format, const QLocale& locale,
                    int firstDayOfWeek, int firstWeekOfYear) {
    const QStringList sections = SplitSections(format);
    if (v.kind == ValueKind::Text) return TextPattern(v.text, sections);
    if (v.kind == ValueKind::Null) {
        // Null shows something only through a fourth section, which is applied as if to 0.
        return sections.size() == 4 ? VbNumberPattern::Apply(0, sections[3], false, locale)
                                    : QString();
    }
    const double x = v.number;
    qsizetype chosen = 0;
    bool withSign = true;
    // The unrounded value is tested, so -0.001 with "0;(0)" gives "(0)". The negative section
    // brings its own marks, hence no sign: -5 gives "(5)". If it is empty, the first section is
    // used with a sign: "0;" gives "-5".
    if (x < 0 && sections.size() >= 2 && !sections[1].isEmpty()) {
        chosen = 1;
        withSign = false;
    } else if (x == 0 && sections.size() >= 3 && !sections[2].isEmpty()) {
        chosen = 2;
    }
    const QString& section = sections[chosen];
    // A digit place wins over date letters, which then stand as literals: "0 d" shows 12 as "12
    // d".
    if (!VbNumberPattern::HasDigitPlaceholder(section) && VbDatePattern::HasDateToken(section)) {
        return DatePatternText(x, section, locale, firstDayOfWeek, firstWeekOfYear);
    }
    return VbNumberPattern::Apply(x, section, withSign, locale);
}

}  // namespace

QString VbFormat(const QVariant& value, const QString& format, int firstDayOfWeek,
                 int firstWeekOfYear) {
    const QLocale locale;
    // Qt counts Monday 1 to Sunday 7, while the parameter counts Sunday 1 to Saturday 7: Sunday
    // gives 7 % 7 + 1 = 1, Monday gives 2.
    if (firstDayOfWeek == 0) firstDayOfWeek = static_cast<int>(locale.firstDayOfWeek()) % 7 + 1;
    // This must follow the locale lookup; in the other order 0 would become Sunday and never reach
    // the locale.
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7) firstDayOfWeek = 1;
    if (firstWeekOfYear < 1 || firstWeekOfYear > 3) firstWeekOfYear = 1;

    const FormatValue v = Classify(value, !format.isEmpty() && !IsTextPattern(format));
    if (format.isEmpty()) return GeneralText(v, locale);
    // The name is looked up before the kind is checked, because null is empty for a name but may
    // have a fourth section in a pattern. For null and unconverted text the result computed from 0
    // is dropped.
    if (std::optional<QString> named =
            NamedFormat(format, v.number, locale, firstDayOfWeek, firstWeekOfYear)) {
        if (v.kind == ValueKind::Null) return QString();
        if (v.kind == ValueKind::Text) return v.text;
        return *named;
    }
    return PatternText(v, format, locale, firstDayOfWeek, firstWeekOfYear);
}

// The three modes exclude one another, and sections_ is filled just for a pattern. Format must
// therefore test general_ and named_ before it indexes sections_.
VbNumberFormat::VbNumberFormat(const QString& format, const QLocale& locale)
    : format_(format), point_(locale.decimalPoint()), group_(locale.groupSeparator()) {
    general_ = format.isEmpty();
    if (general_) return;
    named_ = NamedFormat(format, 0.0, locale, 1, 1).has_value();
    if (named_) return;
    for (const QString& section : SplitSections(format)) {
        // This is the same test as in PatternText. SplitSections returns at least one section,
        // which makes sections_[0] valid in Format.
        const bool isDate =
            !VbNumberPattern::HasDigitPlaceholder(section) && VbDatePattern::HasDateToken(section);
        sections_.push_back({isDate, VbNumberPattern::Pattern(section), section.isEmpty()});
    }
}

// The choice of section is PatternText's for a number.
QString VbNumberFormat::Format(double value) const {
    if (general_) return VbNumberPattern::GeneralForm(value, point_);
    if (named_) return VbFormat(value, format_);
    size_t chosen = 0;
    bool withSign = true;
    if (value < 0 && sections_.size() >= 2 && !sections_[1].isEmpty) {
        chosen = 1;
        withSign = false;
    } else if (value == 0 && sections_.size() >= 3 && !sections_[2].isEmpty) {
        chosen = 2;
    }
    const Section& section = sections_[chosen];
    if (section.isDate) return VbFormat(value, format_);
    return section.pattern.Apply(value, withSign, point_, group_);
}

double DateToSerial(const QDateTime& dateTime) {
    return VbDatePattern::JoinSerial(dateTime.date(), dateTime.time().msecsSinceStartOfDay());
}

QDateTime SerialToDate(double serial) {
    const std::optional<DateParts> parts = VbDatePattern::SplitSerial(serial);
    if (!parts) return QDateTime();
    // addSecs wraps at midnight without moving the date, so seconds must be below 86400 for the
    // date and time to belong together.
    return QDateTime(parts->date, QTime(0, 0).addSecs(parts->seconds), Qt::UTC);
}
