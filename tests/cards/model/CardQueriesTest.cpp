/*
 * Saves lists of named query conditions in a temporary card file and checks what ReadStoredQueries
 * gives back. A successful save replaces the whole stored list, while one that raises an error, or
 * one on a read-only file, leaves the earlier list in place. The tests that use a file create it
 * through QueryFile and open it through CardFile. The last test checks a lone tbQuery: its initial
 * state and the range of its type.
 */
#include <gtest/gtest.h>

#include "cards/model/CardTestFiles.h"
#include "common/TestSupport.h"
#include "platform/jet/JetError.h"

namespace Error = jet::Error;

namespace {

// Queries start out applied here, so that Applied() reading false after a round trip shows that
// the mark is not restored.
tbQuery MakeQuery(const QString& name, const QString& condition) {
    tbQuery query;
    query.SetQueryName(name);
    query.SetSQLQuery(condition);
    query.SetApplied(true);
    return query;
}

// The path is built from the folder, so the folder must be declared first. QTemporaryDir deletes
// the folder with the struct, so tests declare it before the CardFile they open, which then closes
// first.
struct QueryFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("queries.tbr"));
    QueryFile() { CardFile::CreateNewDataBase(path, 4); }
};

}  // namespace

TEST(CardQueries, StoredQueriesReadBackUnappliedInTheirOrder) {
    QueryFile created;
    // The names are out of alphabetical order, and the conditions hold WHERE, a semicolon and a
    // doubled quote inside literals, so sorting the list or cutting the stored SQL at the wrong
    // place would show.
    const std::vector<tbQuery> saved = {
        MakeQuery("Query2", "[Field1] = 'red'"),
        MakeQuery("Nowhere", "[Field1] = 'somewhere' OR [Field2] LIKE '*WHERE*'"),
        MakeQuery("Quoted", "[Field1] = 'it''s ; done'"),
    };
    {
        auto file = CardFile::OpenDatabase(created.path, false);
        EXPECT_TRUE(file->SaveQueries(saved));
        const auto definitions = file->DataBase().QueryDefs();
        ASSERT_EQ(definitions.size(), 3u);
        EXPECT_EQ(definitions[0].Sql,
                  QStringLiteral("SELECT * FROM Tabulon_Card WHERE [Field1] = 'red';\r\n"));
    }
    auto file = CardFile::OpenDatabase(created.path, false);
    const std::vector<tbQuery> read = file->ReadStoredQueries();
    ASSERT_EQ(read.size(), saved.size());
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(saved[i].QueryName().toStdString());
        EXPECT_EQ(read[i].QueryName(), saved[i].QueryName());
        EXPECT_EQ(read[i].SQLQuery(), saved[i].SQLQuery());
        EXPECT_FALSE(read[i].Applied());
        EXPECT_EQ(read[i].QueryType(), 0);
    }
    // Saving again replaces every definition; an empty list leaves none.
    EXPECT_TRUE(file->SaveQueries({MakeQuery("Renamed", "[Field1] = 'red'")}));
    ASSERT_EQ(file->ReadStoredQueries().size(), 1u);
    EXPECT_EQ(file->ReadStoredQueries()[0].QueryName(), QStringLiteral("Renamed"));
    EXPECT_TRUE(file->SaveQueries({}));
    EXPECT_TRUE(file->ReadStoredQueries().empty());
}

TEST(CardQueries, FailedSaveKeepsTheStoredDefinitions) {
    QueryFile created;
    auto file = CardFile::OpenDatabase(created.path, false);
    ASSERT_TRUE(file->SaveQueries({MakeQuery("Kept", "[Field1] = 'a'")}));
    struct Row {
        const char* name;
        std::vector<tbQuery> queries;
        int32_t error;
    };
    // In the first two rows a usable name precedes the bad one, so a save that kept its work up to
    // the error would change the stored list.
    const Row rows[] = {
        {"names equal but for case",
         {MakeQuery("Twice", "x"), MakeQuery("TWICE", "y")},
         Error::kReservedName},
        {"a name the file cannot hold",
         {MakeQuery("Fine", "x"), MakeQuery("Not.Fine", "y")},
         Error::kInvalidName},
        {"an empty name", {MakeQuery("", "x")}, Error::kInvalidName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ErrorNumberOf([&] { file->SaveQueries(row.queries); }), row.error);
        const auto stored = file->ReadStoredQueries();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].QueryName(), QStringLiteral("Kept"));
    }
}

TEST(CardQueries, ReadOnlyFileSavesNothing) {
    QueryFile created;
    {
        auto file = CardFile::OpenDatabase(created.path, false);
        ASSERT_TRUE(file->SaveQueries({MakeQuery("Old", "[Field1] = 'a'")}));
    }
    const QByteArray before = TestSupport::ReadFile(created.path);
    auto opened = CardFile::OpenDatabase(created.path, false, true);
    ASSERT_TRUE(opened->IsReadOnly());
    EXPECT_FALSE(opened->SaveQueries({MakeQuery("New", "[Field1] = 'b'")}));
    ASSERT_EQ(opened->ReadStoredQueries().size(), 1u);
    EXPECT_EQ(opened->ReadStoredQueries()[0].QueryName(), QStringLiteral("Old"));
    // Closing first brings anything the close itself writes under the comparison.
    opened.reset();
    EXPECT_EQ(TestSupport::ReadFile(created.path), before);
}

TEST(CardQueries, QueryTypeIsSixteenBits) {
    tbQuery query;
    EXPECT_EQ(query.QueryType(), 0);
    EXPECT_TRUE(query.SQLQuery().isEmpty() && query.QueryName().isEmpty() && !query.Applied());
    query.SetQueryType(-32768);
    EXPECT_EQ(query.QueryType(), -32768);
    // 32767 is the highest 16-bit value; one more raises overflow, and the earlier value stays.
    EXPECT_EQ(ErrorNumberOf([&] { query.SetQueryType(32768); }), RuntimeError::kOverflow);
    EXPECT_EQ(query.QueryType(), -32768);
}
