#include "platform/jet/Connection.h"

#include <sqlite3.h>

#include <utility>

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
    ActOnlyAsAsked(db);
}

// Nothing a file holds acts on its own: its triggers and views do not run, functions of the
// program may not be called from its schema, and no statement may write the schema or break
// the file's structure by other means than SQL. Tabulon does its own work in its own statements.
void Connection::ActOnlyAsAsked(sqlite3* db) {
    const std::pair<int, int> settings[] = {{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                            {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
                                            {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                            {SQLITE_DBCONFIG_DEFENSIVE, 1}};
    for (const auto& [option, value] : settings) {
        if (sqlite3_db_config(db, option, value, nullptr) != SQLITE_OK) {
            handle_.reset();
            throw MakeError(Error::kEngineError,
                            QStringLiteral("The database engine cannot be made safe."));
        }
    }
}

void Connection::Execute(const char* sql) const {
    char* message = nullptr;
    const int rc = sqlite3_exec(handle_.get(), sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    Check(rc, handle_.get());
}

}  // namespace jet
