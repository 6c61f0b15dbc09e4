/*
 * Reads an expression into a flat token array and computes its value while parsing that array, so
 * one reading can serve many runs with different slot values. AppendText and AppendSlot build the
 * array and leave it closed by an End token; a run walks it with GetToken, which swaps each slot
 * for the tokens of its value, while ParseExpression, ParseOperand and Combine fold operands into
 * one double. A syntax problem is kept in code_, where the first one wins and ends the operator
 * loops; arithmetic faults leave as exceptions. The parser keeps only pointers to the tokens and
 * slot values, so both must outlive the run.
 */
#include "sheet/model/EVAL_Function.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/base/AppError.h"
#include "sheet/model/FormulaText.h"
#include "sheet/model/RndSequence.h"

namespace {

// Fifteen significant digits, not the double nearest to pi: sin(pi) comes out near 3.2E-15, and
// adding digits would change results.
constexpr double kPi = 3.14159265358979;

// Levels of the binary operators; the right operand is parsed one level higher, so every
// operator, "^" included, associates to the left.
constexpr int16_t kLevelImp = 1;
constexpr int16_t kLevelEqv = 2;
constexpr int16_t kLevelXor = 3;
constexpr int16_t kLevelOr = 4;
constexpr int16_t kLevelAnd = 5;
// All comparisons share this level, so 3>2>1 reads as (3>2)>1, which is -1>1 and gives 0.
constexpr int16_t kLevelComparison = 6;
constexpr int16_t kLevelSum = 7;
constexpr int16_t kLevelMod = 8;
constexpr int16_t kLevelIntegerDivision = 9;
constexpr int16_t kLevelProduct = 10;
// A leading minus takes its operand at this level, so -2^2 is -(2^2) = -4, while 2^3^2 is (2^3)^2
// = 64.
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

// Passes a result through unless it is infinite or not a number; both are raised as overflow, as
// for 1e200*1e200.
double Finite(double value) {
    if (!std::isfinite(value)) RaiseOverflow();
    return value;
}

// Rounds to the nearest 32-bit integer, a half going to the even neighbour.
int32_t RoundToInt32(double value) {
    const double rounded = std::nearbyint(value);
    // The range is tested after rounding and in negated form, so a NaN fails it too. 2147483647.5
    // rounds up to 2147483648 and overflows, while -2147483648.5 goes to the even -2147483648 and
    // fits.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) RaiseOverflow();
    return static_cast<int32_t>(rounded);
}

double Truth(bool holds) {
    // -1 has every bit set as a 32-bit integer, so the bitwise And, Or and Not also work as
    // logical ones on comparison results: not -1 is 0.
    return holds ? -1.0 : 0.0;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsLetter(char16_t c) {
    // Capitals are not letters here, so the scanner must be given lower-cased text.
    return c >= u'a' && c <= u'z';
}

// Length of the longest leading part of text that reads as a decimal number: digits with at
// most one ".", then optionally "e", an optional sign and digits. 0 when no digit leads.
size_t DecimalPrefixLength(std::u16string_view text, bool& hasDigit) {
    size_t i = 0;
    // Callers judge by hasDigit and not by the length: a lone "." is stepped over but leaves
    // hasDigit false.
    hasDigit = false;
    while (i < text.size() && IsDigit(text[i])) ++i, hasDigit = true;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, hasDigit = true;
    }
    if (!hasDigit || i >= text.size() || text[i] != u'e') return i;
    size_t j = i + 1;
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
    // An "e" without digits after it is not part of the number: "2e+" has length 1 and reads as 2.
    if (j >= text.size() || !IsDigit(text[j])) return i;
    while (j < text.size() && IsDigit(text[j])) ++j;
    return j;
}

// True when a decimal number that from_chars found out of range lies below 1 in magnitude
// (it underflowed) rather than above the largest double.
bool IsBelowOne(const std::string& number) {
    const size_t exponentAt = number.find('e');
    const std::string mantissa = number.substr(0, exponentAt);
    // The power of ten for which the number is 0.d... times that power, with d not zero: 3 for
    // 123.4, -2 for 0.005. The exponent is added to it, so 1e-400 gives 1 - 400 = -399, and zero
    // or less means below 1.
    long long magnitude = 0;
    const size_t point = mantissa.find('.');
    const size_t firstNonZero = mantissa.find_first_not_of("0.");
    if (firstNonZero == std::string::npos) return true;
    if (point == std::string::npos || firstNonZero < point) {
        magnitude = static_cast<long long>((point == std::string::npos ? mantissa.size() : point) -
                                           firstNonZero);
    } else {
        // The zeros between the point and the first other digit, counted negatively: in 0.005 the
        // 5 is at index 4 and the point at 1, giving -2.
        magnitude = -static_cast<long long>(firstNonZero - point - 1);
    }
    if (exponentAt != std::string::npos) {
        const std::string exponent = number.substr(exponentAt + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        // A digit is sure to be found, because DecimalPrefixLength takes in an "e" only when
        // digits follow it.
        const size_t digitsAt = exponent.find_first_of("0123456789");
        const std::string digits = exponent.substr(digitsAt);
        // More than 18 exponent digits decide the outcome by their sign alone.
        if (digits.find_first_not_of('0') != std::string::npos &&
            digits.size() - digits.find_first_not_of('0') > 18) {
            return negative;
        }
        // At most 18 digits remain after leading zeros, which fits a long long with room for
        // adding the mantissa's share.
        long long value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        magnitude += negative ? -value : value;
    }
    return magnitude <= 0;
}

// The exact value of a short decimal: a mantissa of at most 2^53 scaled by a power of ten up
// to 1e22 is correctly rounded by one multiplication or division. Nothing when text does not
// fit that form, so the full reading decides.
std::optional<double> ShortDecimalValue(std::u16string_view text) {
    // Powers of ten up to 1e22 are exact doubles; the next one is not, which is why the scale is
    // limited to 22 either way.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Fifteen digits stay below 10^15 and so below 2^53, which keeps the mantissa exact as a
        // double. Leading zeros count too; they can only send a number to the slower full reading,
        // not change its value.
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
            // The exponent is tested before it grows, so it cannot pass 1009 and the int cannot
            // overflow however many digits follow.
            if (!IsDigit(text[i]) || exponent > 100) return std::nullopt;
            exponent = exponent * 10 + (text[i] - u'0');
        }
        scale += negative ? -exponent : exponent;
    }
    if (scale < -22 || scale > 22) return std::nullopt;
    const double m = static_cast<double>(mantissa);
    // Negative scales divide, because 0.01 is not an exact double while 100 is: 1.25 has mantissa
    // 125 and scale -2, and 125/100 is rounded once.
    return scale >= 0 ? m * kPowers[scale] : m / kPowers[-scale];
}

