/*
 * Writes a double through one section of a number pattern. Tokenise cuts the section into tokens,
 * Analyse finds the digit places and settles what the commas mean, and Pattern keeps both results.
 * Applying it turns the magnitude into decimal digits, shifts them for percent and scaling, rounds
 * them to the fraction places and walks the tokens to write the text. Rounding works on digit
 * strings, not on the binary value. Layout holds indexes into the token vector, so tokens must not
 * be added, removed or reordered after Analyse.
 */
#include "platform/text/VbNumberPattern.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/NumberText.h"

namespace VbNumberPattern {

namespace {

// A non-negative value as decimal digits: value = 0.digits x 10^(exponent + 1), that is the
// first digit has the place value 10^exponent. No digits for zero.
struct Decimal {
    // 1234.5 is "12345" with exponent 3, and 0.05 is "5" with exponent -2. ToDecimal removes
    // trailing zeros.
    std::string digits;
    int exponent = 0;
};

Decimal ToDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0.0 || !std::isfinite(magnitude)) return d;
    char buffer[64];
    // One digit before the point and 14 after it make 15 significant digits. The double 2.675 lies
    // slightly below that value but comes out here as 2.67500000000000e+00, which lets it round up
    // to 2.68. to_chars writes no terminating zero, so end marks the length.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    (void)ec;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    const char* exponent = buffer + e + 1;
    // from_chars accepts a minus sign but not a plus.
    if (*exponent == '+') ++exponent;
    std::from_chars(exponent, end, d.exponent);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    // The carry runs from the right; "999" becomes "1000", one digit longer, which callers must
    // allow for.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The digits of the value times 10^places, rounded half away from zero to a whole number.
std::string ScaledDigits(const Decimal& d, int places) {
    if (d.digits.empty()) return "0";
    // The number of leading digits that survive. For 2.675 and two places it is 0 + 1 + 2 = 3:
    // "267" is kept, the next digit is 5, and the result is "268".
    const int kept = d.exponent + 1 + places;
    if (kept < 0) return "0";
    // No digit is kept, but the first one still decides the rounding: 0.05 to one place gives "1",
    // that is 0.1.
    if (kept == 0) return d.digits[0] >= '5' ? "1" : "0";
    std::string s;
    if (kept >= static_cast<int>(d.digits.size())) {
        // Zeros that ToDecimal removed come back here: 1200 is "12" with exponent 3 and gives
        // "1200" for no places.
        s = d.digits + std::string(static_cast<std::size_t>(kept) - d.digits.size(), '0');
    } else {
        s = d.digits.substr(0, static_cast<std::size_t>(kept));
        if (d.digits[static_cast<std::size_t>(kept)] >= '5') Increment(s);
    }
    return s;
}

// Whole part (no leading zeros, empty for 0) and exactly `places` fraction digits.
struct FixedDigits {
    std::string whole;
    std::string fraction;
};

FixedDigits Fixed(const Decimal& d, int places) {
    std::string s = ScaledDigits(d, places);
    // Padding makes sure there is a whole digit to split off: 0.05 to two places is "5", padded to
    // "005", and yields an empty whole part and the fraction "05".
    if (static_cast<int>(s.size()) < places + 1) {
        s.insert(0, static_cast<std::size_t>(places + 1) - s.size(), '0');
    }
    FixedDigits f;
    f.whole = s.substr(0, s.size() - static_cast<std::size_t>(places));
    f.fraction = s.substr(s.size() - static_cast<std::size_t>(places));
    const std::size_t firstNonZero = f.whole.find_first_not_of('0');
    f.whole = firstNonZero == std::string::npos ? std::string() : f.whole.substr(firstNonZero);
    return f;
}

enum class TokenKind { Literal, Digit, Point, Comma, Percent, Exponent };

struct Token {
    explicit Token(TokenKind k, QString t = {}, char16_t p = 0, bool plus = false)
        : kind(k), text(std::move(t)), placeholder(p), exponentPlus(plus) {}

