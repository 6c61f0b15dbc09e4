/*
 * Evaluates an arithmetic expression while parsing it, without building a tree. The text is
 * lowered once, GetToken() keeps one token of lookahead together with its operator level, and
 * ParseExpression() climbs those levels, taking operands from ParseOperand() and joining them in
 * Combine(). Brackets, function arguments and the operands of "not" and unary minus come back into
 * ParseExpression() through ParseNested(), which limits the depth. Errors leave by two routes:
 * faults in the syntax are stored as a result code, of which the first is kept, while faults in
 * the arithmetic are thrown as AppError.
 */
#include "sheet/EVAL_Function.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/AppError.h"
#include "sheet/RndSequence.h"

namespace {

// Has 15 significant digits, so it lies slightly below the double nearest to pi; adding digits
// would change the results of expressions that use it.
constexpr double kPi = 3.14159265358979;

// Levels of the binary operators; the right operand is parsed one level higher, so every
// operator, "^" included, associates to the left.
constexpr int16_t kLevelImp = 1;
constexpr int16_t kLevelEqv = 2;
constexpr int16_t kLevelXor = 3;
constexpr int16_t kLevelOr = 4;
constexpr int16_t kLevelAnd = 5;
constexpr int16_t kLevelComparison = 6;
constexpr int16_t kLevelSum = 7;
constexpr int16_t kLevelMod = 8;
// Binds tighter than "mod" but looser than "*" and "/": 12\2*3 is 12\6 = 2, and 10 mod 7\2 is 10
// mod 3 = 1.
constexpr int16_t kLevelIntegerDivision = 9;
constexpr int16_t kLevelProduct = 10;
constexpr int16_t kLevelPower = 11;

[[noreturn]] void RaiseOverflow() {
    throw AppError(RuntimeError::kOverflow, QStringLiteral("Overflow"));
}

[[noreturn]] void RaiseDivisionByZero() {
    throw AppError(RuntimeError::kDivisionByZero, QStringLiteral("Division by zero"));
}

[[noreturn]] void RaiseInvalidArgument() {
    throw AppError(RuntimeError::kInvalidProcedureCall,
                   QStringLiteral("Invalid procedure call or argument"));
}

// Turns an infinity or a NaN into an overflow error, so neither travels on into the next operator.
double Finite(double value) {
    if (!std::isfinite(value)) RaiseOverflow();
    return value;
}

// Rounds to the nearest 32-bit integer, a half going to the even neighbour.
int32_t RoundToInt32(double value) {
    const double rounded = std::nearbyint(value);
    // Tested after rounding, so 2147483647.5 overflows while 2147483647.4 passes. The negated form
    // also catches NaN, for which both comparisons are false.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) RaiseOverflow();
    return static_cast<int32_t>(rounded);
}

// True is -1 because that has all 32 bits set: the bitwise "and", "or" and "not" then work as
// logical operators on comparison results, and ~(-1) is 0.
double Truth(bool holds) {
    return holds ? -1.0 : 0.0;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsLetter(char16_t c) {
    return c >= u'a' && c <= u'z';
}

// Length of the longest leading part of text that reads as a decimal number: digits with at
// most one ".", then optionally "e", an optional sign and digits. 0 when no digit leads.
size_t DecimalPrefixLength(std::u16string_view text, bool& hasDigit) {
    size_t i = 0;
    // Callers must test hasDigit and not the length: a lone "." has length 1 and no digit.
    hasDigit = false;
    while (i < text.size() && IsDigit(text[i])) ++i, hasDigit = true;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, hasDigit = true;
    }
    if (!hasDigit || i >= text.size() || text[i] != u'e') return i;
    size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    // An exponent without digits is left out, so "2e+" has length 1 and reads as 2.
    if (j >= text.size() || !IsDigit(text[j])) return i;
    while (j < text.size() && IsDigit(text[j])) ++j;
    return j;
}

// True when a decimal number that from_chars found out of range lies below 1 in magnitude
// (it underflowed) rather than above the largest double.
bool IsBelowOne(const std::string& number) {
    const size_t exponentAt = number.find('e');
    const std::string mantissa = number.substr(0, exponentAt);
    // Counts the decimal places from the point to the first non-zero digit, so that the number
    // lies below 10^magnitude and at or above a tenth of it: "123" gives 3, "0.5" gives 0 and
    // "0.001" gives -2.
    long long magnitude = 0;
    const size_t point = mantissa.find('.');
    const size_t firstNonZero = mantissa.find_first_not_of("0.");
    if (firstNonZero == std::string::npos) return true;
    if (point == std::string::npos || firstNonZero < point) {
        magnitude = static_cast<long long>((point == std::string::npos ? mantissa.size() : point) -
                                           firstNonZero);
    } else {
        magnitude = -static_cast<long long>(firstNonZero - point - 1);
    }
    if (exponentAt != std::string::npos) {
        const std::string exponent = number.substr(exponentAt + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        const size_t digitsAt = exponent.find_first_of("0123456789");
        const std::string digits = exponent.substr(digitsAt);
        // More than 18 exponent digits decide the outcome by their sign alone.
        if (digits.find_first_not_of('0') != std::string::npos &&
            digits.size() - digits.find_first_not_of('0') > 18) {
            return negative;
        }
        long long value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The exponent shifts the point: "123e-400" gives 3 - 400 = -397, below one, and "1e400"
        // gives 401, above it.
        magnitude += negative ? -value : value;
    }
    return magnitude <= 0;
}

// The exact value of a short decimal: a mantissa of at most 2^53 scaled by a power of ten up
// to 1e22 is correctly rounded by one multiplication or division. Nothing when text does not
// fit that form, so the full reading decides.
std::optional<double> ShortDecimalValue(std::u16string_view text) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Fifteen digits stay below 10^15 and so below 2^53, which keeps the mantissa exact as a
        // double. Leading zeros count towards the limit too.
        if (++digits > 15) return std::nullopt;
        mantissa = mantissa * 10 + (text[i] - u'0');
    }
    if (i < text.size() && text[i] == u'.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            if (++digits > 15) return std::nullopt;
            mantissa = mantissa * 10 + (text[i] - u'0');
            --scale;
        }
    }
    if (i < text.size()) {
        bool negative = false;
        if (text[i] != u'e') return std::nullopt;
        if (++i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
        int exponent = 0;
        if (i >= text.size()) return std::nullopt;
        for (; i < text.size(); ++i) {
            // Testing the exponent before it grows keeps it at 1009 or less, so a long run of
            // digits cannot overflow the int.
            if (!IsDigit(text[i]) || exponent > 100) return std::nullopt;
            exponent = exponent * 10 + (text[i] - u'0');
        }
        scale += negative ? -exponent : exponent;
    }
    if (scale < -22 || scale > 22) return std::nullopt;
    const double m = static_cast<double>(mantissa);
    // Negative scales divide because 10^-n has no exact double: "1.25" becomes 125 / 100, with
    // both numbers exact and a single rounding.
    return scale >= 0 ? m * kPowers[scale] : m / kPowers[-scale];
}

