/*
 * Wraps the life of a prepared statement: compile, bind, step, read columns, reset for the next
 * round. SQLite's failure codes become exceptions in the constructor, the binders and Step.
 * Columns hold a row only after Step has returned true, and a statement that has been stepped must
 * be reset before new values are bound. The connection is borrowed and must outlive the statement.
 */
#include "platform/jet/Statement.h"

#include <sqlite3.h>

#include "platform/jet/JetError.h"

namespace jet {

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement, &tail);
    handle_.reset(statement);
    Check(rc, db);
    // A text of blanks or comments alone compiles without error but yields no statement.
    if (statement == nullptr)
        throw MakeError(Error::kEngineError, QStringLiteral("empty statement"));
    // The tail points into text at the first byte not compiled. After "SELECT 1; " a blank is
    // left, which passes; a second statement, or even a comment, is refused.
    for (; tail != nullptr && *tail != '\0'; ++tail) {
        if (*tail != ' ' && *tail != '\n' && *tail != '\r' && *tail != '\t' && *tail != ';') {
            throw AppError(Error::kEngineError,
                           QStringLiteral("Characters found after end of SQL statement."));
        }
    }
}

void Statement::Bind(int index, const QVariant& value) {
    // In Qt 6 a variant holding a null QString is not itself null: it goes on to BindText and is
    // stored as empty text.
    if (value.isNull()) return BindNull(index);
    switch (value.typeId()) {
        case QMetaType::Bool:
            // True is -1, as in Jet, so conditions must not expect 1.
            return BindInt64(index, value.toBool() ? -1 : 0);
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::SChar:
            return BindInt64(index, value.toLongLong());
        case QMetaType::Float:
        case QMetaType::Double:
            Check(sqlite3_bind_double(handle_.get(), index, value.toDouble()), db_);
            return;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            Check(sqlite3_bind_blob64(handle_.get(), index, bytes.constData(),
                                      static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT),
                  db_);
            return;
        }
        // Other kinds are bound in their toString form; a kind that has none gives an empty text.
        default:
            return BindText(index, value.toString());
    }
}

void Statement::BindText(int index, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    Check(sqlite3_bind_text64(handle_.get(), index, bytes.constData(),
                              static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          db_);
}

void Statement::BindInt64(int index, int64_t value) {
    Check(sqlite3_bind_int64(handle_.get(), index, value), db_);
}

void Statement::BindNull(int index) {
    Check(sqlite3_bind_null(handle_.get(), index), db_);
}

bool Statement::Step() {
    const int rc = sqlite3_step(handle_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error is taken while the connection's message still belongs to this step. The reset then
    // ends the failed run, so that it holds no lock and the statement can be used again.
    const AppError error = ErrorFromResult(rc, db_);
    sqlite3_reset(handle_.get());
    throw error;
}

void Statement::Run() {
    while (Step()) {
    }
}

// Clears the bindings too: a parameter not bound again is null in the next run. The code from
// sqlite3_reset only repeats a failure of the last step, which Step has already thrown.
void Statement::Reset() {
    sqlite3_reset(handle_.get());
    sqlite3_clear_bindings(handle_.get());
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(handle_.get());
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(handle_.get(), column) == SQLITE_NULL;
}

// A null reads as 0 here and in Double; IsNull tells the two apart.
int64_t Statement::Int64(int column) const {
    return sqlite3_column_int64(handle_.get(), column);
}

double Statement::Double(int column) const {
    return sqlite3_column_double(handle_.get(), column);
}

// Text comes before size, since reading it may convert the value. A null column gives a null
// QString.
QString Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle_.get(), column));
    return QString::fromUtf8(text, sqlite3_column_bytes(handle_.get(), column));
}

QByteArray Statement::Blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(handle_.get(), column));
    return QByteArray(data, sqlite3_column_bytes(handle_.get(), column));
}

// The type is asked first and the getter chosen to match, so SQLite converts nothing.
QVariant Statement::Raw(int column) const {
    switch (sqlite3_column_type(handle_.get(), column)) {
        case SQLITE_INTEGER:
            return QVariant(static_cast<qlonglong>(Int64(column)));
        case SQLITE_FLOAT:
            return QVariant(Double(column));
        case SQLITE_TEXT:
            return QVariant(Text(column));
        case SQLITE_BLOB:
            return QVariant(Blob(column));
        default:
            return QVariant();
    }
}

}  // namespace jet
