/*
 * Converts cell references between a row and column pair, one packed 32-bit integer and text such
 * as "B7". FromPacked() undoes Packed() exactly, negative values included. The routes differ at
 * the 16-bit limits: MakeCellRef() throws on a value outside them, while ParseCellRef() holds it
 * to the nearest limit.
 */
#include "sheet/CellRef.h"

#include <cmath>
#include <limits>

#include "platform/AppError.h"

namespace {

constexpr int32_t kLowest16 = std::numeric_limits<int16_t>::min();
constexpr int32_t kHighest16 = std::numeric_limits<int16_t>::max();

bool IsAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int16_t HeldTo16Bits(double value) {
    // The limits are tested before the cast because converting an out-of-range double to an
    // integer is undefined; a very long run of row digits can even arrive as infinity.
    if (value < kLowest16) return static_cast<int16_t>(kLowest16);
    if (value > kHighest16) return static_cast<int16_t>(kHighest16);
    return static_cast<int16_t>(value);
}

// The decimal number at the start of text from position from on (digits with an optional
// fraction), to the nearest whole number with halves to even; 0 when no digit is there.
double LeadingRowNumber(const QString& text, qsizetype from) {
    double whole = 0.0;
    qsizetype pos = from;
    while (pos < text.size() && IsAsciiDigit(text.at(pos))) {
        whole = whole * 10.0 + (text.at(pos).unicode() - '0');
        ++pos;
    }
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        double scale = 0.1;
        for (++pos; pos < text.size() && IsAsciiDigit(text.at(pos)); ++pos) {
            whole += (text.at(pos).unicode() - '0') * scale;
            scale /= 10.0;
        }
    }
    return std::nearbyint(whole);
}

}  // namespace

int32_t CellRef::Packed() const {
    // Passing through uint16_t keeps a negative row from spreading its sign into the column half:
    // row -1, column 1 packs to 0x0001FFFF.
    const auto low = static_cast<uint32_t>(static_cast<uint16_t>(Row));
    const auto high = static_cast<uint32_t>(static_cast<uint16_t>(Col)) << 16;
    return static_cast<int32_t>(high | low);
}

CellRef CellRef::FromPacked(int32_t packed) {
    const auto bits = static_cast<uint32_t>(packed);
    return CellRef{static_cast<int16_t>(bits & 0xFFFFu), static_cast<int16_t>(bits >> 16)};
}

CellRef MakeCellRef(int32_t row, int32_t col) {
    if (row < kLowest16 || row > kHighest16 || col < kLowest16 || col > kHighest16) {
        throw AppError(RuntimeError::kOverflow, QStringLiteral("Overflow"));
    }
    return CellRef{static_cast<int16_t>(row), static_cast<int16_t>(col)};
}

// Reads one column letter, then the row, each with an optional "$" before it: "$b$7" gives column
// 66 - 64 = 2 and row 7, and "A" alone gives row 0.
CellRef ParseCellRef(const QString& text) {
    const qsizetype letterAt = text.startsWith(QLatin1Char('$')) ? 1 : 0;
    if (letterAt >= text.size()) {
        throw AppError(RuntimeError::kInvalidProcedureCall,
                       QStringLiteral("Invalid procedure call or argument"));
    }
    CellRef ref;
    ref.Col = HeldTo16Bits(static_cast<double>(text.at(letterAt).toUpper().unicode()) - 64.0);
    qsizetype rowAt = letterAt + 1;
    if (rowAt < text.size() && text.at(rowAt) == QLatin1Char('$')) ++rowAt;
    ref.Row = HeldTo16Bits(LeadingRowNumber(text, rowAt));
    return ref;
}

// Columns 1 to 26 come out as A to Z: row 3, column 2 gives "B3".
QString CellRefName(CellRef ref) {
    return QChar(static_cast<char16_t>(64 + ref.Col)) + QString::number(ref.Row);
}
