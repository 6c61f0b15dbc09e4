/*
 * Pins down the formula evaluator through tables of expressions with their expected result code
 * and value, or with the number of the error raised. Malformed text comes back as a nonzero code,
 * while arithmetic faults are thrown as AppError, so the two kinds have separate tables and loops.
 * Further tests cover the numeric limits, the nesting limit, random numbers, use from several
 * threads and the exact reading of number literals. Tests that need repeatable random numbers make
 * their own RndSequence, whose state moves on with the calls.
 */
#include <gtest/gtest.h>

#include <QString>
#include <charconv>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/AppError.h"
#include "sheet/model/EVAL_Function.h"
#include "sheet/model/RndSequence.h"

namespace {

// The value is expected for failing codes too: it is what had been worked out when reading
// stopped. "1 2" gives code 1 and value 1, "(1+2" gives code 4 and value 3.
struct EvaluationRow {
    const char* expression;
    int32_t code;
    double value;
};

// Powers group from the left, so 2^3^2 is 8^2 = 64, and bind tighter than a leading minus, so -2^2
// is -4. "not 1=2" compares first and then inverts 0 to -1. "5 eqv 3" inverts 5 xor 3 = 6 to -7,
// and "1 or 2 and 0" takes the "and" first, giving 1. Among the codes, a name with no bracket
// gives 4 whether or not it is known, while foo(1) gives 3.
constexpr EvaluationRow kEvaluations[] = {
    // precedence and associativity
    {"2*3+4", 0, 10},
    {"2+3*4", 0, 14},
    {"(2+3)*4", 0, 20},
    {"2^3^2", 0, 64},
    {"-2^2", 0, -4},
    {"2^-1", 0, 0.5},
    {"10-4-3", 0, 3},
    {"8/4/2", 0, 1},
    {"- - 3", 0, 3},
    {"2 * 3", 0, 6},
    // integer division and remainder round first, half to even
    {"7\\2", 0, 3},
    {"-7\\2", 0, -3},
    {"2.5\\1", 0, 2},
    {"3.5\\1", 0, 4},
    {"-7 mod 3", 0, -1},
    {"7 mod -3", 0, 1},
    {"2+7 mod 4", 0, 5},
    // comparisons share one level and give -1 or 0
    {"1<2", 0, -1},
    {"2<1", 0, 0},
    {"1<2=-1", 0, -1},
    {"1<>1", 0, 0},
    {"1<=1", 0, -1},
    {"2>=3", 0, 0},
    {"3>2", 0, -1},
    {"2=2", 0, -1},
    // logic on rounded 32-bit integers
    {"not 0", 0, -1},
    {"not 1", 0, -2},
    {"not 1=2", 0, -1},
    {"5 and 3", 0, 1},
    {"5 or 3", 0, 7},
    {"5 xor 3", 0, 6},
    {"5 eqv 3", 0, -7},
    {"0 imp 0", 0, -1},
    {"1 imp 0", 0, -2},
    {"2.5 and 3", 0, 2},
    {"1=1 and 2=2", 0, -1},
    {"1 or 2 and 0", 0, 1},
    // pi, functions, upper case
    {"pi", 0, 3.14159265358979},
    {"PI", 0, 3.14159265358979},
    {"abs(-3)", 0, 3},
    {"Abs(-3)", 0, 3},
    {"int(-2.5)", 0, -3},
    {"fix(-2.5)", 0, -2},
    {"sqr(16)", 0, 4},
    {"sgn(-2)", 0, -1},
    {"sgn(0)", 0, 0},
    {"sgn(7)", 0, 1},
    {"exp(0)", 0, 1},
    {"log(1)", 0, 0},
    {"cos(0)", 0, 1},
    {"sin(0)", 0, 0},
    {"tan(0)", 0, 0},
    {"atn(0)", 0, 0},
    {"abs(-2)^2", 0, 4},
    // number tokens
    {"1e+3", 0, 1000},
    {"1E+3", 0, 1000},
    {"1e3", 0, 1000},
    {"2.5e-1", 0, 0.25},
    {"1.5.2", 0, 1.5},
    {".", 0, 0},
    {".5", 0, 0.5},
    {"1e", 0, 1},
    {"1e+-5", 0, 1},
    {"1e-400", 0, 0},
    // syntax codes
    {"1 2", 1, 1},
    {"1 >> 2", 1, 1},
    {"1)", 1, 1},
    {"", 2, 0},
    {"+5", 2, 0},
    {"1+", 2, 1},
    {"*", 2, 0},
    {"foo(1)", 3, 0},
    {"abs 5", 4, 0},
    {"(1+2", 4, 3},
    {"foo", 4, 0},
    {"abs(1", 4, 1},
};

TEST(EvaluateTest, GivesValuesAndResultCodes) {
    for (const auto& row : kEvaluations) {
        SCOPED_TRACE(row.expression);
        // A value that no row expects, so a call that left it untouched would show up, even for
        // the empty expression.
        double value = 12345;
        EXPECT_EQ(row.code, EVAL_Function::Evaluate(QString::fromLatin1(row.expression), value));
        // Allows a difference of four units in the last place; tests that need the exact double
        // use EXPECT_EQ.
        EXPECT_DOUBLE_EQ(row.value, value);
    }
}

// The comparison is exact: the constant with fifteen digits differs from the double nearest to pi
// by about 3e-15, and changing it would change the results of sheets that use pi.
TEST(EvaluateTest, PiIsTheFifteenDigitDecimal) {
    double value = 0;
    EVAL_Function::Evaluate(u"pi", value);
    EXPECT_EQ(3.14159265358979, value);
    EXPECT_NE(3.141592653589793, value);
}

struct FaultRow {
    const char* expression;
    int32_t number;
};

constexpr FaultRow kFaults[] = {
    {"1/0", RuntimeError::kDivisionByZero},
    {"5 mod 0", RuntimeError::kDivisionByZero},
    {"5\\0", RuntimeError::kDivisionByZero},
    {"5\\0.4", RuntimeError::kDivisionByZero},
    {"1/", RuntimeError::kDivisionByZero},
    {"0/0", RuntimeError::kOverflow},
    {"log(0)", RuntimeError::kInvalidProcedureCall},
    {"log(-1)", RuntimeError::kInvalidProcedureCall},
    {"log(", RuntimeError::kInvalidProcedureCall},
    {"sqr(-1)", RuntimeError::kInvalidProcedureCall},
    {"(-8)^(1/3)", RuntimeError::kInvalidProcedureCall},
    {"0^-1", RuntimeError::kInvalidProcedureCall},
    {"exp(1000)", RuntimeError::kOverflow},
    {"10^400", RuntimeError::kOverflow},
    {"1e308*10", RuntimeError::kOverflow},
    {"1e308+1e308", RuntimeError::kOverflow},
    {"-1e308-1e308", RuntimeError::kOverflow},
    {"1e400", RuntimeError::kOverflow},
    {"1e99999999999999999999", RuntimeError::kOverflow},
    {"2147483648 and 1", RuntimeError::kOverflow},
    {"-2147483649 or 0", RuntimeError::kOverflow},
    {"not 2147483647.5", RuntimeError::kOverflow},
    {"2147483647.5\\1", RuntimeError::kOverflow},
    {"1 mod 3e9", RuntimeError::kOverflow},
};

TEST(EvaluateTest, RaisesArithmeticFaults) {
    for (const auto& row : kFaults) {
        SCOPED_TRACE(row.expression);
        double value = 0;
        try {
            EVAL_Function::Evaluate(QString::fromLatin1(row.expression), value);
            // Reached only when the call returns, since a raised fault leaves the try block before
            // it.
            ADD_FAILURE() << "no fault raised";
        } catch (const AppError& error) {
            EXPECT_EQ(row.number, error.Number());
            EXPECT_FALSE(error.Description().isEmpty());
        }
    }
}

TEST(EvaluateTest, AcceptsTheEdgesOfTheRanges) {
    struct Row {
        const char* expression;
        double value;
    };
    const Row rows[] = {
        {"2147483647.4 and -1", 2147483647.0},
        {"-2147483648 or 0", -2147483648.0},
        {"-2147483648\\-1", 2147483648.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0^0", 1},
        {"(-8)^(1/1)", -8},
        {"(-2)^3", -8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expression);
        double value = 0;
        EXPECT_EQ(0, EVAL_Function::Evaluate(QString::fromLatin1(row.expression), value));
        EXPECT_EQ(row.value, value);
    }
}

QString Repeated(const QString& piece, int count) {
    return piece.repeated(count);
}

// Brackets, signs, "not" and function calls each use up a level, and one level too many returns
// code 2. The limit keeps a million open brackets from becoming a million levels. Operators in a
// row do not nest, so a hundred thousand additions still succeed.
TEST(EvaluateTest, RefusesNestingDeeperThanTheLimit) {
    const int limit = EVAL_Function::kMaxNesting;
    struct Row {
        const char* name;
        QString expression;
        int32_t code;
    };
    const Row rows[] = {
        {"brackets at the limit", Repeated("(", limit) + "1" + Repeated(")", limit), 0},
        {"brackets beyond", Repeated("(", limit + 1) + "1" + Repeated(")", limit + 1), 2},
        {"minus signs at the limit", Repeated("-", limit) + "1", 0},
        {"minus signs beyond", Repeated("-", limit + 1) + "1", 2},
        {"nots beyond", Repeated("not ", limit + 1) + "0", 2},
        {"function calls beyond", Repeated("abs(", limit + 1) + "1" + Repeated(")", limit + 1), 2},
        {"far beyond", Repeated("(", 1000000), 2},
        {"long flat chain", Repeated("1+", 100000) + "1", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double value = 0;
        EXPECT_EQ(row.code, EVAL_Function::Evaluate(row.expression, value));
    }
}

// The order of the calls matters: rnd(0) repeats the number drawn just before it, so it must
// follow the first rnd(1) directly. A negative argument starts the sequence anew from that number,
// so two calls with -4 agree.
TEST(RndTest, HonoursItsThreeCases) {
    RndSequence sequence;
    double first = 0, again = 0, next = 0, seeded = 0, reseeded = 0;
    EVAL_Function::Evaluate(u"rnd(1)", first, sequence);
    EVAL_Function::Evaluate(u"rnd(0)", again, sequence);
    EVAL_Function::Evaluate(u"rnd(1)", next, sequence);
    EVAL_Function::Evaluate(u"rnd(-4)", seeded, sequence);
    EVAL_Function::Evaluate(u"rnd(-4)", reseeded, sequence);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, next);
    EXPECT_EQ(seeded, reseeded);
    for (double value : {first, next, seeded}) {
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
    }
}

TEST(RndTest, EveryRunGivesTheSameSequence) {
    // Two new sequences start in the same state; the tests that build random input rely on this to
    // get the same input on every run.
    RndSequence one, two;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(one.Rnd(1), two.Rnd(1));
}

TEST(EvaluateTest, EvaluationsOnSeveralThreadsDoNotInterfere) {
    // "1 2" returns code 1, so the threads run a failing evaluation as well as successful ones.
    const QString expressions[] = {"(3*2+4.5)/3-abs(-2)^2", "2^3^2", "1 2", "-7 mod 3"};
    double expected[4];
    int32_t codes[4];
    for (int i = 0; i < 4; ++i) codes[i] = EVAL_Function::Evaluate(expressions[i], expected[i]);
    // Each thread counts in its own element, so no lock is needed; the counts are read only after
    // the joins.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index t is captured by value because the loop changes it while the thread runs. The
        // rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            RndSequence own;
            for (int i = 0; i < 20000; ++i) {
                double value = 0;
                const int32_t code = EVAL_Function::Evaluate(expressions[t], value, own);
                if (code != codes[t] || value != expected[t]) ++mismatches[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(std::vector<int>(4, 0), mismatches);
}

}  // namespace

namespace {

// Every decimal literal reads as the double nearest to it, whichever reading path it takes.
TEST(EvaluateTest, NumberLiteralsReadAsTheNearestDouble) {
    // 9007199254740993 is 2^53 + 1 and lies halfway between two doubles, so it must go to the even
    // one, 9007199254740992. 1e22 is the largest power of ten that a double holds exactly; 1e23
    // already needs rounding.
    std::vector<std::string> literals = {
        "0.1",
        "0.3333333333333333",
        "123456789012345",
        "1234567890123456789",
        "1e22",
        "1e23",
        "1.5e-7",
        "9007199254740993",
        "4.35",
        "2.675",
        "0.000001",
        "1e-22",
        "1e-23",
        "5e-324",
        "1.7976931348623157e308",
        "12.5e+3",
        "999999999999999.9",
    };
    RndSequence digits;
    for (int i = 0; i < 2000; ++i) {
        QString text = QString::number(static_cast<qulonglong>(digits.Rnd(1) * 1e15));
        // The position runs from 0 to size - 1, so the point may come first, as in ".123", but
        // never after the last digit.
        text.insert(static_cast<qsizetype>(digits.Rnd(1) * static_cast<double>(text.size())), '.');
        // The exponent runs from -30 to 29, on both sides of the range where powers of ten are
        // exact.
        text += QStringLiteral("e%1").arg(static_cast<int>(digits.Rnd(1) * 60) - 30);
        literals.push_back(text.toStdString());
    }
    for (const std::string& literal : literals) {
        SCOPED_TRACE(literal);
        double expected = 0;
        // from_chars gives the double nearest to the literal, which makes it an independent
        // yardstick for the exact comparison below.
        std::from_chars(literal.data(), literal.data() + literal.size(), expected);
        double value = 0;
        ASSERT_EQ(0, EVAL_Function::Evaluate(QString::fromStdString(literal), value));
        ASSERT_EQ(expected, value);
    }
}

}  // namespace