// The value of a number token: its longest leading decimal part, 0 when it has none. Nothing
// for a number beyond the range of a double (an overflow when it is read); one too small to
// hold reads as 0.
std::optional<double> NumberTokenValue(std::u16string_view text) {
    bool hasDigit = false;
    // The token can be longer than its number: "1.2.3" is one token and reads as 1.2.
    const size_t length = DecimalPrefixLength(text, hasDigit);
    if (!hasDigit) return 0.0;
    if (const auto quick = ShortDecimalValue(text.substr(0, length))) return *quick;
    // from_chars needs char input. The prefix holds only digits, ".", "e" and signs, so narrowing
    // loses nothing.
    QVarLengthArray<char, 64> number(static_cast<qsizetype>(length));
    for (size_t i = 0; i < length; ++i)
        number[static_cast<qsizetype>(i)] = static_cast<char>(text[i]);
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Too large and too small share this one error, so the digits themselves decide: 1e-400
    // becomes 0 and 1e400 gives nothing.
    if (error == std::errc::result_out_of_range) {
        if (IsBelowOne(std::string(number.data(), number.size()))) return 0.0;
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return value;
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
            // The length is taken from the lowered text, since full Unicode lowering can change
            // the number of characters.
            buffer_.append(reinterpret_cast<const char16_t*>(lowered.utf16()), lowered.size());
            return;
        }
        buffer_.resize(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            buffer_[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
        }
    }
    // The view points into this object's buffer and must not outlive it.
    std::u16string_view View() const {
        return {buffer_.data(), static_cast<size_t>(buffer_.size())};
    }

  private:
    QVarLengthArray<char16_t, 256> buffer_;
};

