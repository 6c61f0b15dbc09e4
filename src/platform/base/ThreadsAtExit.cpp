#include "platform/base/ThreadsAtExit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TABULON_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABULON_LEAK_CHECKED 1
#endif
#endif

namespace General {

namespace {

// The threads of this process other than the calling one, as the kernel lists them.
qsizetype OtherThreads() {
    return QDir(QStringLiteral("/proc/self/task"))
               .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
               .size() -
           1;
}

[[maybe_unused]] void WaitForOtherThreadsToEnd() {
    const QDeadlineTimer deadline(5000);
    while (OtherThreads() > 0 && !deadline.hasExpired()) QThread::msleep(5);
}

}  // namespace

void LetThreadsEndBeforeTheLeakCheck() {
#ifdef TABULON_LEAK_CHECKED
    // Handlers run at exit in the reverse order of their registration: this one, registered
    // before any of Qt's objects exists, runs after all their ends, and the leak checker's own,
    // registered before main, runs after it.
    std::atexit(&WaitForOtherThreadsToEnd);
#endif
}

}  // namespace General
