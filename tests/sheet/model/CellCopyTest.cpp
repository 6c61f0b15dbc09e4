/*
 * Checks how a cell is copied over a range and how the references in its formula move. The
 * ShiftFormula tests work on text alone. The CopyCellToRange tests each fill a new SheetModel,
 * mostly through EnterCellText so that values and links are set up as for typed entries, then copy
 * and read the cell records back. A copy takes the source, the first and last corner of the
 * targets and, optionally, a callback that is told of the targets. Failures arrive as AppError,
 * and targets finished before the failure keep their results.
 */
#include <gtest/gtest.h>

#include "platform/base/AppError.h"
#include "sheet/model/CellCopy.h"
#include "sheet/model/FormulaText.h"
#include "sheet/model/SheetModel.h"

namespace {

CellRef At(int row, int col) {
    return MakeCellRef(row, col);
}

// A failed ASSERT_TRUE leaves only this helper: the refusal is reported, but the calling test
// carries on.
void Enter(SheetModel& cells, int row, int col, const char* text) {
    ASSERT_TRUE(cells.EnterCellText(row, col, QString::fromLatin1(text)));
}

}  // namespace

TEST(ShiftFormula, MovesReferencesUnlessAnchored) {
    struct Row {
        const char* formula;
        int rowShift;
        int colShift;
        const char* shifted;
    };
    // A $ holds only the part it precedes: "=$A1" moved by 2 and 2 keeps column A and takes row 3.
    // Lower-case references come back in capitals, and the e5 in 1e5 must not be taken for a cell.
    // In "=A9+A10" the first result equals the second reference, so a reference that has been
    // moved must not be moved again.
    constexpr Row kRows[] = {
        {"=A1*2", 1, 0, "=A2*2"},     {"=A1*2", 3, 0, "=A4*2"},
        {"=A1*2", 0, 1, "=B1*2"},     {"=$A$1*2", 5, 3, "=$A$1*2"},
        {"=$A1", 2, 2, "=$A3"},       {"=A$1", 2, 2, "=C$1"},
        {"=a1+b2", 1, 1, "=B2+C3"},   {"=SUM(A1:A5)+MEAN(b1:c2)", 0, 1, "=SUM(B1:B5)+MEAN(C1:D2)"},
        {"=A1*1e5", 1, 0, "=A2*1e5"}, {"=Z256", -255, -25, "=A1"},
        {"=$A1", 0, -1, "=$A1"},      {"=A9+A10", 1, 0, "=A10+A11"},
        {"=A10+A9", -1, 0, "=A9+A8"}, {"=2*3", 4, 4, "=2*3"},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.formula);
        EXPECT_EQ(
            QString::fromLatin1(row.shifted),
            CellCopy::ShiftFormula(QString::fromLatin1(row.formula), row.rowShift, row.colShift));
    }
}

TEST(ShiftFormula, ReferenceMovedOffTheSheetRaisesCodeSix) {
    struct Row {
        const char* formula;
        int rowShift;
        int colShift;
    };
    // One reference off the sheet is enough: in "=B2+A$1" moved a column left, B2 could become A2,
    // but A would become column 0. An anchor protects only its own part, so "=$A1" still fails
    // when moved up to row 0. At the far edges the limits are row 256 and column Z.
    constexpr Row kRows[] = {
        {"=A1*2", -1, 0}, {"=A1*2", 0, -1},   {"=Z1", 0, 1},
        {"=A256", 1, 0},  {"=B2+A$1", 0, -1}, {"=$A1", -1, 5},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.formula);
        try {
            CellCopy::ShiftFormula(QString::fromLatin1(row.formula), row.rowShift, row.colShift);
            // Reached only when nothing was thrown. The catch is written out because the error's
            // number and text are checked too.
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_EQ(FormulaText::kErrorBase + 6, error.Number());
            EXPECT_EQ(QStringLiteral("Unable to copy cells as cell references go out of range"),
                      error.Description());
        }
    }
}

TEST(CopyCellToRange, FormulaDownAColumnReadsTheCellsBesideEachTarget) {
    SheetModel cells;
    for (int r = 1; r <= 4; ++r) cells.EnterCellText(r, 1, QString::number(r * 10));
    Enter(cells, 1, 2, "=A1*2");
    // Each target shifts the formula by its own distance from the source: B4 is three rows below
    // B1, so it gets "=A4*2", which is 80.
    CellCopy::CopyCellToRange(cells, At(1, 2), At(2, 2), At(4, 2));
    for (int r = 2; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(CellKind::Formula, cells.Cell(r, 2).Kind);
        EXPECT_EQ(QStringLiteral("=A%1*2").arg(r), cells.Cell(r, 2).Formula);
        EXPECT_EQ(r * 20.0, cells.Cell(r, 2).Value);
        EXPECT_EQ(QString::number(r * 20), cells.Cell(r, 2).Text);
    }
    // The copies are linked: they follow their own precedents.
    cells.EnterCellText(3, 1, QStringLiteral("7"));
    EXPECT_EQ(14.0, cells.Cell(3, 2).Value);
    EXPECT_EQ(2.0 * 10, cells.Cell(1, 2).Value);
}

