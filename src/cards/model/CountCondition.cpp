/*
 * Writes the engine condition that selects the cards counted in one row of a count.
 * CountRowCondition picks the form by the tally's grouping: a number range, a span of years, a
 * weekday or month test, or, without grouping, the entry's own text or values. Ungrouped numbers
 * and dates are first gathered into runs, so that neighbouring values become one range. An empty
 * result means that no condition can be written, whereas a condition that no row meets is written
 * out by Nothing. LikeEscaped and ContainingPattern also serve text searches elsewhere.
 */
#include "cards/model/CountCondition.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "cards/model/CountGrouping.h"
#include "cards/model/CountTally.h"
#include "cards/model/FieldKind.h"
#include "cards/model/SqlLiteral.h"
#include "platform/base/AppError.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/text/NumberText.h"

namespace {

// Half a millisecond in days: what a date-time loses when it is read as a date and time.
constexpr double kHalfMillisecond = 0.5 / 86400000.0;
constexpr double kMostMoney = 922337203685477.0;

QString Number(double value) {
    return General::ShortestRoundTrip(value);
}

// Both ends are values that the column can hold.
struct Limits {
    double Low;
    double High;
};

// The values a column of this type can hold, where a literal beyond them is refused.
std::optional<Limits> LimitsOf(jet::JetType type) {
    switch (type) {
        case jet::JetType::Byte:
            return Limits{0, 255};
        case jet::JetType::Integer:
            return Limits{-32768, 32767};
        case jet::JetType::Long:
            return Limits{-2147483648.0, 2147483647.0};
        case jet::JetType::Currency:
            return Limits{-kMostMoney, kMostMoney};
        case jet::JetType::Single:
            return Limits{-FLT_MAX, FLT_MAX};
        default:
            // Without limits, RangeCondition writes both bounds as they are.
            return std::nullopt;
    }
}

// A contradiction that is still readable condition text, so a range outside the column's values
// finds no card, which differs from the empty string for no condition.
QString Nothing(const QString& f) {
    return QStringLiteral("%1 IS NULL AND %1 IS NOT NULL").arg(f);
}

QString Joined(const QStringList& terms, const QString& f) {
    // With both bounds dropped, every value qualifies, but a null must still be kept out.
    return terms.isEmpty() ? f + QStringLiteral(" IS NOT NULL")
                           : terms.join(QStringLiteral(" AND "));
}

// lower <= v < upper on the column.
QString RangeCondition(const QString& f, double lower, double upper, jet::JetType type) {
    const double low = CountGrouping::RaisedToStorage(lower, type);
    const double high = CountGrouping::RaisedToStorage(upper, type);
    const std::optional<Limits> limits = LimitsOf(type);
    QStringList terms;
    // The upper bound is exclusive, so a high equal to the lowest value already leaves nothing.
    if (limits && (low > limits->High || high <= limits->Low)) return Nothing(f);
    // A bound that the column's type meets by itself is left out, since its literal could be
    // refused. For a Byte column with low 250 and high 300, the result is just ">= 250", as 300 is
    // beyond 255.
    if (!limits || low > limits->Low) terms << f + QStringLiteral(" >= ") + Number(low);
    if (!limits || high <= limits->High) terms << f + QStringLiteral(" < ") + Number(high);
    return Joined(terms, f);
}

QString DateText(const QDate& day) {
    return jet::DateLiteral(QDateTime(day, QTime(0, 0), Qt::UTC));
}

double DayNumber(const QDate& day) {
    return jet::DateToDayNumber(QDateTime(day, QTime(0, 0), Qt::UTC));
}

// The dates of the years first to before beyond. Before day 0 a day's times lie below its
// day number (-1.25 is 29 December 1899, 06:00), so such a day starts just above the day
// before it and ends at its own number.
QString YearCondition(const QString& f, int first, int beyond) {
    // Years 1 to 9999 can be asked for, and beyond is exclusive, so a span that ends before year 2
    // holds none of them.
    if (first > 9999 || beyond < 2) return Nothing(f);
    QStringList terms;
    if (first > 1) {
        const QDate from(first, 1, 1);
        // 1 January 1899 is day -363 and its times run from just above -364 to -363, so the year
        // starts with "> 31 December 1898". For 1900 the day number is 2 and a plain ">=" works.
        terms << (DayNumber(from) > 0 ? f + QStringLiteral(" >= ") + DateText(from)
                                      : f + QStringLiteral(" > ") + DateText(from.addDays(-1)));
    }
    if (beyond <= 9999) {
        const QDate before(beyond, 1, 1);
        // The same turn at the upper end: before 1899, the last day ends at its own number, -364,
        // so "<=" that day takes in its midnight and "<" would lose it.
        terms << (DayNumber(before) > 0
                      ? f + QStringLiteral(" < ") + DateText(before)
                      : f + QStringLiteral(" <= ") + DateText(before.addDays(-1)));
    }
    return Joined(terms, f);
}

// The values counted into entry, as runs that no other entry's value interrupts.
std::vector<std::pair<double, double>> RunsOf(const CountTally& tally, int entry) {
    std::vector<std::pair<double, int>> values;
    for (int i = 0; i < tally.EntryCount(); ++i) {
        for (const auto& [value, times] : tally.Entry(i).Values) values.emplace_back(value, i);
    }
    // Sorting by value across all entries puts a foreign value between two of this entry's own,
    // which is what ends a run.
    std::sort(values.begin(), values.end());
    std::vector<std::pair<double, double>> runs;
    // If the entry holds 1, 2 and 5 and another holds 3, the runs are 1 to 2 and 5 to 5; one range
    // from 1 to 5 would also take in the other entry's 3.
    for (size_t i = 0; i < values.size();) {
        size_t last = i;
        while (last + 1 < values.size() && values[last + 1].second == values[i].second) ++last;
        if (values[i].second == entry) runs.emplace_back(values[i].first, values[last].first);
        i = last + 1;
    }
    return runs;
}

bool IsWholeDay(double dayNumber) {
    return dayNumber == std::floor(dayNumber) && dayNumber > -657434.0 && dayNumber < 2958466.0;
}

QString RunCondition(const QString& f, std::pair<double, double> run, bool dates) {
    const auto [low, high] = run;
    // Date literals are used only when both ends are whole days; one end with a time sends the
    // whole run to the numeric form below.
    if (dates && IsWholeDay(low) && IsWholeDay(high)) {
        const QDate first = jet::DayNumberToDate(low).date();
        const QDate last = jet::DayNumberToDate(high).date();
        if (low == high) return f + QStringLiteral(" = ") + DateText(first);
        return f + QStringLiteral(" >= ") + DateText(first) + QStringLiteral(" AND ") + f +
               QStringLiteral(" <= ") + DateText(last);
    }
    if (dates) {
        // A date-time read to the millisecond: the file's value lies within half of one.
        return f + QStringLiteral(" >= ") + Number(low - kHalfMillisecond) +
               QStringLiteral(" AND ") + f + QStringLiteral(" <= ") +
               Number(high + kHalfMillisecond);
    }
    if (low == high) return f + QStringLiteral(" = ") + Number(low);
    return f + QStringLiteral(" >= ") + Number(low) + QStringLiteral(" AND ") + f +
           QStringLiteral(" <= ") + Number(high);
}

QString ValuesCondition(const CountTally& tally, int entry, const QString& f) {
    const std::vector<std::pair<double, double>> runs = RunsOf(tally, entry);
    const bool dates = tally.DataType() == CountDataType::kDate;
    // More than one run gives ORs at the top level, so a caller that joins this to another
    // condition with AND must put it in brackets.
    if (runs.size() == 1) return RunCondition(f, runs.front(), dates);
    QStringList alternatives;
    for (const auto& run : runs) {
        alternatives << QLatin1Char('(') + RunCondition(f, run, dates) + QLatin1Char(')');
    }
    return alternatives.join(QStringLiteral(" OR "));
}

QString TextCondition(const QString& text, const QString& f, int32_t kind) {
    // Text fields are matched by containment, so a card whose text merely includes the entry's
    // text is found too; other kinds need an equal value.
    if (kind == FieldKind::kText) {
        return f + QStringLiteral(" LIKE ") + ContainingPattern(text);
    }
    try {
        return f + QStringLiteral(" = ") + General::SqlLiteral(text, kind);
    } catch (const AppError&) {
        return {};  // a text that is no literal of the kind
    }
}

}  // namespace