// The value of a number token: its longest leading decimal part, 0 when it has none. A number
// beyond the range of a double is an overflow; one too small to hold reads as 0.
double NumberTokenValue(std::u16string_view text) {
    bool hasDigit = false;
    const size_t length = DecimalPrefixLength(text, hasDigit);
    if (!hasDigit) return 0.0;
    if (const auto quick = ShortDecimalValue(text.substr(0, length))) return *quick;
    QVarLengthArray<char, 64> number(static_cast<qsizetype>(length));
    // Narrowing to char loses nothing, since the prefix holds only digits, ".", "e" and a sign.
    for (size_t i = 0; i < length; ++i)
        number[static_cast<qsizetype>(i)] = static_cast<char>(text[i]);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (IsBelowOne(std::string(number.data(), number.size()))) return 0.0;
        RaiseOverflow();
    }
    return Finite(value);
}

// The expression in lower case. ASCII text, the usual case, is lowered in a buffer on the
// stack; other text goes through the full Unicode mapping (a few characters lower to ASCII).
class LoweredText {
  public:
    explicit LoweredText(QStringView text) {
        const bool ascii =
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (!ascii) {
            const QString lowered = text.toString().toLower();
            // Copied because the lowered QString ends with this block, while View() must stay
            // valid as long as this object lives.
            buffer_.append(reinterpret_cast<const char16_t*>(lowered.utf16()), lowered.size());
            return;
        }
        buffer_.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            buffer_[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
        }
    }
    std::u16string_view View() const {
        return {buffer_.data(), static_cast<size_t>(buffer_.size())};
    }

  private:
    QVarLengthArray<char16_t, 256> buffer_;
};

}  // namespace

int32_t EVAL_Function::Evaluate(QStringView expression, double& result) {
    return Evaluate(expression, result, RndSequence::Shared());
}

