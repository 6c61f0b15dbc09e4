/*
 * Converts doubles to and from text without consulting the locale. Reading first strips blanks,
 * then an optional sign and prefix choose between the radix reader and the decimal reader, and
 * both report how many stripped characters they used. That count and the digit flag let the same
 * reading serve both the value and the check that nothing was left over. Writing goes through
 * std::to_chars, either at 15 significant digits laid out by hand or in the shortest form that
 * reads back the same. No state is kept between calls.
 */
#include "platform/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace General {

namespace {

// What the leading-number reading found in a text stripped of the blanks it ignores.
struct LeadingNumber {
    double value = 0.0;
    // Counted from the start of the stripped text, sign and prefix included, so it compares
    // directly with that text's size.
    qsizetype consumed = 0;  // characters of the stripped text that belong to the number
    bool hasDigits = false;  // a number was there at all
};

bool IsIgnoredBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

QString StripIgnoredBlanks(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (!IsIgnoredBlank(c)) kept.append(c);
    }
    return kept;
}

// Accepts ASCII digits only, unlike QChar::isDigit, so an accepted character can be cast to char
// for std::from_chars.
bool IsDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Gives -1 for a character that is no digit in this radix, which ends the number: in octal, an 8
// stops the reading.
int DigitValue(QChar c, int radix) {
    int v = -1;
    if (c >= u'0' && c <= u'9') {
        v = c.unicode() - u'0';
    } else if (c >= u'a' && c <= u'f') {
        v = c.unicode() - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        v = c.unicode() - u'A' + 10;
    }
    return v >= 0 && v < radix ? v : -1;
}

// "&H" hex or "&O" octal digits from pos, read as a two's-complement integer: 16-bit when the
// digits fit in 16 bits (at most four hex digits), else 32-bit (the low 32 bits are kept).
LeadingNumber ReadRadixInteger(const QString& s, qsizetype pos, int radix) {
    LeadingNumber result;
    uint32_t bits = 0;
    bool beyondShort = false;
    int digits = 0;
    qsizetype i = pos;
    for (; i < s.size(); ++i) {
        const int d = DigitValue(s[i], radix);
        if (d < 0) break;
        // Tested before the multiplication and kept once set, because bits can wrap past 32 bits
        // on a long number and look small again.
        beyondShort = beyondShort || bits > 0xFFFFu / static_cast<uint32_t>(radix) ||
                      bits * radix + d > 0xFFFFu;
        bits = bits * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
        ++digits;
    }
    if (digits == 0) return result;
    // Hex goes by digit count and octal by value: &HFFFF gives -1 but &H0FFFF gives 65535, while
    // &O177777 gives -1 and &O200000 gives 65536.
    const bool fitsShort = radix == 16 ? digits <= 4 : !beyondShort;
    result.value = fitsShort ? static_cast<double>(static_cast<int16_t>(bits & 0xFFFF))
                             : static_cast<double>(static_cast<int32_t>(bits));
    result.consumed = i;
    result.hasDigits = true;
    return result;
}

// Digits with at most one "." and an optional E or D exponent, from pos.
LeadingNumber ReadDecimal(const QString& s, qsizetype pos, bool negative) {
    LeadingNumber result;
    // std::from_chars takes a leading minus but rejects a leading plus, so only the minus is
    // carried over.
    std::string ascii = negative ? "-" : "";
    qsizetype i = pos;
    bool sawPoint = false;
    bool mantissaHasDigit = false;
    bool mantissaNonZero = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (IsDecimalDigit(c)) {
            mantissaHasDigit = true;
            mantissaNonZero = mantissaNonZero || c != u'0';
            ascii.push_back(static_cast<char>(c.unicode()));
        } else if (c == u'.' && !sawPoint) {
            sawPoint = true;
            ascii.push_back('.');
        } else {
            break;
        }
    }
    // A lone "." or sign is not a number, so consumed stays 0 and hasDigits false.
    if (!mantissaHasDigit) return result;
    result.consumed = i;
    result.hasDigits = true;

    bool exponentNegative = false;
    if (i < s.size() && QStringView(u"EeDd").contains(s[i])) {
        qsizetype j = i + 1;
        std::string exponent;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) {
            exponentNegative = s[j] == u'-';
            exponent.push_back(static_cast<char>(s[j].unicode()));
            ++j;
        }
        const qsizetype digitsStart = j;
        while (j < s.size() && IsDecimalDigit(s[j])) {
            exponent.push_back(static_cast<char>(s[j].unicode()));
            ++j;
        }
        // An exponent letter without digits stays unread: "1E+" gives 1 with consumed 1, so
        // ValReadsWhole refuses it. A "D" is written as "e", the form std::from_chars knows.
        if (j > digitsStart) {
            ascii += 'e' + exponent;
            result.consumed = j;
        }
    }

    double value = 0.0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // On a range error std::from_chars leaves value unmodified, so the result has to be chosen
    // here.
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: the largest double, or 0 for an underflow.
        const bool huge = mantissaNonZero && !exponentNegative;
        value = huge ? std::numeric_limits<double>::max() : 0.0;
        if (negative) value = -value;
    }
    (void)end;
    result.value = value;
    return result;
}

