#include "platform/jet/ReadOnlyAuthorizer.h"

#include <sqlite3.h>

#include <cstring>
#include <optional>

#include "platform/jet/JetError.h"
#include "platform/jet/Statement.h"

namespace jet {

ReadOnlyAuthorizer::ReadOnlyAuthorizer(sqlite3* db, const QString& table)
    : db_(db), table_(table.toUtf8()) {
    sqlite3_set_authorizer(db_, &ReadOnlyAuthorizer::Decide, this);
}

ReadOnlyAuthorizer::~ReadOnlyAuthorizer() {
    sqlite3_set_authorizer(db_, nullptr, nullptr);
}

int ReadOnlyAuthorizer::Decide(void* self, int action, const char* first, const char* second,
                               const char* database, const char*) {
    const auto* authorizer = static_cast<ReadOnlyAuthorizer*>(self);
    switch (action) {
        case SQLITE_SELECT:
            return SQLITE_OK;
        case SQLITE_READ:
            if (first != nullptr && sqlite3_stricmp(first, authorizer->table_.constData()) == 0 &&
                (database == nullptr || std::strcmp(database, "main") == 0)) {
                return SQLITE_OK;
            }
            return SQLITE_DENY;
        case SQLITE_FUNCTION:
            // The function's name comes as the second argument.
            for (const char* allowed :
                 {"tb_like", "tb_datepart", "tb_fold", "tb_sortkey", "tb_plaintext", "count"}) {
                if (second != nullptr && sqlite3_stricmp(second, allowed) == 0) return SQLITE_OK;
            }
            return SQLITE_DENY;
        default:
            return SQLITE_DENY;
    }
}

namespace {

// SQLite computes each constant of a statement once, before its loop, and looks every new
// constant up among those it has: preparing a statement takes the square of its number of
// constants (a condition of a million characters, minutes). While this lives, statements
// prepared on the connection compute their constants where they are used instead. The mask
// is SQLite's own SQLITE_FactorOutConst; Tabulon switches no other optimisation off.
class ConstantsComputedInPlace {
  public:
    explicit ConstantsComputedInPlace(sqlite3* db) : db_(db) {
        sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db_, kFactorOutConstants);
    }
    ~ConstantsComputedInPlace() { sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db_, 0); }
    ConstantsComputedInPlace(const ConstantsComputedInPlace&) = delete;
    ConstantsComputedInPlace& operator=(const ConstantsComputedInPlace&) = delete;

  private:
    static constexpr int kFactorOutConstants = 0x0008;
    sqlite3* db_;
};

// Up to this many parameters a statement keeps SQLite's computing of constants once.
constexpr qsizetype kParametersComputedOnce = 256;

}  // namespace

std::unique_ptr<Statement> PrepareReading(sqlite3* db, const QString& table, const QString& sql,
                                          const QVariantList& params) {
    std::unique_ptr<Statement> statement;
    {
        const ReadOnlyAuthorizer authorizer(db, table);
        std::optional<ConstantsComputedInPlace> inPlace;
        if (params.size() > kParametersComputedOnce) inPlace.emplace(db);
        try {
            statement = std::make_unique<Statement>(db, sql);
        } catch (const AppError& error) {
            throw MakeError(Error::kBadCondition, error.Description());
        }
    }
    for (int i = 0; i < params.size(); ++i) statement->Bind(i + 1, params[i]);
    return statement;
}

}  // namespace jet