int32_t EVAL_Function::Evaluate(QStringView expression, double& result, RndSequence& random) {
    // Must outlive the parser, which works on a view into this buffer.
    const LoweredText lowered(expression);
    EVAL_Function parser(lowered.View(), random);
    // Loads the first token; the parsing methods expect the current token to be read already.
    parser.GetToken();
    // The result is written even when a code is returned: "2 3" stores 2 and reports
    // kInputRemains. If an AppError is thrown, result keeps its old value.
    result = parser.ParseExpression(1);
    if (parser.tokenKind_ != TokenKind::End) parser.SetCode(kInputRemains);
    return parser.code_;
}

EVAL_Function::EVAL_Function(std::u16string_view input, RndSequence& random)
    : input_(input), random_(random) {}

// Keeps the first code, since the later ones usually follow from it while the parser unwinds.
void EVAL_Function::SetCode(ResultCode code) {
    if (code_ == kSuccess) code_ = code;
}

void EVAL_Function::GetToken() {
    ScanToken();
    // The level belongs to the token just scanned, so tokens must be advanced through GetToken();
    // ScanToken() alone would leave the old level in place.
    tokenLevel_ = BinaryLevel();
}

void EVAL_Function::ScanToken() {
    while (position_ < input_.size() && input_[position_] == u' ') ++position_;
    // Cleared so that only tokens of kind Char carry a character.
    tokenChar_ = 0;
    if (position_ >= input_.size()) {
        tokenKind_ = TokenKind::End;
        tokenText_ = {};
        return;
    }
    const char16_t c = input_[position_];
    if (IsDigit(c) || c == u'.') return ScanNumber();
    if (IsLetter(c) || c == u'_') return ScanIdentifier();
    const size_t start = position_++;
    if (c == u'<' || c == u'>') {
        const char16_t next = position_ < input_.size() ? input_[position_] : 0;
        if (next == u'=' || next == u'>') ++position_;
        if (c == u'<') {
            tokenKind_ = next == u'='   ? TokenKind::LessEqual
                         : next == u'>' ? TokenKind::NotEqual
                                        : TokenKind::Less;
        } else {
            // ">>" is read as one token that BinaryLevel() does not count as an operator, so
            // "1>>2" stops after the 1 and ends with kInputRemains.
            tokenKind_ = next == u'='   ? TokenKind::GreaterEqual
                         : next == u'>' ? TokenKind::GreaterPair
                                        : TokenKind::Greater;
        }
    } else {
        tokenKind_ = TokenKind::Char;
        tokenChar_ = c;
    }
    tokenText_ = input_.substr(start, position_ - start);
}

void EVAL_Function::ScanNumber() {
    const size_t start = position_++;
    bool afterExponent = false;
    // Scans generously and leaves the exact reading to NumberTokenValue(): "1.2.3" is one token
    // with the value 1.2. A sign belongs to the number only after an "e", so "2e+3" is one token
    // and "2+3" is three.
    while (position_ < input_.size()) {
        const char16_t c = input_[position_];
        if (IsDigit(c) || c == u'.') {
            afterExponent = false;
        } else if (c == u'e') {
            afterExponent = true;
        } else if (!((c == u'+' || c == u'-') && afterExponent)) {
            break;
        }
        ++position_;
    }
    tokenKind_ = TokenKind::Number;
    tokenText_ = input_.substr(start, position_ - start);
}

void EVAL_Function::ScanIdentifier() {
    const size_t start = position_++;
    while (position_ < input_.size() && (IsLetter(input_[position_]) ||
                                         IsDigit(input_[position_]) || input_[position_] == u'_')) {
        ++position_;
    }
    tokenText_ = input_.substr(start, position_ - start);
    struct Keyword {
        std::u16string_view word;
        TokenKind kind;
    };
    static constexpr Keyword kKeywords[] = {
        {u"and", TokenKind::And}, {u"eqv", TokenKind::Eqv}, {u"imp", TokenKind::Imp},
        {u"mod", TokenKind::Mod}, {u"not", TokenKind::Not}, {u"or", TokenKind::Or},
        {u"xor", TokenKind::Xor}, {u"pi", TokenKind::Pi},
    };
    tokenKind_ = TokenKind::Identifier;
    // Compares the whole word, so a name that merely begins with a keyword, such as "order", stays
    // an identifier.
    for (const Keyword& keyword : kKeywords) {
        if (tokenText_ == keyword.word) tokenKind_ = keyword.kind;
    }
}

