#pragma once

#include <QString>
#include <memory>

struct sqlite3;

namespace jet {

// Owner of one SQLite connection: closes it when it goes. A close that SQLite refuses (a
// statement still open) is finished by sqlite3_close_v2 once the last statement goes.
class Connection {
  public:
    Connection() = default;
    // Opens path with SQLite's open flags; throws AppError when SQLite refuses. The file's own
    // triggers and views never run on the connection (see ActOnlyAsAsked).
    Connection(const QString& path, int flags);

    sqlite3* get() const { return handle_.get(); }
    explicit operator bool() const { return handle_ != nullptr; }
    void Close() { handle_.reset(); }

    // Runs one or more statements that take no parameters and return no rows.
    void Execute(const char* sql) const;

  private:
    void ActOnlyAsAsked(sqlite3* db);

    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> handle_;
};

}  // namespace jet
