#include "platform/jet/PageCache.h"

#include <sqlite3.h>

#include <QByteArray>

#include "platform/jet/Database.h"

namespace jet {

PageCache::PageCache(Database& db) : db_(db.Handle()) {
    sqlite3_stmt* read = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA cache_size", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        before_ = sqlite3_column_int(read, 0);
    }
    sqlite3_finalize(read);
    // A negative size counts KiB rather than pages: 32768 KiB is 32 MiB.
    sqlite3_exec(db_, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
}

PageCache::~PageCache() {
    const QByteArray restore = "PRAGMA cache_size = " + QByteArray::number(before_);
    sqlite3_exec(db_, restore.constData(), nullptr, nullptr, nullptr);
}

}  // namespace jet
