/*
 * Numbers distinct texts through a hash table with linear probing. Add and Find fold the text's
 * case, hash the result and let SlotOf walk from the hash's first slot to a match or a free slot.
 * Slots refer to texts by their position in folded_, so the two vectors must change together.
 */
#include "cards/model/CountTextIndex.h"

#include <QHashFunctions>
#include <algorithm>

namespace {

constexpr size_t kFewestSlots = 16;

uint32_t HashOf(const QString& folded) {
    const size_t hash = qHash(folded, QHashSeed::globalSeed());
    return static_cast<uint32_t>(hash ^ (static_cast<uint64_t>(hash) >> 32));
}

// The table is kept at most half full, so that a search meets a free slot soon.
size_t SlotsFor(size_t texts) {
    // Doubling from 16 keeps the count a power of two, which the masks in SlotOf and Grow rely on;
    // 9 texts need 18 slots and get 32.
    size_t count = kFewestSlots;
    while (count < 2 * texts) count *= 2;
    return count;
}

}  // namespace

void CountTextIndex::Clear(size_t expected) {
    folded_.clear();
    folded_.reserve(expected);
    slots_.assign(SlotsFor(expected), 0);
}

size_t CountTextIndex::SlotOf(const QString& folded, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint64_t held = slots_[slot];
        if (held == 0) return slot;
        if (static_cast<uint32_t>(held >> 32) == hash &&
            folded_[static_cast<size_t>(static_cast<uint32_t>(held)) - 1] == folded) {
            return slot;
        }
    }
}

int CountTextIndex::Find(const QString& text) const {
    // Before the first Clear or Add there are no slots at all, and SlotOf needs at least one.
    if (folded_.empty()) return -1;
    const QString folded = text.toCaseFolded();
    const uint64_t held = slots_[SlotOf(folded, HashOf(folded))];
    return static_cast<int>(static_cast<uint32_t>(held)) - 1;
}

std::pair<int, bool> CountTextIndex::Add(const QString& text) {
    if (2 * (folded_.size() + 1) > slots_.size()) Grow();  // at most half full
    QString folded = text.toCaseFolded();
    const uint32_t hash = HashOf(folded);
    // Taken after Grow, which replaces slots_ and would leave the reference dangling.
    uint64_t& slot = slots_[SlotOf(folded, hash)];
    if (slot != 0) return {static_cast<int>(static_cast<uint32_t>(slot)) - 1, false};
    folded_.push_back(std::move(folded));
    slot = (static_cast<uint64_t>(hash) << 32) | static_cast<uint32_t>(folded_.size());
    return {static_cast<int>(folded_.size()) - 1, true};
}

// Each slot moves by the hash it keeps.
void CountTextIndex::Grow() {
    std::vector<uint64_t> grown(std::max(kFewestSlots, 2 * slots_.size()), 0);
    const size_t mask = grown.size() - 1;
    for (const uint64_t held : slots_) {
        if (held == 0) continue;
        // The held texts are all distinct, so the first free slot will do without comparing.
        size_t slot = static_cast<uint32_t>(held >> 32) & mask;
        while (grown[slot] != 0) slot = (slot + 1) & mask;
        grown[slot] = held;
    }
    slots_ = std::move(grown);
}
