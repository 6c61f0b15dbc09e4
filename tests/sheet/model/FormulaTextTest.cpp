/*
 * Checks the text side of formulas: finding cell references and range functions by position, and
 * putting values or other text in their place. Positions count from 0 with the equals sign at 0,
 * and an end is one past the last character, so a found piece can be handed straight to a
 * replacement. Searches report their finds through reference arguments, and FindCellRef also moves
 * its position on, which lets a caller loop over a formula.
 */
#include <gtest/gtest.h>

#include <QString>
#include <limits>

#include "platform/base/AppError.h"
#include "sheet/model/FormulaText.h"

namespace {

using namespace FormulaText;

TEST(FindCellRefTest, FindsEachReferenceInTurn) {
    struct Row {
        const char* text;
        const char* names;  // the references found, as "start:name;" in order
    };
    // In "=1e5+E5" the first e5 belongs to the number 1e5, so only the E5 at 5 counts. A start
    // includes a leading $, though the name is built without it.
    const Row rows[] = {
        {"=A1+b2", "1:A1;4:B2;"},
        {"=$A$1*A$2-$B3", "1:A1;6:A2;10:B3;"},
        {"=1e5+E5", "5:E5;"},
        {"=1e+5", ""},
        {"=abs(c10)", "5:C10;"},
        {"=sum(a1:z256)", "5:A1;8:Z256;"},
        {"=pi*2", ""},
        {"=x", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        QString found;
        qsizetype pos = 1;
        for (;;) {
            qsizetype start = -1;
            const CellRef ref = FindCellRef(text, start, pos);
            if (ref.Row == 0) break;
            found += QStringLiteral("%1:%2;").arg(start).arg(CellRefName(ref));
        }
        EXPECT_EQ(QString::fromLatin1(row.names), found);
        // A search that finds nothing leaves the position at the end of the text.
        EXPECT_EQ(text.size(), pos);
    }
}

TEST(FindCellRefTest, RowOutsideTheSheetIsNoSuchCell) {
    // The last row is 256, so A257 is one too far. A column followed by $ but no row is an error
    // too, while a bare letter as in "=x" is no reference.
    for (const char* text : {"=A0", "=A257", "=A99999999", "=B$", "=$C$"}) {
        SCOPED_TRACE(text);
        qsizetype start = 0;
        qsizetype pos = 1;
        try {
            FindCellRef(QString::fromLatin1(text), start, pos);
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_EQ(kErrorBase + kNoSuchCell, error.Number());
            EXPECT_EQ("No such cell", error.Description().toStdString());
        }
    }
}

TEST(FindRangeFunctionTest, FindsTheFirstNameInItsOrder) {
    struct Row {
        const char* text;
        int32_t kind;
        qsizetype start;
        qsizetype end;
    };
    // The order of the names decides, not their place in the text: the sum at 15 is found before
    // the median at 1. mean counts as an average, and "summary" is no function because no bracket
    // follows the name.
    const Row rows[] = {
        {"=SUM(A1:A3)", kSum, 1, 11},
        {"=median(a1:a2)+sum(b1:b2)", kSum, 15, 25},
        {"=Average(a1:a2)", kAverage, 1, 15},
        {"=mean(a1:a2)", kAverage, 1, 12},
        {"=mode(a1:a2)+median(a1:a2)", kMode, 1, 12},
        {"=median(a1:a2)", kMedian, 1, 14},
        {"=abs(a1)", kNoRange, 0, 0},
        {"=summary", kNoRange, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Starting at -1 shows that both positions are set to 0 when nothing is found.
        qsizetype start = -1;
        qsizetype end = -1;
        EXPECT_EQ(row.kind, FindRangeFunction(QString::fromLatin1(row.text), start, end));
        EXPECT_EQ(row.start, start);
        EXPECT_EQ(row.end, end);
    }
    qsizetype start = 0;
    qsizetype end = 0;
    // A range function with no closing bracket raises an error instead of counting as not found.
    EXPECT_THROW(FindRangeFunction("=sum(a1:a3", start, end), AppError);
}

TEST(ReplaceWithNumberTest, WritesNumbersThatReadBackExactly) {
    struct Row {
        double value;
        const char* text;
    };
    // Negative numbers are put in brackets because a power binds tighter than a minus: -3 written
    // into =A1^2 must give (-3)^2 = 9, not -3^2 = -9. The sign of -0.0 is kept.
    const Row rows[] = {
        {3, "=3+1"},
        {-3, "=(-3)+1"},
        {0.1, "=0.1+1"},
        {1.0 / 3.0, "=0.3333333333333333+1"},
        {1e20, "=1E+20+1"},
        {-0.0, "=(-0)+1"},
        {std::numeric_limits<double>::max(), "=1.7976931348623157E+308+1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(QString::fromLatin1(row.text), ReplaceWithNumber("=A1+1", 1, 3, row.value));
    }
    // ReplaceText puts the text in as it stands, with no brackets added.
    EXPECT_EQ("=$B$2+1", ReplaceText("=A1+1", 1, 3, "$B$2"));
}

}  // namespace
