#include <benchmark/benchmark.h>

#include <QString>

#include "sheet/SheetModel.h"

namespace {

// Every one of the 6,656 cells holds a formula: column A counts up from A1, every other cell
// adds its own row's column-A cell to the cell above it.
void FillWithFormulas(SheetModel& sheet) {
    sheet.EnterCellText(1, 1, QStringLiteral("=1"));
    for (int row = 1; row <= SheetModel::kRows; ++row) {
        if (row > 1) sheet.EnterCellText(row, 1, QStringLiteral("=A%1+1").arg(row - 1));
        for (int col = 2; col <= SheetModel::kCols; ++col) {
            const QString above = row == 1 ? QStringLiteral("0")
                                           : QChar(u'A' + col - 1) + QString::number(row - 1);
            sheet.EnterCellText(row, col, QStringLiteral("=%1+$A%2").arg(above).arg(row));
        }
    }
}

// Changes A1 and recalculates everything that depends on it: all 6,656 cells.
void BM_RecalculateWholeSheet(benchmark::State& state) {
    SheetModel sheet;
    FillWithFormulas(sheet);
    int next = 2;
    for (auto _ : state) {
        sheet.EnterCellText(1, 1, QStringLiteral("=%1").arg(next++));
    }
    if (sheet.Cell(SheetModel::kRows, SheetModel::kCols).Value == 0) state.SkipWithError("stale");
}
BENCHMARK(BM_RecalculateWholeSheet)->Unit(benchmark::kMillisecond);

}  // namespace
