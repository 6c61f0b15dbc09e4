// Feeds arbitrary lines to a sheet as cell entries, formulas above all: every entry must be
// stored or refused with AppError, and the links must never form a cycle. No crash, hang or
// sanitizer report.
#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "sheet/model/SheetModel.h"

namespace {

// Entries land in a small corner of the sheet, so that formulas read each other; each input
// fills it twice at most (later lines would only enter the same cells again).
constexpr int kRowsUsed = 6;
constexpr int kColsUsed = 4;
constexpr int kEntries = 2 * kRowsUsed * kColsUsed;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    General::CurrencySymbol = QLocale().currencySymbol();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // One sheet for every input, emptied first: making a sheet's cells anew each time would
    // cost more than the entries.
    static SheetModel& sheet = *new SheetModel;
    sheet.Clear();
    int slot = 0;
    for (const QString& line : input.split(QLatin1Char('\n'))) {
        if (slot == kEntries) break;
        const int row = 1 + slot / kColsUsed % kRowsUsed;
        const int col = 1 + slot % kColsUsed;
        ++slot;
        sheet.FormulaEvaluates(line, row, col);
        try {
            sheet.EnterCellText(row, col, line);
        } catch (const AppError&) {
        }
        sheet.GetCellEditText(row, col);
    }
    for (int row = 1; row <= kRowsUsed; ++row) {
        for (int col = 1; col <= kColsUsed; ++col) {
            if (sheet.IsCircular(row, col)) __builtin_trap();
        }
    }
    return 0;
}