// A slot's value can be put as a number token (or "(", "-", the number and ")") when its shortest
// text reads back as the value itself: every normal double and zero. Others (below the normal
// range, or not finite) are read from that text.
bool ReadsBackExactly(double value) {
    // isnormal is false for zero, hence the second test, which negative zero passes as well.
    return std::isnormal(value) || value == 0.0;
}

}  // namespace

void EVAL_Function::Code::AppendText(QStringView text) {
    const LoweredText lowered(text);
    const std::u16string_view input = lowered.View();
    // The End token comes off while tokens are added and goes back on last. GetToken stops at End
    // alone, so an array without it would be read past its end.
    tokens_.pop_back();
    // Room for the likely tokens at once, growing by doubling over many stretches.
    const qsizetype likely = tokens_.size() + static_cast<qsizetype>(input.size()) / 2 + 1;
    if (likely > tokens_.capacity()) tokens_.reserve(std::max(likely, 2 * tokens_.capacity()));
    size_t position = 0;
    for (Token token = ScanToken(input, position); token.kind != TokenKind::End;
         token = ScanToken(input, position)) {
        // A token holds its value, character or function itself, so neither the lowered buffer nor
        // the caller's text is needed after this call.
        tokens_.push_back(token);
    }
    tokens_.emplace_back();
}

void EVAL_Function::Code::AppendSlot() {
    Token slot;
    slot.kind = TokenKind::Slot;
    // Slots are numbered from 0 in the order they are appended, and this number is the index into
    // slotValues at each run.
    slot.number = slots_++;
    // The slot takes the place of the End token, and a fresh End follows it.
    tokens_.back() = slot;
    tokens_.emplace_back();
}

int32_t EVAL_Function::Evaluate(QStringView expression, double& result) {
    return Evaluate(expression, result, RndSequence::Shared());
}

int32_t EVAL_Function::Evaluate(QStringView expression, double& result, RndSequence& random) {
    Code code;
    code.AppendText(expression);
    // No slot values are needed: scanning text never yields a Slot token.
    return Run(code, nullptr, result, random);
}

int32_t EVAL_Function::Run(const Code& code, const double* slotValues, double& result) {
    return Run(code, slotValues, result, RndSequence::Shared());
}

int32_t EVAL_Function::Run(const Code& code, const double* slotValues, double& result,
                           RndSequence& random) {
    // A new parser for each run; the Code is only read, so it can be run again with other values.
    // slotValues must hold at least SlotCount() numbers.
    EVAL_Function parser(code.tokens_.data(), slotValues, random);
    return parser.RunAll(result);
}

EVAL_Function::EVAL_Function(const Token* tokens, const double* slotValues, RndSequence& random)
    : next_(tokens), slotValues_(slotValues), random_(random) {}

int32_t EVAL_Function::RunAll(double& result) {
    // The parsing methods expect token_ to be the first token not yet used, so one is fetched
    // before they start.
    GetToken();
    result = ParseExpression(1);
    // A token left after a whole expression, as in "1 2" or "1>>2", gives kInputRemains unless an
    // earlier problem was recorded. Empty input has already given kOperandExpected.
    if (token_->kind != TokenKind::End) SetCode(kInputRemains);
    return code_;
}

void EVAL_Function::SetCode(ResultCode code) {
    // Parsing goes on a little after a problem and may meet others that follow from it; the first
    // is the one reported.
    if (code_ == kSuccess) code_ = code;
}

void EVAL_Function::GetToken() {
    // What remains of a slot's tokens comes before the rest of the array, so a value of several
    // tokens reads as if written in place.
    if (slotTokenAt_ < slotTokens_.size()) {
        token_ = &slotTokens_[slotTokenAt_++];
        return;
    }
    token_ = next_;
    // End is not stepped over, so further calls after a problem keep returning it.
    if (token_->kind == TokenKind::End) return;
    ++next_;
    if (token_->kind != TokenKind::Slot) return;
    ExpandSlot(slotValues_[static_cast<size_t>(token_->number)]);
    // Takes the first of the slot's tokens, so ExpandSlot has to leave at least one.
    token_ = &slotTokens_[slotTokenAt_++];
}

