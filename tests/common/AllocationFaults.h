#pragma once

#include <cstddef>

// Allocation failures on demand, for tests of what a job does when memory runs out. The test
// program that builds AllocationFaults.cpp in has a malloc of its own in front of the C library's
// (the sanitizer's in the sanitizer build), which Qt, zlib and SQLite go through, and operator
// new too (the sanitizer's own does not go through malloc): while a fault is armed, it fails one
// allocation of the thread that armed it, malloc returning null and operator new throwing
// std::bad_alloc, as they do when the system has no more to give.
namespace TestSupport {

class AllocationFault {
  public:
    // On this thread, once `passing` allocations of `counted` bytes or more have been made, the
    // next allocation of `failing` bytes or more fails. One fault is armed at a time.
    AllocationFault(size_t counted, long passing, size_t failing);
    // Disarms the fault, fired or not.
    ~AllocationFault();
    AllocationFault(const AllocationFault&) = delete;
    AllocationFault& operator=(const AllocationFault&) = delete;

    // Whether the allocation has failed.
    bool Fired() const;
    // The allocations of `counted` bytes or more made on the thread while the fault was armed.
    long Counted() const;
};

}  // namespace TestSupport
