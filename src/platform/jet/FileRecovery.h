#pragma once

#include <QString>

#include "platform/jet/Connection.h"

struct sqlite3;

// What a program killed in the middle of its work leaves beside a card file, and how the next
// opening or compaction deals with it.
namespace jet {

// A connection to the card file at path, read-only or read-write. A write that a stopped
// program left unfinished (SQLite's hot journal) is rolled back first: a read-only connection
// cannot do that, so the file is opened read-write once for it when it can be written; when it
// cannot, kCannotOpen says so.
Connection OpenCardConnection(const QString& path, bool readOnly);

// Throws kNotCardFile, naming path, when the file is no card file (or no database at all);
// every other failure of reading it (a lock, the disk) keeps its own error.
void CheckCardFile(sqlite3* db, const QString& path);

// The name of a new scratch copy that a compaction writes and then renames to target: a hidden
// file beside target.
QString NewScratchPath(const QString& target);
// Removes the scratch copies that killed compactions to target left beside it. Only while the
// caller holds the lock of the card file compacted to target (in place: target's own), so that
// no such compaction is running.
void RemoveStaleScratchFiles(const QString& target);

}  // namespace jet
