#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "sheet/model/CellRef.h"
#include "sheet/model/SheetModel.h"

namespace {

// The 6,656 cells of the sheet in entry order, column by column from A1 down to Z256.
std::vector<CellRef> ChainOrder() {
    std::vector<CellRef> cells;
    for (int col = 1; col <= SheetModel::kCols; ++col) {
        for (int row = 1; row <= SheetModel::kRows; ++row) cells.push_back(MakeCellRef(row, col));
    }
    return cells;
}

// Each cell's formula reads the cell entered before it (the cell above, or the foot of the
// column to the left) and adds one: a single chain through the whole sheet.
std::vector<QString> ChainFormulas(const std::vector<CellRef>& cells) {
    std::vector<QString> formulas{QStringLiteral("=1")};
    for (size_t i = 1; i < cells.size(); ++i) {
        formulas.push_back(QLatin1Char('=') + CellRefName(cells[i - 1]) + QStringLiteral("+1"));
    }
    return formulas;
}

// Enters the 6,656 chained formulas one by one into an empty sheet.
void BM_EnterChainedFormulas(benchmark::State& state) {
    const std::vector<CellRef> cells = ChainOrder();
    const std::vector<QString> formulas = ChainFormulas(cells);
    for (auto _ : state) {
        state.PauseTiming();
        SheetModel sheet;
        state.ResumeTiming();
        for (size_t i = 0; i < cells.size(); ++i) {
            sheet.EnterCellText(cells[i].Row, cells[i].Col, formulas[i]);
        }
        state.PauseTiming();
        if (sheet.Cell(SheetModel::kRows, SheetModel::kCols).Value != 6656.0) {
            state.SkipWithError("the chain did not add up");
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cells.size()));
}
BENCHMARK(BM_EnterChainedFormulas)->Unit(benchmark::kMillisecond);

// A new value in A1 recalculates the whole chain, one cell after another.
void BM_RecalculateTheChain(benchmark::State& state) {
    const std::vector<CellRef> cells = ChainOrder();
    const std::vector<QString> formulas = ChainFormulas(cells);
    SheetModel sheet;
    for (size_t i = 0; i < cells.size(); ++i) {
        sheet.EnterCellText(cells[i].Row, cells[i].Col, formulas[i]);
    }
    int next = 2;
    for (auto _ : state) sheet.EnterCellText(1, 1, QStringLiteral("=%1").arg(next++));
    if (sheet.Cell(SheetModel::kRows, SheetModel::kCols).Value != next - 1 + 6655.0) {
        state.SkipWithError("stale");
    }
}
BENCHMARK(BM_RecalculateTheChain)->Unit(benchmark::kMillisecond);

}  // namespace
