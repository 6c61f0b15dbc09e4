#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <functional>

#include "cards/model/CardSet.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/tbQuery.h"
#include "common/TestSupport.h"
#include "platform/jet/JetError.h"

using jet::JetType;
namespace Error = jet::Error;

namespace {

QDateTime Day(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

// Cards with a text, a whole number, a currency, a date and an on/off field, and keywords.
struct ConditionFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("conditions.tbr"));
    std::unique_ptr<CardFile> file;

    ConditionFile() {
        CardFile::CreateNewDataBase(path, 4);
        {
            auto design = CardFile::OpenDatabase(path, true);
            jet::TableDef table = design->MainTableDef();
            table.ChangeFieldType("Field2", JetType::Long, 0);
            table.ChangeFieldType("Field3", JetType::Currency, 0);
            table.ChangeFieldType("Field4", JetType::Date, 0);
            table.ChangeFieldType("Field5", JetType::Boolean, 0);
        }
        file = CardFile::OpenDatabase(path, false);
        jet::Database& db = file->DataBase();
        AddCard(db, "Ant",
                {{"Field1", "red"},
                 {"Field2", 10},
                 {"Field3", 1.25},
                 {"Field4", Day(1995, 5, 1)},
                 {"Field5", true},
                 {"Keyword1", 1},
                 {"FreeText", "a small one"}});
        AddCard(db, "Bee",
                {{"Field1", "bored"},
                 {"Field2", 19},
                 {"Field3", 20},
                 {"Field4", Day(1999, 12, 31)},
                 {"Field5", false},
                 {"Keyword2", 1},
                 {"Keyword3", 2}});
        AddCard(db, "cat",
                {{"Field1", "Blue"},
                 {"Field2", 25},
                 {"Field3", 3.5},
                 {"Field4", Day(2005, 5, 15)},
                 {"Field5", true},
                 {"Keyword6", 2},
                 // Rich text as a word processor writes it.
                 {"FreeText",
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                  "Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 A \\b bold\\b0  cat\\par\r\n}"}});
        AddCard(db, "Dog", {{"Field1", "O'Neil"}, {"Field2", 5}, {"Keyword4", 3}});
    }

    QStringList Matching(const QString& condition) {
        return CardNamesMatching(file->DataBase(), condition);
    }
};

QString CarriesKeyword(int id) {
    QStringList parts;
    for (int n = 1; n <= 6; ++n) parts << QStringLiteral("Keyword%1 = %2").arg(n).arg(id);
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

}  // namespace

