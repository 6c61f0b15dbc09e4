#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace jet {

// While it lives, statements prepared on the connection may read the one named table and
// call the layer's own functions, and nothing else: no write, no other table, no pragma, no
// attach. Statements built from outside text are prepared under it.
class ReadOnlyAuthorizer {
  public:
    ReadOnlyAuthorizer(sqlite3* db, const QString& table);
    ~ReadOnlyAuthorizer();
    ReadOnlyAuthorizer(const ReadOnlyAuthorizer&) = delete;
    ReadOnlyAuthorizer& operator=(const ReadOnlyAuthorizer&) = delete;

  private:
    static int Decide(void* self, int action, const char* first, const char* second,
                      const char* database, const char* trigger);

    sqlite3* db_;
    QByteArray table_;
};

}  // namespace jet
