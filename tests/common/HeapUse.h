#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

// The heap as the C library hands it out, for tests of what a job holds at its height.

// The bytes handed out and not had back, over every arena, mapped blocks included.
inline size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The most heap in use while work runs, sampled every millisecond by a thread of its own.
inline size_t HeapPeakWhile(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::atomic<size_t> peak{HeapInUse()};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), HeapInUse());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    sampler.join();
    return std::max(peak.load(), HeapInUse());
}

inline double Mebibytes(size_t bytes) {
    return static_cast<double>(bytes) / (1024 * 1024);
}
