#pragma once

#include <QString>

#include "sheet/model/SheetModel.h"

// Every one of the 6,656 cells holds a formula: column A counts up from A1, every other cell
// adds its own row's column-A cell to the cell above it. All the others depend on A1.
inline void FillWithFormulas(SheetModel& sheet) {
    sheet.EnterCellText(1, 1, QStringLiteral("=1"));
    for (int row = 1; row <= SheetModel::kRows; ++row) {
        if (row > 1) sheet.EnterCellText(row, 1, QStringLiteral("=A%1+1").arg(row - 1));
        for (int col = 2; col <= SheetModel::kCols; ++col) {
            const QString above =
                row == 1 ? QStringLiteral("0") : QChar(u'A' + col - 1) + QString::number(row - 1);
            sheet.EnterCellText(row, col, QStringLiteral("=%1+$A%2").arg(above).arg(row));
        }
    }
}
