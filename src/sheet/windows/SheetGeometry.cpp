/*
 * Converts between twips and pixels, finds the cell under a point, adds up column and row sizes,
 * and turns sheet rectangles into window pixels.
 */
#include "sheet/windows/SheetGeometry.h"

#include <algorithm>

#include "platform/controls/FlexGrid.h"
#include "platform/text/SharedFunctions.h"

namespace SheetGeometry {

int32_t ToPixels(double twips) {
    return General::NearestInt(twips / kTwipsPerPixel);
}

int32_t ToTwips(double pixels) {
    return General::NearestInt(pixels * kTwipsPerPixel);
}

// A point beyond the last column or row still yields that last one.
CellRef CellFromPoint(const FlexGrid& grid, float x, float y) {
    int16_t col = 0;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColPos(c) <= x) col = static_cast<int16_t>(c);
    }
    int16_t row = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.RowPos(r) <= y) row = static_cast<int16_t>(r);
    }
    return CellRef{row, col};
}

// An n above the number of columns adds just the columns there are.
int32_t SumColWidths(const FlexGrid& grid, int32_t n) {
    int32_t sum = 0;
    for (int c = 0; c < std::min<int32_t>(n, grid.Cols()); ++c) sum += grid.ColWidth(c);
    return sum;
}

int32_t SumRowHeights(const FlexGrid& grid, int32_t n) {
    int32_t sum = 0;
    for (int r = 0; r < std::min<int32_t>(n, grid.Rows()); ++r) sum += grid.RowHeight(r);
    return sum;
}

QRect WindowPixels(const SheetRect& rect, int32_t scrollX, int32_t scrollY) {
    // In doubles: the differences of 32-bit numbers need more than 32 bits.
    const int32_t left = ToPixels(static_cast<double>(rect.Left) - scrollX);
    const int32_t top = ToPixels(static_cast<double>(rect.Top) - scrollY);
    const int32_t right = ToPixels(static_cast<double>(rect.Right) - scrollX);
    const int32_t bottom = ToPixels(static_cast<double>(rect.Bottom) - scrollY);
    // Edges given in reverse order are put right. QRect counts its bottom-right corner as inside,
    // hence the less 1: edges at 0 and 1500 twips become pixels 0 to 99, a width of 100.
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

}  // namespace SheetGeometry
