// Reads arbitrary bytes as delimited text with both separators: no crash, hang or sanitizer
// report, and what was read, written again, reads back to the same fields.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/text/Cp1252.h"
#include "sheet/model/SheetDelimited.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = Cp1252::DecodeImported(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const QChar separator : {QChar(','), QChar('\t')}) {
        const std::vector<QStringList> lines = SheetDelimited::ParseText(text, separator);
        for (const QStringList& line : lines) {
            if (line.isEmpty()) std::abort();  // every line has at least one field
        }
        const QString written = SheetDelimited::FormatRows(lines, separator);
        if (SheetDelimited::ParseText(written, separator) != lines) std::abort();
    }
    return 0;
}
