#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The heights of a run of items (a document's paragraphs) added up as they stand, so that the
// top of any item and the item at any height are each found in O(log n), and an item's height
// is changed in O(log n) (a Fenwick tree).
class HeightIndex {
  public:
    using Height = int64_t;

    // Replaces every height at once, in O(n).
    void Assign(std::vector<Height> heights);
    // Replaces count items from first by the heights given (more or fewer), in O(n).
    void Replace(int first, int count, const std::vector<Height>& heights);

    int Count() const { return static_cast<int>(heights_.size()); }
    Height At(int index) const { return heights_[static_cast<size_t>(index)]; }
    void Set(int index, Height height);

    // The heights of the items before index.
    Height Before(int index) const;
    Height Total() const { return total_; }
    // The item that covers y (from the top of the first item): the first whose bottom is below
    // y; 0 above the first item, the last one below the last. Count() must not be 0.
    int IndexAt(Height y) const;

  private:
    void Rebuild();

    std::vector<Height> heights_;
    std::vector<Height> tree_;  // tree_[i] sums heights_[i - (i & -i), i), from 1
    Height total_ = 0;
};
