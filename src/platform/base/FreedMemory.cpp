#include "platform/base/FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace General {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void KeepFreedMemoryReturnable() {
#if defined(__GLIBC__)
    // Setting the mapping limit fixes the trimming limit at its default (128 KiB) too.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Small blocks freed join their free neighbours at once instead of waiting in lists of
    // their size: freed into a worker's arena, they reach its top, which is then given back.
    mallopt(M_MXFAST, 0);
#endif
}

void ReturnFreedMemoryWhenIdle() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return ReturnFreedMemory();
    // The events posted before it, deferred deletes among them, are handled first.
    QTimer::singleShot(0, application, [] { ReturnFreedMemory(); });
}

}  // namespace General
