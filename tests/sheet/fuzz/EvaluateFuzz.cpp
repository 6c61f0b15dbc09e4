// Feeds arbitrary text to the formula evaluator: it must return a code or raise AppError, and
// never crash, hang or trip a sanitizer.
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/base/AppError.h"
#include "sheet/model/EVAL_Function.h"
#include "sheet/model/RndSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString expression =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    RndSequence random;
    double value = 0;
    try {
        const int32_t code = EVAL_Function::Evaluate(expression, value, random);
        if (code < 0 || code > 4) __builtin_trap();
    } catch (const AppError&) {
    }
    return 0;
}
