/*
 * Drives SheetModel through typed entries and checks what is stored, linked, recalculated and
 * announced. Most tests name cells as "B2"; the fixture turns the name into row and column, enters
 * the text, and collects the model's signals in lists and a counter. Tests that count signals
 * reset these after their preparation, so that only the step under test is counted. Some tests
 * write links, locks or formats straight into cell records to reach states that entries alone
 * would not make. Expected texts assume British number and date forms.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>
#include <chrono>
#include <vector>

#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "sheet/model/CellRef.h"
#include "sheet/model/FormulaText.h"
#include "sheet/model/SheetModel.h"

namespace {

// Formula errors are numbered from this base: 0 no such cell, 1 missing bracket, 2 bad range, 4
// syntax or unknown function, 5 circular. Run-time errors carry plain numbers without it, so a
// failing log gives 5 and a cycle gives kBase + 5.
constexpr int32_t kBase = FormulaText::kErrorBase;

// The arguments of one CellShown signal, kept in the order the signals arrive.
struct Shown {
    int row;
    int col;
    QString text;
    int alignment;
};

// A sheet model with the locale's currency symbol set as start-up sets it, recording what the
// model announces.
class SheetModelTest : public ::testing::Test {
  protected:
    // The currency symbol is a global, so its old value is saved before it is replaced. The
    // lambdas are connected without a context object and therefore run during the emission itself:
    // the lists are already filled when an entry returns.
    void SetUp() override {
        savedSymbol_ = General::CurrencySymbol;
        General::CurrencySymbol = QLocale().currencySymbol();
        QObject::connect(&model, &SheetModel::CellShown,
                         [this](int row, int col, const QString& text, int alignment) {
                             shown.push_back({row, col, text, alignment});
                         });
        QObject::connect(&model, &SheetModel::GraphRefreshNeeded,
                         [this](int graph) { graphs.push_back(graph); });
        QObject::connect(&model, &SheetModel::RecalculationFailed,
                         [this](const QString& message) { failures << message; });
        QObject::connect(&model, &SheetModel::Modified, [this] { ++modified; });
    }
    // GoogleTest runs this even after a fatal assertion in the test body, so the changed symbol
    // does not reach the next test.
    void TearDown() override { General::CurrencySymbol = savedSymbol_; }

    static CellRef Ref(const char* name) { return ParseCellRef(QString::fromLatin1(name)); }
    // Returns false when the cell is locked. A text the model refuses raises AppError instead,
    // which passes through to the caller.
    bool Enter(const char* name, const QString& text) {
        const CellRef ref = Ref(name);
        return model.EnterCellText(ref.Row, ref.Col, text);
    }
    // Gives a reference to the live record, not a copy, so a later entry can change what it shows.
    // A test that compares before and after must copy the record first.
    const CellRecord& At(const char* name) const { return model.Cell(Ref(name)); }
    double ValueOf(const char* name) const { return At(name).Value; }
    // The AppError number that entering text raises, 0 when it raises none.
    int32_t EntryError(const char* name, const QString& text, QString* description = nullptr) {
        // Only AppError is turned into a number; another exception would fail the test. Without an
        // error the description stays as the caller passed it.
        try {
            Enter(name, text);
        } catch (const AppError& error) {
            if (description) *description = error.Description();
            return error.Number();
        }
        return 0;
    }
    // The meaning of kind depends on the list. Among Precedents, 1 is a single reference and two
    // links of kind 2 are the first and last corner of a range. Among Dependents, 0 is a formula
    // cell, while a graph is listed under its own number.
    static CellLink Link(uint8_t kind, const char* name) {
        const CellRef ref = Ref(name);
        return CellLink{kind, ref.Row, ref.Col};
    }

    SheetModel model;
    std::vector<Shown> shown;
    std::vector<int> graphs;
    // One item for each signal, not for each failed cell: a single message can hold several lines.
    QStringList failures;
    int modified = 0;

  private:
    QString savedSymbol_;
};

// The format is the one the entry itself leaves on a cell that had none, and the alignment is the
// one sent with CellShown, not a field of the record.
struct EntryRow {
    const char* text;
    CellKind kind;
    double value;
    const char* format;
    const char* display;
    int alignment;
};

// A unit or percent sign moves into the format: "50%" is stored as 0.5 with "#0.##%". Dates and
// times become day counts, so 12:30 is 12.5 / 24 = 0.5208333. A lone "=" is a formula worth 0.
// Near misses are pinned as well: "1.5cm" is a number but "0.5cm" and "12 cm" stay text.
const EntryRow kEntries[] = {
    {"12cm", CellKind::Number, 12, "#0.##cm", "12cm", SheetModel::kAlignRight},
    {"1.5cm", CellKind::Number, 1.5, "#0.##cm", "1.5cm", SheetModel::kAlignRight},
    {"0.5cm", CellKind::Text, 0, "", "0.5cm", SheetModel::kAlignLeft},
    {"12 cm", CellKind::Text, 0, "", "12 cm", SheetModel::kAlignLeft},
    {"50%", CellKind::Number, 0.5, "#0.##%", "50%", SheetModel::kAlignRight},
    {"2x4", CellKind::Text, 0, "", "2x4", SheetModel::kAlignLeft},
    {"12abc3", CellKind::Text, 0, "", "12abc3", SheetModel::kAlignLeft},
    {"abc", CellKind::Text, 0, "", "abc", SheetModel::kAlignLeft},
    {"42", CellKind::Number, 42, "", "42", SheetModel::kAlignRight},
    {"  42  ", CellKind::Number, 42, "", "42", SheetModel::kAlignRight},
    {"-5", CellKind::Number, -5, "", "-5", SheetModel::kAlignRight},
    {"0", CellKind::Number, 0, "", "0", SheetModel::kAlignRight},
    {"0.4", CellKind::Number, 0.4, "", "0.4", SheetModel::kAlignRight},
    {"1e5", CellKind::Number, 100000, "", "100000", SheetModel::kAlignRight},
    {"2147483647", CellKind::Number, 2147483647.0, "", "2147483647", SheetModel::kAlignRight},
    {"-2147483648", CellKind::Number, -2147483648.0, "", "-2147483648", SheetModel::kAlignRight},
    {"1,234", CellKind::Number, 1234, "", "1234", SheetModel::kAlignRight},
    {"2,147,483,647", CellKind::Number, 2147483647.0, "", "2147483647", SheetModel::kAlignRight},
    {"(5)", CellKind::Number, -5, "", "-5", SheetModel::kAlignRight},
    {"\u00a312.50", CellKind::Number, 12.5, "Currency", "\u00a312.50", SheetModel::kAlignRight},
    {"25/12/2004", CellKind::Number, 38346, "General Date", "25/12/2004", SheetModel::kAlignRight},
    {"25.12.2004", CellKind::Number, 25.12, "", "25.12", SheetModel::kAlignRight},
    {"12:30", CellKind::Number, 0.5208333333333334, "General Date", "12:30:00",
     SheetModel::kAlignRight},
    {"=1/3", CellKind::Formula, 1.0 / 3.0, "", "0.3333", SheetModel::kAlignRight},
    {"=", CellKind::Formula, 0, "", "0", SheetModel::kAlignRight},
    {"", CellKind::Empty, 0, "", "", SheetModel::kAlignUnchanged},
};

TEST_F(SheetModelTest, EntriesAreClassifiedStoredAndShown) {
    for (const auto& row : kEntries) {
        const QString text = QString::fromUtf8(row.text);
        SCOPED_TRACE(row.text);
        // Each row needs a new sheet, since a format left by one entry would change how the next
        // one is shown. The signals go to a local list because the fixture listens only to its own
        // model.
        SheetModel sheet;
        std::vector<Shown> seen;
        QObject::connect(&sheet, &SheetModel::CellShown,
                         [&](int r, int c, const QString& t, int a) {
                             seen.push_back({r, c, t, a});
                         });
        ASSERT_TRUE(sheet.EnterCellText(2, 3, text));
        const CellRecord& cell = sheet.Cell(2, 3);
        EXPECT_EQ(row.kind, cell.Kind);
        EXPECT_DOUBLE_EQ(row.value, cell.Value);
        EXPECT_EQ(QString::fromUtf8(row.format), cell.NumberFormat);
        EXPECT_EQ(QString::fromUtf8(row.display), cell.Text);
        // Must be fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(QString::fromUtf8(row.display), seen.back().text);
        EXPECT_EQ(row.alignment, seen.back().alignment);
        // The used extent reaches the cell even for the empty entry, the last row of the table.
        EXPECT_EQ(2, sheet.LastRow());
        EXPECT_EQ(3, sheet.LastCol());
    }
}

// A number whose nearest whole number lies beyond the 32-bit range is refused with the overflow
// error, written plainly, with thousands separators or with a unit, and the cell stays empty.
TEST_F(SheetModelTest, NumbersBeyondTheWholeNumberRangeAreRefused) {
    // 2147483647.5 is refused because it rounds to 2147483648, one past the largest 32-bit number.
    // The digits with a leading zero count as a number too, and are refused rather than kept as
    // text.
    for (const char* text :
         {"3000000000", "3,000,000,000", "-2147483649", "2147483647.5", "07700900123", "5e9cm"}) {
        SCOPED_TRACE(text);
        // The cell holds 7 before each attempt, so the checks below show that a refused entry
        // keeps the old number and announces no change.
        Enter("B2", "7");
        modified = 0;
        try {
            Enter("B2", QString::fromLatin1(text));
            ADD_FAILURE() << "taken";
        } catch (const AppError& error) {
            EXPECT_EQ(RuntimeError::kOverflow, error.Number());
            EXPECT_EQ(QStringLiteral("Overflow"), error.Description());
        }
        EXPECT_EQ(CellKind::Number, At("B2").Kind);
        EXPECT_EQ(7, ValueOf("B2"));
        EXPECT_EQ(0, modified);
    }
}

// The record's Text holds the result throughout; CurrentCellText picks the formula instead, unless
// the cell is locked. The lock is set after the entry because a locked cell would refuse it.
TEST_F(SheetModelTest, FormulaCellShowsItsFormulaWhileCurrentUnlessLocked) {
    Enter("A1", "=1/3");
    EXPECT_EQ("0.3333", At("A1").Text);
    EXPECT_EQ("=1/3", model.CurrentCellText(1, 1));
    model.Cell(1, 1).Locked = true;
    EXPECT_EQ("0.3333", model.CurrentCellText(1, 1));
}

// Refusal by a lock is a false return, not an error, and leaves the value and the modified count
// alone.
TEST_F(SheetModelTest, LockedCellRefusesEntries) {
    Enter("A1", "7");
    model.Cell(1, 1).Locked = true;
    modified = 0;
    EXPECT_FALSE(Enter("A1", "8"));
    EXPECT_EQ(7, ValueOf("A1"));
    EXPECT_EQ(0, modified);
}

// A link is kept at both ends: C1 lists the cells it reads in formula order, and each of those
// lists C1 as a formula cell.
TEST_F(SheetModelTest, FormulaRecordsItsLinks) {
    Enter("A1", "2");
    Enter("B1", "3");
    Enter("C1", "=A1+B1");
    EXPECT_EQ(5, ValueOf("C1"));
    EXPECT_EQ((std::vector<CellLink>{Link(1, "A1"), Link(1, "B1")}), At("C1").Precedents);
    EXPECT_EQ(std::vector<CellLink>{Link(0, "C1")}, At("A1").Dependents);
    EXPECT_EQ(std::vector<CellLink>{Link(0, "C1")}, At("B1").Dependents);
}

// Dollar signs and letter case change neither the value nor the link.
TEST_F(SheetModelTest, ReferencesReadTheSameCellInEveryForm) {
    Enter("A1", "4");
    for (const char* formula : {"=A1+2", "=a1+2", "=$A$1+2", "=$A1+2", "=A$1+2"}) {
        SCOPED_TRACE(formula);
        Enter("B2", QString::fromLatin1(formula));
        EXPECT_EQ(6, ValueOf("B2"));
        EXPECT_EQ(std::vector<CellLink>{Link(1, "A1")}, At("B2").Precedents);
    }
    // Five entries leave one link, because a new formula first gives up the links of the one it
    // replaces.
    EXPECT_EQ(std::vector<CellLink>{Link(0, "B2")}, At("A1").Dependents);
}

// The text in A2 is left out rather than counted as zero: AVERAGE(A1:A3) is 6 / 2 = 3.
// MEDIAN(A1:A3) takes the middle of 2 and 4, and MODE(A1:A3), where no value repeats, gives 2.
// Ranges without numbers, and a range whose corners run backwards, give 0.
TEST_F(SheetModelTest, RangeFunctions) {
    Enter("A1", "2");
    Enter("A2", "x");
    Enter("A3", "4");
    Enter("A4", "4");
    Enter("A5", "=A1*5");
    struct Row {
        const char* formula;
        double value;
    };
    const Row rows[] = {
        {"=SUM(A1:A3)", 6},         {"=sum(a1,a3)", 6},     {"=SUM(A3:A1)", 0},
        {"=AVERAGE(A1:A3)", 3},     {"=MEAN(A1:A3)", 3},    {"=median(A1:A4)", 4},
        {"=MEDIAN(A1:A3)", 3},      {"=mode(A1:A5)", 4},    {"=MODE(A1:A3)", 2},
        {"=MODE(B1:B3)", 0},        {"=MEDIAN(B1:B3)", 0},  {"=SUM(A1:A2)+SUM(A3:A4)", 10},
        {"=abs(sum(a1:a3))*2", 12}, {"=AVERAGE(A1:A5)", 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        Enter("C1", QString::fromLatin1(row.formula));
        EXPECT_DOUBLE_EQ(row.value, ValueOf("C1"));
    }
}

// The links must agree with the value: a backwards range reads nothing, so changing these cells
// need not recalculate B1.
TEST_F(SheetModelTest, ReversedRangeDependsOnNoCell) {
    Enter("A1", "1");
    Enter("B1", "=SUM(A3:A1)");
    EXPECT_EQ(0, ValueOf("B1"));
    for (const char* name : {"A1", "A2", "A3"}) EXPECT_TRUE(At(name).Dependents.empty()) << name;
}

// B1 reads A1 twice, as a corner and on its own, and keeps both links, yet A1 lists B1 only once.
// The sums count it twice: 1 + 2 + 1 = 4, then 5 + 2 + 5 = 12.
TEST_F(SheetModelTest, RangeLinksAndASingleLinkToACorner) {
    Enter("A1", "1");
    Enter("A2", "2");
    Enter("B1", "=SUM(A1:A2)+A1");
    EXPECT_EQ(4, ValueOf("B1"));
    EXPECT_EQ((std::vector<CellLink>{Link(2, "A1"), Link(2, "A2"), Link(1, "A1")}),
              At("B1").Precedents);
    EXPECT_EQ(std::vector<CellLink>{Link(0, "B1")}, At("A1").Dependents);
    Enter("A1", "5");
    EXPECT_EQ(12, ValueOf("B1"));
    Enter("B1", "");
    EXPECT_TRUE(At("A1").Dependents.empty());
    EXPECT_TRUE(At("A2").Dependents.empty());
}

// A null description means that only the number is checked, as for the run-time errors.
struct ErrorRow {
    const char* formula;
    int32_t number;
    const char* description;
};

// The formulas go into B2 while A1 is 1. So "=B2" and the rectangle A1:C3 are circular, and
// "=log(A1-1)" asks for the logarithm of 0.
const ErrorRow kErrors[] = {
    {"=SUM(A1)", kBase + 2, "You must have two valid cell references in this function."},
    {"=SUM(A1:A3", kBase + 1, "Functions must end with closed brackets."},
    {"=A300", kBase + 0, "No such cell"},
    {"=A0", kBase + 0, "No such cell"},
    {"=A1+", kBase + 4, "Syntax Error"},
    {"=(A1", kBase + 4, "Syntax Error"},
    {"=1 2", kBase + 4, "Syntax Error"},
    // A value put in for a reference never joins the text beside it into one number.
    {"=A1.5", kBase + 4, "Syntax Error"},
    {"=A1A1", kBase + 4, "Syntax Error"},
    {"=SUM(A1:A1)SUM(A1:A1)", kBase + 4, "Syntax Error"},
    {"=FOO(A1)", kBase + 4, "Undefined Function"},
    {"=B2", kBase + 5, "Circular cell reference"},
    {"=SUM(A1:C3)", kBase + 5, "Circular cell reference"},
    {"=1/0", 11, nullptr},
    {"=log(A1-1)", 5, nullptr},
};

// A refused formula must leave B2 empty and no link at either end, which also lets all rows use
// the same cell.
TEST_F(SheetModelTest, FormulaErrorsCarryTheirNumbersAndTexts) {
    Enter("A1", "1");
    for (const auto& row : kErrors) {
        SCOPED_TRACE(row.formula);
        QString description;
        EXPECT_EQ(row.number, EntryError("B2", QString::fromLatin1(row.formula), &description));
        if (row.description) {
            EXPECT_EQ(QString::fromLatin1(row.description), description);
        }
        EXPECT_EQ(CellKind::Empty, At("B2").Kind);
        EXPECT_TRUE(At("B2").Precedents.empty());
        EXPECT_TRUE(At("A1").Dependents.empty());
    }
}

// B1 already reads A1, so "=B1+1" in A1 would close the loop. The refusal must take back only the
// links of the new formula: the older link from B1 to A1 stays, at both ends.
TEST_F(SheetModelTest, CircularFormulasAreRefusedAndLeaveNoLinks) {
    Enter("A1", "5");
    Enter("B1", "=A1*2");
    EXPECT_EQ(kBase + 5, EntryError("A1", "=B1+1"));
    EXPECT_EQ(CellKind::Number, At("A1").Kind);
    EXPECT_EQ(5, ValueOf("A1"));
    EXPECT_TRUE(At("A1").Precedents.empty());
    EXPECT_EQ(std::vector<CellLink>{Link(1, "A1")}, At("B1").Precedents);
    EXPECT_EQ(std::vector<CellLink>{Link(0, "B1")}, At("A1").Dependents);
    EXPECT_TRUE(At("B1").Dependents.empty());
    EXPECT_EQ(kBase + 5, EntryError("C1", "=C1"));
    EXPECT_EQ(CellKind::Empty, At("C1").Kind);
    EXPECT_TRUE(At("C1").Dependents.empty());
}

// A new formula closes a cycle only through the cells that read the cell it goes into,
// directly or through others; every other formula, however many cells it reads, is taken.
TEST_F(SheetModelTest, CyclesAreFoundThroughTheCellsThatReadTheEntry) {
    // A2 to A6 form a chain worth 2 to 6, C1 reads its end, and D1 to D10 all read A2. The
    // formulas below go into A2, so each of these cells is one of its readers.
    Enter("A1", "1");
    for (int row = 2; row <= 6; ++row) {
        model.EnterCellText(row, 1, QStringLiteral("=A%1+1").arg(row - 1));
    }
    Enter("C1", "=SUM(A4:A6)");
    for (int row = 1; row <= 10; ++row)
        model.EnterCellText(row, 4, QStringLiteral("=A2*%1").arg(row));
    struct Row {
        const char* formula;
        bool circular;
    };
    const Row rows[] = {
        {"=A6", true},                              // through the chain below
        {"=SUM(A5:B9)", true},                      // a rectangle holding a reader
        {"=C1", true},                              // through a range function that reads A4
        {"=A2", true},                              // itself
        {"=B1+B2+B3+B4+B5+B6+B7+B8+B9+D10", true},  // many links, many readers
        {"=SUM(B1:B9)+A1", false},
        {"=SUM(A9:A3)", false},                      // corners the other way round read nothing
        {"=B1+B2+B3+B4+B5+B6+B7+B8+B9+E10", false},  // many links, none of them a reader
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.formula);
        const int32_t error = EntryError("A2", QString::fromLatin1(row.formula));
        EXPECT_EQ(row.circular ? kBase + 5 : 0, error);
        // The check made while typing must give the same answer as the entry itself.
        EXPECT_EQ(row.circular, !model.FormulaEvaluates(QString::fromLatin1(row.formula), 2, 1));
        for (int r = 1; r <= 10; ++r) {
            // No stored cycle may remain, whether the formula was taken or refused.
            for (int c = 1; c <= 5; ++c) ASSERT_FALSE(model.IsCircular(r, c));
        }
        // An accepted formula has replaced the link to A1, so the chain is restored before the
        // next row.
        Enter("A2", "=A1+1");
    }
    EXPECT_EQ(6, ValueOf("A6"));
    EXPECT_EQ(20, ValueOf("D10"));
}

// The list covers a run-time error, an unknown function, a cell reading itself, a cycle through C1
// and an amount too large to take. None may alter the record, its links or the signal counts.
TEST_F(SheetModelTest, FailedEntryLeavesTheCellAsItWas) {
    Enter("A1", "2");
    Enter("B1", "=A1+1");
    Enter("C1", "=B1*10");
    // A copy is needed here, as a reference would follow the record and compare it with itself.
    const CellRecord before = At("B1");
    shown.clear();
    modified = 0;
    for (const char* text : {"=1/0", "=FOO(A1)", "=B1", "=C1", "\u00a399999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_NE(0, EntryError("B1", QString::fromUtf8(text)));
        const CellRecord& after = At("B1");
        EXPECT_EQ(before.Kind, after.Kind);
        EXPECT_EQ(before.Value, after.Value);
        EXPECT_EQ(before.Formula, after.Formula);
        EXPECT_EQ(before.Text, after.Text);
        EXPECT_EQ(before.Precedents, after.Precedents);
        EXPECT_EQ(before.Dependents, after.Dependents);
        EXPECT_EQ(std::vector<CellLink>{Link(0, "B1")}, At("A1").Dependents);
    }
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(0, modified);
    // The links still work after the failures: A1 = 3 makes B1 4 and C1 40.
    Enter("A1", "3");
    EXPECT_EQ(40, ValueOf("C1"));
}

// A referenced value must act as one complete operand. With -3 in A1, "=A1^2" is 9, not the -9
// that the bare text -3^2 could give, and "=2-A1" is 5. A third must go in with full precision,
// since the shown 0.3333 times 3 is only 0.9999. A true comparison is worth -1.
TEST_F(SheetModelTest, SubstitutedNumbersKeepTheirSignAndPrecision) {
    struct Row {
        const char* a1;
        const char* formula;
        double value;
    };
    const Row rows[] = {
        {"-3", "=A1^2", 9},          {"-3", "=2-A1", 5},
        {"-3", "=-A1", 3},           {"=1/3", "=A1*3", 1},
        {"=1/3", "=A1*3=1", -1},     {"1E-20", "=A1*1E20", 1},
        {"=1e300", "=A1/1e299", 10}, {"=0.1+0.2", "=A1-0.3", 0.1 + 0.2 - 0.3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formula);
        Enter("A1", QString::fromLatin1(row.a1));
        Enter("B1", QString::fromLatin1(row.formula));
        // Compared exactly, so a single digit lost on the way into the formula shows up.
        EXPECT_EQ(row.value, ValueOf("B1"));
    }
}

// E5 holds 7 so that reading the exponent of "1e5" as a reference would show in the value or in
// the links. After an operator the same letters are a reference: 2 * 7 = 14.
TEST_F(SheetModelTest, LetterAfterADigitStartsNoReference) {
    Enter("E5", "7");
    Enter("A1", "=1e5");
    EXPECT_EQ(100000, ValueOf("A1"));
    EXPECT_TRUE(At("A1").Precedents.empty());
    Enter("A1", "=1e+5");
    EXPECT_EQ(100000, ValueOf("A1"));
    Enter("A1", "=2*E5");
    EXPECT_EQ(14, ValueOf("A1"));
}

// FormulaEvaluates answers for a formula as if it stood in B1, without storing it or linking it.
// That is why "=B1" fails there as circular.
TEST_F(SheetModelTest, LiveEvaluationRecordsNoLinks) {
    Enter("A1", "1");
    EXPECT_TRUE(model.FormulaEvaluates("=A1", 1, 2));
    EXPECT_FALSE(model.FormulaEvaluates("=A1+", 1, 2));
    EXPECT_FALSE(model.FormulaEvaluates("=B1", 1, 2));
    EXPECT_TRUE(At("A1").Dependents.empty());
    // The editor was closed with Esc: nothing stays linked to the cell.
    shown.clear();
    Enter("A1", "2");
    EXPECT_EQ(CellKind::Empty, At("B1").Kind);
    EXPECT_EQ(0, ValueOf("B1"));
    // The one signal is for A1 itself; a leftover link would have brought B1 into the
    // recalculation.
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(1, shown[0].col);
}

// A1 is made to list B1 although B1 is plain text and reads nothing. The recalculation must notice
// this, drop the link and leave the text alone.
TEST_F(SheetModelTest, StaleLinksAreDroppedNotFollowed) {
    Enter("A1", "1");
    Enter("B1", "note");
    model.AddDependent(Ref("B1"), Ref("A1"), LinkKind::kFormulaCell);
    Enter("A1", "2");
    EXPECT_TRUE(At("A1").Dependents.empty());
    EXPECT_EQ(CellKind::Text, At("B1").Kind);
    EXPECT_EQ("note", At("B1").Text);
}

// Unlinking goes by the stored precedents and not by the kind of cell; otherwise A1 would keep
// pointing at a cleared cell.
TEST_F(SheetModelTest, ClearCellUnlinksAnyCellWithPrecedents) {
    Enter("A1", "1");
    model.AddDependent(Ref("B1"), Ref("A1"), LinkKind::kFormulaCell);
    model.Cell(1, 2).Precedents = {Link(1, "A1")};  // a text cell with links, as a file holds
    model.Cell(1, 2).Kind = CellKind::Text;
    model.ClearCell(1, 2);
    EXPECT_TRUE(At("A1").Dependents.empty());
    EXPECT_TRUE(At("B1").Precedents.empty());
}

// The links are written by hand because an entry that closes a cycle is refused.
TEST_F(SheetModelTest, IsCircularEndsOverACycleOfStoredLinks) {
    EXPECT_FALSE(model.HasCircularLinks());
    model.Cell(1, 1).Precedents = {Link(1, "B1")};
    model.Cell(1, 2).Precedents = {Link(1, "C1")};
    EXPECT_FALSE(model.HasCircularLinks());
    model.Cell(1, 3).Precedents = {Link(1, "B1")};
    // A1 leads into the loop of B1 and C1 but is not part of it. The answer is false, and the
    // search still has to end instead of going round that loop.
    EXPECT_FALSE(model.IsCircular(1, 1));
    EXPECT_TRUE(model.IsCircular(1, 2));
    EXPECT_TRUE(model.HasCircularLinks());
    // C1 now reads the whole sheet through its two corners, so A1, which reaches C1 through B1, is
    // on a cycle as well.
    model.Cell(1, 3).Precedents = {Link(2, "A1"), Link(2, "Z256")};
    EXPECT_TRUE(model.IsCircular(1, 1));
    EXPECT_TRUE(model.HasCircularLinks());
    // The rectangle D1 to E9 holds none of the three cells, so the loop is open again.
    model.Cell(1, 3).Precedents = {Link(2, "D1"), Link(2, "E9")};
    EXPECT_FALSE(model.HasCircularLinks());
    model.Cell(7, 7).Precedents = {Link(1, "G7")};  // a cell that reads itself
    EXPECT_TRUE(model.HasCircularLinks());
}

// Each cell depends on the one above, so a change in A1 has to pass through 255 formulas in turn.
// A1 = 101 makes row r worth 100 + r.
TEST_F(SheetModelTest, RecalculationReachesAChainOfEveryRow) {
    Enter("A1", "1");
    for (int r = 2; r <= SheetModel::kRows; ++r) {
        model.EnterCellText(r, 1, QStringLiteral("=A%1+1").arg(r - 1));
    }
    EXPECT_EQ(256, model.Cell(256, 1).Value);
    Enter("A1", "101");
    for (int r = 1; r <= SheetModel::kRows; ++r) ASSERT_EQ(100 + r, model.Cell(r, 1).Value) << r;
}

// 25 rows by 20 columns read A1 directly. The factor r * 100 + c differs for every cell, so a
// result that landed in the wrong cell would be noticed; B1, for example, becomes 3 * 102 = 306.
TEST_F(SheetModelTest, RecalculationReachesAFanOutOf500Cells) {
    Enter("A1", "1");
    std::vector<CellRef> fan;
    for (int r = 1; r <= 25; ++r) {
        for (int c = 2; c <= 21; ++c) {
            model.EnterCellText(r, c, QStringLiteral("=$A$1*%1").arg(r * 100 + c));
            fan.push_back(MakeCellRef(r, c));
        }
    }
    EXPECT_EQ(500u, At("A1").Dependents.size());
    Enter("A1", "3");
    for (const CellRef ref : fan) {
        ASSERT_EQ(3.0 * (ref.Row * 100 + ref.Col), model.Cell(ref).Value)
            << CellRefName(ref).toStdString();
    }
}

// D1 must wait for both B1 and C1. Worked out straight after B1, with C1 still 2, it would be 13
// instead of 31, and E1 would be wrong in turn.
TEST_F(SheetModelTest, DiamondDependentsSeeTheFinalValues) {
    Enter("A1", "1");
    Enter("B1", "=A1+1");
    Enter("C1", "=A1*2");
    Enter("D1", "=B1+C1");
    Enter("E1", "=D1+B1");
    Enter("A1", "10");
    EXPECT_EQ(11, ValueOf("B1"));
    EXPECT_EQ(20, ValueOf("C1"));
    EXPECT_EQ(31, ValueOf("D1"));
    EXPECT_EQ(42, ValueOf("E1"));
}

// B1 is 0 before and after, so it is not shown again and C1 is not reached. The only signal left
// is the one for A1.
TEST_F(SheetModelTest, UnchangedValueStopsTheRecalculation) {
    Enter("A1", "1");
    Enter("B1", "=A1*0");
    Enter("C1", "=B1+1");
    shown.clear();
    Enter("A1", "2");
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(1, shown[0].col);
}

// With A1 at 1, B1 divides by zero and E1 takes the logarithm of 0. Both failures arrive in one
// message, a line for each cell. B1 keeps its old value 1, so C1 stays 2, while D1 is still
// recalculated to 10.
TEST_F(SheetModelTest, FailedRecalculationIsReportedAndTheWalkGoesOn) {
    Enter("A1", "2");
    Enter("B1", "=1/(A1-1)");
    Enter("C1", "=B1+1");
    Enter("D1", "=A1*10");
    Enter("E1", "=log(A1-1)");
    Enter("A1", "1");
    ASSERT_EQ(1, failures.size());
    EXPECT_EQ("B1: Division by zero\nE1: Invalid procedure call or argument",
              failures[0].toStdString());
    EXPECT_EQ(1, ValueOf("B1"));
    EXPECT_EQ(2, ValueOf("C1"));
    EXPECT_EQ(10, ValueOf("D1"));
}

// A graph is linked with an empty cell reference and its number. Adding graph 3 twice keeps one
// link. Graph 2 reads both changed cells but is refreshed once, and removing graph 4, which was
// not linked, changes nothing.
TEST_F(SheetModelTest, DependentGraphsAreRefreshedOnce) {
    Enter("A1", "1");
    Enter("A2", "=A1*2");
    model.AddDependent(CellRef{}, Ref("A1"), 2);
    model.AddDependent(CellRef{}, Ref("A2"), 2);
    model.AddDependent(CellRef{}, Ref("A2"), 3);
    model.AddDependent(CellRef{}, Ref("A2"), 3);
    EXPECT_EQ(2u, At("A2").Dependents.size());
    Enter("A1", "5");
    EXPECT_EQ((std::vector<int>{2, 3}), graphs);
    model.RemoveDependent(CellRef{}, Ref("A2"), 4);
    EXPECT_EQ(2u, At("A2").Dependents.size());
    model.RemoveDependent(CellRef{}, Ref("A2"), 3);
    EXPECT_EQ(1u, At("A2").Dependents.size());
}

// The corners are given in reverse and still cover A1 to C3. The locked B2 keeps its 2, so D1
// falls from 6 to 2 and E1 follows. The whole deletion counts as one modification.
TEST_F(SheetModelTest, DeleteEmptiesUnlockedCellsAndRecalculates) {
    Enter("A1", "1");
    Enter("B2", "2");
    Enter("C3", "3");
    model.Cell(2, 2).Locked = true;
    Enter("D1", "=A1+B2+C3");
    Enter("E1", "=D1");
    modified = 0;
    model.DeleteCells(3, 3, 1, 1);
    EXPECT_EQ(CellKind::Empty, At("A1").Kind);
    EXPECT_EQ(0, ValueOf("A1"));
    EXPECT_EQ("", At("A1").Text);
    EXPECT_EQ(2, ValueOf("B2"));
    EXPECT_EQ(CellKind::Empty, At("C3").Kind);
    EXPECT_EQ(2, ValueOf("D1"));
    EXPECT_EQ(2, ValueOf("E1"));
    EXPECT_EQ(1, modified);
    // The only cell in this range is locked, so nothing is deleted and no modification is
    // announced.
    model.DeleteCells(2, 2, 2, 2);
    EXPECT_EQ(1, modified);
}

// An emptied cell counts as 0 for its readers, so B1 becomes 0 + 1.
TEST_F(SheetModelTest, EmptyEntryOverANumberRecalculatesWithZero) {
    Enter("A1", "4");
    Enter("B1", "=A1+1");
    Enter("A1", "");
    EXPECT_EQ(CellKind::Empty, At("A1").Kind);
    EXPECT_EQ(1, ValueOf("B1"));
}

// Text and formulas are edited as they were typed, and a cell without an entry gives an empty
// text.
TEST_F(SheetModelTest, EditTextOfEachKind) {
    Enter("A1", "abc");
    EXPECT_EQ("abc", model.GetCellEditText(1, 1));
    EXPECT_EQ("abcx", model.GetCellEditText(1, 1) + "x");
    Enter("A1", "=A2+1");
    EXPECT_EQ("=A2+1", model.GetCellEditText(1, 1));
    EXPECT_EQ("", model.GetCellEditText(5, 5));
}

// Opening a cell and committing it unchanged must not alter it, so the edit text has to carry what
// the display drops. 0.30000000000000004, for example, needs all its digits, and "12cm" has to
// bring back its unit.
TEST_F(SheetModelTest, CommittingTheEditTextKeepsValueAndFormat) {
    const char* entries[] = {
        "12cm",        "1.5cm",      "50%",   "12.5%",       "0.30000000000000004",
        "1234567.891", "2147483647", "1,234", "\u00a312.50", "25/12/2004",
        "0.125",       "-7.25",      "1e-7",  "-2147483648"};
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        Enter("B2", "");
        // Cleared by hand so that the format of one entry, such as "#0.##cm", cannot carry over
        // into the next.
        model.Cell(2, 2).NumberFormat.clear();
        Enter("B2", QString::fromUtf8(entry));
        // Copied, because the next entry writes to the same record.
        const CellRecord before = At("B2");
        Enter("B2", model.GetCellEditText(2, 2));
        EXPECT_EQ(before.Value, ValueOf("B2"));
        EXPECT_EQ(before.NumberFormat, At("B2").NumberFormat);
        EXPECT_EQ(CellKind::Number, At("B2").Kind);
    }
}

// The cell's own format comes before the sheet's default, and the default before the plain rule,
// which shows a fraction with four decimals. So 12 is shown as 12, then 12.00, then 12cm.
TEST_F(SheetModelTest, FormatCellValueFollowsCellSheetAndFractionRules) {
    EXPECT_EQ("12", model.FormatCellValue(12, 1, 1));
    EXPECT_EQ("0.3333", model.FormatCellValue(1.0 / 3.0, 1, 1));
    model.SetDefaultNumberFormat("0.00");
    EXPECT_EQ("12.00", model.FormatCellValue(12, 1, 1));
    model.Cell(1, 1).NumberFormat = "#0.##cm";
    EXPECT_EQ("12cm", model.FormatCellValue(12, 1, 1));
}

// Every cell in column C reads the two above it, so the number of paths through the links grows
// like the Fibonacci numbers. Code that followed each path instead of each cell would never finish
// 200 rows within the second allowed.
TEST_F(SheetModelTest, FormulaChainsEnterQuickly) {
    const auto started = std::chrono::steady_clock::now();
    for (int r = 1; r <= 200; ++r) {
        model.EnterCellText(r, 1, QString::number(r));
        model.EnterCellText(
            r, 2, r == 1 ? QStringLiteral("=A1") : QStringLiteral("=B%1+A%2").arg(r - 1).arg(r));
        model.EnterCellText(
            r, 3, r <= 2 ? QStringLiteral("1") : QStringLiteral("=C%1+C%2").arg(r - 1).arg(r - 2));
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(200.0 * 201.0 / 2.0, model.Cell(200, 2).Value);
    EXPECT_LT(elapsed, std::chrono::seconds(1));
    // B200 sums A1 to A200, which is 20100; raising A1 from 1 to 2 must add exactly 1 at the far
    // end.
    Enter("A1", "2");
    EXPECT_EQ(200.0 * 201.0 / 2.0 + 1.0, model.Cell(200, 2).Value);
}

// Rows run from 1 to 256 and columns from 1 to 26. Both reading a record and entering text raise
// AppError beyond these limits.
TEST_F(SheetModelTest, CellOutsideTheSheetIsRefused) {
    EXPECT_THROW(model.Cell(0, 1), AppError);
    EXPECT_THROW(model.Cell(257, 1), AppError);
    EXPECT_THROW(model.EnterCellText(1, 27, "x"), AppError);
}

}  // namespace

// Clear must reset the sheet's own state, its extent and default format, as well as the cells. B2
// is checked because it was only locked and never held an entry.
TEST_F(SheetModelTest, ClearMakesTheSheetNew) {
    ASSERT_TRUE(model.EnterCellText(1, 1, "5"));
    ASSERT_TRUE(model.EnterCellText(3, 4, "=A1*2"));
    model.Cell(2, 2).Locked = true;
    model.SetDefaultNumberFormat("0.00");
    model.Clear();
    EXPECT_EQ(1, model.LastRow());
    EXPECT_EQ(1, model.LastCol());
    EXPECT_TRUE(model.DefaultNumberFormat().isEmpty());
    for (const auto& [row, col] : {std::pair{1, 1}, {2, 2}, {3, 4}}) {
        const CellRecord& cell = model.Cell(row, col);
        EXPECT_EQ(CellKind::Empty, cell.Kind);
        EXPECT_FALSE(cell.Locked || cell.HasPrecedents() || cell.HasDependents());
        EXPECT_TRUE(cell.Text.isEmpty() && cell.Formula.isEmpty());
    }
}

// Every cell is a record of its own, whether its row was written before or not.
TEST_F(SheetModelTest, CellsOfRowsNeverWrittenAreRecordsOfTheirOwn) {
    // The const reference selects the reading overload of Cell, which must not create the row it
    // is asked about; the HoldsRow check on row 200 below relies on this.
    const SheetModel& read = model;
    EXPECT_TRUE(read.Cell(200, 26).Text.isEmpty());
    model.Cell(7, 3).Text = "seven";
    model.Cell(9, 1).Locked = true;
    EXPECT_TRUE(read.Cell(7, 4).Text.isEmpty());
    EXPECT_TRUE(read.Cell(200, 26).Text.isEmpty());
    EXPECT_FALSE(read.Cell(9, 2).Locked || read.Cell(10, 1).Locked);
    EXPECT_EQ("seven", read.Cell(7, 3).Text);
    EXPECT_THROW(model.Cell(257, 1), AppError);
    // Rows never written hold nothing, until the sheet is cleared again.
    EXPECT_TRUE(model.HoldsRow(7) && model.HoldsRow(9));
    // Row 0 is simply not held; unlike Cell, HoldsRow does not raise an error for it.
    EXPECT_FALSE(model.HoldsRow(8) || model.HoldsRow(200) || model.HoldsRow(0));
    model.Clear();
    EXPECT_FALSE(model.HoldsRow(7));
}

// The formats a sheet has read follow a change of the locale: the separators are the new ones.
TEST_F(SheetModelTest, ShownNumbersFollowAChangeOfLocale) {
    ASSERT_TRUE(Enter("A1", "1234.5"));
    model.Cell(Ref("A1")).NumberFormat = QStringLiteral("#,##0.00");
    EXPECT_EQ("1,234.50", model.FormatCellValue(1234.5, 1, 1));
    EXPECT_EQ("0.25", model.FormatCellValue(0.25, 2, 1));
    const QLocale saved;
    // The default locale belongs to the whole process. Only non-fatal checks stand between here
    // and its restoration, so a failure cannot leave German set for later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ("1.234,50", model.FormatCellValue(1234.5, 1, 1));
    EXPECT_EQ("0,25", model.FormatCellValue(0.25, 2, 1));
    QLocale::setDefault(saved);
    // The change must work in the other direction too, so nothing remembered from the German
    // locale may remain in use.
    EXPECT_EQ("1,234.50", model.FormatCellValue(1234.5, 1, 1));
}
