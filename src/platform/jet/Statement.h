#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace jet {

// Owner of one prepared statement. Prepares exactly one statement: SQL text with anything
// after the first statement is refused, so that no second statement can ride along.
class Statement {
  public:
    Statement(sqlite3* db, const QString& sql);

    // Parameters count from 1. A QVariant binds by its kind: null, integer, real, text, bytes.
    void Bind(int index, const QVariant& value);
    void BindText(int index, const QString& text);
    void BindInt64(int index, int64_t value);
    void BindNull(int index);

    // Steps once: true when a row is ready, false when the statement is done.
    bool Step();
    // Steps to the end, for statements that return no rows.
    void Run();
    void Reset();

    int ColumnCount() const;
    bool IsNull(int column) const;
    int64_t Int64(int column) const;
    double Double(int column) const;
    QString Text(int column) const;
    QByteArray Blob(int column) const;
    // The column as SQLite holds it: null, qint64, double, QString or QByteArray.
    QVariant Raw(int column) const;

    sqlite3_stmt* get() const { return handle_.get(); }

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> handle_;
};

}  // namespace jet
