/*
 * Copies one cell's content over a range, moving the references of a formula by each target's
 * distance from the source. CopyCellToRange takes a copy of the source record, then for each
 * target calls CopyInto and recalculates the cells depending on it. CopyInto has ShiftFormula
 * rewrite a formula and evaluates the result before storing it.
 */
#include "sheet/model/CellCopy.h"

#include "sheet/model/CellRecord.h"
#include "sheet/model/FormulaText.h"
#include "sheet/model/SheetModel.h"

namespace CellCopy {

namespace {

const QChar kAnchor = QLatin1Char('$');

QString ReferenceText(bool columnAnchored, int col, bool rowAnchored, int row) {
    QString text;
    if (columnAnchored) text += kAnchor;
    // Column 3 gives 67, "C". Only columns 1 to 26 give a letter, which ShiftFormula checks before
    // calling.
    text += QChar(static_cast<char16_t>(64 + col));
    if (rowAnchored) text += kAnchor;
    text += QString::number(row);
    return text;
}

// Gives target the source's content; a formula is moved by the target's distance from the
// source. Raises what the formula's rewriting or evaluation raises, with target left empty.
void CopyInto(SheetModel& cells, const CellRecord& source, CellRef from, CellRef to) {
    CellRecord& target = cells.Cell(to);
    cells.ClearCell(to.Row, to.Col);
    target.NumberFormat = source.NumberFormat;
    switch (source.Kind) {
        case CellKind::Empty:
            target.Value = 0.0;
            cells.ShowCellText(to.Row, to.Col, QString());
            break;
        case CellKind::Text:
            target.Kind = CellKind::Text;
            target.Value = 0.0;
            cells.ShowCellText(to.Row, to.Col, source.Text);
            break;
        case CellKind::Number:
            target.Kind = CellKind::Number;
            target.Value = source.Value;
            cells.ShowCellText(to.Row, to.Col, cells.FormatCellValue(target.Value, to.Row, to.Col));
            break;
        case CellKind::Formula: {
            double value = 0.0;
            QString formula;
            try {
                formula = ShiftFormula(source.Formula, to.Row - from.Row, to.Col - from.Col);
                value = cells.EvaluateFormula(formula, true, to.Row, to.Col);
            } catch (...) {
                target.Value = 0.0;
                // The exception skips the recalculation in CopyCellToRange, so the dependents of
                // the emptied cell are brought up to date here.
                cells.RecalcDependents(to.Row, to.Col);
                throw;
            }
            target.Kind = CellKind::Formula;
            target.Formula = formula;
            target.Value = value;
            cells.ShowCellText(to.Row, to.Col, cells.FormatCellValue(value, to.Row, to.Col));
            break;
        }
    }
}

}  // namespace

// With both shifts 1, "=A1+$B2" becomes "=B2+$B3": the anchored column stays, and the row beside
// it still moves.
QString ShiftFormula(const QString& formula, int rowShift, int colShift) {
    QString text = formula;
    qsizetype pos = 1;  // after the "="
    do {
        qsizetype refStart = 0;
        const CellRef ref = FormulaText::FindCellRef(text, refStart, pos);
        // Row 0 means that no further reference was found.
        if (ref.Row == 0) break;
        const bool columnAnchored = text.at(refStart) == kAnchor;
        // The row's "$" can only follow the column letter: two places on in "$B$2", one in "B$2".
        const qsizetype rowMark = refStart + (columnAnchored ? 2 : 1);
        const bool rowAnchored = rowMark < text.size() && text.at(rowMark) == kAnchor;
        const int col = columnAnchored ? ref.Col : ref.Col + colShift;
        const int row = rowAnchored ? ref.Row : ref.Row + rowShift;
        if (!SheetModel::IsCell(row, col)) {
            throw FormulaText::FormulaError(FormulaText::kCopyOutOfRange);
        }
        const QString moved = ReferenceText(columnAnchored, col, rowAnchored, row);
        text = FormulaText::ReplaceText(text, refStart, pos, moved);
        // Goes on behind the new text, whose length may differ ("A9" becomes "A10"), so that a
        // moved reference is not moved again.
        pos = refStart + moved.size();
    } while (pos < text.size());
    return text;
}

void CopyCellToRange(SheetModel& cells, CellRef source, CellRef start, CellRef end,
                     const std::function<void(CellRef)>& beforeTarget) {
    const CellRecord original = cells.Cell(source);
    for (int r = start.Row; r <= end.Row; ++r) {
        for (int c = start.Col; c <= end.Col; ++c) {
            const CellRef target = MakeCellRef(r, c);
            if (target == source || cells.Cell(target).Locked) continue;
            // Calling an empty std::function would throw, and the parameter's default is empty.
            if (beforeTarget) beforeTarget(target);
            CopyInto(cells, original, source, target);
            // Done per target because later targets may read earlier ones: with 1 in A1 and
            // "=A1+1" in A2, copying A2 down gives 3 in A3, which A4 then reads to give 4.
            cells.RecalcDependents(r, c);
        }
    }
}

}  // namespace CellCopy
