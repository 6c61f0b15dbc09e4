#pragma once

#include <unicode/ucol.h>

#include <algorithm>
#include <cstdint>

namespace jet {

// Appends the collator's sort key of a text to key (a std::string or a QByteArray), without the
// 0 byte that ICU ends every key with (the keys still sort alike). The key is first made in
// room for room bytes; a longer one is made again in room of its own size.
template <typename Bytes>
void AppendIcuSortKey(const UCollator* collator, const UChar* chars, int32_t length, int32_t room,
                      Bytes& key) {
    const auto start = key.size();
    key.resize(start + room);
    const auto at = [&] { return reinterpret_cast<uint8_t*>(key.data() + start); };
    int32_t size = ucol_getSortKey(collator, chars, length, at(), room);
    if (size > room) {
        room = size;
        key.resize(start + room);
        size = ucol_getSortKey(collator, chars, length, at(), room);
    }
    key.resize(start + std::clamp(size - 1, 0, room));
}

}  // namespace jet
