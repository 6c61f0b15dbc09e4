#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct CompiledFormula;

// What a sheet cell holds. The bit of value 2 marks the kinds that hold a number.
enum class CellKind : int32_t { Empty = 0, Text = 1, Number = 2, Formula = 3 };

inline bool HoldsNumber(CellKind kind) {
    return (static_cast<int32_t>(kind) & 2) != 0;
}

// One entry of a cell's precedents or dependents. In precedents: kind 1 a single cell read,
// kind 2 a corner of a rectangle (two consecutive entries give its first and second corner).
// In dependents: kind 0 a formula cell, 1 to 4 the sheet graph of that number (row, col 0).
struct CellLink {
    uint8_t Kind = 0;
    int16_t Row = 0;
    int16_t Col = 0;

    friend bool operator==(const CellLink&, const CellLink&) = default;
};

namespace LinkKind {
inline constexpr uint8_t kFormulaCell = 0;  // dependents: the formula cell at Row, Col
inline constexpr uint8_t kSingleCell = 1;   // precedents: one cell read
inline constexpr uint8_t kRangeCorner = 2;  // precedents: one corner of a rectangle read
inline constexpr uint8_t kFirstGraph = 1;   // dependents: graphs 1 to 4
inline constexpr uint8_t kLastGraph = 4;
}  // namespace LinkKind

// One cell of the sheet model.
struct CellRecord {
    CellKind Kind = CellKind::Empty;
    // The entered number, date serial or currency amount, a percentage as a fraction, or a
    // formula's last result; 0 for text and after an empty entry.
    double Value = 0.0;
    // A formula cell's text as committed, with its leading "="; empty for other kinds.
    QString Formula;
    // Formula read once, for recalculation; a record whose Formula was set without it (or to
    // another text) has its formula read again when it is next recalculated.
    std::shared_ptr<const CompiledFormula> Compiled;
    std::vector<CellLink> Precedents;
    std::vector<CellLink> Dependents;
    // The cell's own number format; empty means the sheet's default.
    QString NumberFormat;
    bool Locked = false;
    // The text the grid shows for the cell: a text cell's committed text, the formatted value
    // of a number or formula cell, empty for an empty cell.
    QString Text;

    bool HasPrecedents() const { return !Precedents.empty(); }
    bool HasDependents() const { return !Dependents.empty(); }
};
