/*
 * Checks the conversions between a reference's text, its row and column, and its packed 32-bit
 * form. ParseCellRef is lenient: it checks neither the letter nor the sheet's bounds, so its
 * result can lie outside the sheet. MakeCellRef refuses only numbers that do not fit in 16 bits.
 */
#include <gtest/gtest.h>

#include "platform/base/AppError.h"
#include "sheet/model/CellRef.h"

namespace {

// Gives 0 when the text parses, so a missing error shows up as a wrong number.
int ErrorNumberOf(const QString& text) {
    try {
        ParseCellRef(text);
    } catch (const AppError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace

TEST(ParseCellRef, ReadsReferenceTexts) {
    struct Row {
        const char* text;
        int row;
        int col;
    };
    // The column is the letter's place counted from A as 1, in either case; "[" follows Z in the
    // character set and so gives 27. Any $ is passed over.
    const Row rows[] = {
        {"A1", 1, 1},
        {"$Z$256", 256, 26},
        {"z256", 256, 26},
        {"B$3", 3, 2},
        {"$B7", 7, 2},
        {"A", 0, 1},       // no row digits
        {"C12+4", 12, 3},  // reading stops at the first non-digit
        {"A2.5", 2, 1},    // a half goes to the even neighbour
        {"A3.5", 4, 1},
        {"[1", 1, 27},  // the letter is not checked
        {"A0", 0, 1},
        {"A300", 300, 1},      // beyond the sheet but not beyond 16 bits
        {"A99999", 32767, 1},  // held at the 16-bit limit: still outside the sheet
        {"A99999999999999999999999", 32767, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const CellRef ref = ParseCellRef(QString::fromLatin1(row.text));
        EXPECT_EQ(row.row, ref.Row);
        EXPECT_EQ(row.col, ref.Col);
    }
}

TEST(ParseCellRef, EmptyTextIsAnInvalidArgument) {
    EXPECT_EQ(RuntimeError::kInvalidProcedureCall, ErrorNumberOf(QString()));
    // With its anchor dropped, a lone $ leaves nothing to read and fails like empty text.
    EXPECT_EQ(RuntimeError::kInvalidProcedureCall, ErrorNumberOf(QStringLiteral("$")));
}

TEST(CellRefName, WritesColumnLetterThenRow) {
    EXPECT_EQ(QStringLiteral("C12"), CellRefName(MakeCellRef(12, 3)));
    EXPECT_EQ(QStringLiteral("A1"), CellRefName(MakeCellRef(1, 1)));
    EXPECT_EQ(QStringLiteral("Z256"), CellRefName(MakeCellRef(256, 26)));
    // Anchors are not part of a CellRef, so they do not come back in the name.
    EXPECT_EQ(QStringLiteral("C12"), CellRefName(ParseCellRef(QStringLiteral("$C$12"))));
}

TEST(CellRef, PacksColumnHighAndRowLow) {
    // Column 3 times 65536 plus row 12 is 196620.
    EXPECT_EQ(196620, MakeCellRef(12, 3).Packed());
    EXPECT_EQ(196620, ParseCellRef(QStringLiteral("C12")).Packed());
    EXPECT_EQ(MakeCellRef(12, 3), CellRef::FromPacked(196620));
    // A negative row fills the high bits when widened, so packing must keep it out of the column's
    // half, and unpacking must restore both signs.
    const CellRef negative = MakeCellRef(-1, -2);
    EXPECT_EQ(negative, CellRef::FromPacked(negative.Packed()));
}

TEST(MakeCellRef, OutsideSixteenBitsIsAnOverflow) {
    struct Row {
        int32_t row;
        int32_t col;
        bool overflows;
    };
    // The first pair sits exactly on the 16-bit limits and is accepted, though far outside the
    // sheet; the others go one past a limit in one part.
    const Row rows[] = {
        {32767, -32768, false}, {32768, 1, true}, {1, -32769, true}, {-32769, 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.row << "," << row.col);
        if (row.overflows) {
            try {
                MakeCellRef(row.row, row.col);
                ADD_FAILURE() << "no error";
            } catch (const AppError& error) {
                EXPECT_EQ(RuntimeError::kOverflow, error.Number());
            }
        } else {
            EXPECT_NO_THROW(MakeCellRef(row.row, row.col));
        }
    }
}
