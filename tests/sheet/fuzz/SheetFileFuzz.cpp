// Feeds arbitrary bytes to the sheet file reader. Every input must be read or refused with
// AppError; what is read must go into a sheet with links that form no cycle, and must write
// back to a file that reads again and writes the same bytes. No crash, hang or sanitizer
// report.
#include <QByteArray>
#include <QCoreApplication>
#include <QLocale>
#include <cstddef>
#include <cstdint>

#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "sheet/model/SheetFile.h"
#include "sheet/model/SheetModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    General::CurrencySymbol = QLocale().currencySymbol();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    SheetFile::ReadResult read;
    try {
        read = SheetFile::Read(bytes);
    } catch (const AppError&) {
        return 0;
    }
    // One sheet for every input (ApplyToModel empties it first): making a sheet's cells anew
    // each time would cost more than reading most inputs.
    static SheetModel& sheet = *new SheetModel;
    SheetFile::ApplyToModel(read.Document, sheet);
    // Only a cell that reads others can be part of a cycle.
    for (int row = 1; row <= SheetModel::kRows; ++row) {
        for (int col = 1; col <= SheetModel::kCols; ++col) {
            if (sheet.Cell(row, col).HasPrecedents() && sheet.IsCircular(row, col)) {
                __builtin_trap();
            }
        }
    }
    const QByteArray written = SheetFile::Write(read.Document);
    const QByteArray again = SheetFile::Write(SheetFile::Read(written).Document);
    if (again != written) __builtin_trap();
    return 0;
}
