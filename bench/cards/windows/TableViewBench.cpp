// The table view over a card file of 100,000 cards: opening it (the grid read and its first
// page painted) and scrolling it a page at a time, each page painted, as the user scrolls to
// the end; and the jump from the first row to the last.
#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include "BenchApplication.h"
#include "cards/model/CardFile.h"
#include "cards/model/CardTableModel.h"
#include "cards/windows/frmRecordia.h"
#include "cards/windows/frmTableView.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

namespace {

constexpr int kCards = 100000;

const QString& LargeFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("table.tbr"));
        CardFile::CreateNewDataBase(file, 4);
        auto cards = CardFile::OpenDatabase(file, false);
        jet::Transaction transaction(cards->DataBase());
        auto rs = cards->DataBase().OpenDynaset(CardFile::kCardTable);
        for (int i = 0; i < kCards; ++i) {
            rs->AddNew();
            rs->SetValue(
                QStringLiteral("CardName"),
                QStringLiteral("Card %1").arg((i * 7919) % kCards, 6, 10, QLatin1Char('0')));
            rs->SetValue(QStringLiteral("FreeText"), QStringLiteral("{\\rtf1 card %1}").arg(i));
            for (int n = 1; n <= 6; ++n)
                rs->SetValue(QStringLiteral("Field%1").arg(n),
                             QStringLiteral("value %1.%2").arg(i).arg(n));
            rs->Update();
        }
        transaction.Commit();
        return file;
    }();
    return path;
}

// A card window on the large file, in the find view, as the table view's owner.
class CardWindow {
  public:
    CardWindow() {
        BenchApplication();
        window_ = std::make_unique<frmRecordia>(4);
        window_->SetTag(QStringLiteral("0"));
        window_->SetFileName(LargeFile());
    }
    frmRecordia* operator->() { return window_.get(); }
    frmRecordia* get() { return window_.get(); }

  private:
    std::unique_ptr<frmRecordia> window_;
};

// Paints the grid's rows as the screen would show them (the offscreen platform exposes no
// window, so the rows are rendered into a picture).
void Paint(frmTableView& view) {
    benchmark::DoNotOptimize(view.DBGrid->viewport()->grab());
}

void BM_TableViewOpen(benchmark::State& state) {
    CardWindow window;
    for (auto _ : state) {
        frmTableView view;
        view.SetFormOwner(window.get());
        view.SetCaption(window->CardFileTitle());
        view.show();
        Paint(view);
        benchmark::DoNotOptimize(view.Cards()->rowCount());
    }
    state.SetLabel("100,000 cards, read and the first page painted; target < 100 ms");
}
BENCHMARK(BM_TableViewOpen)->Unit(benchmark::kMillisecond);

// The card window ordered by a user field, which has no index of its own: the view keeps the
// file's order all the same, so it sorts nothing and opens as fast as over an unordered window.
void BM_TableViewOpenBesideAWindowSortedByField(benchmark::State& state) {
    CardWindow window;
    window->SetSortField(QStringLiteral("Field1"));
    window->SetSortOrder(1);
    window->OpenMainRecordSet();
    for (auto _ : state) {
        frmTableView view;
        view.SetFormOwner(window.get());
        view.show();
        Paint(view);
        benchmark::DoNotOptimize(view.Cards()->rowCount());
    }
    state.SetLabel("100,000 cards, the card window by a text field, descending");
}
BENCHMARK(BM_TableViewOpenBesideAWindowSortedByField)->Unit(benchmark::kMillisecond);

void BM_TableViewPageDown(benchmark::State& state) {
    CardWindow window;
    frmTableView view;
    view.SetFormOwner(window.get());
    view.show();
    Paint(view);
    QScrollBar* bar = view.DBGrid->verticalScrollBar();
    int64_t pages = 0;
    for (auto _ : state) {
        if (bar->value() == bar->maximum()) {
            state.PauseTiming();
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            Paint(view);
            state.ResumeTiming();
        }
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        Paint(view);
        ++pages;
    }
    state.SetItemsProcessed(pages);
    state.SetLabel("one page scrolled and painted, from the first to the last; target < 16 ms");
}
BENCHMARK(BM_TableViewPageDown)->Unit(benchmark::kMicrosecond)->Iterations(4000);

void BM_TableViewJumpToEnd(benchmark::State& state) {
    CardWindow window;
    for (auto _ : state) {
        state.PauseTiming();
        frmTableView view;
        view.SetFormOwner(window.get());
        view.show();
        Paint(view);
        state.ResumeTiming();
        view.DBGrid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        Paint(view);
        const int lastTop = view.DBGrid->rowViewportPosition(kCards - 1);
        if (lastTop < 0 || lastTop >= view.DBGrid->viewport()->height() ||
            view.Cards()->data(view.Cards()->index(kCards - 1, 0)).toString().isEmpty()) {
            state.SkipWithError("the last row is not shown");
            break;
        }
    }
    state.SetLabel("from the first page to the last, painted");
}
BENCHMARK(BM_TableViewJumpToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
