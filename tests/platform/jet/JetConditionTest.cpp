/*
 * Turns conditions typed in the card file's query language into SQL text and a list of bound
 * values, and checks both against tables of expected rows; no database is opened. A translator is
 * built from a column list, whose types decide how a literal is read, and gives either the SQL
 * with its parameters or an AppError numbered kBadCondition. The wildcard matcher is tried alone,
 * apart from the SQL that calls it. The literal writers are tested against the readers, so a value
 * put into a condition by code must come back unchanged.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LikePattern.h"

using jet::ConditionTranslator;
using jet::JetType;

namespace {

// The types matter as much as the names: a Double column takes 19.5 but not 'ten', a Date column
// takes a # literal as a day number, and a Memo column is compared through tb_plaintext.
ConditionTranslator CardColumns() {
    return ConditionTranslator({{"CardName", JetType::Text},
                                {"Keyword1", JetType::Long},
                                {"Field1", JetType::Text},
                                {"Field4", JetType::Double},
                                {"Field7", JetType::Date},
                                {"Field8", JetType::Boolean},
                                {"FreeText", JetType::Memo}});
}

}  // namespace

TEST(JetLikePattern, WildcardsMatchAsTheEngineDoes) {
    struct Row {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // Matching ignores letter case, also inside a set: 'Bat' fits [a-c]at. A star in brackets is a
    // plain star, and a lone star fits even the empty text. For *a*b*c the text must also end in
    // c, so 'xaxbx' fails although a and b are found.
    const Row rows[] = {
        {"*red*", "Bored", true},
        {"*red*", "blue", false},
        {"r?d", "RED", true},
        {"r?d", "rd", false},
        {"#1", "41", true},
        {"#1", "a1", false},
        {"[a-c]at", "Bat", true},
        {"[!a-c]at", "bat", false},
        {"[!a-c]at", "hat", true},
        {"a[*]b", "a*b", true},
        {"a[*]b", "axb", false},
        {"*", "", true},
        {"O'Neil*", "o'neil and co", true},
        {"*a*b*c", "xaxbxc", true},
        {"*a*b*c", "xaxbx", false},
        {"Ü*", "über", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " / " + row.text);
        EXPECT_EQ(
            jet::LikePattern(QString::fromUtf8(row.pattern)).Matches(QString::fromUtf8(row.text)),
            row.matches);
    }
    // The unclosed bracket has to be refused by the constructor, as Matches is not called here.
    EXPECT_THROW(jet::LikePattern(QStringLiteral("ab[c")), AppError);
}

TEST(JetCondition, TranslatesToSqlWithBoundParametersOnly) {
    struct Row {
        const char* condition;
        const char* sql;
        QVariantList params;
    };
    // The SQL keeps a question mark for each literal, and Params lists the values in the same
    // order. True is bound as -1 and No as 0. Dates become days since 30 December 1899, with the
    // time as a fraction: noon on 1 May 1999 is 36281.5. Two-digit years split at 30, so 29 gives
    // 2029 (47483) and 30 gives 1930 (10959). The long OR/AND row comes out without added brackets
    // around its AND, which relies on SQL binding AND tighter than OR.
    const Row rows[] = {
        {"[Field1] = 'red'", "(\"Field1\" = ? COLLATE TBTEXT)", {QString("red")}},
        {"[Field1] = 'it''s'", "(\"Field1\" = ? COLLATE TBTEXT)", {QString("it's")}},
        {"Keyword1 = 5 OR keyword1 = 6", "((\"Keyword1\" = ?) OR (\"Keyword1\" = ?))", {5LL, 6LL}},
        {"[Field4] BETWEEN 10 AND 19.5", "(\"Field4\" BETWEEN ? AND ?)", {10.0, 19.5}},
        {"[Field1] NOT LIKE '*a*'", "(NOT tb_like(?, \"Field1\"))", {QString("*a*")}},
        {"FreeText LIKE '*a*'", "(tb_like(?, tb_plaintext(\"FreeText\")))", {QString("*a*")}},
        {"DATEPART(\"w\", [Field7]) = 1", "(tb_datepart(?, \"Field7\") = ?)", {QString("w"), 1LL}},
        {"NOT ([Field8] = True)", "NOT (\"Field8\" = ?)", {-1LL}},
        {"Keyword1 = 1 OR Keyword1 = 2 AND [Field8] = No OR NOT (Keyword1 = 3 AND Keyword1 = 4)",
         "((\"Keyword1\" = ?) OR (\"Keyword1\" = ?) AND (\"Field8\" = ?) OR "
         "NOT ((\"Keyword1\" = ?) AND (\"Keyword1\" = ?)))",
         {1LL, 2LL, 0LL, 3LL, 4LL}},
        {"[Field7] < #12-31-29#", "(\"Field7\" < ?)", {47483.0}},
        {"[Field7] >= #1-1-30#", "(\"Field7\" >= ?)", {10959.0}},
        {"[Field7] = #5-1-1999 12:00#", "(\"Field7\" = ?)", {36281.5}},
        {"[Field4] > -2.5", "(\"Field4\" > ?)", {-2.5}},
        {"[Field1] Is Null", "(\"Field1\" IS NULL)", {}},
    };
    // One translator serves every row, so nothing from one translation, such as its parameters,
    // may carry over into the next.
    const ConditionTranslator translator = CardColumns();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        const jet::TranslatedCondition result =
            translator.Translate(QString::fromUtf8(row.condition));
        // The text is compared exactly, brackets and spacing included; a harmless change in how
        // the translator writes SQL therefore has to be made in the rows too.
        EXPECT_EQ(result.Sql, QString::fromUtf8(row.sql));
        EXPECT_EQ(result.Params, row.params);
    }
}

TEST(JetCondition, RefusesWhatItCannotRead) {
    struct Row {
        const char* condition;
        const char* explanation;  // part of the message
    };
    // Each explanation is a fragment the message must contain, mostly the token where reading
    // stopped. Positions count from 1: in the row with '--' the field takes 1 to 8, the equals
    // sign 10, the value 12 to 14, and the first dash stands at 16. A subquery is refused at IN or
    // at its opening bracket, before its table name matters.
    const Row rows[] = {
        {"1; DROP TABLE Tabulon_Card", "';'"},
        {"'') OR 1=1 --", "')'"},
        {"[Field1] = 'x' -- comment", "'-' at position 16"},
        {"[Nowhere] = 1", "no field 'Nowhere'"},
        {"[Field1] IN (SELECT CardName FROM Tabulon_Card)", "'IN'"},
        {"[Field1] = (SELECT CardName FROM Tabulon_Card)", "'('"},
        {"[Field1] = 'open", "no closing quote"},
        {"[Field7] = #13-45-99#", "not a date"},
        {"[Field4] = 'ten'", "does not suit"},
        {"DATEPART(\"yyyy\", [Field7]) = 1", "DATEPART"},
        {"[Field1]", "ends too soon"},
        {"", "empty"},
        {"[Field1] = 'a' /* x */", "'/'"},
        {"sqlite_master.name = 'x'", "'.'"},
    };
    const ConditionTranslator translator = CardColumns();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        try {
            translator.Translate(QString::fromUtf8(row.condition));
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the remaining rows.
            ADD_FAILURE() << "accepted";
        } catch (const AppError& error) {
            EXPECT_EQ(error.Number(), jet::Error::kBadCondition);
            EXPECT_TRUE(error.Description().contains(QString::fromUtf8(row.explanation)))
                << error.Description().toStdString();
        }
    }
}