// The tokens that the text " v " or " (v) " of a negative v would scan into.
void EVAL_Function::ExpandSlot(double value) {
    // Clearing loses nothing: GetToken expands a slot only when the previous slot's tokens are
    // used up.
    slotTokens_.clear();
    slotTokenAt_ = 0;
    if (!ReadsBackExactly(value)) {
        const QString text = FormulaText::NumberForFormula(value);
        const LoweredText lowered(text);
        size_t position = 0;
        for (Token token = ScanToken(lowered.View(), position); token.kind != TokenKind::End;
             token = ScanToken(lowered.View(), position)) {
            slotTokens_.push_back(token);
        }
        return;
    }
    const auto character = [](char16_t c) {
        Token token;
        token.kind = TokenKind::Char;
        token.character = c;
        // The level is needed here as on scanned tokens, because the operator loop looks at it
        // alone to see whether the expression goes on.
        token.level = BinaryLevel(TokenKind::Char, c);
        return token;
    };
    Token number;
    number.kind = TokenKind::Number;
    number.number = std::fabs(value);
    // signbit and not "< 0", so that negative zero keeps its sign and is bracketed like other
    // negative values.
    if (!std::signbit(value)) {
        slotTokens_.push_back(number);
        return;
    }
    // Without the brackets a slot of -2 followed by ^2 would read as -(2^2) = -4; with them it is
    // (-2)^2 = 4.
    slotTokens_.push_back(character(u'('));
    slotTokens_.push_back(character(u'-'));
    slotTokens_.push_back(number);
    slotTokens_.push_back(character(u')'));
}

EVAL_Function::Token EVAL_Function::ScanToken(std::u16string_view input, size_t& position) {
    while (position < input.size() && input[position] == u' ') ++position;
    Token token;
    // Only blanks were skipped; a default token is End, which is what running out of text returns.
    if (position >= input.size()) return token;
    const char16_t c = input[position];
    const size_t start = position++;
    if (IsDigit(c) || c == u'.') {
        // True from an "e" until the next digit or point. A sign belongs to the number only then:
        // "1e-5" is one token, "1-5" is three, and "1e5-2" ends its first number before the minus.
        bool afterExponent = false;
        for (; position < input.size(); ++position) {
            const char16_t d = input[position];
            if (IsDigit(d) || d == u'.') {
                afterExponent = false;
            } else if (d == u'e') {
                afterExponent = true;
            } else if (!((d == u'+' || d == u'-') && afterExponent)) {
                break;
            }
        }
        token.kind = TokenKind::Number;
        const std::optional<double> value = NumberTokenValue(input.substr(start, position - start));
        // The overflow is only noted here and is raised when the parser uses the number, so
        // reading an expression does not raise it.
        token.overflows = !value;
        token.number = value.value_or(0.0);
    } else if (IsLetter(c) || c == u'_') {
        while (position < input.size() &&
               (IsLetter(input[position]) || IsDigit(input[position]) || input[position] == u'_')) {
            ++position;
        }
        // Words are compared whole, so "mod3" is a name and not "mod" followed by 3.
        const std::u16string_view word = input.substr(start, position - start);
        struct Keyword {
            std::u16string_view word;
            TokenKind kind;
        };
        static constexpr Keyword kKeywords[] = {
            {u"and", TokenKind::And}, {u"eqv", TokenKind::Eqv}, {u"imp", TokenKind::Imp},
            {u"mod", TokenKind::Mod}, {u"not", TokenKind::Not}, {u"or", TokenKind::Or},
            {u"xor", TokenKind::Xor}, {u"pi", TokenKind::Pi},
        };
        struct Named {
            std::u16string_view word;
            Function function;
        };
        static constexpr Named kFunctions[] = {
            {u"abs", Function::Abs}, {u"atn", Function::Atn}, {u"cos", Function::Cos},
            {u"exp", Function::Exp}, {u"fix", Function::Fix}, {u"int", Function::Int},
            {u"log", Function::Log}, {u"rnd", Function::Rnd}, {u"sgn", Function::Sgn},
            {u"sin", Function::Sin}, {u"sqr", Function::Sqr}, {u"tan", Function::Tan},
        };
        // An unknown name stays an Identifier with function kNone and is reported only when its
        // call is evaluated.
        token.kind = TokenKind::Identifier;
        for (const Keyword& keyword : kKeywords) {
            if (word == keyword.word) token.kind = keyword.kind;
        }
        for (const Named& named : kFunctions) {
            if (word == named.word) token.function = named.function;
        }
    } else if (c == u'<' || c == u'>') {
        const char16_t next = position < input.size() ? input[position] : 0;
        // The second character must follow at once: "< =" scans as two tokens, and the "=" then
        // fails as an operand.
        if (next == u'=' || next == u'>') ++position;
        if (c == u'<') {
            token.kind = next == u'='   ? TokenKind::LessEqual
                         : next == u'>' ? TokenKind::NotEqual
                                        : TokenKind::Less;
        } else {
            token.kind = next == u'='   ? TokenKind::GreaterEqual
                         : next == u'>' ? TokenKind::GreaterPair
                                        : TokenKind::Greater;
        }
    } else {
        // Characters with no meaning are accepted here too; their level is 0 and no operand starts
        // with them, so the parser rejects them.
        token.kind = TokenKind::Char;
        token.character = c;
    }
    token.level = BinaryLevel(token.kind, token.character);
    return token;
}

