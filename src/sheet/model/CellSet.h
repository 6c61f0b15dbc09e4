#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "sheet/model/CellRecord.h"

// A set of the sheet's 6,656 data cells, one bit each, row by row: cell (row, col) is index
// (row - 1) * 26 + (col - 1).
class CellSet {
  public:
    static constexpr int kRows = 256;
    static constexpr int kCols = 26;
    static constexpr int kCells = kRows * kCols;

    static int IndexOf(int row, int col) { return (row - 1) * kCols + (col - 1); }

    bool Has(int index) const { return (words_[Word(index)] >> Bit(index) & 1U) != 0; }
    void Add(int index) { words_[Word(index)] |= uint64_t{1} << Bit(index); }
    int Count() const;
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (size_t w = 0; w < words_.size(); ++w) {
            for (uint64_t word = words_[w]; word != 0; word &= word - 1) {
                visit(static_cast<int>(w * 64) + std::countr_zero(word));
            }
        }
    }

  private:
    static size_t Word(int index) { return static_cast<size_t>(index) / 64; }
    static unsigned Bit(int index) { return static_cast<unsigned>(index) % 64; }

    std::array<uint64_t, (kCells + 63) / 64> words_{};
};

// The cells that a formula's precedent links read: each single cell, and every cell of each
// rectangle given by a pair of corners, rows and columns ascending from the first corner to the
// second (corners the other way round read nothing). Time in proportion to the links plus the
// sheet, however large and many the rectangles. Nullopt when the links are malformed: a cell
// outside the sheet, a kind other than a single cell or a corner, a corner without its partner.
std::optional<CellSet> CellsReadBy(const std::vector<CellLink>& precedents);
