/*
 * Times EVAL_Function::Evaluate on three expressions of one shape, taken in turn over a fixed
 * million iterations; DoNotOptimize keeps the compiler from dropping the calls or their results.
 */
#include <benchmark/benchmark.h>

#include <QString>

#include "sheet/model/EVAL_Function.h"

namespace {

// The formula (a1*2+b1)/3-abs(c1)^2 as the sheet hands it over, references replaced by numbers.
void BM_EvaluateSubstitutedFormula(benchmark::State& state) {
    // The numbers vary in spelling: short decimals, a sixteen-digit fraction, an exponent.
    const QString expressions[] = {
        QStringLiteral("(3*2+4.5)/3-abs(-2)^2"),
        QStringLiteral("(12.25*2+0.3333333333333333)/3-abs(7)^2"),
        QStringLiteral("(-1E+20*2+6)/3-abs(-0.125)^2"),
    };
    size_t i = 0;
    for (auto _ : state) {
        double value = 0;
        benchmark::DoNotOptimize(EVAL_Function::Evaluate(expressions[i], value));
        benchmark::DoNotOptimize(value);
        i = (i + 1) % 3;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateSubstitutedFormula)->Iterations(1000000);

}  // namespace
