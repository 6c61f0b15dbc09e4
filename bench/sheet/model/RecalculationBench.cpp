#include <benchmark/benchmark.h>

#include <QString>

#include "FormulaSheet.h"
#include "sheet/model/SheetModel.h"

namespace {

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
