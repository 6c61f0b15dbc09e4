#pragma once

#include <QString>
#include <functional>

namespace General {

// Compacts the card file source into a new file destination (which does not exist yet). The
// card tool installs it at start-up; raises AppError on failure.
using CompactionFunction = std::function<void(const QString& source, const QString& destination)>;
extern CompactionFunction CompactionEngine;

// Name of the scratch copy inside the temporary folder.
inline constexpr const char* kCompactionScratchName = "Tabulon.tmp";

// Compacts the card file at path in place through a scratch file in tempFolder: the scratch
// file is removed first, the engine writes the compacted copy into it, and the copy then
// replaces path in one step (the old file stays whole until the copy is complete). Raises
// AppError when tempFolder is empty, no engine is installed, or a step fails.
void CompactDatabaseFile(const QString& path, const QString& tempFolder);

}  // namespace General
