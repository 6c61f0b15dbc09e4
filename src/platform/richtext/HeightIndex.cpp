/*
 * Keeps a list of heights beside a tree of partial sums, which bulk edits rebuild whole while a
 * single change or a lookup walks only a few nodes.
 */
#include "platform/richtext/HeightIndex.h"

#include <cassert>

void HeightIndex::Assign(std::vector<Height> heights) {
    heights_ = std::move(heights);
    Rebuild();
}

void HeightIndex::Replace(int first, int count, const std::vector<Height>& heights) {
    assert(first >= 0 && count >= 0 && first + count <= Count());
    const auto begin = heights_.begin() + first;
    heights_.erase(begin, begin + count);
    // erase made the earlier iterator invalid, so the position is worked out afresh.
    heights_.insert(heights_.begin() + first, heights.begin(), heights.end());
    // Room left by a long run made short goes.
    if (heights_.capacity() > 2 * heights_.size() + 64) heights_.shrink_to_fit();
    Rebuild();
}

void HeightIndex::Rebuild() {
    const size_t n = heights_.size();
    tree_ = std::vector<Height>(n + 1, 0);
    total_ = 0;
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += heights_[i - 1];
        total_ += heights_[i - 1];
        // The lowest set bit of i is added to reach its parent; every smaller node has already
        // passed its sum up, so tree_[i] is final here.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n) tree_[parent] += tree_[i];
    }
}

void HeightIndex::Set(int index, Height height) {
    const Height change = height - heights_[static_cast<size_t>(index)];
    if (change == 0) return;
    heights_[static_cast<size_t>(index)] = height;
    total_ += change;
    for (size_t i = static_cast<size_t>(index) + 1; i < tree_.size(); i += i & (~i + 1)) {
        tree_[i] += change;
    }
}

HeightIndex::Height HeightIndex::Before(int index) const {
    Height sum = 0;
    // Dropping the lowest bit each time, index 7 adds nodes 7, 6 and 4.
    for (size_t i = static_cast<size_t>(index); i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
}

int HeightIndex::IndexAt(Height y) const {
    assert(Count() > 0);
    const size_t n = heights_.size();
    size_t step = 1;
    while (step * 2 <= n) step *= 2;
    // The most items whose heights add up to no more than y.
    size_t covered = 0;
    Height rest = y;
    for (; step > 0; step /= 2) {
        // Needs heights of zero or more. With heights 10, 0, 20 and y 10, step 2 is taken and step
        // 1 refused, giving item 2: the empty item is passed over.
        if (covered + step <= n && tree_[covered + step] <= rest) {
            covered += step;
            rest -= tree_[covered];
        }
    }
    return static_cast<int>(covered < n ? covered : n - 1);
}
