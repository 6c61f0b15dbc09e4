#include "sheet/model/CellEntry.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"

namespace CellEntry {

namespace {

// The range of the runtime's currency type.
constexpr double kCurrencyLimit = 922337203685477.5807;

bool IsAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// True when the leading number of text is followed by nothing that holds a digit: the part up
// to the last digit reads whole as that same number.
bool RestHoldsNoDigit(const QString& text) {
    qsizetype lastDigit = text.size() - 1;
    while (lastDigit >= 0 && !IsAsciiDigit(text.at(lastDigit))) --lastDigit;
    if (lastDigit < 0) return true;
    const QString numberPart = text.left(lastDigit + 1);
    return General::ValReadsWhole(numberPart) && General::Val(numberPart) == General::Val(text);
}

bool ReadsAsLeadingNumber(const QString& text) {
    return std::nearbyint(General::Val(text)) != 0.0 && !text.contains(QLatin1Char(' ')) &&
           RestHoldsNoDigit(text);
}

std::optional<double> LocaleNumber(const QString& text) {
    if (auto number = General::TextToNumber(text)) return number;
    return General::TextToCurrency(text);
}

// The run of non-digit characters at the end of text.
QString UnitSuffix(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && !IsAsciiDigit(text.at(n - 1))) --n;
    return text.mid(n);
}

[[noreturn]] void RaiseOverflow() {
    throw AppError(RuntimeError::kOverflow, QStringLiteral("Overflow"));
}

// A number entry is read through the runtime's 32-bit whole number first: one whose nearest
// whole number lies beyond that range is refused, as the runtime refuses it.
void CheckWholeNumberRange(double number) {
    const double whole = std::nearbyint(number);
    if (!(whole >= std::numeric_limits<int32_t>::min() &&
          whole <= std::numeric_limits<int32_t>::max())) {
        RaiseOverflow();
    }
}

NumberEntry CurrencyEntry(const QString& text) {
    const std::optional<double> amount = General::TextToCurrency(text);
    if (!amount || std::fabs(*amount) > kCurrencyLimit) RaiseOverflow();
    return NumberEntry{*amount, QStringLiteral("Currency")};
}

}  // namespace

QString TrimSpaces(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

std::optional<NumberEntry> ReadNumber(const QString& text, const QString& currentFormat) {
    if (text.isEmpty()) return std::nullopt;
    const bool leadingNumber = ReadsAsLeadingNumber(text);
    const std::optional<double> localeNumber = leadingNumber ? std::nullopt : LocaleNumber(text);
    // A locale number that the leading-number reading does not read whole ("1,234", "(5)")
    // takes the locale's value, even where the lenient date reading would accept it too.
    const std::optional<double> date =
        localeNumber ? std::nullopt : General::TextToDateSerial(text);
    if (!leadingNumber && !date && !localeNumber) return std::nullopt;

    if (date && !text.contains(QLatin1Char('.'))) {
        return NumberEntry{
            *date, currentFormat.isEmpty() ? QStringLiteral("General Date") : currentFormat};
    }
    const QString& symbol = General::CurrencySymbol;
    if (symbol.size() == 1 && text.at(0) == symbol.at(0)) return CurrencyEntry(text);
    if (!leadingNumber && localeNumber) {
        CheckWholeNumberRange(*localeNumber);
        return NumberEntry{*localeNumber, currentFormat};
    }

    NumberEntry entry{General::Val(text), currentFormat};
    CheckWholeNumberRange(entry.value);
    if (text.endsWith(QLatin1Char('%'))) entry.value /= 100.0;
    const QString unit = UnitSuffix(text);
    if (!unit.isEmpty()) entry.numberFormat = QStringLiteral("#0.##") + unit;
    return entry;
}

}  // namespace CellEntry
