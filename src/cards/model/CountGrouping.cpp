/*
 * Turns a smallest and largest value, or a start and width typed by hand, into equal half-open
 * groups and the texts that name them. Propose and FromTyped settle start, width, decimals and
 * group count; RangeBounds spreads the first two into groups + 1 numbers, and RangeLabels words
 * those numbers. Bounds adjusted by LoweredToAmount must be adjusted before the labels are made,
 * or the two would disagree. The functions keep no state between calls, but texts are shown and
 * read by the locale in force.
 */
#include "cards/model/CountGrouping.h"

#include <QLocale>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/base/AppError.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"
#include "platform/text/VbFormat.h"

namespace CountGrouping {
namespace {

constexpr int32_t kMostDecimals = 15;

QString Shown(double value, const QString& format) {
    return VbFormat(QVariant(value), format);
}

// The decimals of a number in its general form ("1.5E-05" has 6).
int32_t DecimalsOf(double value) {
    const QString text = General::GeneralNumber(value);
    const qsizetype exponentAt = text.indexOf(QLatin1Char('E'));
    const QString mantissa = exponentAt < 0 ? text : text.left(exponentAt);
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    int32_t decimals = point < 0 ? 0 : static_cast<int32_t>(mantissa.size() - point - 1);
    // A negative exponent adds decimals and a positive one takes them away: "1.5E-05" gives 1 + 5
    // = 6, while "1.5E+20" gives 1 - 20, which the clamp lifts to 0.
    if (exponentAt >= 0) decimals -= text.mid(exponentAt + 1).toInt();
    return std::clamp(decimals, 0, kMostDecimals);
}

// A number at 15 significant digits: 0.3 - 0.1 is the 0.2 it reads as.
double AtFifteenDigits(double value) {
    return QString::number(value, 'g', 15).toDouble();
}

double Step(int32_t decimals) {
    return std::pow(10.0, -std::clamp(decimals, 0, kMostDecimals));
}

// The numbers of the labels in the order they read: lower, upper, lower, upper...
std::vector<double> LabelNumbers(const std::vector<double>& bounds, int32_t decimals) {
    std::vector<double> numbers;
    // Each group gives two numbers: bounds 3, 7, 11 at no decimals become 3, 6, 7, 10. The last
    // bound only closes the last group, and testing k + 1 keeps an empty list from wrapping below
    // zero.
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        numbers.push_back(bounds[k]);
        numbers.push_back(AtFifteenDigits(bounds[k + 1] - Step(decimals)));
    }
    return numbers;
}

// A shown number read back: as a number, or as an amount of money when amounts keep the
// decimals asked for; nothing for a text that is neither (a percentage, a pattern's words).
std::optional<double> ReadBack(const QString& text, int32_t decimals) {
    if (const std::optional<double> number = General::TextToNumber(text)) return number;
    // An amount holds four decimals at most, so with more asked for, reading the text as money
    // would report a loss that the text itself does not have.
    if (decimals > 4) return std::nullopt;
    try {
        return General::TextToCurrency(text);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

// True when two neighbouring numbers that differ would read alike, or when a shown number
// that reads back as an amount has lost one of the decimals asked for.
bool ShowsBadly(const std::vector<double>& numbers, const QStringList& texts, int32_t decimals) {
    for (size_t i = 0; i + 1 < numbers.size(); ++i) {
        // Equal numbers may read alike: whole groups of width 1 give 3, 3, 4, 4, and "3 - 3" is a
        // proper label.
        if (numbers[i] != numbers[i + 1] &&
            texts[static_cast<qsizetype>(i)] == texts[static_cast<qsizetype>(i + 1)]) {
            return true;
        }
    }
    const double scale = std::pow(10.0, std::clamp(decimals, 0, kMostDecimals));
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::optional<double> read = ReadBack(texts[static_cast<qsizetype>(i)], decimals);
        // A text that cannot be read back is judged by the neighbour test above alone.
        if (!read) continue;
        const double wanted = std::round(numbers[i] * scale) / scale;
        // Half a unit of the last decimal is the tolerance: at two decimals, 1.25 shown as "1.3"
        // is off by 0.05, more than 0.005, and so shows badly.
        if (std::fabs(*read - wanted) > 0.5 / scale) return true;
    }
    return false;
}

QStringList Joined(const QStringList& texts) {
    QStringList labels;
    for (qsizetype i = 0; i + 1 < texts.size(); i += 2) {
        labels << texts[i] + QStringLiteral(" - ") + texts[i + 1];
    }
    return labels;
}

QString FixedPattern(int32_t decimals) {
    return decimals <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
}

}  // namespace

int32_t DecimalsShown(const QString& text) {
    const QString point = QLocale().decimalPoint();
    const qsizetype at = text.indexOf(point);
    if (at < 0) return 0;
    int32_t digits = 0;
    // Counting stops at the first character that is not a digit, so a sign or unit after the
    // number adds nothing.
    for (qsizetype i = at + point.size(); i < text.size() && text[i].isDigit(); ++i) ++digits;
    return digits;
}

Bounds Propose(double dataMin, double dataMax, int32_t groups, const QString& format, bool years) {
    if (dataMax < dataMin) std::swap(dataMin, dataMax);
    Bounds bounds;
    bounds.NumberOfGroups = std::max(groups, 1);
    const double n = bounds.NumberOfGroups;
    const QString shown = years ? QString() : format;
    // Years are whole, so their groups always are: one year at least.
    if (years || (dataMax - dataMin + 1) / n >= 1) {
        bounds.MinValue = std::floor(dataMin);
        // The top of a group is not part of it, so the width must exceed the span divided by n.
        // For 0 to 20 in five groups, a width of 4 would end at 20 and leave that value out;
        // Int(20 / 5) + 1 = 5 ends at 25.
        bounds.SizeOfInterval = std::floor((dataMax - bounds.MinValue) / n) + 1;
    } else {
        bounds.MinValue = dataMin;
        const int32_t decimals = DecimalsShown(Shown(dataMin, shown));
        // One step of the smallest value's last shown decimal keeps the largest value below the
        // top: 0.2 to 0.8 in five groups gives 0.6 / 5 + 0.1 = 0.22, ending at 1.3.
        bounds.SizeOfInterval = (dataMax - dataMin) / n + Step(decimals);
    }
    bounds.NumberOfDecimalPlaces =
        years ? 0
              : std::max(DecimalsShown(Shown(bounds.MinValue, shown)),
                         DecimalsShown(Shown(bounds.SizeOfInterval, shown)));
    return bounds;
}

Bounds FromTyped(double minValue, double size, double dataMax, const QString& format, bool years) {
    Bounds bounds;
    if (years) {
        minValue = std::floor(minValue);
        size = std::max(1.0, std::floor(size));
    }
    bounds.MinValue = minValue;
    bounds.SizeOfInterval = size;
    const double divisor = std::max(size, 0.001);
    // The extra group takes in a largest value that falls on a bound: from 0 by 5 up to 20 is
    // Int(4) + 1 = 5 groups.
    const double reach = std::floor((dataMax - minValue) / divisor) + 1;
    // The clamp works on doubles before the cast, since a huge or non-finite reach would not fit
    // an int32_t.
    bounds.NumberOfGroups =
        static_cast<int32_t>(std::clamp(std::isfinite(reach) ? reach : kMostManualGroups,
                                        double(kFewestGroups), double(kMostManualGroups)));
    if (!years) {
        // The format may hide decimals that were typed: 0.25 under "0.0" shows one, and DecimalsOf
        // still finds two.
        bounds.NumberOfDecimalPlaces =
            std::max({DecimalsShown(Shown(minValue, format)), DecimalsShown(Shown(size, format)),
                      DecimalsOf(minValue), DecimalsOf(size)});
    }
    return bounds;
}

std::vector<double> RangeBounds(double bottom, double size, int32_t groups) {
    std::vector<double> bounds;
    for (int32_t k = 0; k <= groups; ++k) {
        // Multiplying afresh for each bound keeps rounding errors from adding up along the groups.
        bounds.push_back(AtFifteenDigits(bottom + k * size));
    }
    return bounds;
}

double RaisedToStorage(double bound, jet::JetType type) {
    switch (type) {
        case jet::JetType::Byte:
        case jet::JetType::Integer:
        case jet::JetType::Long:
            return std::ceil(bound);
        case jet::JetType::Currency: {
            // Rounding to the nearest unit and then correcting, rather than rounding up at once,
            // keeps a tiny error in the product from adding a whole unit. 1.23452 gives 12345
            // units, which is below the bound, so 1.2346 is returned.
            const double units = std::nearbyint(bound * 10000.0);
            const double amount = units / 10000.0;
            return amount < bound ? (units + 1) / 10000.0 : amount;
        }
        case jet::JetType::Single: {
            float single = static_cast<float>(bound);
            // The cast goes to the nearest single, which may lie below the bound: 0.7 becomes
            // about 0.69999999 and is moved up to about 0.70000005.
            if (static_cast<double>(single) < bound) single = std::nextafter(single, FLT_MAX);
            return single;
        }
        default:
            return bound;
    }
}

double LoweredToAmount(double bound) {
    const double units = std::nearbyint(bound * 10000.0);
    const double amount = units / 10000.0;
    // The mirror of the amount case in RaisedToStorage: 1.23456 rounds to 12346 units, which is
    // above the bound, so 1.2345 is returned.
    return amount > bound ? (units - 1) / 10000.0 : amount;
}

QStringList RangeLabels(const std::vector<double>& bounds, int32_t decimals,
                        const QString& format) {
    decimals = std::clamp(decimals, 0, kMostDecimals);
    std::vector<double> numbers = LabelNumbers(bounds, decimals);
    QStringList texts;
    for (const double number : numbers) texts << Shown(number, format);
    if (!ShowsBadly(numbers, texts, decimals)) return Joined(texts);
    // The pattern hides what tells the groups apart: show the decimals themselves, more of
    // them while neighbours still read alike.
    for (int32_t shown = decimals; shown <= kMostDecimals; ++shown) {
        // The upper ends depend on the decimals and are worked out again: below a bound of 0.25
        // they read 0.15 at one decimal and 0.24 at two. If no pass succeeds, the texts at 15
        // decimals stand.
        numbers = LabelNumbers(bounds, shown);
        texts.clear();
        for (const double number : numbers) texts << Shown(number, FixedPattern(shown));
        if (!ShowsBadly(numbers, texts, shown)) break;
    }
    return Joined(texts);
}

}  // namespace CountGrouping
