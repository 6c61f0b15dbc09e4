/*
 * Converts formats between the values chosen or shown and the values stored, and applies formats
 * to the model's cells. Each Stored function swaps special values for codes that its Shown
 * counterpart turns back. The setters do no such conversion: they pass the format on as given, and
 * after a number format change they redisplay the cells concerned.
 */
#include "sheet/model/SheetFormats.h"

#include <algorithm>

#include "platform/text/SharedFunctions.h"
#include "sheet/model/SheetModel.h"

// Corners may come in either order: (5, 3) and (2, 7) give Top 2, Left 3, Bottom 5, Right 7.
CellRect CellRect::FromCorners(int row1, int col1, int row2, int col2) {
    return CellRect{std::min(row1, row2), std::min(col1, col2), std::max(row1, row2),
                    std::max(col1, col2)};
}

bool CellRect::CoversAllColumns() const {
    return Left == 1 && Right == SheetModel::kCols;
}

namespace SheetFormats {

namespace {

const QString kGeneral = QStringLiteral("General");

// Calls visit(row, col) for every data cell of rect.
template <typename Visit>
void ForEachCell(const CellRect& rect, Visit&& visit) {
    // Clamping to the sheet lets callers pass a rectangle that reaches past it; one wholly
    // outside, or inverted, visits nothing.
    const int top = std::max(rect.Top, 1);
    const int bottom = std::min(rect.Bottom, int{SheetModel::kRows});
    const int left = std::max(rect.Left, 1);
    const int right = std::min(rect.Right, int{SheetModel::kCols});
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) visit(r, c);
    }
}

}  // namespace

const QStringList& OfferedNumberFormats() {
    static const QStringList formats = {
        kGeneral,
        QStringLiteral("Fixed"),
        QStringLiteral("Currency"),
        QStringLiteral("General Date"),
        QStringLiteral("Percent"),
        QStringLiteral("Short Date"),
        QStringLiteral("Medium Date"),
        QStringLiteral("Long Date"),
        QStringLiteral("Short Time"),
        QStringLiteral("Medium Time"),
        QStringLiteral("Long Time"),
    };
    return formats;
}

QString StoredNumberFormat(const QString& chosen) {
    // The match is exact, so "general" would be kept as a format of its own.
    return chosen == kGeneral ? QString() : chosen;
}

QString ShownNumberFormat(const QString& stored) {
    return stored.isEmpty() ? kGeneral : stored;
}

double HeldFontSize(double points) {
    // The negated test also catches NaN, which fails every comparison and so becomes the minimum.
    if (!(points >= kMinFontSize)) return kMinFontSize;
    return std::min<double>(points, kMaxFontSize);
}

int32_t StoredBackColour(int32_t chosen, int32_t gridBackColour) {
    // Tested before black: on a black grid, choosing black stores kGridColour, and the cell then
    // follows later changes of the grid's colour.
    if (chosen == gridBackColour) return kGridColour;
    if (chosen == kBlack) return kBlackCode;
    return chosen;
}

int32_t ShownBackColour(int32_t stored, int32_t gridBackColour) {
    if (stored == kGridColour) return gridBackColour;
    if (stored == kBlackCode) return kBlack;
    return stored;
}

int32_t StoredForeColour(int32_t chosen) {
    return chosen == kBlack ? kBlackCode : chosen;
}

int32_t ShownForeColour(int32_t stored, int32_t gridForeColour) {
    if (stored == kGridColour) return gridForeColour;
    if (stored == kBlackCode) return kBlack;
    return stored;
}

int NearestWhole(double value) {
    return General::NearestInt(value);
}

void SetDefaultNumberFormat(SheetModel& cells, const QString& format) {
    cells.SetDefaultNumberFormat(format);
    // Only the used extent is redisplayed.
    ForEachCell(CellRect{1, 1, cells.LastRow(), cells.LastCol()},
                [&](int r, int c) { cells.RedisplayCell(r, c); });
}

void SetCellNumberFormat(SheetModel& cells, const CellRect& rect, const QString& format) {
    ForEachCell(rect, [&](int r, int c) {
        // Stored first, so that the redisplay finds the new format.
        cells.Cell(r, c).NumberFormat = format;
        cells.RedisplayCell(r, c);
    });
}

void SetCellLocked(SheetModel& cells, const CellRect& rect, bool locked) {
    ForEachCell(rect, [&](int r, int c) { cells.Cell(r, c).Locked = locked; });
}

}  // namespace SheetFormats
