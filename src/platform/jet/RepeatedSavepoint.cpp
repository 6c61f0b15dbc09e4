/*
 * Holds the three statements of one named savepoint for repeated use, each Set to be ended by Keep
 * or Undo.
 */
#include "platform/jet/RepeatedSavepoint.h"

#include "platform/jet/Database.h"

namespace jet {

RepeatedSavepoint::RepeatedSavepoint(Database& db)
    : RepeatedSavepoint(db, db.NextSavepointName()) {}

RepeatedSavepoint::RepeatedSavepoint(Database& db, const QString& name)
    : set_(db.Handle(), QStringLiteral("SAVEPOINT ") + name),
      release_(db.Handle(), QStringLiteral("RELEASE ") + name),
      rollback_(db.Handle(), QStringLiteral("ROLLBACK TO ") + name) {}

void RepeatedSavepoint::Set() {
    set_.Reset();
    set_.Run();
}

void RepeatedSavepoint::Keep() {
    release_.Reset();
    release_.Run();
}

void RepeatedSavepoint::Undo() {
    rollback_.Reset();
    rollback_.Run();
    // ROLLBACK TO leaves the savepoint itself open; without this release, the next Set would nest
    // inside it.
    Keep();
}

}  // namespace jet
