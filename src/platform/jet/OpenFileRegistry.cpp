/*
 * Counts the live registrations of each file in one table for the whole process, guarded by a
 * mutex. A Registration adds one to its file's count when built and takes it off when destroyed,
 * and IsOpen looks for an entry under the same key.
 */
#include "platform/jet/OpenFileRegistry.h"

#include <QFileInfo>
#include <map>
#include <mutex>

namespace jet {
namespace {

struct Table {
    std::mutex mutex;
    std::map<QString, int> counts;
};

Table& OpenFiles() {
    static Table table;
    return table;
}

}  // namespace

QString OpenFileRegistry::KeyOf(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so the absolute path serves
    // instead.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool OpenFileRegistry::IsOpen(const QString& path) {
    Table& table = OpenFiles();
    const std::lock_guard lock(table.mutex);
    return table.counts.count(KeyOf(path)) != 0;
}

OpenFileRegistry::Registration::Registration(const QString& path) : key_(KeyOf(path)) {
    Table& table = OpenFiles();
    const std::lock_guard lock(table.mutex);
    ++table.counts[key_];
}

OpenFileRegistry::Registration::~Registration() {
    if (key_.isEmpty()) return;
    Table& table = OpenFiles();
    const std::lock_guard lock(table.mutex);
    auto found = table.counts.find(key_);
    // An entry must go at zero, because IsOpen tests for its presence, not its count.
    if (found != table.counts.end() && --found->second == 0) table.counts.erase(found);
}

OpenFileRegistry::Registration::Registration(Registration&& other) noexcept
    : key_(std::move(other.key_)) {
    other.key_.clear();
}

OpenFileRegistry::Registration& OpenFileRegistry::Registration::operator=(
    Registration&& other) noexcept {
    if (this != &other) {
        // The temporary takes over the old key and gives up its count at the end of this block.
        Registration released(std::move(*this));
        key_ = std::move(other.key_);
        other.key_.clear();
    }
    return *this;
}

}  // namespace jet
