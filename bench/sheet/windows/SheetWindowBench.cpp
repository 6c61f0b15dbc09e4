#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>

#include "../model/FormulaSheet.h"
#include "BenchApplication.h"
#include "platform/controls/FlexGrid.h"
#include "sheet/windows/frmGridora.h"

namespace {

// Counts the paint events of a widget and the area they cover.
class PaintCount : public QObject {
  public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    qint64 area = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                area += qint64{rect.width()} * rect.height();
            }
        }
        return false;
    }
};

// A number typed into A1 of the sheet of formulas in the shown window, and Enter: the entry, the
// recalculation of the 6,655 cells that depend on A1, their texts given to the grid and the
// grid repainted, until the window has handled the events. Typing the number is not timed.
void BM_EnterIntoA1WithTheWindowShown(benchmark::State& state) {
    BenchApplication();
    frmGridora sheet;
    sheet.Form_Load();
    FillWithFormulas(sheet.Cells);
    sheet.resize(800, 600);
    sheet.show();
    if (!QTest::qWaitForWindowExposed(&sheet)) state.SkipWithError("the window was not shown");
    FlexGrid& grid = *sheet.DataGrid;
    grid.setFocus();
    QCoreApplication::processEvents();
    const PaintCount painted(grid.viewport());
    int digit = 1;
    int paints = 0;
    qint64 area = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetRow(1);
        grid.SetCol(1);
        digit = digit % 9 + 1;
        // The editor opens on the cell's text: the number typed replaces it.
        QTest::keyClicks(&grid, QString::number(digit));
        sheet.txtEdit->selectAll();
        QTest::keyClicks(sheet.txtEdit, QString::number(digit));
        QCoreApplication::processEvents();
        const int paintsBefore = painted.paints;
        const qint64 areaBefore = painted.area;
        state.ResumeTiming();
        QTest::keyClick(sheet.txtEdit, Qt::Key_Return);
        QCoreApplication::processEvents();
        state.PauseTiming();
        paints += painted.paints - paintsBefore;
        area += painted.area - areaBefore;
        state.ResumeTiming();
    }
    if (sheet.Cells.Cell(1, 1).Value != digit ||
        sheet.Cells.Cell(SheetModel::kRows, SheetModel::kCols).Value == 0) {
        state.SkipWithError("stale");
    }
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    // The share of the grid's viewport painted at each entry.
    const QSize view = grid.viewport()->size();
    state.counters["painted_share"] =
        benchmark::Counter(static_cast<double>(area) / (double{1.0} * view.width() * view.height()),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnterIntoA1WithTheWindowShown)->Unit(benchmark::kMillisecond);

}  // namespace
