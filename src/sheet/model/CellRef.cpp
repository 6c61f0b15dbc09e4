/*
 * Converts cell addresses between row and column numbers, a packed 32-bit value and reference
 * text. Out-of-range numbers are treated in two ways: MakeCellRef throws, while ParseCellRef holds
 * them at the 16-bit limits and leaves the check to its caller.
 */
#include "sheet/model/CellRef.h"

#include <limits>

#include "platform/base/AppError.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"

namespace {

constexpr int32_t kLowest16 = std::numeric_limits<int16_t>::min();
constexpr int32_t kHighest16 = std::numeric_limits<int16_t>::max();

// The limits are tested first because casting a double that does not fit the integer type is
// undefined behaviour.
int16_t HeldTo16Bits(double value) {
    if (value < kLowest16) return static_cast<int16_t>(kLowest16);
    if (value > kHighest16) return static_cast<int16_t>(kHighest16);
    return static_cast<int16_t>(value);
}

}  // namespace

int32_t CellRef::Packed() const {
    // Going through uint16_t stops a negative row from spreading its sign into the column's half:
    // row -1 with column 3 packs as 0x0003FFFF.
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

CellRef ParseCellRef(const QString& text) {
    const qsizetype letterAt = text.startsWith(QLatin1Char('$')) ? 1 : 0;
    if (letterAt >= text.size()) {
        throw AppError(RuntimeError::kInvalidProcedureCall,
                       QStringLiteral("Invalid procedure call or argument"));
    }
    CellRef ref;
    // "c" becomes "C", 67 - 64 = 3; a digit such as "1" gives 49 - 64 = -15.
    ref.Col = HeldTo16Bits(static_cast<double>(text.at(letterAt).toUpper().unicode()) - 64.0);
    qsizetype rowAt = letterAt + 1;
    // In "$C$12" the letter is at 1 and the second "$" at 2, so the row is read from 3.
    if (rowAt < text.size() && text.at(rowAt) == QLatin1Char('$')) ++rowAt;
    ref.Row = HeldTo16Bits(General::Nearest(General::Val(text.mid(rowAt))));
    return ref;
}

QString CellRefName(CellRef ref) {
    return QChar(static_cast<char16_t>(64 + ref.Col)) + QString::number(ref.Row);
}