// Moves on even when the bracket is absent; the stored code then stops the operator loops in
// ParseExpression().
void EVAL_Function::Expect(char16_t bracket) {
    if (tokenKind_ != TokenKind::Char || tokenChar_ != bracket) SetCode(kMissingBracket);
    GetToken();
}

// Gives 0 for a token that is no binary operator, such as ")" or the end, and that ends the loop
// in ParseExpression(). An operator added here needs a case in Combine() too, which otherwise
// returns the left operand unchanged.
int EVAL_Function::BinaryLevel() const {
    switch (tokenKind_) {
        case TokenKind::Char:
            switch (tokenChar_) {
                case u'^':
                    return kLevelPower;
                case u'*':
                case u'/':
                    return kLevelProduct;
                case u'\\':
                    return kLevelIntegerDivision;
                case u'+':
                case u'-':
                    return kLevelSum;
                case u'=':
                    return kLevelComparison;
                default:
                    return 0;
            }
        case TokenKind::Mod:
            return kLevelMod;
        case TokenKind::NotEqual:
        case TokenKind::LessEqual:
        case TokenKind::GreaterEqual:
        case TokenKind::Less:
        case TokenKind::Greater:
            return kLevelComparison;
        case TokenKind::And:
            return kLevelAnd;
        case TokenKind::Or:
            return kLevelOr;
        case TokenKind::Xor:
            return kLevelXor;
        case TokenKind::Eqv:
            return kLevelEqv;
        case TokenKind::Imp:
            return kLevelImp;
        default:
            return 0;
    }
}

// Takes in operators of the given level or higher and leaves weaker ones to the caller. In 2+3*4
// the right side of "+" is parsed from level 8, so it takes in "*" at level 10 and gives 12, for a
// total of 14.
double EVAL_Function::ParseExpression(int16_t level) {
    double value = ParseOperand();
    while (code_ == kSuccess) {
        const int operatorLevel = tokenLevel_;
        if (operatorLevel == 0 || operatorLevel < level) break;
        // Saved now because GetToken() replaces both before Combine() needs them.
        const TokenKind kind = tokenKind_;
        const char16_t op = tokenChar_;
        GetToken();
        // One level higher makes equal operators group to the left: 8-3-2 is 5-2 = 3, and 2^3^2 is
        // 8^2 = 64. The rising level also bounds this recursion, so only ParseNested() has to
        // count depth.
        const double right = ParseExpression(static_cast<int16_t>(operatorLevel + 1));
        value = Combine(kind, op, value, right);
    }
    return value;
}

// Parses an operand one nesting step deeper; too deep a nesting is refused with code 2 before
// it can exhaust the stack.
double EVAL_Function::ParseNested(int16_t level) {
    if (nesting_ >= kMaxNesting) {
        SetCode(kOperandExpected);
        return 0.0;
    }
    ++nesting_;
    const double value = ParseExpression(level);
    --nesting_;
    return value;
}

double EVAL_Function::ParseOperand() {
    switch (tokenKind_) {
        case TokenKind::Number: {
            // Read before GetToken(), which replaces the token text.
            const double value = NumberTokenValue(tokenText_);
            GetToken();
            return value;
        }
        case TokenKind::Pi:
            GetToken();
            return kPi;
        case TokenKind::Not: {
            GetToken();
            // Takes in a whole comparison but stops before "and": "not 1 = 2" is not (1 = 2),
            // which gives -1. The operand is rounded and its bits inverted, so "not 5" gives -6.
            return ~RoundToInt32(ParseNested(kLevelComparison));
        }
        case TokenKind::Identifier: {
            // This view points into the input text, so it remains valid after the token moves on.
            const std::u16string_view name = tokenText_;
            GetToken();
            Expect(u'(');
            double argument = ParseNested(1);
            Expect(u')');
            // Reached even when a bracket was absent; since the first code is kept, a bare "foo"
            // reports the bracket and "foo(1)" the unknown function.
            return CallFunction(name, argument);
        }
        case TokenKind::Char:
            if (tokenChar_ == u'-') {
                GetToken();
                // Takes in "^" but nothing weaker, so -2^2 is -4. As an operand itself, the minus
                // may follow another operator: 2^-1 is 0.5.
                return -ParseNested(kLevelPower);
            }
            if (tokenChar_ == u'(') {
                GetToken();
                const double value = ParseNested(1);
                Expect(u')');
                return value;
            }
            break;
        default:
            break;
    }
    SetCode(kOperandExpected);
    return 0.0;
}

