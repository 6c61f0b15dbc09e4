// Feeds arbitrary text to the card database layer's condition translator. A condition it
// accepts must become one statement that prepares under the read-only authorizer and runs on
// a small table; one it refuses must be refused with an AppError. The LIKE matcher gets the
// same text as pattern and subject. Nothing may crash, hang or read out of bounds.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/base/AppError.h"
#include "platform/jet/Collation.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Connection.h"
#include "platform/jet/LikePattern.h"
#include "platform/jet/ReadOnlyAuthorizer.h"
#include "platform/jet/SqlFunctions.h"
#include "platform/jet/Statement.h"

namespace {

jet::Connection& Table() {
    static jet::Connection db = [] {
        jet::Connection connection(QStringLiteral(":memory:"),
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        static const jet::Collation order(QStringLiteral("en_GB"));
        jet::RegisterSqlFunctions(connection.get(), order);
        connection.Execute(
            "CREATE TABLE Cards(CardName TEXT COLLATE NOCASE, Keyword1 INTEGER, Field1 TEXT "
            "COLLATE NOCASE, Field2 REAL, Field3 REAL, Field4 INTEGER, tbk_CardName BLOB);"
            "INSERT INTO Cards VALUES('Ant', 1, 'red', 2.5, 36281.5, -1, NULL),"
            "('Bee', NULL, 'bored', NULL, 40000, 0, NULL), (NULL, 3, '', -7, NULL, NULL, NULL);"
            "UPDATE Cards SET tbk_CardName = tb_sortkey(CardName);");
        return connection;
    }();
    return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const jet::ConditionTranslator translator({{"CardName", jet::JetType::Text,
                                                       "tbk_CardName"},
                                                      {"Keyword1", jet::JetType::Long},
                                                      {"Field1", jet::JetType::Text},
                                                      {"Field2", jet::JetType::Double},
                                                      {"Field3", jet::JetType::Date},
                                                      {"Field4", jet::JetType::Boolean}});
    jet::TranslatedCondition condition;
    try {
        condition = translator.Translate(text);
    } catch (const AppError& error) {
        if (error.Description().isEmpty()) std::abort();
        condition.Sql.clear();
    }
    if (!condition.Sql.isEmpty()) {
        // An accepted condition always prepares: a failure here is a fault of the translator.
        sqlite3* db = Table().get();
        std::unique_ptr<jet::Statement> statement;
        try {
            const jet::ReadOnlyAuthorizer authorizer(db, QStringLiteral("Cards"));
            statement = std::make_unique<jet::Statement>(
                db, QStringLiteral("SELECT rowid FROM Cards WHERE ") + condition.Sql);
            for (int i = 0; i < condition.Params.size(); ++i)
                statement->Bind(i + 1, condition.Params[i]);
        } catch (const AppError&) {
            std::abort();
        }
        try {
            while (statement->Step()) {
            }
        } catch (const AppError&) {
            // A pattern taken from a column can be bad at run time.
        }
    }
    // The matcher takes time in proportion to the pattern's length times the text's: both are
    // held to 4,096 characters, so that no single input takes seconds.
    try {
        const QString like = text.left(4096);
        const jet::LikePattern pattern(like);
        pattern.Matches(like);
        pattern.Matches(like.left(like.size() / 2));
    } catch (const AppError&) {
    }
    return 0;
}