LeadingNumber ReadLeadingNumber(const QString& stripped) {
    qsizetype pos = 0;
    bool negative = false;
    if (pos < stripped.size() && (stripped[pos] == u'+' || stripped[pos] == u'-')) {
        negative = stripped[pos] == u'-';
        ++pos;
    }
    if (pos + 1 < stripped.size() && stripped[pos] == u'&') {
        const QChar prefix = stripped[pos + 1].toUpper();
        if (prefix == u'H' || prefix == u'O') {
            LeadingNumber n = ReadRadixInteger(stripped, pos + 2, prefix == u'H' ? 16 : 8);
            // The sign applies after the two's-complement reading, so "-&HFFFF" gives 1.
            if (negative) n.value = -n.value;
            return n;
        }
    }
    return ReadDecimal(stripped, pos, negative);
}

// Digits and decimal exponent of value rounded to 15 significant digits: value =
// 0.d1d2d3... x 10^(exponent + 1), trailing zeros removed.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;  // of the first digit
};

// Needs a finite magnitude without a sign, since a minus would land among the digits. One digit
// before the point and 14 after it make the 15: 0.1 + 0.2 prints as 3.00000000000000e-01 and
// leaves digits "3" with exponent -1.
SignificantDigits FifteenDigits(double magnitude) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    (void)ec;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));  // d.ddde±XX
    SignificantDigits result;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') result.digits.push_back(text[i]);
    }
    const char* exponent = buffer + e + 1;
    // std::from_chars reads the minus of "-05" but would fail on a plus.
    if (*exponent == '+') ++exponent;
    std::from_chars(exponent, end, result.exponent);
    while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
    return result;
}

QString NonFiniteText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

}  // namespace

double Val(const QString& text) {
    return ReadLeadingNumber(StripIgnoredBlanks(text)).value;
}

// The digit test matters for an empty or all-blank text, where consumed and size are both 0.
bool ValReadsWhole(const QString& text) {
    const QString stripped = StripIgnoredBlanks(text);
    const LeadingNumber n = ReadLeadingNumber(stripped);
    return n.hasDigits && n.consumed == stripped.size();
}

QString GeneralNumber(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    // Negative zero compares equal too, so it never prints as "-0".
    if (value == 0.0) return QStringLiteral("0");
    // A whole number below 10^15 keeps every digit in 15 significant ones: its digits are the
    // form.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        char digits[24];
        const auto [end, ec] =
            std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
        (void)ec;
        return QString::fromLatin1(digits, end - digits);
    }
    const SignificantDigits sig = FifteenDigits(std::fabs(value));
    std::string out = value < 0 ? "-" : "";
    const int n = static_cast<int>(sig.digits.size());
    // The exponent is taken after rounding, so 999999999999999.9, though below 10^15, becomes
    // "1E+15".
    if (sig.exponent < -4 || sig.exponent >= 15) {
        out += sig.digits[0];
        if (n > 1) out += '.' + sig.digits.substr(1);
        const int e = std::abs(sig.exponent);
        out += sig.exponent < 0 ? "E-" : "E+";
        if (e < 10) out += '0';
        out += std::to_string(e);
    } else if (sig.exponent < 0) {
        // For 0.00015 the digits are "15" and the exponent is -4, so three zeros follow the point.
        out += "0." + std::string(static_cast<std::size_t>(-sig.exponent - 1), '0') + sig.digits;
    } else if (n <= sig.exponent + 1) {
        // Reached when rounding made the value whole: 2.9999999999999996 gives "3". Zeros removed
        // from the digits are put back up to the units place.
        out += sig.digits + std::string(static_cast<std::size_t>(sig.exponent + 1 - n), '0');
    } else {
        // For 1234.5 the digits are "12345" and the exponent is 3, so four digits go before the
        // point.
        out += sig.digits.substr(0, sig.exponent + 1) + '.' + sig.digits.substr(sig.exponent + 1);
    }
    return QString::fromLatin1(out);
}

QString Str(double value) {
    const QString text = GeneralNumber(value);
    // Negative zero has its sign bit set but prints as "0", so it gets the blank as well.
    return std::signbit(value) && value != 0.0 ? text : u' ' + text;
}

QString ShortestRoundTrip(double value) {
    if (std::isnan(value)) return QStringLiteral("0");
    if (std::isinf(value)) {
        value =
            value < 0 ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    char buffer[64];
    // Without a format or precision, std::to_chars writes the fewest digits that still identify
    // the double. Its exponent letter is lower case, hence the toUpper below.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return QString::fromLatin1(buffer, end - buffer).toUpper();
}

}  // namespace General
