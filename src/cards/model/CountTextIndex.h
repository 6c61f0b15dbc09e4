#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// The texts of a tally by their letters with letter case ignored (beyond ASCII too): each text
// numbered from 0 in the order it was added, kept case-folded, and placed in a table of open
// slots by a hash that the slot keeps, so that looking a text up costs one hash and, as a
// rule, one comparison, and the table grows without a text hashed again.
class CountTextIndex {
  public:
    // Forgets every text, with room made for about expected texts.
    void Clear(size_t expected = 0);
    size_t Size() const { return folded_.size(); }

    // The number of the text, letter case ignored; -1 when it was never added.
    int Find(const QString& text) const;
    // The number of the text, which is given the next number when it is new; and whether it is.
    std::pair<int, bool> Add(const QString& text);

  private:
    // The slot that holds folded, or the free slot where it would go.
    size_t SlotOf(const QString& folded, uint32_t hash) const;
    void Grow();

    std::vector<QString> folded_;  // by number
    // A slot holds the text's hash in its high half and its number + 1 in its low half; 0 is free.
    std::vector<uint64_t> slots_;
};
