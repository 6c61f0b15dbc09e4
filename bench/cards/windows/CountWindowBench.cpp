// The count window over files of 1,000, 10,000 and 100,000 cards in the find view, the count
// field (the first of the card's own fields) holding a distinct pupil number on every card:
// Data > Count Window from the menu, and F5 (the file read again, the count rebuilt) typed into
// the card window. Each is timed from the command to the window settled (the list painted and
// the event loop idle), and a timer firing every millisecond meanwhile records the longest an
// event waited, until 300 ms after the window settled.
//
// Meant for a real window: run it on a display, under a window manager, e.g.
//   tests/common/run-on-xvfb --wm build/release/bench/bench_cards --benchmark_filter=Count
// (without a platform named it runs offscreen).
#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "../model/BenchCards.h"
#include "BenchApplication.h"

#include "cards/model/CardFile.h"
#include "cards/windows/CardTool.h"
#include "cards/windows/frmCount.h"
#include "cards/windows/frmRecordia.h"
#include "frame/Documents.h"
#include "frame/frmMDI.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

namespace {

// A pupil number for every card, distinct, in no order.
QString PupilNumber(int card, int cards) {
    const qint64 scrambled = (static_cast<qint64>(card) * 7919) % cards;
    return QString::number(100000 + scrambled);
}

const QString& PupilFile(int cards) {
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    QString& path = files[cards];
    if (!path.isEmpty()) return path;
    path = folder.filePath(QStringLiteral("pupils%1.tbr").arg(cards));
    CardFile::CreateNewDataBase(path, kCardFindView);
    auto file = CardFile::OpenDatabase(path, false);
    jet::Transaction transaction(file->DataBase());
    auto rs = file->DataBase().OpenDynaset(CardFile::kCardTable);
    for (int i = 0; i < cards; ++i) {
        rs->AddNew();
        rs->SetValue(QStringLiteral("CardName"), QStringLiteral("Pupil %1").arg(i, 6));
        rs->SetValue(QStringLiteral("Field1"), PupilNumber(i, cards));
        rs->Update();
    }
    transaction.Commit();
    return path;
}

// The longest gap between two ticks of a timer that asks to fire every millisecond.
class LatenessTimer : public QObject {
  public:
    LatenessTimer() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start();
    }
    double LongestMs() const { return longest_ / 1e6; }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Counts the paint events the list of the count window gets.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The list's drawing area, whatever kind of list view it is.
QWidget* ListViewport(frmCount& count) {
    return count.findChild<QAbstractScrollArea*>()->viewport();
}

struct Settled {
    double seconds = 0;
    double longestWaitMs = 0;
};

// Runs command, then the event loop until the list has been painted and a zero timer has come
// round after it (nothing was waiting), then 300 ms more for the lateness timer.
Settled TimeToSettle(frmCount& count, const std::function<void()>& command) {
    PaintCounter painted;
    ListViewport(count)->installEventFilter(&painted);
    LatenessTimer lateness;
    lateness.Start();
    QElapsedTimer clock;
    clock.start();
    command();
    bool idle = false;
    while (!idle) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (painted.paints == 0) continue;
        bool ticked = false;
        QTimer::singleShot(0, [&ticked] { ticked = true; });
        const int before = painted.paints;
        while (!ticked) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        idle = painted.paints == before;
    }
    Settled settled{clock.nsecsElapsed() / 1e9, 0};
    QElapsedTimer after;
    after.start();
    while (after.elapsed() < 300) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    settled.longestWaitMs = lateness.LongestMs();
    ListViewport(count)->removeEventFilter(&painted);
    return settled;
}

class CountWindowFixture {
  public:
    explicit CountWindowFixture(int cards) {
        BenchApplication();
        General::ResetDocuments();
        RegisterCardTool();
        frame_ = new frmMDI;
        frame_->MDIForm_Load(false);
        frame_->resize(1200, 900);
        frame_->show();
        (void)QTest::qWaitForWindowExposed(frame_);
        const int32_t slot = General::OpenDocumentWindow(kCardFindView, PupilFile(cards));
        window_ = dynamic_cast<frmRecordia*>(General::Documents[static_cast<size_t>(slot)].Form);
        QApplication::processEvents();
    }
    ~CountWindowFixture() {
        delete frame_;
        QApplication::processEvents();
        General::ResetDocuments();
    }

    frmRecordia& Window() { return *window_; }
    frmCount& Count() { return *window_->CountForm(); }
    // Data > Count Window, as the menu bar's item runs it.
    void ChooseCountWindow() { window_->SubDataMenu[0]->trigger(); }
    // F5 typed into the card window's focused box.
    void PressF5() {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || focus->window() != window_->window()) focus = window_->txtName;
        QTest::keyClick(focus, Qt::Key_F5);
    }

  private:
    frmMDI* frame_ = nullptr;
    frmRecordia* window_ = nullptr;
};

void Report(benchmark::State& state, double longestWaitMs, int rows) {
    state.counters["longest_wait_ms"] = longestWaitMs;
    state.counters["rows"] = rows;
}

void BM_CountWindowOpens(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    PupilFile(cards);
    CountWindowFixture fixture(cards);
    double longest = 0;
    for (auto _ : state) {
        // Closed by the user, then the file read again: the next showing counts afresh.
        fixture.Count().close();
        fixture.PressF5();
        QApplication::processEvents();
        const Settled settled = TimeToSettle(fixture.Count(), [&] { fixture.ChooseCountWindow(); });
        state.SetIterationTime(settled.seconds);
        longest = std::max(longest, settled.longestWaitMs);
    }
    Report(state, longest, fixture.Count().ListCount());
}
BENCHMARK(BM_CountWindowOpens)->Apply(CardSizes)->Iterations(5);

void BM_CountWindowRebuildsOnF5(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    PupilFile(cards);
    CountWindowFixture fixture(cards);
    fixture.ChooseCountWindow();
    QApplication::processEvents();
    double longest = 0;
    for (auto _ : state) {
        const Settled settled = TimeToSettle(fixture.Count(), [&] { fixture.PressF5(); });
        state.SetIterationTime(settled.seconds);
        longest = std::max(longest, settled.longestWaitMs);
    }
    Report(state, longest, fixture.Count().ListCount());
}
BENCHMARK(BM_CountWindowRebuildsOnF5)->Apply(CardSizes)->Iterations(5);

}  // namespace
