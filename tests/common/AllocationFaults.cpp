#include "common/AllocationFaults.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define TABULON_MALLOC_OF_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULON_MALLOC_OF_SANITIZER 1
#endif
#endif

// The allocator behind this malloc: the sanitizer's stands in for the C library's there.
#if defined(TABULON_MALLOC_OF_SANITIZER)
extern "C" void* __interceptor_malloc(size_t size);
#define TABULON_UNDERLYING_MALLOC __interceptor_malloc
#else
extern "C" void* __libc_malloc(size_t size);
#define TABULON_UNDERLYING_MALLOC __libc_malloc
#endif

namespace {

// Written by the arming thread before armed is set, read only by that thread while it is.
struct Fault {
    pthread_t thread{};
    size_t counted = 0;
    long passing = 0;
    size_t failing = 0;
    long seen = 0;
    bool fired = false;
};

Fault fault;
// Read and written through the compiler's atomic built-ins, which the sanitizer leaves alone
// inside malloc, where std::atomic's functions would be its own instrumented copies.
bool armed = false;

void Arm(bool on) {
    __atomic_store_n(&armed, on, __ATOMIC_RELEASE);
}

// Whether this allocation is the one to fail. Called before the program's own start-up, and by
// the sanitizer before its shadow memory is there: it reads its state uninstrumented.
__attribute__((no_sanitize("address", "undefined"))) bool Fails(size_t size) {
    if (!__atomic_load_n(&armed, __ATOMIC_ACQUIRE) || pthread_self() != fault.thread) return false;
    if (fault.seen >= fault.passing && size >= fault.failing) {
        fault.fired = true;
        __atomic_store_n(&armed, false, __ATOMIC_RELEASE);
        return true;
    }
    if (size >= fault.counted) ++fault.seen;
    return false;
}

}  // namespace

extern "C" __attribute__((no_sanitize("address", "undefined"))) void* malloc(size_t size) {
    return Fails(size) ? nullptr : TABULON_UNDERLYING_MALLOC(size);
}

#if defined(TABULON_MALLOC_OF_SANITIZER)
// The sanitizer's operator new takes from its allocator without malloc: it is asked here too,
// and the sanitizer's own is called for the rest, so that it still pairs news with deletes.
namespace {

using NewFunction = void* (*)(size_t);

NewFunction Next(const char* name) {
    return reinterpret_cast<NewFunction>(dlsym(RTLD_NEXT, name));
}

}  // namespace

void* operator new(size_t size) {
    static const NewFunction next = Next("_Znwm");
    if (Fails(size)) throw std::bad_alloc();
    return next(size);
}

void* operator new[](size_t size) {
    static const NewFunction next = Next("_Znam");
    if (Fails(size)) throw std::bad_alloc();
    return next(size);
}
#endif

namespace TestSupport {

AllocationFault::AllocationFault(size_t counted, long passing, size_t failing) {
    Arm(false);
    fault = Fault{pthread_self(), counted, passing, failing};
    Arm(true);
}

AllocationFault::~AllocationFault() {
    Arm(false);
}

bool AllocationFault::Fired() const {
    return fault.fired;
}

long AllocationFault::Counted() const {
    return fault.seen;
}

}  // namespace TestSupport
