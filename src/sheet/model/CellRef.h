#pragma once

#include <QString>
#include <cstdint>

// The address of one sheet cell. Packed into 32 bits it holds the row in the low word and the
// column in the high word, each a signed 16-bit number: row 1-256 and column 1-26 ("A"-"Z")
// for a data cell, 0 for the header row or column.
struct CellRef {
    int16_t Row = 0;
    int16_t Col = 0;

    // Column in the high word, row in the low word (C12 packs as 3 * 65536 + 12).
    int32_t Packed() const;
    static CellRef FromPacked(int32_t packed);

    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// The reference to (row, col). A value outside the signed 16-bit range raises AppError 6
// (overflow).
CellRef MakeCellRef(int32_t row, int32_t col);

// The cell of reference text: an optional "$", one column letter (either case), an optional
// "$", then the row number. Nothing is range-checked: a character that is not a letter gives
// a column outside 1-26, missing row digits give row 0, and a row or column too large for 16
// bits is held at the nearest 16-bit limit, so that callers read it as no such cell. Empty
// text (or a lone "$") raises AppError 5 (invalid argument).
CellRef ParseCellRef(const QString& text);

// The reference text of a cell, column letter then row ("A1", "Z256"); never with "$".
QString CellRefName(CellRef ref);
