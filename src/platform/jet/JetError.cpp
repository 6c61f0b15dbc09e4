/*
 * Turns error numbers and SQLite result codes into AppErrors with readable text. Check lets the
 * success codes through and throws what ErrorFromResult builds; that picks a number with
 * NumberFor, fetches the engine's text and mostly hands both to MakeError, which completes the
 * sentence from StandardText. No state is kept here, but the engine's text sits on the connection,
 * so a code has to be converted before the next call on it.
 */
#include "platform/jet/JetError.h"

#include <sqlite3.h>

namespace jet {
namespace {

// FileRecovery.cpp writes the same source name into the errors it builds itself, so the two have
// to change together.
const char* kSource = "Tabulon database";

// Gives the sentence for a number, with %1 where the detail belongs. A number without a case gets
// a bare %1, so the caller's detail becomes the whole message.
QString StandardText(int32_t number) {
    switch (number) {
        case Error::kOutOfMemory:
            return QStringLiteral("Out of memory");
        case Error::kReservedName:
            return QStringLiteral("Object '%1' already exists.");
        case Error::kNoCurrentIndex:
            return QStringLiteral("Operation invalid without a current index.");
        case Error::kUpdateWithoutEdit:
            return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
        case Error::kNoCurrentRecord:
            return QStringLiteral("No current record.");
        case Error::kDuplicateKey:
            return QStringLiteral(
                "The changes you requested to the table were not successful because they would "
                "create duplicate values in the index or primary key.");
        case Error::kFileNotFound:
            return QStringLiteral("Couldn't find file '%1'.");
        case Error::kDiskFull:
            return QStringLiteral("Not enough space on disk.");
        case Error::kReadOnly:
            return QStringLiteral("Couldn't update; database or object is read-only.");
        case Error::kNoTransaction:
            return QStringLiteral(
                "You tried to commit or roll back a transaction without first beginning one.");
        case Error::kDiskError:
            return QStringLiteral("Disk or network error.");
        case Error::kFileInUse:
            return QStringLiteral("Couldn't use '%1'; file already in use.");
        case Error::kCannotOpen:
            return QStringLiteral("The database engine cannot open the file '%1'.");
        case Error::kIndexNull:
            return QStringLiteral("Index or primary key can't contain a Null value.");
        case Error::kBadCondition:
            return QStringLiteral("The condition cannot be read: %1");
        case Error::kInvalidName:
            return QStringLiteral("'%1' isn't a valid name.");
        case Error::kFieldTooSmall:
            return QStringLiteral(
                "The field is too small to accept the amount of data you attempted to add.");
        case Error::kRecordDeleted:
            return QStringLiteral("Record is deleted.");
        case Error::kLockedBySession:
            return QStringLiteral(
                "Couldn't update; currently locked by another session on this machine.");
        case Error::kDatabaseExists:
            return QStringLiteral("Database '%1' already exists.");
        case Error::kWriteConflict:
            return QStringLiteral(
                "The database engine stopped the process because you and another user are "
                "attempting to change the same data at the same time.");
        case Error::kInvalidDataType:
            return QStringLiteral("Invalid field data type.");
        case Error::kLocked:
            return QStringLiteral("Couldn't update; currently locked by another user.");
        case Error::kItemNotFound:
            return QStringLiteral("Item not found in this collection.");
        case Error::kPropertyNotFound:
            return QStringLiteral("Property not found.");
        case Error::kFieldInIndex:
            return QStringLiteral("Can't delete a field that is part of an index.");
        case Error::kRequired:
            return QStringLiteral(
                "The field '%1' can't contain a Null value because the Required property for this "
                "field is set to True.");
        case Error::kZeroLength:
            return QStringLiteral("Field '%1' can't be a zero-length string.");
        case Error::kNotCardFile:
            return QStringLiteral("'%1' is not a card file.");
        case Error::kNumericOverflow:
            return QStringLiteral("Numeric field overflow.");
        case Error::kOpenedExclusively:
            return QStringLiteral("The file '%1' is already opened exclusively by another user.");
        case Error::kObjectClosed:
            return QStringLiteral("Object invalid or no longer set: its database has been closed.");
        case Error::kConversion:
            return QStringLiteral("Data type conversion error.");
        default:
            return QStringLiteral("%1");
    }
}

// Looks at the full code first, because constraint failures differ only above the low byte:
// SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, the plain SQLITE_CONSTRAINT that NOT
// NULL failures share. A bare 19, or another kind of constraint, ends as kEngineError.
int32_t NumberFor(int rc) {
    switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return Error::kDuplicateKey;
        case SQLITE_CONSTRAINT_NOTNULL:
            return Error::kRequired;
        case SQLITE_NOMEM:
            return Error::kOutOfMemory;
        case SQLITE_FULL:
            return Error::kDiskFull;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return Error::kNotCardFile;
        case SQLITE_CANTOPEN:
            return Error::kCannotOpen;
        default:
            break;
    }
    // The low byte is the primary code, so variants need no case of their own:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY, which gives kLocked.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Error::kLocked;
        case SQLITE_READONLY:
            return Error::kReadOnly;
        case SQLITE_IOERR:
            return Error::kDiskError;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Error::kNotCardFile;
        case SQLITE_CANTOPEN:
            return Error::kCannotOpen;
        case SQLITE_FULL:
            return Error::kDiskFull;
        case SQLITE_NOMEM:
            return Error::kOutOfMemory;
        default:
            return Error::kEngineError;
    }
}

}  // namespace

AppError MakeError(int32_t number, const QString& detail) {
    QString text = StandardText(number);
    // QString::arg prints a warning when the text has no place marker, so detail is used only
    // where the sentence has one and is dropped elsewhere.
    if (text.contains(QLatin1String("%1"))) text = text.arg(detail);
    return AppError(number, text, QString::fromLatin1(kSource));
}

AppError ErrorFromResult(int rc, sqlite3* db) {
    const int32_t number = NumberFor(rc);
    // The connection's message describes its latest failure, so it is used only when that failure
    // is rc; otherwise, or with a null db, the general text for rc is taken. A message left by
    // another call would mislead.
    const QString engineText = db != nullptr && sqlite3_errcode(db) == rc
                                   ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
    if (number == Error::kEngineError) {
        return AppError(number, engineText, QString::fromLatin1(kSource));
    }
    // The standard sentence wants a path, which is not known here. RefuseUntrustedSchema in
    // FileRecovery.cpp searches such a description for SQLite's schema message, so engineText has
    // to stay in it unaltered.
    if (number == Error::kNotCardFile) {
        return AppError(
            number,
            QStringLiteral("The file is not a card file or it is damaged (%1).").arg(engineText),
            QString::fromLatin1(kSource));
    }
    // SQLite names the column as table.field, so "NOT NULL constraint failed: Cards.Title" yields
    // Title. Text without a dot is passed on whole.
    if (number == Error::kRequired) return MakeError(number, engineText.section('.', -1));
    return MakeError(number, engineText);
}

// SQLITE_ROW and SQLITE_DONE pass, so the result of sqlite3_step can be handed in directly; the
// caller still has to tell the two apart.
void Check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) throw ErrorFromResult(rc, db);
}

}  // namespace jet
