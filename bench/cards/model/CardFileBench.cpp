// Speeds of the card file layer: building a file of 10,000 cards, opening it, the ordered
// card set, a LIKE search and a full compaction.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "cards/model/CardFile.h"
#include "platform/jet/Transaction.h"

namespace {

// Times building, opening, ordering, searching and compacting a card file through CardFile and the
// jet layer. BM_CreateAndAddCards builds a fresh file in each iteration, while the other
// benchmarks share the one that FilledFile makes on first use, called before their loops so that
// its cost stays out of the times. FillCards does the writing for both. BM_Compaction rewrites the
// shared file itself and is registered after the benchmarks that read it.
constexpr int kCards = 10000;
constexpr int kKeywords = 200;

QString KeywordText(int i) {
    return QStringLiteral("keyword %1").arg(i);
}

// The keyword's number, added to the dictionary when missing, as a card save does it.
int32_t KeywordId(jet::Recordset& keywords, const QString& text) {
    // Seek looks in the index that FillCards chose with SetIndex, so the recordset must arrive
    // here with KeyText set.
    keywords.Seek("=", text);
    if (keywords.NoMatch()) {
        keywords.AddNew();
        keywords.SetValue(QStringLiteral("KeyText"), text);
        keywords.Update();
        // The second Seek makes the row just stored the current one, so that KeyID below is read
        // from it.
        keywords.Seek("=", text);
    }
    return keywords.Value(QStringLiteral("KeyID")).toInt();
}

void FillCards(CardFile& file) {
    // One transaction spans all the cards and the keywords added on the way, and it is committed
    // only after the last card.
    jet::Transaction transaction(file.DataBase());
    auto keywords = file.OpenKeywordTable();
    keywords->SetIndex(QStringLiteral("KeyText"));
    auto cards = file.DataBase().OpenDynaset(CardFile::kCardTable);
    // 7919 shares no factor with 10,000, so the remainders are all different and no name comes
    // twice: card 1 is "Card 07919", card 2 is "Card 05838".
    for (int i = 0; i < kCards; ++i) {
        cards->AddNew();
        // Names in a scrambled order, so that sorting has work to do.
        cards->SetValue(
            QStringLiteral("CardName"),
            QStringLiteral("Card %1").arg((i * 7919) % kCards, 5, 10, QLatin1Char('0')));
        cards->SetValue(QStringLiteral("FreeText"), QStringLiteral("{\\rtf1 card %1}").arg(i));
        for (int n = 1; n <= 6; ++n) {
            cards->SetValue(QStringLiteral("Field%1").arg(n),
                            QStringLiteral("value %1 of field %2").arg(i).arg(n));
        }
        cards->SetValue(QStringLiteral("Keyword1"),
                        KeywordId(*keywords, KeywordText(i % kKeywords)));
        // The two keywords of a card always differ: they could only meet if 2i + 1 were a multiple
        // of 200, and it is odd. Card 70 gets keywords 70 and 11. After the first 200 cards all
        // the keywords exist, and KeywordId only looks them up.
        cards->SetValue(QStringLiteral("Keyword2"),
                        KeywordId(*keywords, KeywordText((i * 3 + 1) % kKeywords)));
        cards->Update();
    }
    transaction.Commit();
}

// One file of 10,000 cards shared by the reading benchmarks.
const QString& FilledFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("bench.tbr"));
        CardFile::CreateNewDataBase(file, 4);
        FillCards(*CardFile::OpenDatabase(file, false));
        return file;
    }();
    return path;
}

void BM_CreateAndAddCards(benchmark::State& state) {
    for (auto _ : state) {
        // The folder belongs to the iteration, so making it and removing it with its file are part
        // of the time.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("new.tbr"));
        CardFile::CreateNewDataBase(path, 4);
        FillCards(*CardFile::OpenDatabase(path, false));
    }
    state.SetLabel(
        "10,000 cards, six text fields and two keywords each, one transaction; target < 1 s");
}
BENCHMARK(BM_CreateAndAddCards)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenAndReadFirstCard(benchmark::State& state) {
    const QString& path = FilledFile();
    for (auto _ : state) {
        auto file = CardFile::OpenDatabase(path, false);
        const auto queries = file->ReadStoredQueries();
        auto keywords = file->OpenKeywordTable();
        auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable, {},
                                                  {QStringLiteral("CardName"), false});
        // Every field is read, and handed to DoNotOptimize so that the compiler can't drop the
        // reads.
        for (int i = 0; i < cards->FieldCount(); ++i) benchmark::DoNotOptimize(cards->Value(i));
        benchmark::DoNotOptimize(queries);
    }
    state.SetLabel("target < 50 ms");
}
BENCHMARK(BM_OpenAndReadFirstCard)->Unit(benchmark::kMillisecond);

void BM_OrderedDynaset(benchmark::State& state) {
    // The file is opened once outside the loop; what is timed is opening the ordered set and
    // asking for its count.
    auto file = CardFile::OpenDatabase(FilledFile(), false);
    for (auto _ : state) {
        auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable, {},
                                                  {QStringLiteral("CardName"), false});
        benchmark::DoNotOptimize(cards->RecordCount());
    }
    state.SetLabel("all 10,000 cards by name; target < 50 ms");
}
BENCHMARK(BM_OrderedDynaset)->Unit(benchmark::kMillisecond);

void BM_FindFirstLike(benchmark::State& state) {
    auto file = CardFile::OpenDatabase(FilledFile(), false);
    auto cards =
        file->DataBase().OpenDynaset(CardFile::kCardTable, {}, {QStringLiteral("CardName"), false});
    for (auto _ : state) {
        // Only card 9876 holds this text in Field3 ("value 9876 of field 3"). Its name is "Card
        // 08044", so in name order about four fifths of the cards come before it.
        benchmark::DoNotOptimize(cards->FindFirst(QStringLiteral("[Field3] LIKE '*9876 of*'")));
    }
    state.SetLabel("target < 20 ms");
}
BENCHMARK(BM_FindFirstLike)->Unit(benchmark::kMillisecond);

void BM_Compaction(benchmark::State& state) {
    const QString& path = FilledFile();
    // Source and target are the same path, so from the second iteration on the file compacted is
    // one that has already been compacted.
    for (auto _ : state) jet::CompactDatabase(path, path);
    state.SetLabel("10,000 cards, in place");
}
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond);

}  // namespace
