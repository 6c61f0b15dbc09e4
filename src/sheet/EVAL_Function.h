#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string_view>

class RndSequence;

// Evaluates one numeric expression written as text: a hand-written scanner and a
// precedence-climbing parser that computes while it parses. Cell references and range
// functions have been replaced by numbers before the text gets here.
//
// Syntax problems come back as a result code; arithmetic faults (division by zero, overflow,
// an argument with no real result) are raised as AppError with the runtime's numbers. All
// working state lives in one object per call, so evaluations may nest and interleave.
class EVAL_Function {
  public:
    enum ResultCode : int32_t {
        kSuccess = 0,
        kInputRemains = 1,     // a whole expression was read but a token that cannot continue it
        kOperandExpected = 2,  // the current token cannot start an operand (or nesting too deep)
        kUnknownFunction = 3,  // a bracketed call of a name that is none of the functions
        kMissingBracket = 4,   // "(" after a function name or a closing ")" is missing
    };

    // Brackets, minus signs and "not"s nested deeper than this give kOperandExpected.
    static constexpr int kMaxNesting = 200;

    // The value goes to result also when the code is not kSuccess (callers then ignore it).
    static int32_t Evaluate(QStringView expression, double& result);
    // The same with rnd drawing from the given sequence instead of the shared one.
    static int32_t Evaluate(QStringView expression, double& result, RndSequence& random);

  private:
    enum class TokenKind : uint8_t {
        End,
        Number,
        Identifier,
        Char,  // any other single character, held in tokenChar_
        And,
        Eqv,
        Imp,
        Mod,
        Not,
        Or,
        Xor,
        Pi,
        NotEqual,
        LessEqual,
        GreaterEqual,
        Less,
        Greater,
        GreaterPair,  // ">>": scanned as one token, accepted by no rule
    };

    EVAL_Function(std::u16string_view input, RndSequence& random);

    void GetToken();
    void ScanToken();
    void ScanNumber();
    void ScanIdentifier();
    double ParseExpression(int16_t level);
    double ParseOperand();
    double ParseNested(int16_t level);
    double CallFunction(std::u16string_view name, double& argument);
    void Expect(char16_t bracket);
    int BinaryLevel() const;
    double Combine(TokenKind kind, char16_t op, double left, double right) const;
    void SetCode(ResultCode code);

    std::u16string_view input_;  // the lower-cased text; position_ marks what is not yet scanned
    size_t position_ = 0;
    TokenKind tokenKind_ = TokenKind::End;
    char16_t tokenChar_ = 0;
    int tokenLevel_ = 0;  // the binary-operator level of the token, 0 for none
    std::u16string_view tokenText_;
    int32_t code_ = kSuccess;
    int nesting_ = 0;
    RndSequence& random_;
};