// Refusals call a column by the caption its caller gives it, and a name that is no column by
// the caller's words for it when it has them.
TEST(JetCondition, RefusalsNameColumnsAsTheCallerShowsThem) {
    // Height is the caption of Field4, while Field7 has none and is called by its own name in a
    // refusal.
    const ConditionTranslator translator({{"CardName", JetType::Text},
                                          {"Field4", JetType::Double, {}, "Height"},
                                          {"Field7", JetType::Date}},
                                         [](const QString& name) {
                                             // An empty answer means the caller has no words of
                                             // its own, and the standard refusal with the position
                                             // is used, as the Nowhere row shows.
                                             return name == QLatin1String("Field9")
                                                        ? QStringLiteral("the field is gone.")
                                                        : QString();
                                         });
    struct Row {
        const char* condition;
        const char* refusal;
    };
    const Row rows[] = {
        {"[Field4] = 'ten'", "the value 'ten' does not suit the field 'Height'."},
        {"[Field7] = 'soon'", "the value 'soon' does not suit the field 'Field7'."},
        {"[CardName] = 'x' OR [Field9] = 1", "the field is gone."},
        {"[Nowhere] = 1", "the card file has no field 'Nowhere' (position 1)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition);
        try {
            translator.Translate(QString::fromUtf8(row.condition));
            ADD_FAILURE() << "accepted";
        } catch (const AppError& error) {
            EXPECT_EQ(error.Number(), jet::Error::kBadCondition);
            // Here the whole message is compared, so the fixed opening and the full stop count as
            // well.
            EXPECT_EQ(error.Description().toStdString(),
                      std::string("The condition cannot be read: ") + row.refusal);
        }
    }
}

TEST(JetCondition, LiteralsWrittenInCodeReadBack) {
    struct Row {
        QDateTime when;
        const char* literal;
    };
    // The time is left out at midnight and written otherwise, even on day zero, 30 December 1899.
    // The year has four digits, so 850 is written 0850 and 1930 does not depend on the two-digit
    // rule.
    const Row rows[] = {
        {QDateTime(QDate(2029, 12, 31), QTime(0, 0), Qt::UTC), "#12-31-2029#"},
        {QDateTime(QDate(1930, 1, 1), QTime(0, 0), Qt::UTC), "#1-1-1930#"},
        {QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9), Qt::UTC), "#12-30-1899 13:05:09#"},
        {QDateTime(QDate(850, 3, 4), QTime(0, 0), Qt::UTC), "#3-4-0850#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.literal);
        EXPECT_EQ(jet::DateLiteral(row.when), QString::fromLatin1(row.literal));
        QDateTime read;
        const QString text = jet::DateLiteral(row.when);
        // ReadDateLiteral takes the text without its # marks, hence the cut of one character at
        // either end: '#3-4-0850#' is passed as '3-4-0850'.
        ASSERT_TRUE(jet::ReadDateLiteral(text.mid(1, text.size() - 2), &read));
        // QDateTime compares moments in time, so the value read must mean the same UTC moment as
        // the one written.
        EXPECT_EQ(read, row.when);
    }
    EXPECT_EQ(jet::TextLiteral(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    // The quotes doubled by TextLiteral must be made single again by the translator, also where
    // one stands right at the end of the value.
    const jet::TranslatedCondition read = CardColumns().Translate(
        QStringLiteral("[Field1] = ") + jet::TextLiteral(QStringLiteral("it's 'quoted'")));
    EXPECT_EQ(read.Params, QVariantList{QStringLiteral("it's 'quoted'")});
}

TEST(JetType, TypeWordsOfDataDefinition) {
    struct Row {
        const char* word;
        JetType type;
    };
    // Case does not matter, and BOOLEAN and BIT give the same type. A word that is not known, like
    // NUMBER, or an empty one gives None instead of an error.
    const Row rows[] = {{"TEXT", JetType::Text},
                        {"longtext", JetType::Memo},
                        {"LONGBINARY", JetType::LongBinary},
                        {"Long", JetType::Long},
                        {"DOUBLE", JetType::Double},
                        {"CURRENCY", JetType::Currency},
                        {"DATETIME", JetType::Date},
                        {"BOOLEAN", JetType::Boolean},
                        {"BIT", JetType::Boolean},
                        {"NUMBER", JetType::None},
                        {"", JetType::None}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(jet::JetTypeFromName(QLatin1String(row.word)), row.type);
    }
}
