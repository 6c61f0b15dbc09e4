// A card file of 100,000 cards: opening it and showing the first card in name order, and
// finding a card by its name, beside the stock sqlite3 program doing the same lookups on the
// same file in the same run (its figures include starting the program, as a user's would).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cards/model/CardFile.h"
#include "platform/jet/Transaction.h"

namespace {

// Compares opening, first-card and by-name lookups in a file of 100,000 cards with the same
// queries run by the sqlite3 program. LargeFile builds the file once, on first use, and both sides
// read that same path. The card side goes through CardsByName, and the find benchmarks keep one
// open set for all their iterations. RunStockSqlite starts a new process for each iteration, so
// its figures also hold the start and the opening of the file.
constexpr int kCards = 100000;

QString NameOf(int i) {
    // 7919 shares no factor with 100,000, so each number from 000000 to 099999 is used exactly
    // once: card 2 is "Card 015838", card 13 is "Card 002947". The largest product, 99,999 times
    // 7919, is about 792 million and fits an int.
    return QStringLiteral("Card %1").arg((i * 7919) % kCards, 6, 10, QLatin1Char('0'));
}

const QString& LargeFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("large.tbr"));
        CardFile::CreateNewDataBase(file, 3);
        auto cards = CardFile::OpenDatabase(file, false);
        // All the cards are stored in one transaction, so the file is not committed card by card.
        jet::Transaction transaction(cards->DataBase());
        auto rs = cards->DataBase().OpenDynaset(CardFile::kCardTable);
        for (int i = 0; i < kCards; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("CardName"), NameOf(i));
            rs->SetValue(QStringLiteral("FreeText"), QStringLiteral("{\\rtf1 card %1}").arg(i));
            rs->SetValue(QStringLiteral("Field1"), QStringLiteral("value %1").arg(i));
            rs->Update();
        }
        transaction.Commit();
        // On return the recordset, the transaction and the card file go in that order, the reverse
        // of their declaration, before the path is handed out.
        return file;
    }();
    return path;
}

void RunStockSqlite(benchmark::State& state, const QString& sql) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (program.isEmpty()) {
        state.SkipWithError("sqlite3 is not installed");
        return;
    }
    const QString& path = LargeFile();
    for (auto _ : state) {
        QProcess sqlite;
        // With the SQL given as an argument the program runs it and exits, so nothing has to be
        // written to its input.
        sqlite.start(program, {QStringLiteral("-readonly"), path, sql});
        sqlite.waitForFinished(10000);
        // The output is fetched inside the loop, so receiving the rows counts as part of the
        // lookup.
        benchmark::DoNotOptimize(sqlite.readAllStandardOutput());
    }
}

// The card set in name order, as the card window opens it.
std::unique_ptr<jet::Recordset> CardsByName(CardFile& file) {
    // The callers declare their CardFile before this set, so the file outlives the set that reads
    // from it.
    return file.DataBase().OpenRecordset(
        QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY [CardName]"));
}

void BM_LargeFileOpenAndFirstCard(benchmark::State& state) {
    const QString& path = LargeFile();
    for (auto _ : state) {
        auto file = CardFile::OpenDatabase(path, false);
        auto cards = CardsByName(*file);
        for (int i = 0; i < cards->FieldCount(); ++i) benchmark::DoNotOptimize(cards->Value(i));
        // The count is asked for as well as the first card; the stock benchmark below matches it
        // with its second statement, count(*).
        benchmark::DoNotOptimize(cards->RecordCount());
    }
    state.SetLabel("100,000 cards; target within 3x of the stock program below");
}
BENCHMARK(BM_LargeFileOpenAndFirstCard)->Unit(benchmark::kMillisecond);

void BM_StockSqliteOpenAndFirstCard(benchmark::State& state) {
    RunStockSqlite(state, QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY CardName LIMIT 1;"
                                         "SELECT count(*) FROM Tabulon_Card;"));
    state.SetLabel("the same file, the name index");
}
BENCHMARK(BM_StockSqliteOpenAndFirstCard)->Unit(benchmark::kMillisecond);

void BM_LargeFileFindByName(benchmark::State& state) {
    // The file and the ordered set are opened once, before the loop, so an iteration times only
    // the search and one field read from the card found.
    auto file = CardFile::OpenDatabase(LargeFile(), false);
    auto cards = CardsByName(*file);
    int i = 0;
    for (auto _ : state) {
        const QString name = NameOf((i++ * 104729) % kCards);
        const bool found = cards->FindFirst(QStringLiteral("[CardName] = '%1'").arg(name));
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(cards->Value(1));
    }
    state.SetLabel("anywhere among 100,000 cards, after the open; target < 1 ms");
}
BENCHMARK(BM_LargeFileFindByName)->Unit(benchmark::kMicrosecond);

void BM_LargeFileRecordNumberOfAFoundCard(benchmark::State& state) {
    auto file = CardFile::OpenDatabase(LargeFile(), false);
    auto cards = CardsByName(*file);
    int i = 0;
    for (auto _ : state) {
        const QString name = NameOf((i++ * 104729) % kCards);
        cards->FindFirst(QStringLiteral("[CardName] = '%1'").arg(name));
        // The search is the same as in BM_LargeFileFindByName, so the difference between the two
        // times is what AbsolutePosition costs.
        benchmark::DoNotOptimize(cards->AbsolutePosition());
    }
    state.SetLabel("the find above and the card's place in the order (counts the cards before it)");
}
BENCHMARK(BM_LargeFileRecordNumberOfAFoundCard)->Unit(benchmark::kMicrosecond);

void BM_StockSqliteFindByName(benchmark::State& state) {
    // The two literals join to 'Card 054321', a name that exists because NameOf gives every number
    // below 100,000 once. The same card is looked up in each iteration.
    RunStockSqlite(state, QStringLiteral("SELECT * FROM Tabulon_Card WHERE CardName = 'Card "
                                         "054321';"));
    state.SetLabel("the same file, the name index");
}
BENCHMARK(BM_StockSqliteFindByName)->Unit(benchmark::kMillisecond);

}  // namespace
