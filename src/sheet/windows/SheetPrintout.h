#pragma once

#include <QFont>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "chart/engine/Graph.h"

class QPrinter;

// The printed sheet, apart from the window: the used part of the grid as cell boxes cut into
// page bands, then each graph on a page of its own, then a listing of the formulas.
namespace SheetPrintout {

// What one printed cell shows. Colours are colour references; 0 means the grid's own.
struct CellLook {
    QString Text;
    int32_t BackColour = 0;
    int32_t ForeColour = 0;
    QFont Font;
};

// A copy of what is printed, header row and column included, taken from the window.
struct Sheet {
    std::vector<int32_t> ColWidths;   // columns 0 to LastCol, twips
    std::vector<int32_t> RowHeights;  // rows 0 to LastRow, twips
    std::vector<CellLook> Cells;      // row by row, RowHeights.size() x ColWidths.size()
    int32_t BackColour = 0xFFFFFF;
    int32_t ForeColour = 0;
    QFont GridFont;
    std::vector<MetaFileHandle> Graphs;                 // the graphs in use, in slot order
    std::vector<std::pair<QString, QString>> Formulas;  // cell name and formula, listing order

    const CellLook& At(int32_t row, int32_t col) const {
        return Cells[static_cast<size_t>(row) * ColWidths.size() + static_cast<size_t>(col)];
    }
};

struct Options {
    bool GridLines = true;
    bool Graphs = false;
    bool Formulas = false;
};

// Prints the sheet on a started printer (orientation already set) and ends the document.
// Returns the number of pages printed. A graph whose picture has an empty frame prints no
// page. Printer failures raise AppError.
int Print(QPrinter& printer, const Sheet& sheet, const Options& options);

}  // namespace SheetPrintout
