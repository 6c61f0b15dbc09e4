/*
 * Runs a transaction as a named SQLite savepoint: construction opens it, and Commit or Rollback
 * closes it.
 */
#include "platform/jet/Transaction.h"

#include <sqlite3.h>

#include "platform/jet/Database.h"
#include "platform/jet/Statement.h"

namespace jet {

Transaction::Transaction(Database& db) : db_(&db), name_(db.NextSavepointName()) {
    Statement(db.Handle(), QStringLiteral("SAVEPOINT ") + name_).Run();
}

Transaction::~Transaction() {
    if (!open_) return;
    // A rollback that fails here (the connection gone) has nothing left to undo.
    try {
        Rollback();
    } catch (...) {
    }
}

void Transaction::Commit() {
    Statement(db_->Handle(), QStringLiteral("RELEASE ") + name_).Run();
    open_ = false;
}

bool Transaction::Lost() const {
    return open_ && sqlite3_get_autocommit(db_->Handle()) != 0;
}

void Transaction::Rollback() {
    // Marked closed first, so that if a statement below throws, the destructor does not roll back
    // again. ROLLBACK TO leaves the savepoint open, hence the RELEASE.
    open_ = false;
    Statement(db_->Handle(), QStringLiteral("ROLLBACK TO ") + name_).Run();
    Statement(db_->Handle(), QStringLiteral("RELEASE ") + name_).Run();
}

}  // namespace jet
