#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// A long job over many items shared out among threads: the items are cut into parts of equal
// size, each part worked through by a thread of its own, the first by the calling thread.

namespace General {

// The parts a job of count items is cut into: one for every perPart items, at least one, and
// no more than the cores or mostParts.
inline size_t PartsFor(size_t count, size_t perPart, size_t mostParts = 8) {
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(count / std::max<size_t>(perPart, 1), 1, std::min(mostParts, cores));
}

// Runs work(part, begin, end) over [0, count) cut into parts parts, and returns once every part
// is done. The first exception a part throws is thrown again here, after all have ended.
template <typename Work>
void RunInParts(size_t parts, size_t count, const Work& work) {
    parts = std::max<size_t>(parts, 1);
    std::vector<std::exception_ptr> failures(parts);
    const auto runPart = [&](size_t part) {
        try {
            work(part, count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(parts - 1);
        for (size_t part = 1; part < parts; ++part) workers.emplace_back(runPart, part);
        runPart(0);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace General
