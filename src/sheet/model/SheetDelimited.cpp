/*
 * Converts between rows of fields and separated text, and moves such rows into and out of a
 * SheetModel. On the way in, ReadFile decodes the bytes, ParseText splits them and Import enters
 * the fields; on the way out, ExportRows collects the cell texts and WriteFile formats, encodes
 * and saves them. Both directions need the same separator for the fields to come back unchanged.
 */
#include "sheet/model/SheetDelimited.h"

#include "platform/base/AppError.h"
#include "platform/base/FileReading.h"
#include "platform/base/FileSaving.h"
#include "platform/text/Cp1252.h"
#include "platform/text/DelimitedTextReader.h"
#include "sheet/model/SheetModel.h"

namespace SheetDelimited {
namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kCr = QLatin1Char('\r');
constexpr QChar kLf = QLatin1Char('\n');
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

QChar SeparatorForFilter(int filterIndex) {
    return filterIndex == 1 ? QLatin1Char(',') : QLatin1Char('\t');
}

std::vector<QStringList> ParseText(const QString& text, QChar separator) {
    DelimitedTextReader reader(text, separator);
    std::vector<QStringList> lines;
    while (!reader.AtEnd()) lines.push_back(reader.Next());
    return lines;
}

QString QuoteField(const QString& field, QChar separator) {
    const bool needsQuotes = field.contains(separator) || field.contains(kQuote) ||
                             field.contains(kCr) || field.contains(kLf);
    if (!needsQuotes) return field;
    QString doubled = field;
    // Quotes are doubled before the outer pair is added, so that the outer pair stays single: a"b
    // becomes "a""b".
    doubled.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + doubled + kQuote;
}

QString FormatRows(const std::vector<QStringList>& rows, QChar separator) {
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) text.append(separator);
            text.append(QuoteField(row[c], separator));
        }
        text.append(kLineEnd);
    }
    return text;
}

ImportOutcome Import(SheetModel& cells, const std::vector<QStringList>& rows,
                     const std::function<void(const AppError&)>& entryFailed) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const int col = static_cast<int>(c) + 1;
            // Fields entered before this point stay in the sheet. A row that is too wide also ends
            // the import for the rows below it.
            if (!SheetModel::IsCell(row, col)) return {false, row, col};
            try {
                // Only an AppError is passed on to entryFailed; another exception ends the import
                // and reaches the caller.
                cells.EnterCellText(row, col, rows[r][c]);
            } catch (const AppError& error) {
                entryFailed(error);
            }
        }
    }
    return {};
}

std::vector<QStringList> ExportRows(const SheetModel& cells) {
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(cells.LastRow()));
    for (int r = 1; r <= cells.LastRow(); ++r) {
        QStringList row;
        // Each row gets LastCol fields, empty cells included, so the written lines have equal
        // field counts.
        for (int c = 1; c <= cells.LastCol(); ++c) row.append(cells.Cell(r, c).Text);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<QStringList> ReadFile(const QString& path, QChar separator) {
    const QByteArray bytes = General::ReadFileBytes(path, kMaxFileBytes);
    return ParseText(Cp1252::DecodeImported(bytes), separator);
}

void WriteFile(const QString& path, const std::vector<QStringList>& rows, QChar separator) {
    General::SaveFileBytes(path, Cp1252::EncodeForExport(FormatRows(rows, separator)));
}

}  // namespace SheetDelimited
