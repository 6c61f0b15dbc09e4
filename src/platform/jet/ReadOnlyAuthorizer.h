#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;

namespace jet {

class Statement;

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

// Prepares a statement built from outside text under the authorizer (one statement, reading
// table only) and binds params in order; a statement SQLite refuses is kBadCondition.
std::unique_ptr<Statement> PrepareReading(sqlite3* db, const QString& table, const QString& sql,
                                          const QVariantList& params);

}  // namespace jet
