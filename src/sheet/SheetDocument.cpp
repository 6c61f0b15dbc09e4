/*
 * Keeps the sheet as one flat array, row after row, sized once at construction; both Cell
 * overloads take addresses counted from 1 and throw AppError for one outside the sheet.
 */
#include "sheet/SheetDocument.h"

#include "platform/AppError.h"

SheetDocument::SheetDocument() : cells_(static_cast<size_t>(kRows) * kCols) {}

SheetDocumentCell& SheetDocument::Cell(int row, int col) {
    return const_cast<SheetDocumentCell&>(std::as_const(*this).Cell(row, col));
}

const SheetDocumentCell& SheetDocument::Cell(int row, int col) const {
    if (row < 1 || row > kRows || col < 1 || col > kCols) {
        throw AppError(RuntimeError::kSubscriptOutOfRange,
                       QStringLiteral("Subscript out of range"));
    }
    return cells_[static_cast<size_t>(row - 1) * kCols + static_cast<size_t>(col - 1)];
}
