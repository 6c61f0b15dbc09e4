#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "BenchApplication.h"
#include "chart/engine/Graph.h"
#include "platform/controls/FlexGrid.h"
#include "sheet/model/SheetFile.h"
#include "sheet/model/SheetModel.h"
#include "sheet/windows/frmGridora.h"

namespace {

// Every one of the 6,656 cells filled: in each row, columns A and B hold an item and an
// amount (the graphs draw them); every third column holds formulas over the cell to their left
// and column B, the others numbers and texts. A quarter of the cells has a style.
void FillFullSheet(frmGridora& sheet) {
    SheetModel& cells = sheet.Cells;
    FlexGrid& grid = *sheet.DataGrid;
    QFont styled = grid.GridFont();
    styled.setBold(true);
    styled.setPointSizeF(12);
    for (int row = 1; row <= SheetModel::kRows; ++row) {
        for (int col = 1; col <= SheetModel::kCols; ++col) {
            QString entry;
            if (col == 1 || (col % 3 == 1 && col > 1 && row % 2 == 0)) {
                entry = QStringLiteral("Item %1").arg(row);
            } else if (col % 3 == 0) {
                entry = QStringLiteral("=%1%2*2+B%2").arg(QChar(u'A' + col - 2)).arg(row);
            } else {
                entry = QString::number(row * 100 + col) + QStringLiteral(".25");
            }
            cells.EnterCellText(row, col, entry);
            if ((row + col) % 4 == 0) {
                grid.SetCellFontAt(row, col, styled);
                grid.SetCellBackColorAt(row, col, 0x00C0FFFF);
                grid.SetCellForeColorAt(row, col, 0x000000FF);
            }
        }
    }
}

void MakeFourGraphs(frmGridora& sheet) {
    const int ranges[][2] = {{1, 40}, {41, 80}, {81, 160}, {161, 256}};
    for (const auto& range : ranges) {
        sheet.DataGrid->SetRow(range[0]);
        sheet.DataGrid->SetCol(1);
        sheet.DataGrid->SetRowSel(range[1]);
        bool countMode = false;
        int16_t groups = 5;
        sheet.MakeGraph(1, 2, false, countMode, groups);
    }
}

struct FullSheetFile {
    QTemporaryDir folder;
    QString path;
    QByteArray bytes;
};

FullSheetFile& SavedFullSheet() {
    static FullSheetFile file = [] {
        BenchApplication();
        FullSheetFile made;
        frmGridora sheet;
        sheet.Form_Load();
        FillFullSheet(sheet);
        MakeFourGraphs(sheet);
        made.path = made.folder.filePath(QStringLiteral("full.tbg"));
        sheet.FilePath = made.path;
        sheet.SaveFile();
        QFile saved(made.path);
        if (saved.open(QIODevice::ReadOnly)) made.bytes = saved.readAll();
        return made;
    }();
    return file;
}

// Save of the full sheet by the window: the document from the grid and cells, the records, the
// file written beside the target and renamed over it.
void BM_SaveFullSheetWithFourGraphs(benchmark::State& state) {
    FullSheetFile& file = SavedFullSheet();
    frmGridora sheet;
    sheet.Form_Load();
    sheet.SetFileName(file.path);
    for (auto _ : state) sheet.SaveFile();
    state.counters["bytes"] = static_cast<double>(file.bytes.size());
}
BENCHMARK(BM_SaveFullSheetWithFourGraphs)->Unit(benchmark::kMillisecond)->Iterations(20);

// Load of the same file into a new window: reading, the cells and grid, the link check, the
// graphs refilled from the cells. The window's construction is not timed.
void BM_LoadFullSheetWithFourGraphs(benchmark::State& state) {
    FullSheetFile& file = SavedFullSheet();
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = std::make_unique<frmGridora>();
        sheet->Form_Load();
        state.ResumeTiming();
        sheet->SetFileName(file.path);
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFullSheetWithFourGraphs)->Unit(benchmark::kMillisecond)->Iterations(20);

// The codec alone: the records of the full sheet's document, and their reading.
void BM_WriteFullSheetRecords(benchmark::State& state) {
    const SheetDocument document = SheetFile::Read(SavedFullSheet().bytes).Document;
    for (auto _ : state) benchmark::DoNotOptimize(SheetFile::Write(document));
}
BENCHMARK(BM_WriteFullSheetRecords)->Unit(benchmark::kMillisecond);

void BM_ReadFullSheetRecords(benchmark::State& state) {
    const QByteArray& bytes = SavedFullSheet().bytes;
    for (auto _ : state) benchmark::DoNotOptimize(SheetFile::Read(bytes));
}
BENCHMARK(BM_ReadFullSheetRecords)->Unit(benchmark::kMillisecond);

}  // namespace
