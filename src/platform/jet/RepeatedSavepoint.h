#pragma once

#include <QString>

#include "platform/jet/Statement.h"

namespace jet {

class Database;

// A savepoint set again and again under one name inside a transaction, for work done piece by
// piece, each piece all or nothing (an import, row by row): Set before a piece, then Keep it or
// Undo it. Its statements are prepared once, so that a piece costs three steps, not three
// statements compiled.
class RepeatedSavepoint {
  public:
    explicit RepeatedSavepoint(Database& db);

    void Set();
    // Releases the savepoint, keeping what was done since Set.
    void Keep();
    // Undoes what was done since Set and releases the savepoint.
    void Undo();

  private:
    RepeatedSavepoint(Database& db, const QString& name);

    Statement set_;
    Statement release_;
    Statement rollback_;
};

}  // namespace jet
