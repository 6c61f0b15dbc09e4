#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <cstdint>
#include <string_view>

class RndSequence;

// Evaluates one numeric expression: a hand-written scanner reads the text into tokens once, and
// a precedence-climbing parser computes while it parses them. Cell references and range
// functions have been replaced by numbers before the text gets here, or the expression was read
// into a Code with slots in their place, and their values are given at each run.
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

    class Code;

    // The value goes to result also when the code is not kSuccess (callers then ignore it).
    static int32_t Evaluate(QStringView expression, double& result);
    // The same with rnd drawing from the given sequence instead of the shared one.
    static int32_t Evaluate(QStringView expression, double& result, RndSequence& random);
    // Runs an expression read once, slotValues[i] standing in its i-th slot.
    static int32_t Run(const Code& code, const double* slotValues, double& result);
    static int32_t Run(const Code& code, const double* slotValues, double& result,
                       RndSequence& random);

  private:
    enum class TokenKind : uint8_t {
        End,
        Number,
        Identifier,
        Char,  // any other single character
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
        Slot,         // a value given at each run
    };

    // The functions a bracketed name can call; kNone for any other name.
    enum class Function : uint8_t {
        kNone,
        Abs,
        Atn,
        Cos,
        Exp,
        Fix,
        Int,
        Log,
        Rnd,
        Sgn,
        Sin,
        Sqr,
        Tan
    };

    struct Token {
        TokenKind kind = TokenKind::End;
        char16_t character = 0;               // a Char token's character
        uint8_t level = 0;                    // the binary-operator level of the token, 0 for none
        Function function = Function::kNone;  // an Identifier's function
        bool overflows = false;               // a Number beyond the range of a double
        double number = 0.0;                  // a Number's value, a Slot's index
    };

  public:
    // An expression read into its tokens once, with slots where values are given at each run.
    // A slot's value v is read as the blanks-padded text FormulaText::NumberForFormula(v) would
    // be: a number, or a bracketed negative one.
    class Code {
      public:
        // Appends the tokens of a stretch of the expression. Stretches are scanned apart, as
        // the blanks around each slot's text keep them apart.
        void AppendText(QStringView text);
        void AppendSlot();
        int SlotCount() const { return slots_; }

      private:
        friend class EVAL_Function;
        QVarLengthArray<Token, 8> tokens_{Token{}};  // ends with an End token
        int slots_ = 0;
    };

  private:
    EVAL_Function(const Token* tokens, const double* slotValues, RndSequence& random);

    // The token at position in lower-cased text, position moved past it; End at the end.
    static Token ScanToken(std::u16string_view input, size_t& position);
    static uint8_t BinaryLevel(TokenKind kind, char16_t character);

    int32_t RunAll(double& result);
    void GetToken();
    void ExpandSlot(double value);
    double ParseExpression(int16_t level);
    double ParseOperand();
    double ParseNested(int16_t level);
    double CallFunction(Function function, double& argument);
    void Expect(char16_t bracket);
    double Combine(TokenKind kind, char16_t op, double left, double right) const;
    void SetCode(ResultCode code);

    const Token* next_;  // the tokens not yet read; the last is End
    const double* slotValues_;
    const Token* token_ = nullptr;  // the current token
    // The tokens of the last slot's value, read before the tokens after the slot.
    QVarLengthArray<Token, 4> slotTokens_;
    qsizetype slotTokenAt_ = 0;
    int32_t code_ = kSuccess;
    int nesting_ = 0;
    RndSequence& random_;
};