// Expects names in lower case, as LoweredText leaves them, and a single argument.
double EVAL_Function::CallFunction(std::u16string_view name, double& argument) {
    const double x = argument;
    if (name == u"abs") return std::fabs(x);
    if (name == u"atn") return std::atan(x);
    if (name == u"cos") return std::cos(x);
    if (name == u"exp") return Finite(std::exp(x));
    // "fix" cuts towards zero and "int" goes down: -2.5 gives -2 and -3.
    if (name == u"fix") return std::trunc(x);
    if (name == u"int") return std::floor(x);
    if (name == u"log") {
        if (!(x > 0)) RaiseInvalidArgument();
        return std::log(x);
    }
    if (name == u"rnd") return random_.Rnd(x);
    if (name == u"sgn") return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    if (name == u"sin") return std::sin(x);
    if (name == u"sqr") {
        if (x < 0) RaiseInvalidArgument();
        return std::sqrt(x);
    }
    if (name == u"tan") return Finite(std::tan(x));
    SetCode(kUnknownFunction);
    return 0.0;
}

// Both operands are already computed, so "and" and "or" do not short-circuit: "0 and 1/0" still
// raises the division error. Plain character operators leave the first switch and are handled in
// the second.
double EVAL_Function::Combine(TokenKind kind, char16_t op, double left, double right) const {
    switch (kind) {
        case TokenKind::Char:
            break;
        case TokenKind::Mod: {
            // Operands are rounded before the division: 7.6 mod 2.5 is 8 mod 2 = 0. The sign
            // follows the dividend, so -7 mod 3 is -1. The 64-bit type is needed because
            // -2147483648 % -1 is undefined in 32 bits.
            const int64_t dividend = RoundToInt32(left);
            const int64_t divisor = RoundToInt32(right);
            if (divisor == 0) RaiseDivisionByZero();
            return static_cast<double>(dividend % divisor);
        }
        case TokenKind::NotEqual:
            return Truth(left != right);
        case TokenKind::LessEqual:
            return Truth(left <= right);
        case TokenKind::GreaterEqual:
            return Truth(left >= right);
        case TokenKind::Less:
            return Truth(left < right);
        case TokenKind::Greater:
            return Truth(left > right);
        case TokenKind::And:
            return RoundToInt32(left) & RoundToInt32(right);
        case TokenKind::Or:
            return RoundToInt32(left) | RoundToInt32(right);
        case TokenKind::Xor:
            return RoundToInt32(left) ^ RoundToInt32(right);
        case TokenKind::Eqv:
            // Sets each bit in which the two operands agree, so equal operands give -1.
            return ~(RoundToInt32(left) ^ RoundToInt32(right));
        case TokenKind::Imp:
            // Gives 0 for truth values only when the left is true and the right false: -1 imp 0 is
            // 0, and 0 imp 0 is -1.
            return ~RoundToInt32(left) | RoundToInt32(right);
        default:
            return left;
    }
    switch (op) {
        case u'^':
            // A negative base needs a whole exponent: (-2)^3 is -8, while (-8)^0.5 is refused here
            // before pow() could return NaN and be reported as an overflow.
            if (left < 0 && std::trunc(right) != right) RaiseInvalidArgument();
            // Without this test pow() would give infinity and the error would be an overflow; 0^0
            // passes and gives 1.
            if (left == 0 && right < 0) RaiseInvalidArgument();
            if (right == 2) return Finite(left * left);  // the common square, exactly rounded
            return Finite(std::pow(left, right));
        case u'*':
            return Finite(left * right);
        case u'/':
            if (right == 0) {
                // 0/0 reports an overflow, while any other number over zero reports a division by
                // zero.
                if (left == 0) RaiseOverflow();
                RaiseDivisionByZero();
            }
            return Finite(left / right);
        case u'\\': {
            // Rounds first, then cuts the quotient towards zero: 5.5\1.5 is 6\2 = 3, and -7\2 is
            // -3. In 64 bits -2147483648\-1 gives 2147483648, which 32 bits cannot hold.
            const int64_t dividend = RoundToInt32(left);
            const int64_t divisor = RoundToInt32(right);
            if (divisor == 0) RaiseDivisionByZero();
            return static_cast<double>(dividend / divisor);
        }
        case u'+':
            return Finite(left + right);
        case u'-':
            return Finite(left - right);
        case u'=':
            // Compares the doubles exactly, with no tolerance: 0.1+0.2=0.3 gives 0.
            return Truth(left == right);
        default:
            return left;
    }
}
