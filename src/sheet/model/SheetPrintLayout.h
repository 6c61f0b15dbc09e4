#pragma once

#include <cstdint>
#include <vector>

#include "sheet/model/CellRef.h"

class SheetModel;

// How a printed sheet is cut into pages, apart from any printer. Sizes are in twips; index 0
// is the grid's header column (or row), printed like a cell on the first band only.
namespace SheetPrintLayout {

// The band breaks over sizes[0..]: entry 0 is 0, entry k the first index of band k + 1, the
// last entry one past the last index. An index starts a new band when adding it passes the
// printable size; one that exactly fills the remaining room stays. An index wider than the
// page on its own gets a band of its own rather than an empty band before it.
std::vector<int32_t> Breaks(const std::vector<int32_t>& sizes, int32_t printable);

// The leading edge of every index: the sum of the sizes before it (one more entry than sizes,
// the last the total).
std::vector<int32_t> Offsets(const std::vector<int32_t>& sizes);

// One printed page: the rows [FirstRow, EndRow) and columns [FirstCol, EndCol).
struct Page {
    int32_t FirstRow = 0;
    int32_t EndRow = 0;
    int32_t FirstCol = 0;
    int32_t EndCol = 0;

    friend bool operator==(const Page&, const Page&) = default;
};

// The pages in print order: row band by row band, and within each, column band by column band.
std::vector<Page> Pages(const std::vector<int32_t>& rowBreaks,
                        const std::vector<int32_t>& colBreaks);

// Inner margin of a cell's text, in twips.
inline constexpr int32_t kTextMargin = 40;

// Left edge of a cell's text: right-aligned when it reads as a number, centred in the header
// row, else left-aligned.
int32_t TextLeft(bool readsAsNumber, bool headerRow, int32_t cellLeft, int32_t cellWidth,
                 int32_t textWidth);

// The formula cells of rows 1 to LastRow and columns 1 to LastCol, column by column and top
// to bottom within a column.
std::vector<CellRef> FormulaCells(const SheetModel& cells);

}  // namespace SheetPrintLayout