TEST(CardConditions, EveryFormTheCardWindowBuildsFindsTheRightCards) {
    ConditionFile fixture;
    struct Row {
        QString condition;
        QStringList cards;
    };
    const Row rows[] = {
        // Keyword conditions of the query dialog, alone and joined.
        {CarriesKeyword(1), {"Ant", "Bee"}},
        {CarriesKeyword(1) + " AND " + CarriesKeyword(2), {"Bee"}},
        {CarriesKeyword(1) + " OR " + CarriesKeyword(3), {"Ant", "Bee", "Dog"}},
        // Field conditions of the query dialog.
        {"[Field1] = 'RED'", {"Ant"}},
        {"[Field1] <> 'red'", {"Bee", "cat", "Dog"}},
        {"[Field1] < 'c'", {"Bee", "cat"}},
        {"[Field1] > 'c'", {"Ant", "Dog"}},
        {"[Field1] LIKE '*red*'", {"Ant", "Bee"}},
        {"[Field1] NOT LIKE '*red*'", {"cat", "Dog"}},
        {"[Field1] LIKE '*o''neil*'", {"Dog"}},
        {"[Field2] = 10", {"Ant"}},
        {"[Field2] > 15", {"Bee", "cat"}},
        {"[Field3] < 4", {"Ant", "cat"}},
        {"[Field3] = 20", {"Bee"}},
        {"[Field4] = #5-1-95#", {"Ant"}},
        {"[Field5] = True", {"Ant", "cat"}},
        {"[Field5] = No", {"Bee"}},
        {"[Field1] = 'red' OR [Field2] < 10", {"Ant", "Dog"}},
        // Count-window searches: ranges, weekdays, months.
        {"[Field2] BETWEEN 10 AND 19", {"Ant", "Bee"}},
        {"[Field4] BETWEEN #1-1-1990# AND #12-31-1999#", {"Ant", "Bee"}},
        {"DATEPART(\"w\", [Field4]) = 1", {"cat"}},
        {"DATEPART(\"w\", [Field4]) = 2", {"Ant"}},
        {"DATEPART(\"m\", [Field4]) = 5", {"Ant", "cat"}},
        {"[Field4] < #1-1-29#", {"Ant", "Bee", "cat"}},
        {"[Field4] < #1-1-30#", {}},
        // Find Card.
        {"CardName Like '*a*' OR CardName Like '*o*'", {"Ant", "cat", "Dog"}},
        {"CardName Like '*e*' AND CardName Like '*b*'", {"Bee"}},
        {"FreeText Like '*SMALL*'", {"Ant"}},
        // The free text's words, not its markup.
        {"FreeText Like '*a bold cat*'", {"cat"}},
        {"[FreeText] LIKE '*fonttbl*' OR [FreeText] LIKE '*Arial*' OR FreeText LIKE '*\\b*'", {}},
        {"[FreeText] NOT LIKE '*rtf*'", {"Ant", "Bee", "cat", "Dog"}},
        // Table-view filters joined in brackets.
        {"([Field1] = 'red') OR ([Field2] > 20)", {"Ant", "cat"}},
        {"([Field1] LIKE '*e*') AND ([Field5] = True)", {"Ant", "cat"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.condition.toStdString());
        EXPECT_EQ(fixture.Matching(row.condition), row.cards);
    }
}

TEST(CardConditions, HostileConditionsAreRefusedAndTheFileStaysAsItWas) {
    ConditionFile fixture;
    fixture.file.reset();
    const QByteArray before = TestSupport::ReadFile(fixture.path);
    fixture.file = CardFile::OpenDatabase(fixture.path, false);
    const char* hostile[] = {
        "1; DROP TABLE Tabulon_Card",
        "'') OR 1=1 --",
        "[Nowhere] = 1",
        "[Field1] IN (SELECT KeyText FROM KeyWords)",
        "[Field1] = (SELECT KeyText FROM KeyWords)",
        "[Field1] = 'x'); DELETE FROM Tabulon_Card; --",
        "[Field1] LIKE 'ab[c'",
    };
    for (const char* condition : hostile) {
        SCOPED_TRACE(condition);
        EXPECT_EQ(ErrorNumberOf([&] { fixture.Matching(QString::fromUtf8(condition)); }),
                  Error::kBadCondition);
        auto cards = fixture.file->DataBase().OpenDynaset(CardFile::kCardTable);
        EXPECT_EQ(ErrorNumberOf([&] { cards->FindFirst(QString::fromUtf8(condition)); }),
                  Error::kBadCondition);
        EXPECT_EQ(cards->RecordCount(), 4);
    }
    fixture.file.reset();
    EXPECT_EQ(TestSupport::ReadFile(fixture.path), before);
}

// Long chains of terms, as a query over many chosen values builds them, are applied: SQLite
// never sees one bracket per term (its parser stack is about a hundred deep) nor a chain as
// deep as it is long (it refuses expressions over a thousand deep).
TEST(CardConditions, ChainsOfAThousandTermsAreApplied) {
    ConditionFile fixture;
    QStringList anyOf;
    QStringList noneOf;
    for (int i = 0; i < 1000; ++i) {
        const QString name = i == 500 ? QStringLiteral("Bee") : QStringLiteral("Card %1").arg(i);
        anyOf << QStringLiteral("[CardName] = '%1'").arg(name);
        noneOf << QStringLiteral("[CardName] <> '%1'").arg(name);
    }
    anyOf << QStringLiteral("[Field1] = 'Blue'");
    EXPECT_EQ(fixture.Matching(anyOf.join(QStringLiteral(" OR "))), (QStringList{"Bee", "cat"}));
    EXPECT_EQ(fixture.Matching(noneOf.join(QStringLiteral(" AND "))),
              (QStringList{"Ant", "cat", "Dog"}));
    auto cards = fixture.file->DataBase().OpenDynaset(CardFile::kCardTable);
    EXPECT_TRUE(cards->FindFirst(anyOf.join(QStringLiteral(" OR "))));
}

// A stored query of the longest length the card window accepts (a million characters) is
// applied, or refused, as the card window applies a stored query, in bounded time: the
// translation and SQLite's preparing of the statement grow with the length, not its square.
// The limit is generous, for slow machines and sanitizer builds; the benchmark bench_platform
// (ApplyLongestOrChain) gives the figure.
TEST(CardConditions, ConditionsOfTheLongestLengthAreAppliedOrRefusedInBoundedTime) {
    constexpr qsizetype kLongest = 1000000;
    constexpr qint64 kLimitMs = 8000;
    ConditionFile fixture;
    // Terms joined by op up to the longest length, the last one given; the card set puts the
    // condition in brackets.
    auto chain = [&](const QString& op, const std::function<QString(int)>& term,
                     const QString& last) {
        QString text;
        for (int i = 0;; ++i) {
            const QString next = term(i);
            if (text.size() + next.size() + op.size() + last.size() + 2 > kLongest) break;
            text += next + op;
        }
        return text + last;
    };
    const QString anyName = chain(
        QStringLiteral(" OR "),
        [](int i) {
            return i % 2 == 0 ? QStringLiteral("[CardName] = 'Card %1'").arg(i)
                              : QStringLiteral("[Field2] > %1").arg(1000 + i);
        },
        QStringLiteral("[CardName] = 'Bee'"));
    const QString noneOf = chain(
        QStringLiteral(" AND "), [](int i) { return QStringLiteral("[Field1] <> 'x%1'").arg(i); },
        QStringLiteral("[Field2] < 20"));
    const QString unknownLast = chain(
        QStringLiteral(" OR "), [](int i) { return QStringLiteral("[Field2] = %1").arg(i); },
        QStringLiteral("[Nowhere] = 1"));
    struct Row {
        const char* name;
        QString condition;
        QStringList cards;  // empty: refused
    };
    const Row rows[] = {
        {"alternatives", anyName, {"Bee"}},
        {"conjunctions", noneOf, {"Ant", "Bee", "Dog"}},
        {"an unknown field at the end", unknownLast, {}},
        {"brackets only", QString(kLongest - 2, QLatin1Char('(')), {}},
        {"too long", QString(kLongest, QLatin1Char(' ')) + QStringLiteral("[Field2] = 1"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<tbQuery> queries(1);
        queries[0].SetSQLQuery(row.condition);
        queries[0].SetApplied(true);
        QElapsedTimer clock;
        clock.start();
        QStringList names;
        const int error = ErrorNumberOf([&] {
            auto cards = fixture.file->DataBase().OpenRecordset(
                CardSet::Statement(queries, QStringLiteral("CardName"), 0));
            for (; !cards->IsEOF(); cards->MoveNext())
                names << cards->Value(QStringLiteral("CardName")).toString();
        });
        EXPECT_LT(clock.elapsed(), kLimitMs);
        EXPECT_EQ(error, row.cards.isEmpty() ? Error::kBadCondition : 0);
        EXPECT_EQ(names, row.cards);
    }
    // Finding with the longest condition, as the find window does.
    auto cards = fixture.file->DataBase().OpenDynaset(CardFile::kCardTable);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(cards->FindFirst(anyName));
    EXPECT_LT(clock.elapsed(), kLimitMs);
    EXPECT_EQ(cards->Value(QStringLiteral("CardName")), QVariant(QStringLiteral("Bee")));
}

// The nesting limit counts the brackets and NOTs the user wrote; whatever it lets through,
// SQLite can read, and one level more is refused with the translator's own message.
TEST(CardConditions, NestingUpToTheLimitIsAppliedAndBeyondItRefused) {
    ConditionFile fixture;
    struct Row {
        const char* name;
        const char* open;   // written once per level
        const char* close;  // likewise, after the innermost term
    };
    const Row rows[] = {
        {"brackets", "(", ")"},
        {"alternatives nested to the right", "[Field1] = 'x' OR (", ")"},
        {"alternatives of conjunctions", "[Field1] = 'x' OR [Field2] = 1 AND (", ")"},
        {"negations", "NOT (NOT ", ")"},
        {"negated alternatives", "[Field1] = 'x' OR NOT ([Field2] = 1 AND ", ")"},
    };
    const QString innermost = QStringLiteral("[CardName] Like '*'");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto nested = [&](int levels) {
            QString text = innermost;
            for (int i = 0; i < levels; ++i) {
                text = QString::fromUtf8(row.open) + text + QString::fromUtf8(row.close);
            }
            return text;
        };
        int levels = 1;
        while (ErrorNumberOf([&] { fixture.Matching(nested(levels)); }) == 0) ++levels;
        try {
            fixture.Matching(nested(levels));
        } catch (const AppError& error) {
            EXPECT_EQ(error.Number(), Error::kBadCondition);
            EXPECT_TRUE(error.Description().contains(QStringLiteral("nested too deeply")))
                << levels << " levels: " << error.Description().toStdString();
        }
    }
}
