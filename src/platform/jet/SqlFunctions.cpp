/*
 * Supplies the functions and the text order that SQL statements call by name. RegisterSqlFunctions
 * hands SQLite plain callbacks; each reads its arguments and answers through the context or its
 * return value. SortKey and CompareText share one Collation, passed as a bare pointer at
 * registration, so stored keys and direct comparisons draw on the same order.
 */
#include "platform/jet/SqlFunctions.h"

#include <sqlite3.h>

#include <QDateTime>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/jet/Collation.h"
#include "platform/jet/JetError.h"
#include "platform/jet/JetType.h"
#include "platform/jet/LikePattern.h"

namespace jet {
namespace {

// The text is fetched before its size: the first call may convert the value, and the size must be
// that of the converted bytes.
QString ValueText(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which are freed when this function returns.
void ResultText(sqlite3_context* context, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    sqlite3_result_text64(context, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Fold(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(context);
    ResultText(context, ValueText(argv[0]).toCaseFolded());
}

void DeletePattern(void* pattern) {
    delete static_cast<LikePattern*>(pattern);
}

void Like(sqlite3_context* context, int, sqlite3_value** argv) {
    // Null on either side gives null rather than 0, so a NOT around the call does not select the
    // row either.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        return sqlite3_result_null(context);
    }
    // The pattern is compiled once per statement: SQLite keeps it with the argument.
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 0));
    // SQLite keeps the pattern only for an argument that is constant in the statement; one read
    // from a column is compiled for each row.
    if (pattern == nullptr) {
        try {
            auto compiled = std::make_unique<LikePattern>(ValueText(argv[0]));
            pattern = compiled.get();
            // Ownership passes to SQLite, which calls DeletePattern when it drops the pattern.
            sqlite3_set_auxdata(context, 0, compiled.release(), DeletePattern);
            // SQLite may drop the auxiliary data at once; fetch it again to be sure.
            pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(context, 0));
        } catch (const AppError& error) {
            // The exception must not unwind through SQLite's C code, so it becomes an SQL error.
            const QByteArray text = error.Description().toUtf8();
            return sqlite3_result_error(context, text.constData(), -1);
        }
        if (pattern == nullptr) {
            const LikePattern once(ValueText(argv[0]));
            return sqlite3_result_int(context, once.Matches(ValueText(argv[1])) ? 1 : 0);
        }
    }
    sqlite3_result_int(context, pattern->Matches(ValueText(argv[1])) ? 1 : 0);
}

void DatePart(sqlite3_context* context, int, sqlite3_value** argv) {
    const int kind = sqlite3_value_numeric_type(argv[1]);
    if (kind != SQLITE_INTEGER && kind != SQLITE_FLOAT) return sqlite3_result_null(context);
    const QDate date = DayNumberToDate(sqlite3_value_double(argv[1])).date();
    const QString part = ValueText(argv[0]).toLower();
    // Qt counts Monday 1 to Sunday 7. Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
    if (part == QLatin1String("w")) return sqlite3_result_int(context, date.dayOfWeek() % 7 + 1);
    if (part == QLatin1String("m")) return sqlite3_result_int(context, date.month());
    if (part == QLatin1String("yyyy")) return sqlite3_result_int(context, date.year());
    if (part == QLatin1String("d")) return sqlite3_result_int(context, date.day());
    sqlite3_result_error(context, "DATEPART takes \"w\", \"m\", \"d\" or \"yyyy\".", -1);
}

int CompareText(void* collation, int leftSize, const void* left, int rightSize, const void* right) {
    return static_cast<const Collation*>(collation)->Compare(
        static_cast<const char*>(left), leftSize, static_cast<const char*>(right), rightSize);
}

void SortKey(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        // An empty key, not null: a null key marks a row whose key is still to be made, and Ready
        // would fill such a row again each time.
        return sqlite3_result_blob(context, "", 0, SQLITE_STATIC);
    }
    const auto* collation = static_cast<const Collation*>(sqlite3_user_data(context));
    const QByteArray key = collation->SortKey(ValueText(argv[0]));
    sqlite3_result_blob64(context, key.constData(), static_cast<sqlite3_uint64>(key.size()),
                          SQLITE_TRANSIENT);
}

}  // namespace

void RegisterSqlFunctions(sqlite3* db, const Collation& collation) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    Check(sqlite3_create_function_v2(db, "tb_fold", 1, flags, nullptr, Fold, nullptr, nullptr,
                                     nullptr),
          db);
    Check(sqlite3_create_function_v2(db, "tb_like", 2, flags, nullptr, Like, nullptr, nullptr,
                                     nullptr),
          db);
    Check(sqlite3_create_function_v2(db, "tb_datepart", 2, flags, nullptr, DatePart, nullptr,
                                     nullptr, nullptr),
          db);
    // SQLite takes user data as a plain void pointer; both callbacks cast it back to const. No
    // destructor is registered, so the collation stays the caller's.
    auto* order = const_cast<Collation*>(&collation);
    Check(sqlite3_create_function_v2(db, "tb_sortkey", 1, flags, order, SortKey, nullptr, nullptr,
                                     nullptr),
          db);
    Check(sqlite3_create_collation_v2(db, "TBTEXT", SQLITE_UTF8, order, CompareText, nullptr), db);
}

}  // namespace jet
