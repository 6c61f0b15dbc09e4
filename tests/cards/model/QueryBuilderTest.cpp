/*
 * Checks the path from a user's choices to a card search. The static calls turn one field,
 * criterion and value into a condition; a QueryBuilder object collects the choices step by step,
 * offers a prompt and a description in words, and joins at most two conditions with AND or OR. The
 * later tests run such conditions against a real card file in a temporary folder and compare the
 * names of the cards found. The name counter and the default locale are shared by the whole
 * process, so tests that touch them read or restore them.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/model/QueryBuilder.h"
#include "cards/model/QueryNames.h"
#include "platform/jet/JetError.h"

using Conjunction = QueryBuilder::Conjunction;
using jet::JetType;

namespace {

QueryField Text(const char* name = "Field1", const char* label = "Colour") {
    return {0, QString::fromLatin1(name), QString::fromLatin1(label), FieldKind::kText};
}
QueryField OfKind(int32_t kind, const char* name = "Field1", const char* label = "Label") {
    return {0, QString::fromLatin1(name), QString::fromLatin1(label), kind};
}
// UTC keeps daylight saving from shifting a test time, and makes the ISO text of these values end
// in Z, which the card names further down rely on.
QDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

}  // namespace

TEST(QueryBuilder, CriteriaFollowTheFieldKind) {
    // The position in each list is the criterion number passed to FieldCondition, so the order
    // matters as much as the content. Texts have six criteria, numbers and dates the first four,
    // choices only equals and does not equal.
    const std::vector<int32_t> numbers = {945, 946, 947, 948};
    const std::vector<int32_t> choices = {945, 946};
    const std::vector<int32_t> texts = {945, 946, 943, 944, 941, 942};
    struct Row {
        int32_t kind;
        std::vector<int32_t> ids;
        int defaultCriterion;
    };
    const Row rows[] = {
        {FieldKind::kText, texts, QueryBuilder::kIncludes},
        {FieldKind::kWholeNumber, numbers, 0},
        {FieldKind::kDecimalNumber, numbers, 0},
        {FieldKind::kCurrency, numbers, 0},
        {FieldKind::kDate, numbers, 0},
        {FieldKind::kTime, numbers, 0},
        {FieldKind::kDateTime, numbers, 0},
        {FieldKind::kOnOff, choices, 0},
        {FieldKind::kList, choices, 0},
        {FieldKind::kWebAddress, texts, QueryBuilder::kIncludes},
        {FieldKind::kKeyword, texts, QueryBuilder::kIncludes},
        {FieldKind::kCardName, texts, QueryBuilder::kIncludes},
        {15, texts, QueryBuilder::kIncludes},
        {-1, texts, QueryBuilder::kIncludes},
    };
    // The codes 15 and -1 belong to no known kind and must get the text criteria, so an unexpected
    // code still has a usable list and a default within it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(QueryBuilder::CriteriaTextIds(row.kind), row.ids);
        EXPECT_EQ(QueryBuilder::DefaultCriterion(row.kind), row.defaultCriterion);
    }
}

TEST(QueryBuilder, ConditionsOfEachKindAndCriterion) {
    // The criterion numbers are 0 equals, 1 does not equal, 2 smaller or before, 3 greater or
    // after, 4 includes and 5 does not include.
    struct Row {
        const char* name;
        QueryField field;
        int criterion;
        QVariant value;
        const char* condition;
    };
    // In a LIKE pattern the characters *, ?, # and [ are each wrapped in brackets to lose their
    // special meaning, while %, ] and ! stay as typed. Dates use half-open ranges: equals 31
    // December 1999 runs from that day up to, but not including, 1 January 2000, and greater than
    // starts at that upper bound. Times are cut to the minute and placed on 30 December 1899, so
    // 14:30:45 gives 14:30:00 up to 14:31:00. A bound at midnight is written without a time, as
    // when 23:59 plus one minute reaches the next day.
    const Row rows[] = {
        {"includes", Text("Field2"), 4, "re", "[Field2] LIKE '*re*'"},
        {"does not include", Text(), 5, "re", "[Field1] NOT LIKE '*re*'"},
        {"includes a quote", Text(), 4, "O'Neil", "[Field1] LIKE '*O''Neil*'"},
        {"includes the pattern's own characters", Text(), 4, "50% * off? #1 [a]!",
         "[Field1] LIKE '*50% [*] off[?] [#]1 [[]a]!*'"},
        {"includes the empty text", Text(), 4, "", "[Field1] LIKE '**'"},
        {"equals a text", Text(), 0, "it's", "[Field1] = 'it''s'"},
        {"does not equal", Text(), 1, "red", "[Field1] <> 'red'"},
        {"comes before", Text(), 2, "m", "[Field1] < 'm'"},
        {"comes after", Text(), 3, "m", "[Field1] > 'm'"},
        {"a list's choice with OR in it", OfKind(FieldKind::kList), 0, "cats or dogs",
         "[Field1] = 'cats or dogs'"},
        {"whole number", OfKind(FieldKind::kWholeNumber, "Field3"), 3, "4", "[Field3] > 4"},
        {"number before words", OfKind(FieldKind::kWholeNumber), 0, "12 apples", "[Field1] = 12"},
        {"words without a number", OfKind(FieldKind::kWholeNumber), 0, "apples", "[Field1] = 0"},
        {"an emptied number box", OfKind(FieldKind::kWholeNumber), 0, "", "[Field1] = 0"},
        {"decimal number", OfKind(FieldKind::kDecimalNumber), 2, "-4.25", "[Field1] < -4.25"},
        {"number with an exponent", OfKind(FieldKind::kDecimalNumber), 0, "1e3", "[Field1] = 1000"},
        {"amount with its symbol", OfKind(FieldKind::kCurrency), 3, QString::fromUtf8("£3.50"),
         "[Field1] > 3.5"},
        {"on/off word", OfKind(FieldKind::kOnOff), 0, "yes", "[Field1] = True"},
        {"on/off word off", OfKind(FieldKind::kOnOff), 1, "OFF", "[Field1] <> False"},
        {"on/off number", OfKind(FieldKind::kOnOff), 0, "-1", "[Field1] = -1"},
        {"on/off other text", OfKind(FieldKind::kOnOff), 0, "maybe", "[Field1] = 'maybe'"},
        // A date stands for its whole day, a time and a date and time for their minute.
        {"date equals", OfKind(FieldKind::kDate), 0, At(1999, 12, 31, 14, 30),
         "([Field1] >= #12-31-1999# AND [Field1] < #1-1-2000#)"},
        {"date does not equal", OfKind(FieldKind::kDate), 1, At(1999, 12, 31),
         "([Field1] < #12-31-1999# OR [Field1] >= #1-1-2000#)"},
        {"date is smaller than", OfKind(FieldKind::kDate), 2, At(1999, 12, 31),
         "[Field1] < #12-31-1999#"},
        {"date is greater than", OfKind(FieldKind::kDate), 3, At(1999, 12, 31),
         "[Field1] >= #1-1-2000#"},
        {"date of another century", OfKind(FieldKind::kDate), 0, At(1929, 2, 28),
         "([Field1] >= #2-28-1929# AND [Field1] < #3-1-1929#)"},
        {"date typed as text", OfKind(FieldKind::kDate), 0, "31/12/1999",
         "([Field1] >= #12-31-1999# AND [Field1] < #1-1-2000#)"},
        {"time equals", OfKind(FieldKind::kTime), 0, At(2024, 3, 1, 14, 30, 45),
         "([Field1] >= #12-30-1899 14:30:00# AND [Field1] < #12-30-1899 14:31:00#)"},
        {"time typed as text", OfKind(FieldKind::kTime), 3, "9:05",
         "[Field1] >= #12-30-1899 9:06:00#"},
        {"date and time equals", OfKind(FieldKind::kDateTime), 0, At(1999, 12, 31, 23, 59),
         "([Field1] >= #12-31-1999 23:59:00# AND [Field1] < #1-1-2000#)"},
        {"date and time is smaller than", OfKind(FieldKind::kDateTime), 2, At(2000, 1, 1, 0, 1),
         "[Field1] < #1-1-2000 0:01:00#"},
        {"text that is no date", OfKind(FieldKind::kDate), 0, "soon", "[Field1] = 'soon'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QueryBuilder::FieldCondition(row.field, row.criterion, row.value),
                  QString::fromUtf8(row.condition));
    }
    // Text that is no date is compared as quoted text, but text that is no amount raises an error,
    // so callers have to expect a throw for this kind.
    EXPECT_EQ(ErrorNumberOf(
                  [] { QueryBuilder::FieldCondition(OfKind(FieldKind::kCurrency), 0, "lots"); }),
              13);
}

// The engine reads numbers with "." as the point whatever the user's locale writes.
TEST(QueryBuilder, NumbersAreWrittenWithAPointInEveryLocale) {
    // The member copies the current default locale when the object is built, so it must exist
    // before setDefault is called. The destructor puts it back at the end of the test, also when
    // an exception leaves it early.
    struct RestoredLocale {
        QLocale pinned;
        ~RestoredLocale() { QLocale::setDefault(pinned); }
    } restored;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The typed text is read by the locale's rules, with the point grouping thousands and the
    // comma as decimal sign, while the condition is written by the engine's: 1.234,5 € becomes
    // 1234.5.
    EXPECT_EQ(QueryBuilder::FieldCondition(OfKind(FieldKind::kCurrency), 0,
                                           QString::fromUtf8("1.234,5 €")),
              QStringLiteral("[Field1] = 1234.5"));
    EXPECT_EQ(QueryBuilder::FieldCondition(OfKind(FieldKind::kDecimalNumber), 3, "2.75"),
              QStringLiteral("[Field1] > 2.75"));
    EXPECT_EQ(QueryBuilder::FieldCondition(OfKind(FieldKind::kDate), 2, "31.12.1999"),
              QStringLiteral("[Field1] < #12-31-1999#"));
}

TEST(QueryBuilder, KeywordConditionNamesEverySlot) {
    // A card holds its keywords in six numbered columns, and a match in one of them is enough. The
    // outer brackets keep the ORs together when this condition is joined to another with AND,
    // which binds more tightly.
    EXPECT_EQ(QueryBuilder::KeywordCondition(12),
              QStringLiteral("(Keyword1 = 12 OR Keyword2 = 12 OR Keyword3 = 12 OR Keyword4 = 12 "
                             "OR Keyword5 = 12 OR Keyword6 = 12)"));
}

TEST(QueryBuilder, TwoFieldConditionsJoinedByOr) {
    // View 4 builds conditions on fields. The prompt number changes with each step, and together
    // with CanExtend and CanCreate it shows which choice is still open.
    QueryBuilder query(4);
    EXPECT_EQ(query.PromptId(), 955);
    EXPECT_FALSE(query.CanExtend() || query.CanCreate());
    // Choosing a field also sets the default criterion of its kind, so the description already
    // reads as far as the criterion while the value is awaited.
    query.ChooseField({10, "Field2", "Colour", FieldKind::kText});
    EXPECT_EQ(query.Criterion(), QueryBuilder::kIncludes);
    EXPECT_EQ(query.Description(), QStringLiteral("Colour includes"));
    EXPECT_EQ(query.PromptId(), 949);
    EXPECT_FALSE(query.CanCreate());
    query.EnterValue(QStringLiteral("re"));
    EXPECT_EQ(query.PromptId(), 956);
    EXPECT_TRUE(query.CanExtend() && query.CanCreate());
    // Extending keeps the finished first condition and its words, and clears the field, criterion
    // and value for the second. Until that second one is complete, creation is blocked again,
    // although the first could have stood alone.
    query.Extend(Conjunction::Or);
    EXPECT_EQ(query.Description(), QStringLiteral("Colour includes re\nOR "));
    EXPECT_EQ(query.PromptId(), 955);
    EXPECT_FALSE(query.CanExtend() || query.CanCreate());
    EXPECT_FALSE(query.Field().has_value());
    query.ChooseField({11, "Field3", "Legs", FieldKind::kWholeNumber});
    EXPECT_EQ(query.Description(), QStringLiteral("Colour includes re\nOR Legs equals"));
    query.ChooseCriterion(QueryBuilder::kGreater);
    EXPECT_EQ(query.PromptId(), 958);
    EXPECT_FALSE(query.CanCreate());
    query.EnterValue(QStringLiteral("4"));
    EXPECT_EQ(query.PromptId(), 957);
    EXPECT_TRUE(query.CanCreate());
    // Two conditions are the limit: the second one completes the query but cannot be extended.
    EXPECT_FALSE(query.CanExtend());
    EXPECT_EQ(query.Description(), QStringLiteral("Colour includes re\nOR Legs is greater than 4"));
    // The two parts are joined without brackets of their own. CardSet::Statement puts them round
    // the whole condition when several queries are combined.
    EXPECT_EQ(query.Condition(), QStringLiteral("[Field2] LIKE '*re*' OR [Field3] > 4"));
}

TEST(QueryBuilder, TwoKeywordConditionsJoinedByAnd) {
    // Views 2 and 3 build conditions on keywords, where one choice supplies everything: there is
    // no criterion or value to enter before the condition is complete.
    QueryBuilder query(2);
    EXPECT_EQ(query.PromptId(), 953);
    query.ChooseKeyword(QStringLiteral("Cat"), 3);
    EXPECT_EQ(query.Description(), QStringLiteral("Card contains Cat"));
    EXPECT_EQ(query.PromptId(), 956);
    query.Extend(Conjunction::And);
    EXPECT_EQ(query.PromptId(), 953);
    EXPECT_FALSE(query.CanCreate());
    query.ChooseKeyword(QStringLiteral("Dog"), 4);
    // The replacement must reach both the words and the number: neither Dog nor 4 may remain in
    // the description or condition.
    query.ChooseKeyword(QStringLiteral("Bird"), 12);  // a second choice replaces the first
    EXPECT_TRUE(query.CanCreate());
    EXPECT_EQ(query.Description(), QStringLiteral("Card contains Cat\nAND Card contains Bird"));
    EXPECT_EQ(query.Condition(),
              QueryBuilder::KeywordCondition(3) + " AND " + QueryBuilder::KeywordCondition(12));
    // View 3 also starts by asking for a keyword but has a prompt of its own.
    EXPECT_EQ(QueryBuilder(3).PromptId(), 954);
}

// The words always show the value the condition compares with, whatever order the field,
// the criterion and the value were chosen in.
TEST(QueryBuilder, WordsShowTheValueTheConditionUses) {
    // One user action. Only the member that belongs to its kind is used; the defaults let a row
    // leave out or blank the others.
    struct Step {
        enum Kind { Field, Criterion, Value } kind;
        QueryField field = {};
        int criterion = 0;
        QVariant value = {};
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        const char* words;
        const char* condition;
    };
    const QueryField colour = {10, "Field2", "Colour", FieldKind::kText};
    const QueryField legs = {11, "Field3", "Legs", FieldKind::kWholeNumber};
    const QueryField price = {12, "Field4", "Price", FieldKind::kCurrency};
    const QueryField born = {13, "Field5", "Born", FieldKind::kDate};
    const Row rows[] = {
        {"criterion chosen after the value",
         {{Step::Field, colour}, {Step::Value, {}, 0, "re"}, {Step::Criterion, {}, 0}},
         "Colour equals re",
         "[Field2] = 're'"},
        {"field chosen after the value",
         {{Step::Field, colour}, {Step::Value, {}, 0, "4"}, {Step::Field, legs}},
         "Legs equals 4",
         "[Field3] = 4"},
        {"number read from the start of the text",
         {{Step::Field, legs}, {Step::Value, {}, 0, "4 legs"}, {Step::Criterion, {}, 3}},
         "Legs is greater than 4",
         "[Field3] > 4"},
        {"value emptied after typing",
         {{Step::Field, colour}, {Step::Value, {}, 0, "re"}, {Step::Value, {}, 0, ""}},
         "Colour includes ",
         "[Field2] LIKE '**'"},
        {"amount in the currency's form",
         {{Step::Field, price}, {Step::Value, {}, 0, "3.5"}},
         "Price equals \u00a33.50",
         "[Field4] = 3.5"},
        {"date in the locale's short form",
         {{Step::Field, born}, {Step::Value, {}, 0, At(1999, 12, 31)}, {Step::Criterion, {}, 2}},
         "Born is smaller than 31/12/1999",
         "[Field5] < #12-31-1999#"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QueryBuilder query(4);
        // Each row starts with a fresh builder and replays its steps in order, because the order
        // is what is being tested.
        for (const Step& step : row.steps) {
            if (step.kind == Step::Field) query.ChooseField(step.field);
            if (step.kind == Step::Criterion) query.ChooseCriterion(step.criterion);
            if (step.kind == Step::Value) query.EnterValue(step.value);
        }
        EXPECT_EQ(query.Description(), QString::fromUtf8(row.words));
        EXPECT_EQ(query.Condition(), QString::fromUtf8(row.condition));
        EXPECT_TRUE(query.CanCreate());
    }
}

TEST(QueryBuilder, NothingCompletesWithoutItsChoice) {
    // Calls that come too early must be harmless: without a field, a value does not complete the
    // query, a criterion adds no words and Extend leaves the conjunction at None.
    QueryBuilder query(4);
    query.EnterValue(QStringLiteral("typed before any field"));
    EXPECT_FALSE(query.CanCreate());
    query.ChooseCriterion(2);
    EXPECT_EQ(query.Description(), QString());
    query.Extend(Conjunction::And);  // not yet possible
    EXPECT_EQ(query.CurrentConjunction(), Conjunction::None);

    // Field and value do not complete a keyword view, even though the same two calls complete view
    // 4.
    QueryBuilder keywords(3);
    keywords.ChooseField({10, "Field2", "Colour", FieldKind::kText});
    keywords.EnterValue(QStringLiteral("re"));
    EXPECT_FALSE(keywords.CanCreate());

    // A view number outside 2 to 4 offers nothing to build: the prompt is 0 and the condition
    // stays empty even after a choice.
    QueryBuilder otherView(5);
    otherView.ChooseKeyword(QStringLiteral("Cat"), 3);
    EXPECT_FALSE(otherView.CanCreate());
    EXPECT_EQ(otherView.PromptId(), 0);
    EXPECT_EQ(otherView.Condition(), QString());
}

TEST(QueryNames, ProposalsCountOnAndNamesFollowTheFileRules) {
    // The counter outlives a single test, so the expected names are worked out from its value at
    // the start instead of from a fixed number. Each proposal uses up one number, whether or not a
    // query is saved under it.
    const int32_t before = QueryNames::Counter();
    EXPECT_EQ(QueryNames::Propose(), QStringLiteral("Query%1").arg(before + 1));
    EXPECT_EQ(QueryNames::Propose(), QStringLiteral("Query%1").arg(before + 2));
    EXPECT_EQ(QueryNames::Counter(), before + 2);

    struct Row {
        QString name;
        bool usable;
    };
    // Problem returns an empty text for a usable name. A point, square brackets, a tab and the
    // empty name are refused, and the length limit lies between 64 and 65 characters.
    const Row rows[] = {
        {"Query5", true},         {"Cats & dogs (2)", true}, {"", false},
        {"Dr. Who", false},       {"a[1]", false},           {"Tab\there", false},
        {QString(64, 'x'), true}, {QString(65, 'x'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(QueryNames::Problem(row.name).isEmpty(), row.usable);
    }
}

namespace {

// Cards whose first field holds the texts a user may type, and a date field with times on
// either side of midnight.
struct QueryCardFile {
    // The order of the members matters: path is built from folder, and destruction runs in
    // reverse, so the card file is closed before the temporary folder is removed.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("typed.tbr"));
    std::unique_ptr<CardFile> file;
    QStringList texts = {QStringLiteral("50% off"),
                         QStringLiteral("a*b"),
                         QStringLiteral("what?"),
                         QStringLiteral("room #1"),
                         QStringLiteral("[x] marks"),
                         QStringLiteral("it's"),
                         QStringLiteral("'; DROP TABLE Tabulon_Card; --"),
                         QStringLiteral("' OR '1'='1"),
                         QStringLiteral("cats or dogs"),
                         QStringLiteral("cats"),
                         QStringLiteral("under_score"),
                         QStringLiteral("back\\slash"),
                         QStringLiteral("[!a]"),
                         QStringLiteral("]close")};

    QueryCardFile() {
        CardFile::CreateNewDataBase(path, 4);
        {
            // The column type is changed through a separate handle in its own block, which is
            // released before the file is opened again for the cards.
            auto design = CardFile::OpenDatabase(path, true);
            jet::TableDef table = design->MainTableDef();
            table.ChangeFieldType("Field2", JetType::Date, 0);
        }
        file = CardFile::OpenDatabase(path, false);
        // The number in a card's name is the index of its text, which lets a test work out the
        // expected names from the texts alone.
        for (int i = 0; i < texts.size(); ++i)
            AddCard(file->DataBase(), QStringLiteral("Text %1").arg(i), {{"Field1", texts[i]}});
        const QDateTime times[] = {At(1999, 12, 30, 23, 59, 59), At(1999, 12, 31),
                                   At(1999, 12, 31, 14, 30, 45), At(1999, 12, 31, 23, 59, 59),
                                   At(2000, 1, 1)};
        // These five cards are named after their time in ISO form and leave Field1 unset, just as
        // the text cards leave Field2 unset.
        for (const QDateTime& when : times) {
            AddCard(file->DataBase(), when.toString(Qt::ISODate), {{"Field2", when}});
        }
    }

    QStringList Matching(const QString& condition) {
        return CardNamesMatching(file->DataBase(), condition);
    }
};

}  // namespace

// What the user types is matched as text: nothing of it is read as a pattern or as SQL, and
// the card file is left as it was.
TEST(QueryBuilder, TypedTextsMatchAsLiteralText) {
    QueryCardFile cards;
    const QueryField field = Text();
    QStringList typed = cards.texts;
    // Besides the stored texts themselves, these are single pattern characters, an attempt to
    // close the quote and bracket, and a value longer than any stored text, which should find
    // nothing.
    typed << QStringLiteral("*") << QStringLiteral("?") << QStringLiteral("#")
          << QStringLiteral("[") << QStringLiteral("%") << QStringLiteral("_")
          << QStringLiteral("') OR 1=1 OR ('") << QString(2000, QLatin1Char('x'));
    for (const QString& value : typed) {
        SCOPED_TRACE(value.left(40).toStdString());
        QStringList containing;
        QStringList equal;
        // The expected result comes from plain string comparison, ignoring case as the engine
        // does. For cats, the cards containing it are Text 8 and Text 9, but only Text 9 equals
        // it; for [ they are Text 4 and Text 12.
        for (int i = 0; i < cards.texts.size(); ++i) {
            if (cards.texts[i].contains(value, Qt::CaseInsensitive))
                containing << QStringLiteral("Text %1").arg(i);
            if (cards.texts[i].compare(value, Qt::CaseInsensitive) == 0)
                equal << QStringLiteral("Text %1").arg(i);
        }
        // The lists are compared element by element, so they need the order of the names found. It
        // is text order: Text 12 comes before Text 4.
        containing.sort();
        equal.sort();
        EXPECT_EQ(
            cards.Matching(QueryBuilder::FieldCondition(field, QueryBuilder::kIncludes, value)),
            containing);
        EXPECT_EQ(cards.Matching(QueryBuilder::FieldCondition(field, QueryBuilder::kEquals, value)),
                  equal);
    }
    // The stored texts include a DROP TABLE statement that has been searched for by now. All 14
    // text cards and the 5 dated ones must still be there.
    auto all = cards.file->DataBase().OpenDynaset(CardFile::kCardTable);
    EXPECT_EQ(all->RecordCount(), cards.texts.size() + 5);
}

// A day compared with a date field covers the whole day, its last second included.
TEST(QueryBuilder, DatesCoverTheirWholeDay) {
    QueryCardFile cards;
    // Both fields point at the same column and differ only in kind, so the rows show the kind
    // alone deciding whether a value covers a day or a minute.
    const QueryField born = OfKind(FieldKind::kDate, "Field2");
    const QueryField stamped = OfKind(FieldKind::kDateTime, "Field2");
    struct Row {
        QueryField field;
        int criterion;
        QDateTime value;
        QStringList cards;
    };
    // Equals with 9:00 still finds all three cards of that day, as the time is dropped. For the
    // date and time kind, 14:30 finds 14:30:45, and greater than 23:59 leaves out 23:59:59, which
    // lies within that minute. Does not equal finds only dated cards: the text cards have no date,
    // and a comparison with Null is not true.
    const Row rows[] = {
        {born,
         0,
         At(1999, 12, 31, 9, 0),
         {"1999-12-31T00:00:00Z", "1999-12-31T14:30:45Z", "1999-12-31T23:59:59Z"}},
        {born, 1, At(1999, 12, 31), {"1999-12-30T23:59:59Z", "2000-01-01T00:00:00Z"}},
        {born, 2, At(1999, 12, 31), {"1999-12-30T23:59:59Z"}},
        {born, 3, At(1999, 12, 31), {"2000-01-01T00:00:00Z"}},
        {stamped, 0, At(1999, 12, 31, 14, 30), {"1999-12-31T14:30:45Z"}},
        {stamped, 3, At(1999, 12, 31, 23, 59), {"2000-01-01T00:00:00Z"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(
            QueryBuilder::FieldCondition(row.field, row.criterion, row.value).toStdString());
        EXPECT_EQ(cards.Matching(QueryBuilder::FieldCondition(row.field, row.criterion, row.value)),
                  row.cards);
    }
}
