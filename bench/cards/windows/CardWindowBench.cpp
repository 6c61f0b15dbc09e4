// The card window moving through a file of 10,000 cards one card at a time, every card shown
// in its controls (name, free text, keywords, record number), as Page Down does it.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "../model/BenchCards.h"
#include "BenchApplication.h"

#include "cards/model/CardFile.h"
#include "cards/model/KeywordDictionary.h"
#include "cards/windows/frmRecordia.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

namespace {

// Sets both the size of the file and the fixed iteration count, so a run makes as many moves as
// the file has cards.
constexpr int kCards = 10000;

// Builds the file on the first call and returns the same path afterwards, so later runs reuse it.
const QString& CardsFile() {
    // Static because the folder is deleted with this object; the file must outlast the call that
    // builds it.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("browse.tbr"));
        CardFile::CreateNewDataBase(file, 3);
        auto cards = CardFile::OpenDatabase(file, false);
        jet::Transaction transaction(cards->DataBase());
        auto table = cards->OpenKeywordTable();
        KeywordDictionary keywords(*table);
        auto rs = cards->DataBase().OpenDynaset(CardFile::kCardTable);
        for (int i = 0; i < kCards; ++i) {
            // Zero padding makes text order match number order: card 42 becomes "Card 00042",
            // ahead of "Card 00100".
            AddBrowsingCard(*rs, keywords, i,
                            QStringLiteral("Card %1").arg(i, 5, 10, QLatin1Char('0')));
            rs->Update();
        }
        transaction.Commit();
        return file;
    }();
    return path;
}

void BM_PageThroughCards(benchmark::State& state) {
    BenchApplication();
    frmRecordia window(3);
    window.SetTag(QStringLiteral("0"));
    // The first call fills the file here, ahead of the timed loop.
    window.SetFileName(CardsFile());
    window.show();
    int64_t shown = 0;
    for (auto _ : state) {
        window.MoveRecord(3);
        ++shown;
        // A nonzero edit mode after a move ends the pass; the move that restarts it is neither
        // timed nor counted in shown.
        if (window.MainTable()->EditMode() != 0) {
            state.PauseTiming();
            window.MoveRecord(1);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(shown);
    state.SetLabel("one card, shown; target < 0.5 ms a card");
}
BENCHMARK(BM_PageThroughCards)->Unit(benchmark::kMicrosecond)->Iterations(kCards);

}  // namespace