    TokenKind kind;
    QString text;          // Literal: the text; Exponent: "E" or "e"
    char16_t placeholder;  // Digit: '0' or '#'
    bool exponentPlus;     // Exponent: "+" shows the sign of positive exponents too
};

std::vector<Token> Tokenise(QStringView section) {
    std::vector<Token> tokens;
    bool sawPoint = false;
    bool sawExponent = false;
    const auto literal = [&tokens](QString text) {
        tokens.emplace_back(TokenKind::Literal, std::move(text));
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            // Without a closing quote the literal runs to the end of the section, which matches
            // the reading in HasDigitPlaceholder.
            const qsizetype end = close < 0 ? section.size() : close;
            literal(section.sliced(i + 1, end - i - 1).toString());
            i = end;
        } else if (c == u'\\') {
            if (i + 1 < section.size()) literal(QString(section[++i]));
        } else if (c == u'0' || c == u'#') {
            tokens.emplace_back(TokenKind::Digit, QString(), c.unicode());
        } else if (c == u'.' && !sawPoint && !sawExponent) {
            // The first "." ahead of an exponent is the decimal point; later ones become literals
            // and stay "." whatever the locale.
            sawPoint = true;
            tokens.emplace_back(TokenKind::Point);
        } else if (c == u',' && !sawExponent) {
            tokens.emplace_back(TokenKind::Comma);
        } else if (c == u'%') {
            tokens.emplace_back(TokenKind::Percent);
        } else if ((c == u'E' || c == u'e') && !sawExponent && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            // The letter is a marker only with a sign right behind it, and the sign is consumed
            // with it; otherwise it is a literal.
            sawExponent = true;
            tokens.emplace_back(TokenKind::Exponent, QString(c), char16_t{0},
                                section[i + 1] == u'+');
            ++i;
        } else {
            literal(QString(c));
        }
    }
    return tokens;
}

// Where the placeholders of a section stand and what its commas mean.
struct Layout {
    std::vector<std::size_t> wholeSlots;     // token indexes of the digit places before "."
    std::vector<std::size_t> fractionSlots;  // after "."
    std::vector<std::size_t> exponentSlots;  // after E+ / E-
    bool grouping = false;
    int scaling = 0;  // each comma after the last whole place divides by 1000
    bool percent = false;
    bool exponent = false;
};

// Works in two passes and rewrites the tokens. The first collects the digit places by region; the
// second needs the full list of whole places to classify the commas, and leaves no Comma token
// behind.
Layout Analyse(std::vector<Token>& tokens) {
    Layout layout;
    enum class Region { Whole, Fraction, Exponent } region = Region::Whole;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        switch (tokens[i].kind) {
            case TokenKind::Digit:
                (region == Region::Whole      ? layout.wholeSlots
                 : region == Region::Fraction ? layout.fractionSlots
                                              : layout.exponentSlots)
                    .push_back(i);
                break;
            case TokenKind::Point:
                region = Region::Fraction;
                break;
            case TokenKind::Exponent:
                region = Region::Exponent;
                layout.exponent = true;
                break;
            case TokenKind::Percent:
                layout.percent = true;
                break;
            default:
                break;
        }
    }
    const std::size_t wholeEnd = [&] {
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].kind == TokenKind::Point || tokens[i].kind == TokenKind::Exponent) {
                return i;
            }
        }
        return tokens.size();
    }();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Comma) continue;
        const bool placeBefore = !layout.wholeSlots.empty() && layout.wholeSlots.front() < i;
        const bool placeAfter = !layout.wholeSlots.empty() && layout.wholeSlots.back() > i;
        // A comma between whole places asks for grouping, one behind the last of them for scaling.
        // "#,##0," has both, so 1234567 gives "1,235".
        if (i < wholeEnd && placeBefore && placeAfter) {
            layout.grouping = true;
            tokens[i].kind = TokenKind::Literal;  // shows nothing itself
        } else if (i < wholeEnd && placeBefore) {
            ++layout.scaling;
            tokens[i].kind = TokenKind::Literal;
        } else {
            tokens[i] = Token(TokenKind::Literal, QStringLiteral(","));
        }
    }
    return layout;
}

QString Grouped(const std::string& digits, const QString& separator) {
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += QChar(digits[static_cast<std::size_t>(i)]);
    }
    return out;
}

// The whole-number digits padded to the places from the leftmost "0" on.
std::string PaddedWhole(const std::string& whole, const std::vector<Token>& tokens,
                        const std::vector<std::size_t>& places) {
    // A "#" to the right of a "0" must show as well: "#0#" has a minimum of 2 digits, so 5 gives
    // "05".
    std::size_t minimum = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (tokens[places[k]].placeholder == u'0') {
            minimum = places.size() - k;
            break;
        }
    }
    return whole.size() >= minimum ? whole : std::string(minimum - whole.size(), '0') + whole;
}

