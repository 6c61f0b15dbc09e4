/*
 * Gives range-checked access, counted from 1, to a grid whose rows get their cells only when first
 * reached for writing.
 */
#include "sheet/model/SheetDocument.h"

#include "platform/base/AppError.h"

namespace {

void CheckCell(int row, int col) {
    if (row < 1 || row > SheetDocument::kRows || col < 1 || col > SheetDocument::kCols) {
        throw AppError(RuntimeError::kSubscriptOutOfRange,
                       QStringLiteral("Subscript out of range"));
    }
}

}  // namespace

SheetDocument::SheetDocument() : rows_(static_cast<size_t>(kRows)) {}

SheetDocumentCell& SheetDocument::Cell(int row, int col) {
    CheckCell(row, col);
    std::vector<SheetDocumentCell>& cells = rows_[static_cast<size_t>(row - 1)];
    // The whole row is made at once and not resized again, so references to its cells stay valid
    // while others are reached.
    if (cells.empty()) cells.resize(static_cast<size_t>(kCols));
    return cells[static_cast<size_t>(col - 1)];
}

const SheetDocumentCell& SheetDocument::Cell(int row, int col) const {
    CheckCell(row, col);
    // Untouched rows share this one empty cell, so reading allocates nothing.
    static const SheetDocumentCell kEmpty;
    const std::vector<SheetDocumentCell>& cells = rows_[static_cast<size_t>(row - 1)];
    return cells.empty() ? kEmpty : cells[static_cast<size_t>(col - 1)];
}
