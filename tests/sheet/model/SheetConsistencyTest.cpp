/*
 * Makes thousands of random entries and deletions in a small block of cells and checks again and
 * again that the sheet's bookkeeping still agrees with its formulas. RandomSheet supplies cells
 * and entries, ReadsCell works out from a formula's own links what it reads, and ExpectConsistent
 * compares that with the links stored in the cells read and with a fresh evaluation. The random
 * sequence starts from a fixed state, so a failing step can be reached again by running the test
 * again.
 */
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>

#include "platform/base/AppError.h"
#include "sheet/model/CellRef.h"
#include "sheet/model/FormulaText.h"
#include "sheet/model/RndSequence.h"
#include "sheet/model/SheetModel.h"

namespace {

// A crowded corner of the sheet, so that random formulas read each other often.
constexpr int kRowsUsed = 8;
constexpr int kColsUsed = 5;

class RandomSheet {
  public:
    // Gives 0 to count - 1, because Rnd stays below 1.
    int Pick(int count) { return static_cast<int>(random_.Rnd(1) * count); }
    QString CellName() {
        return CellRefName(MakeCellRef(1 + Pick(kRowsUsed), 1 + Pick(kColsUsed)));
    }

    // Numbers, texts, empties and formulas of references, ranges and + and - only, so that no
    // arithmetic fault can arise and every failure is a refused circular formula.
    QString Entry() {
        // Values 4 and 5 both reach the default case, so about half of the entries are formulas
        // and circular ones come up often.
        switch (Pick(6)) {
            case 0:
                return QString::number(Pick(20) - 5);
            case 1:
                return QStringLiteral("note");
            case 2:
                return QString();
            case 3: {
                static const char* kFunctions[] = {"sum", "average", "median", "mode"};
                return QStringLiteral("=%1(%2:%3)+%4")
                    .arg(QLatin1String(kFunctions[Pick(4)]), CellName(), CellName(), CellName());
            }
            default:
                return QStringLiteral("=%1%2%3").arg(CellName(), Pick(2) ? "+" : "-", CellName());
        }
    }

  private:
    RndSequence random_;
};

// A range is stored as two corner links in a row, upper left first, so the second is consumed
// together with the first. For A1:B2 the cell B1 (row 1, column 2) lies within both bounds and
// counts as read.
bool ReadsCell(const CellRecord& formula, int row, int col) {
    const auto& links = formula.Precedents;
    for (size_t i = 0; i < links.size(); ++i) {
        if (links[i].Kind == LinkKind::kSingleCell && links[i].Row == row && links[i].Col == col) {
            return true;
        }
        if (links[i].Kind == LinkKind::kRangeCorner && i + 1 < links.size()) {
            const CellLink& a = links[i];
            const CellLink& b = links[++i];
            if (row >= a.Row && row <= b.Row && col >= a.Col && col <= b.Col) return true;
        }
    }
    return false;
}

// Every link has its partner, no formula reads itself, and every formula holds the value its
// text gives now.
void ExpectConsistent(SheetModel& sheet) {
    for (int r = 1; r <= kRowsUsed; ++r) {
        for (int c = 1; c <= kColsUsed; ++c) {
            const CellRecord& cell = sheet.Cell(r, c);
            SCOPED_TRACE(CellRefName(MakeCellRef(r, c)).toStdString());
            // From the cell read to its formulas: each link must lead to a formula that still
            // reads this cell, and must be there only once.
            for (const CellLink& link : cell.Dependents) {
                const CellRecord& dependent = sheet.Cell(link.Row, link.Col);
                ASSERT_EQ(CellKind::Formula, dependent.Kind);
                ASSERT_TRUE(ReadsCell(dependent, r, c));
                ASSERT_EQ(1, std::count(cell.Dependents.begin(), cell.Dependents.end(), link));
            }
            if (cell.Kind != CellKind::Formula) {
                ASSERT_TRUE(cell.Precedents.empty());
                continue;
            }
            ASSERT_FALSE(sheet.IsCircular(r, c));
            // The other way round, from the formula to the cells it reads. Each of them holds
            // exactly one link back, even if the formula names it twice, as in A1+A1.
            for (int pr = 1; pr <= kRowsUsed; ++pr) {
                for (int pc = 1; pc <= kColsUsed; ++pc) {
                    if (!ReadsCell(cell, pr, pc)) continue;
                    const auto& links = sheet.Cell(pr, pc).Dependents;
                    const CellLink back{LinkKind::kFormulaCell, static_cast<int16_t>(r),
                                        static_cast<int16_t>(c)};
                    ASSERT_EQ(1, std::count(links.begin(), links.end(), back));
                }
            }
            // Evaluates from the text again, so a recalculation that was missed or ran in the
            // wrong order shows as a stale value.
            ASSERT_EQ(sheet.EvaluateFormula(cell.Formula, false, r, c), cell.Value)
                << cell.Formula.toStdString();
        }
    }
}

TEST(SheetConsistencyTest, RandomEntriesKeepLinksAndValuesInStep) {
    SheetModel sheet;
    RandomSheet random;
    int refused = 0;
    for (int step = 0; step < 3000; ++step) {
        const CellRef target = ParseCellRef(random.CellName());
        if (random.Pick(20) == 0) {
            const CellRef corner = ParseCellRef(random.CellName());
            // The two corners are drawn independently, so the second may lie above or to the left
            // of the first.
            sheet.DeleteCells(target.Row, target.Col, corner.Row, corner.Col);
        } else {
            try {
                sheet.EnterCellText(target.Row, target.Col, random.Entry());
            } catch (const AppError& error) {
                // Any other error number means that the generator or the sheet broke the rule
                // stated at Entry.
                ASSERT_EQ(FormulaText::kErrorBase + FormulaText::kCircularReference,
                          error.Number());
                ++refused;
            }
        }
        // The full check compares every cell with every other one, so it runs on each 25th step
        // only.
        if (step % 25 == 0) {
            SCOPED_TRACE(step);
            ASSERT_NO_FATAL_FAILURE(ExpectConsistent(sheet));
        }
    }
    // The last step is 2999, which the check in the loop does not reach.
    ASSERT_NO_FATAL_FAILURE(ExpectConsistent(sheet));
    // Without a single refusal the run would not have tested that a refused entry leaves links and
    // values intact.
    EXPECT_GT(refused, 0);
}

}  // namespace
