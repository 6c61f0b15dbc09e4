#pragma once

#include <QString>
#include <cstdint>

#include "platform/base/AppError.h"

struct sqlite3;

// The error numbers of the card database layer. The numbers are the ones the card window's
// handlers test for (duplicate names, empty names, write conflicts, locks); every other engine
// failure is raised as kEngineError with the engine's own text.
namespace jet {
namespace Error {
inline constexpr int32_t kOutOfMemory = 7;
inline constexpr int32_t kEngineError = 3000;
inline constexpr int32_t kReservedName = 3012;  // an object of that name already exists
inline constexpr int32_t kNoCurrentIndex = 3019;
inline constexpr int32_t kUpdateWithoutEdit = 3020;
inline constexpr int32_t kNoCurrentRecord = 3021;
inline constexpr int32_t kDuplicateKey = 3022;
inline constexpr int32_t kFileNotFound = 3024;
inline constexpr int32_t kDiskFull = 3026;
inline constexpr int32_t kReadOnly = 3027;
inline constexpr int32_t kNoTransaction = 3034;
inline constexpr int32_t kDiskError = 3043;
inline constexpr int32_t kFileInUse = 3045;
inline constexpr int32_t kCannotOpen = 3051;
inline constexpr int32_t kIndexNull = 3058;
inline constexpr int32_t kBadCondition = 3075;
inline constexpr int32_t kInvalidName = 3125;
inline constexpr int32_t kFieldTooSmall = 3163;
inline constexpr int32_t kRecordDeleted = 3167;
inline constexpr int32_t kLockedBySession = 3188;
inline constexpr int32_t kDatabaseExists = 3204;
inline constexpr int32_t kWriteConflict = 3197;
inline constexpr int32_t kInvalidDataType = 3259;
inline constexpr int32_t kLocked = 3260;
inline constexpr int32_t kItemNotFound = 3265;
inline constexpr int32_t kPropertyNotFound = 3270;
inline constexpr int32_t kFieldInIndex = 3280;
inline constexpr int32_t kRequired = 3314;
inline constexpr int32_t kZeroLength = 3315;
inline constexpr int32_t kNotCardFile = 3343;
inline constexpr int32_t kNumericOverflow = 3349;
inline constexpr int32_t kOpenedExclusively = 3356;
inline constexpr int32_t kObjectClosed = 3420;  // a recordset whose database has closed
inline constexpr int32_t kConversion = 3421;
}  // namespace Error

// An AppError with the layer's standard text for number, %1 replaced by detail.
AppError MakeError(int32_t number, const QString& detail = {});

// The one place where an SQLite result code becomes an AppError: constraint, lock, read-only,
// disk and format failures take the numbers above; any other keeps the engine's description.
AppError ErrorFromResult(int rc, sqlite3* db);

// Throws ErrorFromResult when rc is not one of SQLite's success codes.
void Check(int rc, sqlite3* db);

}  // namespace jet
