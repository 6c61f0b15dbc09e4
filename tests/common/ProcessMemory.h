#pragma once

#include <malloc.h>

#include <QByteArray>
#include <QFile>

#include "HeapUse.h"

// The program's own memory as the kernel counts it, in MiB: resident now (VmRSS) and the
// highest resident since the start or the last ResetPeak (VmHWM).
namespace ProcessMemory {

inline double StatusMebibytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').front().toDouble() / 1024;
    }
    return -1;
}

inline double ResidentMebibytes() {
    return StatusMebibytes("VmRSS:");
}
inline double PeakMebibytes() {
    return StatusMebibytes("VmHWM:");
}

// The heap as malloc keeps it, over every arena: what is in use, and what is free but still
// held from the system (the part of the resident memory that only malloc_trim gives back).
inline double HeapInUseMebibytes() {
    return Mebibytes(HeapInUse());
}
inline double HeapFreeHeldMebibytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.fordblks) / (1024 * 1024);
}

// Starts the peak again from what is resident now.
inline void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

}  // namespace ProcessMemory
