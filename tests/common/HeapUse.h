#pragma once

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define TABULON_HEAP_OF_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULON_HEAP_OF_SANITIZER 1
#endif
#endif
#if defined(TABULON_HEAP_OF_SANITIZER)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// GCC's sanitizer headers leave out the allocator's; its runtime has the function all the same.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

// The heap as the program's allocator hands it out, for tests of what a job holds at its height.

// The bytes handed out and not had back. The C library's figure is over every arena, mapped
// blocks included; under AddressSanitizer, whose allocator stands in for the C library's, it is
// the sanitizer's own (the C library's would be its heap left idle, 100 MB held reading as 0).
inline size_t HeapInUse() {
#if defined(TABULON_HEAP_OF_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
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