// How many fraction places show: trailing "#" places holding 0 are dropped.
std::size_t ShownFractionDigits(const std::string& fraction, const std::vector<Token>& tokens,
                                const std::vector<std::size_t>& places) {
    std::size_t shown = places.size();
    // The scan from the right stops at a "0" place or a non-zero digit, so 1.5 in "0.0##" keeps
    // one digit. fraction must be as long as places, which Fixed ensures.
    while (shown > 0 && tokens[places[shown - 1]].placeholder == u'#' &&
           fraction[shown - 1] == '0') {
        --shown;
    }
    return shown;
}

struct Parts {
    std::string whole;
    std::string fraction;
    int exponent = 0;
};

Parts NumberParts(double magnitude, const Layout& layout) {
    Decimal d = ToDecimal(magnitude);
    // Percent and scaling move the decimal exponent, which loses nothing, while multiplying the
    // double could. Zero has no digits, and its exponent must stay 0.
    if (!d.digits.empty()) {
        if (layout.percent) d.exponent += 2;
        d.exponent -= 3 * layout.scaling;
    }
    const int places = static_cast<int>(layout.fractionSlots.size());
    Parts parts;
    // Zero takes the plain branch and keeps exponent 0, so "0.00E+00" shows it as "0.00E+00".
    if (layout.exponent && !d.digits.empty()) {
        const int wholePlaces = static_cast<int>(layout.wholeSlots.size());
        // The first digit goes to the leftmost whole place. 12345 has exponent 4, so "0.00E+00"
        // gives "1.23E+04" and "00.0E+0" gives "12.3E+3".
        parts.exponent = d.exponent + 1 - wholePlaces;
        Decimal mantissa{d.digits, wholePlaces - 1};
        FixedDigits f = Fixed(mantissa, places);
        // 9.996 with "0.00E+00" rounds to 10.00, one whole digit too many, and is rewritten as
        // 1.00 with exponent 1.
        if (static_cast<int>(f.whole.size()) > wholePlaces ||
            (wholePlaces == 0 && !f.whole.empty())) {
            // Rounding carried into a new digit: one more power of ten.
            ++parts.exponent;
            f = Fixed(Decimal{"1", wholePlaces - 1}, places);
        }
        parts.whole = f.whole;
        parts.fraction = f.fraction;
    } else {
        const FixedDigits f = Fixed(d, places);
        parts.whole = f.whole;
        parts.fraction = f.fraction;
    }
    return parts;
}

// The "0" places set the least number of digits, and a longer exponent is shown in full. With "E-"
// just negative exponents get a sign.
QString ExponentText(int exponent, const Token& marker, const std::vector<Token>& tokens,
                     const std::vector<std::size_t>& places) {
    std::size_t zeros = 0;
    for (std::size_t slot : places) {
        if (tokens[slot].placeholder == u'0') ++zeros;
    }
    std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < zeros) digits.insert(0, zeros - digits.size(), '0');
    if (digits == "0" && zeros == 0) digits.clear();
    QString sign;
    if (exponent < 0) {
        sign = QStringLiteral("-");
    } else if (marker.exponentPlus) {
        sign = QStringLiteral("+");
    }
    return marker.text + sign + QString::fromLatin1(digits);
}

}  // namespace

bool HasDigitPlaceholder(QStringView section) {
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            if (close < 0) return false;
            i = close;
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'0' || c == u'#') {
            return true;
        }
    }
    return false;
}

// Const once the constructor has stored it, so copies of a Pattern can share it without disturbing
// one another.
struct Pattern::Read {
    std::vector<Token> tokens;
    Layout layout;
};

Pattern::Pattern(QStringView section) {
    auto read = std::make_shared<Read>();
    read->tokens = Tokenise(section);
    read->layout = Analyse(read->tokens);
    read_ = std::move(read);
}

QString Apply(double value, QStringView section, bool withSign, const QLocale& locale) {
    return Pattern(section).Apply(value, withSign, locale.decimalPoint(), locale.groupSeparator());
}

