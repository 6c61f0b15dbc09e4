#pragma once

#include <QString>
#include <functional>

#include "sheet/model/CellRef.h"

class SheetModel;

// Copying one cell into a range of cells, with the references of a formula moved along.
namespace CellCopy {

// formula with each cell reference moved by the shifts, unless anchored with "$" (column,
// row or both); references come out in upper case. A reference moved off the sheet raises
// the formula error of code 6.
QString ShiftFormula(const QString& formula, int rowShift, int colShift);

// Copies the source cell (kind, number format, value, text; a formula rewritten for each
// target) into every cell from start to end, rows then columns, ascending only: an end
// before the start copies nothing. The source is read once before the copy and is itself
// never a target; locked targets are skipped. beforeTarget is told of each target just before
// it changes. On a failure the cells done before stay copied, the failing target is left
// empty with value 0 and the error is raised.
void CopyCellToRange(SheetModel& cells, CellRef source, CellRef start, CellRef end,
                     const std::function<void(CellRef)>& beforeTarget = {});

}  // namespace CellCopy
