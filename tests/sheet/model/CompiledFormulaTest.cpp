/*
 * Checks that a formula entered into a cell, which the sheet keeps in a compiled form, gives the
 * same value, shown text and error as the same formula worked out through its text. ThroughText is
 * the yardstick: it writes cell values into the text and hands the result to the evaluator, while
 * Entered goes through the model. The first test compares the two right after entry, on a fresh
 * model for each formula and set of values. The second enters a formula once, changes the cells it
 * reads and compares after the recalculation.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/AppError.h"
#include "sheet/model/CellRef.h"
#include "sheet/model/EVAL_Function.h"
#include "sheet/model/FormulaText.h"
#include "sheet/model/SheetModel.h"

namespace {

// What a formula gives: its value and shown text, or the error it raises.
struct Outcome {
    double value = 0.0;
    QString text;
    int32_t error = 0;
    QString description;
};

// The value's text as it is put into a formula: set apart by blanks.
QString Padded(double value) {
    return QLatin1Char(' ') + FormulaText::NumberForFormula(value) + QLatin1Char(' ');
}

// A formula evaluated through its text: each range function, then each reference, replaced by
// its value written out, one after the other from the start, and the text evaluated.
Outcome ThroughText(const SheetModel& model, QString text, int row, int col) {
    Outcome outcome;
    try {
        qsizetype start = 0;
        qsizetype end = 0;
        // Each turn searches the changed text from its beginning. In average(sum(A1:A2) B1:B2) the
        // sum is replaced first, so the average then finds B1 and B2 as its corners.
        while (const int32_t kind = FormulaText::FindRangeFunction(text, start, end)) {
            // The end lies one past the closing bracket, so the piece leaves the bracket out: for
            // "=SUM(A1:A3)" start is 1, end is 11 and the piece is "SUM(A1:A3".
            const QStringView piece = QStringView(text).mid(start, end - 1 - start);
            qsizetype pos = piece.indexOf(QLatin1Char('(')) + 1;
            qsizetype refStart = 0;
            const CellRef corner1 = FormulaText::FindCellRef(piece, refStart, pos);
            const CellRef corner2 = FormulaText::FindCellRef(piece, refStart, pos);
            // Row 0 means that no further reference was found, as in sum(A1), which has one corner
            // only.
            if (corner2.Row == 0)
                throw FormulaText::FormulaError(FormulaText::kTwoReferencesNeeded);
            text = FormulaText::ReplaceText(text, start, end,
                                            Padded(model.RangeFunction(corner1, corner2, kind)));
        }
        // Position 1 skips the equals sign. With A1 holding 2, "=A1+B1" has refStart 1 and pos 3
        // and becomes "= 2 +B1"; the search goes on at 1 + 3 = 4, behind the written number.
        for (qsizetype pos = 1;;) {
            qsizetype refStart = 0;
            const CellRef ref = FormulaText::FindCellRef(text, refStart, pos);
            if (ref.Row == 0) break;
            const QString value = Padded(model.Cell(ref).Value);
            text = FormulaText::ReplaceText(text, refStart, pos, value);
            pos = refStart + value.size();
        }
        // A lone equals sign keeps the value 0, whereas the evaluator answers an empty expression
        // with a syntax code.
        if (text != QLatin1String("=")) {
            const int32_t code = EVAL_Function::Evaluate(QStringView(text).mid(1), outcome.value);
            if (code == EVAL_Function::kUnknownFunction) throw FormulaText::SyntaxError(true);
            if (code != EVAL_Function::kSuccess) throw FormulaText::SyntaxError(false);
        }
        outcome.text = model.FormatCellValue(outcome.value, row, col);
    } catch (const AppError& error) {
        // Evaluate can store a partial value before it returns a failing code, so the whole
        // outcome is set anew and its value goes back to 0.
        outcome = {0.0, QString(), error.Number(), error.Description()};
    }
    return outcome;
}

// The same formula entered into the cell, which reads it once into its compiled form.
Outcome Entered(SheetModel& model, const QString& text, int row, int col) {
    Outcome outcome;
    try {
        model.EnterCellText(row, col, text);
        outcome.value = model.Cell(row, col).Value;
        outcome.text = model.Cell(row, col).Text;
    } catch (const AppError& error) {
        outcome = {0.0, QString(), error.Number(), error.Description()};
    }
    return outcome;
}

// Writes the record directly, so a value such as -0.0 reaches the cell bit for bit, without a
// detour through text. Nothing is recalculated here: a caller that needs the dependents updated
// must call RecalcDependents itself.
void SetNumber(SheetModel& model, int row, int col, double value) {
    CellRecord& cell = model.Cell(row, col);
    cell.Kind = CellKind::Number;
    cell.Value = value;
}

// Nested(2, "A1") gives "=((A1))".
QString Nested(int depth, const char* inner) {
    return QLatin1Char('=') + QString(depth, QLatin1Char('(')) + QLatin1String(inner) +
           QString(depth, QLatin1Char(')'));
}

// Every operator and function of the evaluator, the range functions, the ways a reference can
// sit against the text beside it, and formulas that fail in each way.
QStringList Formulas() {
    // rnd appears only with a negative argument, which gives the same number for the same
    // argument, or with 0, which repeats the last number. A positive argument would move the
    // sequence on between the two evaluations, and they would differ.
    QStringList formulas = {
        "=A1+B1",
        "=A1-B1*A2/B2",
        "=A1^2",
        "=-A1^2",
        "=B1^A1",
        "=2^-A1",
        "=A1\\B1",
        "=A1 mod B1",
        "=A1=B1",
        "=A1<>B1",
        "=A1<B1",
        "=A1>B1",
        "=A1<=B1",
        "=A1>=B1",
        "=A1>>B1",
        "=A1 and B1",
        "=A1 or B1",
        "=A1 xor B1",
        "=A1 eqv B1",
        "=A1 imp B1",
        "=not A1",
        "=abs(A1)",
        "=atn(A1)",
        "=cos(A1)",
        "=exp(A1)",
        "=fix(B1)",
        "=int(B1)",
        "=log(A1)",
        "=rnd(-1-abs(A1))",
        "=rnd(0)+A1",
        "=sgn(A1)",
        "=sin(A1)",
        "=sqr(A1)",
        "=tan(A1)",
        "=pi*A1",
        "=ABS(a1)+Sqr(B2)",
        "=sum(A1:B2)",
        "=average(A1:B2)",
        "=mean(A1:B2)",
        "=median(A1:B2)",
        "=mode(A1:B2)",
        "=SUM(a1:b2)*A1",
        "=sum(A1:A2)+average(B1:B2)-median(A1:B2)+mode(A1:B1)+mean(A2:B2)",
        "=sum(A1:A2)+sum(B1:B2)",
        "=sum(A1:A2)sum(B1:B2)",
        "=average(sum(A1:A2) B1:B2)",
        "=average(sum(A1:A2)+B1:B2)",
        "=average(sum(A1:A2)",
        "=mode(median(A1:B2)*A1:B1)",
        "=sum($A$1:B$2)/$A1",
        "=A1.5",
        "=A1A2",
        "=2A1",
        "=.A1",
        "=A1(2)",
        "=A1 A2",
        "=-A1",
        "=- -A1",
        "=-(-A1)",
        "=1/A1",
        "=A1/B1",
        "=A1*1e308*10",
        "=1e999+A1",
        "=A1+1e999",
        "=log 0+A1",
        "=foo(A1)",
        "=sin A1",
        "=(A1",
        "=A1)",
        "=A1+",
        "=",
        "=A0",
        "=A257+1",
        "=sum(A1)",
        "=sum(A1:A2",
        "=a1*A1-b1",
        "=A1<>",
        "=1E+A1",
        Nested(197, "A1"),
        Nested(198, "A1"),
        Nested(199, "A1"),
        Nested(198, "1/A1"),
    };
    return formulas;
}

// The order is column by column, A1, A2, B1, B2, and the rows of kScenarios rely on it.
struct Scenario {
    double a1, a2, b1, b2;
};

// The smallest positive double: 1/A1 with it goes past the largest double and must overflow in
// both ways of evaluating.
constexpr double kSubnormal = 5e-324;
constexpr Scenario kScenarios[] = {
    {2, 3, -1.5, 0.25},       {0, 0, 0, 0},
    {-0.0, -2, 1e300, -1e-5}, {kSubnormal, -7, 0.1, 1e20},
    {-1e300, -1e-310, -3, 4}, {std::numeric_limits<double>::max(), 1.0 / 3, -2.5, 2.5},
};

std::string Described(const Scenario& values) {
    // Seventeen significant digits tell any two different doubles apart.
    const auto number = [](double v) { return QString::number(v, 'g', 17).toStdString(); };
    return "A1 " + number(values.a1) + ", A2 " + number(values.a2) + ", B1 " + number(values.b1) +
           ", B2 " + number(values.b2);
}

// Compares bit patterns, since == takes 0.0 and -0.0 as equal and would hide a lost sign.
bool SameValue(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void ExpectSame(const Outcome& expected, const Outcome& actual) {
    EXPECT_EQ(expected.error, actual.error);
    EXPECT_EQ(expected.description, actual.description);
    EXPECT_TRUE(SameValue(expected.value, actual.value)) << expected.value << " " << actual.value;
    EXPECT_EQ(expected.text, actual.text);
}

TEST(CompiledFormula, EveryFunctionGivesTheSameValueAndTextAsThroughTheText) {
    for (const QString& formula : Formulas()) {
        for (const Scenario& values : kScenarios) {
            SCOPED_TRACE(formula.toStdString() + " with " + Described(values));
            SheetModel model;
            SetNumber(model, 1, 1, values.a1);
            SetNumber(model, 2, 1, values.a2);
            SetNumber(model, 1, 2, values.b1);
            SetNumber(model, 2, 2, values.b2);
            // The expected outcome is taken first, through a const reference, so the model is
            // still as the scenario set it when the formula is entered.
            const Outcome expected = ThroughText(model, formula, 5, 4);
            ExpectSame(expected, Entered(model, formula, 5, 4));
        }
    }
}

// A formula entered once and recalculated as its cells change runs its compiled form: each new
// set of values gives what the text gives, failures in the recalculation's message.
TEST(CompiledFormula, RecalculationGivesTheSameValueAndTextAsThroughTheText) {
    for (const QString& formula : Formulas()) {
        SCOPED_TRACE(formula.toStdString());
        SheetModel model;
        QStringList failures;
        // With no receiver object given, Qt calls the lambda directly during the emit, so the
        // messages of a recalculation are in the list by the time it is read.
        QObject::connect(&model, &SheetModel::RecalculationFailed,
                         [&failures](const QString& message) { failures << message; });
        // Sevens let formulas such as =1/A1 be entered without a fault, which empty or zero cells
        // would raise.
        for (int row = 1; row <= 2; ++row) {
            for (int col = 1; col <= 2; ++col) model.EnterCellText(row, col, QStringLiteral("7"));
        }
        // A formula refused on entry leaves nothing to recalculate; its error is compared in the
        // test above.
        if (Entered(model, formula, 5, 4).error != 0) continue;
        for (const Scenario& values : kScenarios) {
            SCOPED_TRACE(Described(values));
            failures.clear();
            // Row by row, unlike Scenario: i = 1 gives row 1, column 2 (B1), and i = 2 gives row
            // 2, column 1 (A2).
            const double set[] = {values.a1, values.b1, values.a2, values.b2};
            for (int i = 0; i < 4; ++i) {
                SetNumber(model, i / 2 + 1, i % 2 + 1, set[i]);
                // Recalculating after each single cell runs the formula on mixtures of old and new
                // values too. Those runs may fail on their own, so only the last message is
                // compared below.
                model.RecalcDependents(i / 2 + 1, i % 2 + 1);
            }
            const Outcome expected = ThroughText(model, formula, 5, 4);
            const CellRecord& after = model.Cell(5, 4);
            if (expected.error != 0) {
                // Must be fatal, because back() on an empty list is undefined.
                ASSERT_FALSE(failures.isEmpty());
                EXPECT_EQ(QStringLiteral("D5: ") + expected.description, failures.back());
                continue;
            }
            // Zero keeps the sign it had when the value did not change.
            EXPECT_EQ(expected.value, after.Value);
            // Where both are zero but differ in sign, the shown text is not compared, as the cell
            // may still show the earlier zero.
            if (expected.value != 0.0 || SameValue(expected.value, after.Value)) {
                EXPECT_EQ(expected.text, after.Text);
            }
        }
    }
}

}  // namespace