QString Pattern::Apply(double value, bool withSign, const QString& point,
                       const QString& group) const {
    const std::vector<Token>& tokens = read_->tokens;
    const Layout& layout = read_->layout;
    const Parts parts = NumberParts(std::fabs(value), layout);

    const std::string whole = PaddedWhole(parts.whole, tokens, layout.wholeSlots);
    const std::size_t shownFraction =
        ShownFractionDigits(parts.fraction, tokens, layout.fractionSlots);
    const std::size_t wholeCount = layout.wholeSlots.size();

    QString out;
    // The sign goes ahead of the whole pattern, literals included: -5 with "$0" gives "-$5".
    if (withSign && value < 0) out += u'-';
    bool wholeWritten = false;
    const auto writeWholeAt = [&](std::size_t k) {
        // Place k of the whole part (0 = leftmost); extra digits go to the leftmost place.
        if (layout.grouping) {
            // Grouping writes the whole part in one go at the leftmost place. The other whole
            // places add nothing, and literals between them follow the number.
            if (k == 0) out += Grouped(whole, group);
            return;
        }
        // Index in whole of the digit for place k. For 123 in "0-0" the first place gets 3 - 2 + 0
        // = 1 and writes "12", surplus included; the next gets 2 and writes "3", giving "12-3". A
        // negative index means a "#" place without a digit.
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(whole.size()) -
                                     static_cast<std::ptrdiff_t>(wholeCount) +
                                     static_cast<std::ptrdiff_t>(k);
        if (k == 0 && first > 0) {
            out += QString::fromLatin1(whole.substr(0, static_cast<std::size_t>(first) + 1));
        } else if (first >= 0) {
            out += QChar(whole[static_cast<std::size_t>(first)]);
        }
    };
    std::size_t wholeIndex = 0;
    std::size_t fractionIndex = 0;
    std::size_t exponentSeen = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
            case TokenKind::Literal:
                out += t.text;
                break;
            case TokenKind::Percent:
                out += u'%';
                break;
            case TokenKind::Digit:
                // Slots are stored in token order, so comparing with the next unwritten one is
                // enough to tell which part this place belongs to.
                if (wholeIndex < wholeCount && layout.wholeSlots[wholeIndex] == i) {
                    writeWholeAt(wholeIndex++);
                    wholeWritten = true;
                } else if (fractionIndex < layout.fractionSlots.size() &&
                           layout.fractionSlots[fractionIndex] == i) {
                    if (fractionIndex < shownFraction) out += QChar(parts.fraction[fractionIndex]);
                    ++fractionIndex;
                } else {
                    ++exponentSeen;  // written with the exponent marker
                }
                break;
            case TokenKind::Point:
                // With no whole place the whole digits must still appear before the point: 12.5 in
                // ".00" gives "12.50", while 0.5 gives ".50" because its whole part is empty.
                if (!wholeWritten && wholeCount == 0) out += QString::fromLatin1(whole);
                wholeWritten = true;
                if (shownFraction > 0) out += point;
                break;
            case TokenKind::Exponent:
                if (!wholeWritten && wholeCount == 0) out += QString::fromLatin1(whole);
                wholeWritten = true;
                out += ExponentText(parts.exponent, t, tokens, layout.exponentSlots);
                break;
            case TokenKind::Comma:
                break;
        }
    }
    (void)exponentSeen;
    return out;
}

QString GeneralForm(double value, const QLocale& locale) {
    return GeneralForm(value, locale.decimalPoint());
}

QString GeneralForm(double value, const QString& point) {
    QString text = General::GeneralNumber(value);
    // Each "." is replaced, so the text must hold no "." other than the decimal point.
    if (point != u".") text.replace(u'.', point);
    return text;
}

QString CurrencyForm(double value, const QLocale& locale) {
    // Apply makes the amount so that it follows this formatter's rounding; the magnitude is enough
    // because the sign comes from the model.
    const QString amount = Apply(std::fabs(value), u"#,##0.00", false, locale);
    // Written by the same locale, this is the piece to look for in the model. If the model for -1
    // is "-$1.00", -1234.5 puts "1,234.50" in its place and gives "-$1,234.50".
    const QString one = locale.toString(1.0, 'f', 2);
    // The locale's own form of one unit shows where the symbol and the sign go.
    QString model = locale.toCurrencyString(value < 0 ? -1.0 : 1.0, QString(), 2);
    const qsizetype at = model.indexOf(one);
    if (at < 0)
        return (value < 0 ? QStringLiteral("-") : QString()) + locale.currencySymbol() + amount;
    return model.replace(at, one.size(), amount);
}

}  // namespace VbNumberPattern