void EVAL_Function::Expect(char16_t bracket) {
    if (token_->kind != TokenKind::Char || token_->character != bracket) SetCode(kMissingBracket);
    // Moves on even when the bracket is missing. In "sqr 4" the 4 is skipped and the operand then
    // found missing, but the code stays kMissingBracket.
    GetToken();
}

// Gives the level a token has as a binary operator, 0 when it cannot be one. "-" has the sum's
// level even where it is a sign, since ParseOperand goes by the character.
uint8_t EVAL_Function::BinaryLevel(TokenKind kind, char16_t character) {
    switch (kind) {
        case TokenKind::Char:
            switch (character) {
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

// Reads an operand, then folds in operators of at least the given level. In 2+3*4 the right side
// of "+" is parsed at level 8, takes the "*" of level 10 and returns 12, giving 14. In 10-4-3 the
// right side stops at the second "-", so the result is (10-4)-3 = 3.
double EVAL_Function::ParseExpression(int16_t level) {
    double value = ParseOperand();
    while (code_ == kSuccess) {
        const int operatorLevel = token_->level;
        if (operatorLevel == 0 || operatorLevel < level) break;
        // Copied before GetToken, which moves token_ on and may refill the buffer it points into.
        const TokenKind kind = token_->kind;
        const char16_t op = token_->character;
        GetToken();
        // The level rises with each such call, so operators alone recurse only a few steps deep;
        // unbounded depth can come only through ParseNested, which counts it.
        const double right = ParseExpression(static_cast<int16_t>(operatorLevel + 1));
        // Runs even when the right side has just recorded a problem: "1/(0" raises division by
        // zero although the missing bracket was noted first.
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
    // An exception skips this step, which does no harm because the parser is used for a single
    // run.
    --nesting_;
    return value;
}

double EVAL_Function::ParseOperand() {
    switch (token_->kind) {
        case TokenKind::Number: {
            if (token_->overflows) RaiseOverflow();
            const double value = token_->number;
            GetToken();
            return value;
        }
        case TokenKind::Pi:
            GetToken();
            return kPi;
        case TokenKind::Not: {
            GetToken();
            // Comparisons bind tighter than "not", but "and" does not: not 1=2 and 3 is (not
            // (1=2)) and 3, so -1 and 3, which is 3. The operand is rounded first, so not 2.5 is
            // ~2 = -3.
            return ~RoundToInt32(ParseNested(kLevelComparison));
        }
        case TokenKind::Identifier: {
            const Function function = token_->function;
            GetToken();
            Expect(u'(');
            double argument = ParseNested(1);
            Expect(u')');
            // The name is judged after its brackets and argument, so "foo(1)" gives
            // kUnknownFunction but "foo" alone gives kMissingBracket.
            return CallFunction(function, argument);
        }
        case TokenKind::Char:
            if (token_->character == u'-') {
                GetToken();
                // Only "^" is taken into the operand: -2*3 is (-2)*3. Each further minus counts as
                // one more nesting step.
                return -ParseNested(kLevelPower);
            }
            if (token_->character == u'(') {
                GetToken();
                const double value = ParseNested(1);
                Expect(u')');
                return value;
            }
            break;
        default:
            break;
    }
    // Nothing is consumed here. There is no leading plus, so "+5" ends here as well.
    SetCode(kOperandExpected);
    return 0.0;
}

double EVAL_Function::CallFunction(Function function, double& argument) {
    const double x = argument;
    switch (function) {
        case Function::Abs:
            return std::fabs(x);
        case Function::Atn:
            return std::atan(x);
        case Function::Cos:
            return std::cos(x);
        case Function::Exp:
            return Finite(std::exp(x));
        case Function::Fix:
            // Fix cuts toward zero and Int goes down: for -2.5 they give -2 and -3.
            return std::trunc(x);
        case Function::Int:
            return std::floor(x);
        case Function::Log:
            if (!(x > 0)) RaiseInvalidArgument();
            return std::log(x);
        case Function::Rnd:
            return random_.Rnd(x);
        case Function::Sgn:
            return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
        case Function::Sin:
            return std::sin(x);
        case Function::Sqr:
            if (x < 0) RaiseInvalidArgument();
            return std::sqrt(x);
        case Function::Tan:
            return Finite(std::tan(x));
        case Function::kNone:
            break;
    }
    SetCode(kUnknownFunction);
    return 0.0;
}

double EVAL_Function::Combine(TokenKind kind, char16_t op, double left, double right) const {
    switch (kind) {
        case TokenKind::Char:
            break;
        case TokenKind::Mod: {
            // 64 bits, because -2147483648 divided by -1 does not fit 32. The operands are rounded
            // first, so a divisor of 0.4 counts as zero; the remainder takes the dividend's sign,
            // as in -7 mod 3 = -1.
            const int64_t dividend = RoundToInt32(left);
            const int64_t divisor = RoundToInt32(right);
            if (divisor == 0) RaiseDivisionByZero();
            return static_cast<double>(dividend % divisor);
        }
        case TokenKind::NotEqual:
            // Comparisons are exact, without tolerance: 0.1+0.2=0.3 gives 0.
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
            // Works bit by bit on the rounded values, so 6 and 3 is 2. Both sides have already
            // been evaluated; nothing is short-circuited.
            return RoundToInt32(left) & RoundToInt32(right);
        case TokenKind::Or:
            return RoundToInt32(left) | RoundToInt32(right);
        case TokenKind::Xor:
            return RoundToInt32(left) ^ RoundToInt32(right);
        case TokenKind::Eqv:
            return ~(RoundToInt32(left) ^ RoundToInt32(right));
        case TokenKind::Imp:
            return ~RoundToInt32(left) | RoundToInt32(right);
        default:
            return left;
    }
    switch (op) {
        case u'^':
            // Tested before pow, whose NaN would otherwise be raised by Finite as an overflow;
            // (-8)^0.5 is an invalid argument, while (-8)^3 is -512.
            if (left < 0 && std::trunc(right) != right) RaiseInvalidArgument();
            // pow would give infinity here and so an overflow; 0^0 passes and gives 1.
            if (left == 0 && right < 0) RaiseInvalidArgument();
            if (right == 2) return Finite(left * left);  // the common square, exactly rounded
            return Finite(std::pow(left, right));
        case u'*':
            return Finite(left * right);
        case u'/':
            if (right == 0) {
                // 0/0 is raised as overflow, any other division by zero as such.
                if (left == 0) RaiseOverflow();
                RaiseDivisionByZero();
            }
            return Finite(left / right);
        case u'\\': {
            const int64_t dividend = RoundToInt32(left);
            const int64_t divisor = RoundToInt32(right);
            if (divisor == 0) RaiseDivisionByZero();
            // The quotient is cut toward zero: -7\2 is -3.
            return static_cast<double>(dividend / divisor);
        }
        case u'+':
            return Finite(left + right);
        case u'-':
            return Finite(left - right);
        case u'=':
            return Truth(left == right);
        default:
            return left;
    }
}
