#pragma once

#include <QCursor>

// The sheet window's two mouse pointers, drawn at first use.
namespace SheetCursors {

// Over the grid: a thick white cross with a black outline, hot spot at its centre.
QCursor GridCursor();
// Over the fill handle: a thin black cross, hot spot at its centre.
QCursor FillHandleCursor();

}  // namespace SheetCursors
