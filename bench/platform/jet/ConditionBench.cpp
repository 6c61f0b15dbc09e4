// Speeds of the condition translation: a chain of alternatives as long as a stored query may
// be (1,000,000 characters), translated alone and applied to a card set.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

namespace {

constexpr qsizetype kLongestCondition = 1000000;

// "[Name] = 'n0' OR [Name] = 'n1' OR ..." up to length characters, with numbers between.
QString OrChain(qsizetype length) {
    QString condition;
    for (int i = 0;; ++i) {
        const QString term =
            (i % 2 == 0 ? QStringLiteral("[Name] = 'n%1'") : QStringLiteral("[Age] >= %1")).arg(i);
        if (condition.size() + term.size() + 4 > length) break;
        if (!condition.isEmpty()) condition += QStringLiteral(" OR ");
        condition += term;
    }
    return condition;
}

void TranslateOrChain(benchmark::State& state) {
    const QString condition = OrChain(state.range(0));
    const jet::ConditionTranslator translator({{QStringLiteral("Name"), jet::JetType::Text},
                                               {QStringLiteral("Age"), jet::JetType::Long}});
    for (auto _ : state) benchmark::DoNotOptimize(translator.Translate(condition));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TranslateOrChain)
    ->RangeMultiplier(4)
    ->Range(kLongestCondition / 64, kLongestCondition)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void ApplyLongestOrChain(benchmark::State& state) {
    QTemporaryDir folder;
    auto db = jet::Database::Create(folder.filePath(QStringLiteral("bench.tbr")));
    jet::TableSpec people;
    people.Name = QStringLiteral("People");
    people.Fields = {{QStringLiteral("Name"), jet::JetType::Text, 20, true, false, false},
                     {QStringLiteral("Age"), jet::JetType::Long, 0, false, false, false}};
    // Indexed as a card's name is: comparisons of the name read its stored sort keys.
    people.Indexes = {{QStringLiteral("ByName"), {QStringLiteral("Name")}, true, true, true}};
    db->CreateTableDef(people);
    {
        auto rs = db->OpenDynaset(QStringLiteral("People"));
        for (int i = 0; i < 100; ++i) {
            rs->AddNew();
            rs->SetValue(QStringLiteral("Name"), QStringLiteral("n%1").arg(i));
            rs->SetValue(QStringLiteral("Age"), i);
            rs->Update();
        }
    }
    const QString condition = OrChain(state.range(0));
    for (auto _ : state) {
        auto rs = db->OpenDynaset(QStringLiteral("People"), condition);
        benchmark::DoNotOptimize(rs->RecordCount());
    }
}
BENCHMARK(ApplyLongestOrChain)
    ->RangeMultiplier(4)
    ->Range(kLongestCondition / 64, kLongestCondition)
    ->Unit(benchmark::kMillisecond);

}  // namespace
