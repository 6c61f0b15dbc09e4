#pragma once

#include <cstdint>

#include "sheet/model/CellRef.h"
#include "sheet/windows/SheetGeometry.h"

class Graph;

// One of a sheet's four graphs: its chart, its frame's rectangle and the cells it draws from.
// The chart takes its categories from the label column and its values from the value column
// over one range of rows; in counting mode it counts the label column's texts, or groups its
// numbers into Groups equal classes, instead.
struct GraphSlot {
    bool InUse = false;
    // The slot's chart, owned by the sheet window for its whole life.
    ::Graph* Graph = nullptr;
    // The frame in sheet coordinates (twips from the unscrolled grid's top-left corner).
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    // Only the rows of the label cells and the columns of the two start cells are read.
    CellRef LabelStart;
    CellRef LabelEnd;
    CellRef ValueStart;
    CellRef ValueEnd;
    // The first row of the range holds the axis captions, not data.
    bool ShowLabels = false;
    bool CountMode = false;
    int32_t Groups = 5;

    SheetRect Rect() const { return {Left, Top, Right, Bottom}; }
    void SetRect(const SheetRect& rect) {
        Left = rect.Left;
        Top = rect.Top;
        Right = rect.Right;
        Bottom = rect.Bottom;
    }
};
