/*
 * Turns the precedent links of a formula into the set of cells it reads. Single cells go straight
 * into the set; rectangles are first recorded as corner marks in a shared table, which two passes
 * of running sums turn into a count per cell.
 */
#include "sheet/model/CellSet.h"

namespace {

// Indexes into the set and the table are not checked later, so each link has to pass here first.
bool IsDataCell(const CellLink& link) {
    return link.Row >= 1 && link.Row <= CellSet::kRows && link.Col >= 1 &&
           link.Col <= CellSet::kCols;
}

}  // namespace

int CellSet::Count() const {
    int count = 0;
    for (const uint64_t word : words_) count += std::popcount(word);
    return count;
}

std::optional<CellSet> CellsReadBy(const std::vector<CellLink>& precedents) {
    CellSet cells;
    // Rectangles are summed into a table of differences, one more row and column than the
    // sheet, so that each costs the same however large it is.
    constexpr int kWidth = CellSet::kCols + 1;
    std::vector<int32_t> differences;
    const auto mark = [&](int row, int col, int32_t step) {
        differences[static_cast<size_t>((row - 1) * kWidth + (col - 1))] += step;
    };
    for (size_t i = 0; i < precedents.size(); ++i) {
        const CellLink& link = precedents[i];
        if (!IsDataCell(link)) return std::nullopt;
        if (link.Kind == LinkKind::kSingleCell) {
            cells.Add(CellSet::IndexOf(link.Row, link.Col));
            continue;
        }
        if (link.Kind != LinkKind::kRangeCorner || i + 1 >= precedents.size()) return std::nullopt;
        // Advancing i here consumes the partner, so the loop does not take it for the start of
        // another rectangle.
        const CellLink& second = precedents[++i];
        if (second.Kind != LinkKind::kRangeCorner || !IsDataCell(second)) return std::nullopt;
        if (second.Row < link.Row || second.Col < link.Col) continue;
        // Allocated at the first rectangle, so a list of single cells skips the summing. The extra
        // row and column take the marks just past row 256 and column 26.
        if (differences.empty()) differences.assign((CellSet::kRows + 1) * kWidth, 0);
        // B2:C3 puts +1 at (2,2), -1 at (2,4), -1 at (4,2) and +1 at (4,4); the sums then leave 1
        // in rows 2 to 3 of columns 2 to 3 and 0 elsewhere.
        mark(link.Row, link.Col, 1);
        mark(link.Row, second.Col + 1, -1);
        mark(second.Row + 1, link.Col, -1);
        mark(second.Row + 1, second.Col + 1, 1);
    }
    if (differences.empty()) return cells;
    // Running sums along each row, then down each column, give each cell's rectangle count.
    for (int r = 0; r <= CellSet::kRows; ++r) {
        for (int c = 1; c < kWidth; ++c) {
            differences[static_cast<size_t>(r * kWidth + c)] +=
                differences[static_cast<size_t>(r * kWidth + c - 1)];
        }
    }
    for (int r = 1; r <= CellSet::kRows; ++r) {
        for (int c = 0; c < kWidth; ++c) {
            differences[static_cast<size_t>(r * kWidth + c)] +=
                differences[static_cast<size_t>((r - 1) * kWidth + c)];
        }
    }
    for (int r = 1; r <= CellSet::kRows; ++r) {
        for (int c = 1; c <= CellSet::kCols; ++c) {
            // Overlapping rectangles give counts above 1, so the test is for more than 0.
            if (differences[static_cast<size_t>((r - 1) * kWidth + (c - 1))] > 0) {
                cells.Add(CellSet::IndexOf(r, c));
            }
        }
    }
    return cells;
}
