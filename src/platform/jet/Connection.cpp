#include "platform/jet/Connection.h"

#include <sqlite3.h>

#include "platform/jet/JetError.h"

namespace jet {

void Connection::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

Connection::Connection(const QString& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    handle_.reset(db);
    if (rc != SQLITE_OK) {
        const AppError error = ErrorFromResult(rc, db);
        handle_.reset();
        throw error;
    }
    sqlite3_extended_result_codes(db, 1);
}

void Connection::Execute(const char* sql) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(handle_.get(), sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    Check(rc, handle_.get());
}

}  // namespace jet