QString LikeEscaped(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        // A wildcard in brackets stands for itself: "5*" becomes "5[*]". A closing bracket needs
        // no such treatment, as it has no meaning without an opening one.
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            escaped += QLatin1Char('[') + c + QLatin1Char(']');
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString ContainingPattern(const QString& text) {
    // Escaping comes before the outer stars are added; the other way round, they would be looked
    // for as characters.
    return jet::TextLiteral(QLatin1Char('*') + LikeEscaped(text) + QLatin1Char('*'));
}

QString CountRowCondition(const CountTally& tally, int entry, const CountedField& field) {
    // A closing bracket in the name would end the bracketed field name early, so such a field gets
    // no condition.
    if (entry < 0 || entry >= tally.EntryCount() || field.Name.isEmpty() ||
        field.Name.contains(u']')) {
        return {};
    }
    const QString f = QLatin1Char('[') + field.Name + QLatin1Char(']');
    const std::optional<CountGroup> group = tally.Group(entry);
    switch (tally.Grouping()) {
        case GroupKind::Ranges:
            if (!group) return {};
            return RangeCondition(f, group->Lower, group->Upper, field.Storage);
        case GroupKind::Years:
            if (!group) return {};
            return YearCondition(f, static_cast<int>(group->Lower), static_cast<int>(group->Upper));
        case GroupKind::Weekdays:
            // The count runs Monday 1 to Sunday 7, the engine Sunday 1 to Saturday 7.
            return QStringLiteral("DATEPART(\"w\", %1) = %2").arg(f).arg((entry + 1) % 7 + 1);
        case GroupKind::Months:
            // Entries count months from 0, the engine from 1, so entry 0 asks for month 1.
            return QStringLiteral("DATEPART(\"m\", %1) = %2").arg(f).arg(entry + 1);
        case GroupKind::None:
            break;
    }
    const TallyEntry& counted = tally.Entry(entry);
    if (tally.DataType() == CountDataType::kText) return TextCondition(counted.Text, f, field.Kind);
    // An entry without values has no runs, and ValuesCondition relies on at least one.
    if (counted.Values.empty()) return {};
    return ValuesCondition(tally, entry, f);
}
