/*
 * Turns row and column sizes into the pages of a printed sheet by plain arithmetic, with no state
 * kept between calls. Breaks cuts each direction into bands and Pages pairs the two break lists,
 * while Offsets over the same sizes gives the edge at which each break falls.
 */
#include "sheet/model/SheetPrintLayout.h"

#include "platform/text/SharedFunctions.h"
#include "sheet/model/SheetModel.h"

namespace SheetPrintLayout {

std::vector<int32_t> Breaks(const std::vector<int32_t>& sizes, int32_t printable) {
    std::vector<int32_t> breaks{0};
    int64_t run = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto index = static_cast<int32_t>(i);
        run += sizes[i];
        // Sizes 100, 300, 300, 200 with 500 printable break at index 2, where the run reaches 700,
        // and give {0, 2, 4}. The index test keeps a size wider than the page from repeating the
        // break that it already starts.
        if (printable < run && index > breaks.back()) {
            breaks.push_back(index);
            run = sizes[i];
        }
    }
    // With no sizes the list stays {0}, from which Pages makes no page.
    if (run != 0) breaks.push_back(static_cast<int32_t>(sizes.size()));
    return breaks;
}

std::vector<int32_t> Offsets(const std::vector<int32_t>& sizes) {
    std::vector<int32_t> offsets{0};
    offsets.reserve(sizes.size() + 1);
    for (const int32_t size : sizes) offsets.push_back(offsets.back() + size);
    return offsets;
}

std::vector<Page> Pages(const std::vector<int32_t>& rowBreaks,
                        const std::vector<int32_t>& colBreaks) {
    std::vector<Page> pages;
    for (size_t j = 1; j < rowBreaks.size(); ++j) {
        for (size_t k = 1; k < colBreaks.size(); ++k) {
            pages.push_back({rowBreaks[j - 1], rowBreaks[j], colBreaks[k - 1], colBreaks[k]});
        }
    }
    return pages;
}

int32_t TextLeft(bool readsAsNumber, bool headerRow, int32_t cellLeft, int32_t cellWidth,
                 int32_t textWidth) {
    // Tested first, so a number in the header row is right-aligned too. In a cell at 1000, 900
    // wide, a text of 300 starts at 1560 here, at 1300 centred and at 1040 left-aligned.
    if (readsAsNumber) return cellLeft + cellWidth - textWidth - kTextMargin;
    if (headerRow) return cellLeft + General::NearestInt((cellWidth - textWidth) / 2.0);
    return cellLeft + kTextMargin;
}

std::vector<CellRef> FormulaCells(const SheetModel& cells) {
    std::vector<CellRef> formulas;
    for (int c = 1; c <= cells.LastCol(); ++c) {
        for (int r = 1; r <= cells.LastRow(); ++r) {
            if (cells.Cell(r, c).Kind == CellKind::Formula) formulas.push_back(MakeCellRef(r, c));
        }
    }
    return formulas;
}

}  // namespace SheetPrintLayout
