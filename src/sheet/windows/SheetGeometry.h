#pragma once

#include <QRect>
#include <cstdint>

#include "sheet/model/CellRef.h"

class FlexGrid;

// A rectangle in twips by its four edges (a graph frame, the rubber band of a drag).
struct SheetRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const SheetRect&, const SheetRect&) = default;
};

// Geometry of the sheet's grid shared by the graph frames, the fill handle and printing.
// Sheet coordinates are twips from the top-left corner of the unscrolled grid, header row and
// column included; a point of the grid window lies at its sheet position less the scroll
// amounts (the widths and heights of the columns and rows scrolled out of view).
namespace SheetGeometry {

inline constexpr int32_t kTwipsPerPixel = 15;

// Twips to whole pixels and back; a half goes to the even neighbour.
int32_t ToPixels(double twips);
int32_t ToTwips(double pixels);

// The cell under a point of the grid window (twips): the last column from 1 to 26 whose left
// edge, as the grid reports it at its present scroll, is at or left of x, 0 when there is none;
// the row likewise from 1 to 256 against y.
CellRef CellFromPoint(const FlexGrid& grid, float x, float y);

// The width of columns 0 to n - 1 (the header column included), 0 for n <= 0; likewise the
// height of rows 0 to n - 1.
int32_t SumColWidths(const FlexGrid& grid, int32_t n);
int32_t SumRowHeights(const FlexGrid& grid, int32_t n);

// The pixels of a rectangle given in sheet coordinates, in the grid window scrolled by
// (scrollX, scrollY).
QRect WindowPixels(const SheetRect& rect, int32_t scrollX, int32_t scrollY);

}  // namespace SheetGeometry
