#pragma once

#include <QString>
#include <functional>

namespace General {

// Compacts the card file source into destination; with destination equal to source, in place
// (the new file replaces the old one only when complete). The card tool installs it at start-up;
// raises AppError on failure.
using CompactionFunction = std::function<void(const QString& source, const QString& destination)>;
extern CompactionFunction CompactionEngine;

// Name of the scratch copy inside the temporary folder.
inline constexpr const char* kCompactionScratchName = "Tabulon.tmp";

// Compacts the card file at path in place: a stale scratch file of an older compaction is
// removed from tempFolder, then the engine writes the compacted copy beside path and renames it
// over path (the old file stays whole until the copy is complete). Raises AppError when
// tempFolder is empty, no engine is installed, or a step fails.
void CompactDatabaseFile(const QString& path, const QString& tempFolder);

}  // namespace General
