// Counting and grouping a number field over 100,000 cards: the whole count as the card window
// makes it (every card of the card set visited, its value tallied into ten groups), and the
// tally alone.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <vector>

#include "BenchCards.h"

#include "cards/model/CardFile.h"
#include "cards/model/CountGrouping.h"
#include "cards/model/CountTally.h"
#include "cards/model/FieldKind.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

namespace {

// Times CountTally on 100,000 values in two uses: numbers sorted into the ten groups of TenGroups,
// and distinct texts counted one by one and then sorted. The numbers come from ValueOf, either
// stored in the file that CountedFile builds once or held in memory, so comparing the two
// benchmarks shows what reading the cards adds to the tally. The texts come from PupilNumbers and
// need no file.
constexpr int kCards = 100000;
const QString kCounted = QStringLiteral("Field7");

double ValueOf(int i) {
    // The remainder is taken in whole numbers and only then divided, so each hundredth from 0 to
    // 999.99 occurs once. Card 13 gives 102,947, remainder 2947, value 29.47.
    return ((i * 7919) % kCards) / 100.0;  // 0 to 999.99, scrambled
}

const QString& CountedFile() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("counted.tbr"));
        CardFile::CreateNewDataBase(file, 4);
        auto cards = CardFile::OpenDatabase(file, false);
        jet::TableDef table = cards->MainTableDef();
        // The number field is added before the card set is opened, because the loop below stores a
        // value in it for every card.
        table.AppendField(CardFile::ColumnSpecFor(kCounted, FieldKind::kDecimalNumber));
        jet::Transaction transaction(cards->DataBase());
        auto rs = cards->DataBase().OpenDynaset(CardFile::kCardTable);
        for (int i = 0; i < kCards; ++i) {
            rs->AddNew();
            // The number is padded with spaces to six characters, so that card 7 comes before card
            // 10 when the names are compared character by character. The names therefore rise with
            // i while the values are scrambled.
            rs->SetValue(QStringLiteral("CardName"), QStringLiteral("Card %1").arg(i, 6));
            rs->SetValue(kCounted, ValueOf(i));
            rs->Update();
        }
        transaction.Commit();
        return file;
    }();
    return path;
}

void BM_CountNumberFieldInGroups(benchmark::State& state) {
    auto file = CardFile::OpenDatabase(CountedFile(), false);
    const CountSettings settings = TenGroups();
    for (auto _ : state) {
        // A card set just opened, as after a query or a sort: its order not yet read through.
        state.PauseTiming();
        // The set is opened anew with the clock stopped, but it is released at the end of the
        // iteration, when the clock is running.
        auto cards = file->DataBase().OpenRecordset(
            QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY [CardName]"));
        state.ResumeTiming();
        CountTally tally;
        tally.Clear(settings);
        // The column is looked up once, and the loop then takes that field's value from card after
        // card without touching the other fields.
        for (const QVariant& value : cards->FieldValues(cards->FieldIndex(kCounted))) {
            tally.AddValue(value, QString());
        }
        // Reading one group's count gives the tally a visible use, so the compiler can't discard
        // the work.
        benchmark::DoNotOptimize(tally.Entry(0).Count);
    }
    state.SetLabel("100,000 cards in name order, ten groups; target < 100 ms");
}
BENCHMARK(BM_CountNumberFieldInGroups)->Unit(benchmark::kMillisecond);

void BM_TallyNumbersInGroups(benchmark::State& state) {
    std::vector<QVariant> values;
    // The values are turned into QVariants before the loop, so neither the arithmetic nor the
    // conversion is in the time.
    for (int i = 0; i < kCards; ++i) values.emplace_back(ValueOf(i));
    const CountSettings settings = TenGroups();
    for (auto _ : state) {
        CountTally tally;
        tally.Clear(settings);
        for (const QVariant& value : values) tally.AddValue(value, QString());
        benchmark::DoNotOptimize(tally.Entry(0).Count);
    }
    state.SetLabel("the tally alone: 100,000 values into ten groups");
}
BENCHMARK(BM_TallyNumbersInGroups)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 100,000 distinct texts, as a field of pupil numbers gives them, in no order.
std::vector<QString> PupilNumbers() {
    std::vector<QString> texts;
    // The remainder is taken before the addition, so the texts run from 100000 to 199999, all six
    // digits long and all different; the second one is 107919.
    for (int i = 0; i < kCards; ++i) texts.push_back(QString::number(100000 + (i * 7919) % kCards));
    return texts;
}

void BM_TallyDistinctTexts(benchmark::State& state) {
    const std::vector<QString> texts = PupilNumbers();
    // One tally serves all the iterations. From the second on, ClearForKeywords has 100,000
    // entries of the previous round to clear, and that is timed too.
    CountTally tally;
    for (auto _ : state) {
        tally.ClearForKeywords();
        for (const QString& text : texts) tally.AddItem(text, true);
        benchmark::DoNotOptimize(tally.EntryCount());
    }
    state.SetLabel("100,000 distinct texts counted again, each once");
}
BENCHMARK(BM_TallyDistinctTexts)->Unit(benchmark::kMillisecond);

void BM_SortDistinctTexts(benchmark::State& state) {
    const std::vector<QString> texts = PupilNumbers();
    CountTally tally;
    for (auto _ : state) {
        state.PauseTiming();
        tally.ClearForKeywords();
        // The tally is refilled in scrambled order with the clock stopped; without this, later
        // iterations would sort entries that are already in order.
        for (const QString& text : texts) tally.AddItem(text, true);
        state.ResumeTiming();
        tally.SortKeywords();
        benchmark::DoNotOptimize(tally.Entry(0).Text);
    }
    state.SetLabel("100,000 distinct texts sorted in the locale's order");
}
BENCHMARK(BM_SortDistinctTexts)->Unit(benchmark::kMillisecond);

}  // namespace