TEST(CopyCellToRange, CopiesEachKindWithItsFormat) {
    SheetModel cells;
    // The entry is split into the number 12 and a format holding the unit, so a copy needs both to
    // show "12cm" again.
    Enter(cells, 1, 1, "12cm");
    Enter(cells, 1, 2, "some text");
    cells.Cell(1, 2).NumberFormat = QStringLiteral("0.00");
    Enter(cells, 5, 5, "99");
    Enter(cells, 6, 5, "=E5+1");
    CellCopy::CopyCellToRange(cells, At(1, 1), At(2, 1), At(2, 1));
    EXPECT_EQ(CellKind::Number, cells.Cell(2, 1).Kind);
    EXPECT_EQ(12.0, cells.Cell(2, 1).Value);
    EXPECT_EQ(QStringLiteral("#0.##cm"), cells.Cell(2, 1).NumberFormat);
    EXPECT_EQ(QStringLiteral("12cm"), cells.Cell(2, 1).Text);

    // A leftover number is planted in the target to show that copying a text resets the value to
    // 0.
    cells.Cell(3, 2).Value = 4;
    CellCopy::CopyCellToRange(cells, At(1, 2), At(3, 2), At(3, 2));
    EXPECT_EQ(CellKind::Text, cells.Cell(3, 2).Kind);
    EXPECT_EQ(0.0, cells.Cell(3, 2).Value);
    EXPECT_EQ(QStringLiteral("some text"), cells.Cell(3, 2).Text);
    EXPECT_EQ(QStringLiteral("0.00"), cells.Cell(3, 2).NumberFormat);

    // An empty source empties the targets, and what reads them follows.
    CellCopy::CopyCellToRange(cells, At(9, 9), At(5, 5), At(5, 5));
    EXPECT_EQ(CellKind::Empty, cells.Cell(5, 5).Kind);
    EXPECT_EQ(0.0, cells.Cell(5, 5).Value);
    EXPECT_EQ(QString(), cells.Cell(5, 5).Text);
    // E6 was 100 while E5 held 99; the emptied E5 counts as 0, leaving 1.
    EXPECT_EQ(1.0, cells.Cell(6, 5).Value);
}

TEST(CopyCellToRange, KeepsTheSourceWhenTheRangeHoldsIt) {
    SheetModel cells;
    Enter(cells, 2, 1, "5");
    // The source A2 lies inside its own target range. If it were emptied as a target before being
    // read, the 5 would be lost for it and the rows after it.
    CellCopy::CopyCellToRange(cells, At(2, 1), At(1, 1), At(4, 1));
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(CellKind::Number, cells.Cell(r, 1).Kind);
        EXPECT_EQ(5.0, cells.Cell(r, 1).Value);
    }
}

TEST(CopyCellToRange, SkipsLockedTargetsAndCopiesNothingBackwards) {
    SheetModel cells;
    Enter(cells, 1, 1, "5");
    Enter(cells, 3, 1, "old");
    cells.Cell(3, 1).Locked = true;
    CellCopy::CopyCellToRange(cells, At(1, 1), At(2, 1), At(4, 1));
    EXPECT_EQ(5.0, cells.Cell(2, 1).Value);
    EXPECT_EQ(QStringLiteral("old"), cells.Cell(3, 1).Text);
    EXPECT_EQ(5.0, cells.Cell(4, 1).Value);

    // The first corner lies below or to the right of the last one here. The corners are not
    // swapped, so there are no targets and the callback is never called.
    int touched = 0;
    CellCopy::CopyCellToRange(cells, At(1, 1), At(5, 1), At(1, 1), [&](CellRef) { ++touched; });
    CellCopy::CopyCellToRange(cells, At(1, 1), At(1, 5), At(1, 2), [&](CellRef) { ++touched; });
    EXPECT_EQ(0, touched);
}

TEST(CopyCellToRange, FailingTargetIsLeftEmptyAndTheCopyStops) {
    SheetModel cells;
    Enter(cells, 1, 1, "1");
    Enter(cells, 2, 1, "2");
    Enter(cells, 3, 1, "0");
    Enter(cells, 4, 1, "4");
    Enter(cells, 3, 2, "8");
    Enter(cells, 3, 3, "=B3+1");
    Enter(cells, 1, 2, "=1/A1");
    std::vector<CellRef> touched;
    // B2 becomes 1/A2, which is 0.5; B3 becomes 1/A3, a division by zero, and ends the copy before
    // B4. B3 loses the 8 it held, so C3 falls from 9 to 1.
    EXPECT_THROW(CellCopy::CopyCellToRange(cells, At(1, 2), At(2, 2), At(4, 2),
                                           [&](CellRef cell) { touched.push_back(cell); }),
                 AppError);
    EXPECT_EQ(0.5, cells.Cell(2, 2).Value);
    const CellRecord& failed = cells.Cell(3, 2);
    EXPECT_EQ(CellKind::Empty, failed.Kind);
    EXPECT_EQ(0.0, failed.Value);
    EXPECT_EQ(QString(), failed.Formula);
    EXPECT_EQ(QString(), failed.Text);
    EXPECT_FALSE(failed.HasPrecedents());
    EXPECT_EQ(1.0, cells.Cell(3, 3).Value);  // what reads the emptied cell follows
    EXPECT_EQ(CellKind::Empty, cells.Cell(4, 2).Kind);
    // Only B2 succeeded, so the second call was for the failing B3.
    EXPECT_EQ(2u, touched.size());
}

TEST(CopyCellToRange, OutOfRangeReferenceStopsBeforeTheTargetHoldsAnything) {
    SheetModel cells;
    Enter(cells, 2, 2, "=A1*2");
    Enter(cells, 1, 2, "5");
    try {
        // Moving "=A1*2" up one row would need row 0. The target B1 still loses its 5, while the
        // source keeps its formula.
        CellCopy::CopyCellToRange(cells, At(2, 2), At(1, 2), At(1, 2));
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(QStringLiteral("Unable to copy cells as cell references go out of range"),
                  error.Description());
    }
    EXPECT_EQ(CellKind::Empty, cells.Cell(1, 2).Kind);
    EXPECT_EQ(0.0, cells.Cell(1, 2).Value);
    EXPECT_EQ(QStringLiteral("=A1*2"), cells.Cell(2, 2).Formula);
}
