/*
 * Lets the sheet window draw its drag rectangle and convert between points, cells and sizes by
 * passing its own grid and scroll state to free functions.
 */
#include "platform/FlexGrid.h"
#include "sheet/DragBand.h"
#include "sheet/frmGridora.h"

// Geometry shared by the graph frames, the fill handle and printing -------------------------

void frmGridora::DrawDragRect() {
    // The band is created on the first draw and reused afterwards.
    if (DragDC == nullptr) DragDC = new DragBand(picGridContainer);
    ::DrawDragRect(*DragDC, DragRect, ScrollX, ScrollY);
}

CellRef frmGridora::CellFromPoint(float x, float y) const {
    return SheetGeometry::CellFromPoint(*DataGrid, x, y);
}

int32_t frmGridora::SumColWidths(int32_t n) const {
    return SheetGeometry::SumColWidths(*DataGrid, n);
}

int32_t frmGridora::SumRowHeights(int32_t n) const {
    return SheetGeometry::SumRowHeights(*DataGrid, n);
}
