// Every counted value is found by the search of the row it was counted in, and by no other
// row's: the count and the card file's own comparisons agree, for grouped and ungrouped
// counts, run through the card layer on real card files.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <QStandardPaths>
#include <map>
#include <set>

#include "cards/model/CardFile.h"
#include "cards/model/CountCondition.h"
#include "cards/model/CountGrouping.h"
#include "cards/model/CountTally.h"
#include "cards/model/CountTestSupport.h"
#include "cards/model/FieldKind.h"
#include "platform/jet/Field.h"
#include "platform/jet/JetType.h"
#include "platform/jet/Recordset.h"
#include "platform/text/VbFormat.h"

namespace {

const QString kCounted = QStringLiteral("Field7");

// Proposed and Typed differ in where the group bounds come from: Proposed divides the stored
// range, Typed takes a minimum and a size. Ungrouped counts without groups, while Weekdays and
// Months need no bounds at all.
enum class Mode { Proposed, Typed, Ungrouped, Weekdays, Months };

// Rows are filled by position and may stop after the mode, leaving the defaults. A typed row has
// to write a 0 for groups to reach its minimum and size, as in "0, 0.5, 1, 1": no groups, minimum
// 0.5, size 1, one uncounted value.
struct SearchCase {
    const char* name;
    int32_t kind;
    const char* format;
    std::vector<QVariant> values;
    Mode mode;
    int32_t groups = 5;    // proposed
    double typedMin = 0;   // typed
    double typedSize = 0;  // typed
    int uncounted = 0;     // values no group holds
};

// UTC has no daylight-saving jumps, so every date and time written in the cases exists and stays
// as written on any machine.
QVariant At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

// The values sit on or next to the bounds, where a count and a search are likeliest to part. With
// a typed minimum of 0 and size 10, the value -1 lies below the first group and is the one
// uncounted card; with a minimum of 0.5 it is 0.4. A case added here has to state its own number
// of such values, or the test fails on the total.
const SearchCase kCases[] = {
    {"proposed 3.7 to 20 in five groups",
     FieldKind::kDecimalNumber,
     "General Number",
     {3.7, 6.99, 7.0, 10.5, 14.999, 19.0, 20.0},
     Mode::Proposed},
    {"proposed 1.25 to 3.75 in Fixed",
     FieldKind::kDecimalNumber,
     "Fixed",
     {1.25, 1.75, 1.755, 1.76, 2.26, 2.265, 3.75},
     Mode::Proposed},
    {"values between a label's upper end and the next group",
     FieldKind::kDecimalNumber,
     "General Number",
     {0.0, 9.0, 9.99, 10.0, 19.5, 49.0, 49.99, 50.0, -1.0},
     Mode::Typed,
     0,
     0,
     10,
     1},
    {"values at each group's exact upper bound",
     FieldKind::kWholeNumber,
     "General Number",
     {0, 9, 10, 19, 20, 29, 30, 39, 40, 49},
     Mode::Typed,
     0,
     0,
     10},
    {"typed minimum 0.5 and size 1",
     FieldKind::kDecimalNumber,
     "General Number",
     {0.5, 1.4, 1.45, 1.5, 2.49, 2.5, 0.4},
     Mode::Typed,
     0,
     0.5,
     1,
     1},
    {"a negative range",
     FieldKind::kDecimalNumber,
     "General Number",
     {-5.5, -3.0, -2.01, -2.0, 0.0, 1.99, 12.0},
     Mode::Proposed},
    {"a single distinct value",
     FieldKind::kWholeNumber,
     "General Number",
     {7, 7, 7},
     Mode::Proposed},
    {"whole numbers in groups with fractional bounds",
     FieldKind::kWholeNumber,
     "General Number",
     {1, 2, 3, 3},
     Mode::Proposed},
    {"currency with four decimals",
     FieldKind::kCurrency,
     "Currency",
     {1.2345, 2.9999, 3.0, 4.5678, 9.8765, 10.9999},
     Mode::Proposed},
    {"currency in groups with bounds finer than a hundredth of a penny",
     FieldKind::kCurrency,
     "Currency",
     {1.0001, 1.1529, 1.153, 1.5, 2.0},
     Mode::Proposed,
     7},
    {"years 1990 to 2003",
     FieldKind::kDate,
     "dd MMM yyyy",
     {At(1990, 1, 1), At(1992, 12, 31), At(1993, 1, 1), At(2001, 7, 4), At(2003, 6, 15)},
     Mode::Proposed},
    {"years 2000 to 2001 in three groups",
     FieldKind::kDateTime,
     "dd MMM yyyy HH:mm",
     {At(2000, 12, 31, 23, 59, 59), At(2001, 1, 1), At(2001, 7, 1, 12)},
     Mode::Proposed,
     3},
    {"dates across a century boundary",
     FieldKind::kDateTime,
     "dd MMM yyyy HH:mm",
     {At(1891, 12, 31, 18), At(1892, 1, 1, 6), At(1894, 1, 1, 6), At(1893, 12, 31, 23),
      At(1899, 12, 29, 6), At(1899, 12, 30, 12), At(1899, 12, 31, 18), At(1900, 1, 1),
      At(1900, 1, 2, 12), At(1901, 1, 1, 6)},
     Mode::Proposed},
    {"weekdays, Monday first",
     FieldKind::kDateTime,
     "dd MMM yyyy HH:mm",
     {At(2024, 6, 3, 9), At(2024, 6, 8), At(2024, 6, 9, 23), At(1850, 3, 4, 6),
      At(1899, 12, 29, 18)},
     Mode::Weekdays},
    {"months",
     FieldKind::kDate,
     "dd MMM yyyy",
     {At(2001, 1, 31), At(2001, 5, 1), At(1880, 5, 31), At(2003, 12, 31)},
     Mode::Months},
    {"ungrouped numbers that show alike",
     FieldKind::kDecimalNumber,
     "Fixed",
     {2.499, 2.5, 2.501, 1234.5, 1234.5, 7.0},
     Mode::Ungrouped},
    {"ungrouped times of different days",
     FieldKind::kDateTime,
     "HH:mm",
     {At(2001, 1, 1, 9, 30), At(2001, 1, 1, 10), At(2002, 3, 4, 9, 30), At(1899, 12, 29, 9, 30)},
     Mode::Ungrouped},
    {"ungrouped dates",
     FieldKind::kDate,
     "dd MMM yyyy",
     {At(2003, 1, 2), At(2003, 1, 10), At(2003, 1, 10), At(1880, 2, 29)},
     Mode::Ungrouped},
    {"ungrouped amounts",
     FieldKind::kCurrency,
     "Currency",
     {1.5, 1.5, 0.0001, -3.25},
     Mode::Ungrouped},
};

// A card file whose Field7 has the kind, one card per value ("c0", "c1", ...).
class CountedFile : public CountCardFile {
  public:
    // The field has to exist before the first card, since each card writes a value into it. An
    // empty list gives a file with the field and none of these cards, which the test with sqlite3
    // starts from.
    CountedFile(int32_t kind, const std::vector<QVariant>& values) {
        AddField(kCounted, kind);
        for (size_t i = 0; i < values.size(); ++i) {
            // Each card gets a name of its own even where values repeat: 7, 7, 7 become c0, c1 and
            // c2. The checks compare sets of names, so equal names would merge two cards into one.
            AddCard(QStringLiteral("c%1").arg(i), {{kCounted, values[i]}});
        }
    }

    // The column's type is read back from the file itself, so the conditions are written for the
    // storage the field really has.
    jet::JetType Storage() { return jet::Field(Db(), CardFile::kCardTable, kCounted).Type(); }
};

// Gives the settings a case is counted by. Grouping by range reads the lowest and highest stored
// values, so the cards must already be in the file when this is called.
CountSettings SettingsFor(const SearchCase& row, CountedFile& file) {
    CountSettings settings;
    settings.DataType = FieldKind::CountDataType(row.kind);
    settings.FormatString = QLatin1String(row.format);
    // A date grouping left from an earlier field must not matter to a number field.
    settings.DateGroup = DateGrouping::kYear;
    // Group has not been set yet at this return, so the tally makes its entries from the values it
    // meets.
    if (row.mode == Mode::Ungrouped) return settings;
    settings.Group = true;
    if (row.mode == Mode::Weekdays || row.mode == Mode::Months) {
        // This replaces the year grouping set above. Weekdays and months are fixed sets of groups,
        // so the function returns before any range is worked out.
        settings.DateGroup =
            row.mode == Mode::Weekdays ? DateGrouping::kWeekday : DateGrouping::kMonth;
        return settings;
    }
    // Dates that reach this point are grouped by year, so their bounds are plain year numbers.
    const bool years = FieldKind::IsDate(row.kind);
    const auto [low, high] = file.Db().FieldRange(CardFile::kCardTable, kCounted);
    // For a date only the year goes into the range: 1 January 1990 and 15 June 2003 give 1990 and
    // 2003.
    const auto number = [years](const QVariant& value) {
        return years ? double(value.toDateTime().date().year()) : value.toDouble();
    };
    // Year bounds are numbers, which a date format such as "dd MMM yyyy" does not suit, so an
    // empty format goes with them.
    const QString shown = years ? QString() : QLatin1String(row.format);
    // The typed form is given the highest value but not the lowest, so its groups start at the
    // typed minimum whatever lies beneath it. The proposed form is given both ends.
    const CountGrouping::Bounds bounds =
        row.mode == Mode::Proposed
            ? CountGrouping::Propose(number(low), number(high), row.groups, shown, years)
            : CountGrouping::FromTyped(row.typedMin, row.typedSize, number(high), shown, years);
    // The bounds are taken over together, the number of groups included: the tally is to use what
    // the grouping returned and not the number the case asked for.
    settings.NumberOfGroups = bounds.NumberOfGroups;
    settings.BottomOfRange = bounds.MinValue;
    settings.SizeOfInterval = bounds.SizeOfInterval;
    settings.NumberOfDecimalPlaces = bounds.NumberOfDecimalPlaces;
    return settings;
}

// Counts Field7 as the card window does, then checks every row's search against the cards
// counted into it. Returns the number of cards no row holds.
int CountAndSearch(CountedFile& file, const CountSettings& settings, int32_t kind) {
    CountTally tally;
    // Clearing with the settings comes before the first value, because it fixes how the values are
    // grouped.
    tally.Clear(settings);
    std::map<QString, std::pair<QVariant, QString>> cards;
    {
        // The reading has a block of its own, so rows goes out of scope before the searches below
        // open recordsets on the same table.
        auto rows = file.Db().OpenDynaset(CardFile::kCardTable);
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext()) {
            const QVariant value = rows->Value(kCounted);
            // The text is made with the format the tally was given. Value and text are kept
            // together, because the lookup below must pass the same pair that was counted.
            const QString text = VbFormat(value, settings.FormatString);
            tally.AddValue(value, text);
            cards[rows->Value(QStringLiteral("CardName")).toString()] = {value, text};
        }
    }
    std::map<int, std::set<QString>> counted;
    int uncounted = 0;
    for (const auto& [name, value] : cards) {
        // Entries are looked up once all cards are counted, and the tally is not sorted in
        // between, so an entry number found here still means the same row in the loop below.
        const int entry = tally.EntryOfValue(value.first, value.second);
        // A negative number means that no group holds the value. Such a card goes into no set, so
        // the comparisons below also fail if any row's search finds it.
        if (entry < 0) {
            ++uncounted;
        } else {
            counted[entry].insert(name);
        }
    }
    const CountedField field{kCounted, kind, file.Storage()};
    // Rows with a count of 0 are visited too, since their searches must find nothing.
    for (int entry = 0; entry < tally.EntryCount(); ++entry) {
        SCOPED_TRACE(tally.Entry(entry).Text.toStdString());
        const QString condition = CountRowCondition(tally, entry, field);
        SCOPED_TRACE(condition.toStdString());
        // For a row without cards the index operator makes an empty set, so its count is compared
        // with 0. The test compares the tally's running count with its own lookup, two separate
        // paths through the tally.
        EXPECT_EQ(tally.Entry(entry).Count, static_cast<int>(counted[entry].size()));
        // An empty condition means the row offers no search. That is accepted only where no card
        // was counted into it.
        if (condition.isEmpty()) {
            EXPECT_TRUE(counted[entry].empty());
            continue;
        }
        // Comparing whole sets catches a card that is missed as well as one too many. Each card
        // name stands in at most one set, so a card found by two rows fails in one of them.
        EXPECT_EQ(file.Found(condition), counted[entry]);
    }
    return uncounted;
}

}  // namespace

TEST(CountSearch, EveryCountedValueIsFoundByItsRowAndByNoOther) {
    for (const SearchCase& row : kCases) {
        SCOPED_TRACE(row.name);
        // Each case has a new file, so the range read for its bounds comes from its own values
        // alone.
        CountedFile file(row.kind, row.values);
        const CountSettings settings = SettingsFor(row, file);
        EXPECT_EQ(CountAndSearch(file, settings, row.kind), row.uncounted);
    }
}

// Another program may store amounts finer than four decimals, date-times finer than a
// millisecond and text in a number column; the count and the searches still agree.
TEST(CountSearch, ValuesAnotherProgramStoredAreFoundByTheirRows) {
    // The values are written by the sqlite3 program, past the card layer. Without it on the
    // machine the test is skipped, not failed.
    const QString program = QStandardPaths::findExecutable("sqlite3");
    if (program.isEmpty()) GTEST_SKIP() << "sqlite3 is not installed";
    struct Row {
        const char* name;
        int32_t kind;
        const char* format;
        const char* values;  // SQL literals, one card each
        Mode mode;
        int groups;
        int uncounted;
    };
    // The uncounted values are the text 'abc' among the amounts, and 'seven' and NULL among the
    // numbers. The first two date-times differ by 0.0000000001 of a day, which is 8.64
    // microseconds.
    const Row rows[] = {
        {"amounts at five decimals", FieldKind::kCurrency, "Currency",
         "1.00004, 1.15295, 2.99995, 3.0, 'abc'", Mode::Proposed, 7, 1},
        {"date-times finer than a millisecond", FieldKind::kDateTime, "dd MMM yyyy HH:mm",
         "37500.1234567891, 37500.1234567892, 37501.5, -1.25000000001", Mode::Ungrouped, 0, 0},
        {"numbers, a text and nothing in a decimal column", FieldKind::kDecimalNumber,
         "General Number", "1, 2.5, 2.50000001, 'seven', NULL", Mode::Ungrouped, 0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountedFile file(row.kind, {});
        // The card file is let go before sqlite3 opens it to write.
        file.Close();
        QString insert;
        // The list is cut at a comma followed by a blank, so no literal may contain that pair.
        const QStringList values = QString::fromLatin1(row.values).split(QStringLiteral(", "));
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The literal goes in as it stands, so quotes store a text and a bare NULL stores
            // nothing. It is the last argument filled in, so its characters are not taken for
            // place markers.
            insert += QStringLiteral("INSERT INTO Tabulon_Card(CardName, %1) VALUES('s%2', %3);")
                          .arg(kCounted)
                          .arg(i)
                          .arg(values[i]);
        }
        QProcess sqlite;
        sqlite.start(program, {file.Path(), insert});
        // False comes back if the program did not start or ran past ten seconds. The test stops
        // there, as the cards to count may not have been written.
        ASSERT_TRUE(sqlite.waitForFinished(10000));
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        // Closing dropped the card file object, so the file must be open again before SettingsFor
        // asks for its range.
        file.Reopen();
        // The values stay empty because the cards are already in the file, and SettingsFor reads
        // the range from there.
        SearchCase search{row.name, row.kind, row.format, {}, row.mode, row.groups};
        const CountSettings settings = SettingsFor(search, file);
        EXPECT_EQ(CountAndSearch(file, settings, row.kind), row.uncounted);
    }
}

TEST(CountSearch, ConditionsAreWrittenInTheSafeForm) {
    CountTally texts;
    texts.Clear(CountSettings{});
    texts.AddItem(QStringLiteral("O'Neil*?#[x]"), false);
    // In the pattern a quote is doubled and each of * ? # [ is put in brackets to stand for
    // itself, while the closing bracket needs nothing. The outer stars find the text anywhere in
    // the field.
    EXPECT_EQ(CountRowCondition(texts, 0, {QStringLiteral("Field1"), FieldKind::kText}),
              QStringLiteral("[Field1] LIKE '*O''Neil[*][?][#][[]x]*'"));
    // A list field is compared for equality, where wildcards have no meaning, so only the quote is
    // doubled.
    EXPECT_EQ(CountRowCondition(texts, 0, {QStringLiteral("Field1"), FieldKind::kList}),
              QStringLiteral("[Field1] = 'O''Neil*?#[x]'"));
    // A closing bracket in the field's name would end the bracketed name early, so no condition is
    // written.
    EXPECT_EQ(CountRowCondition(texts, 0, {QStringLiteral("Fie]ld1"), FieldKind::kText}),
              QString());

    CountSettings weekdays;
    weekdays.DataType = CountDataType::kDate;
    weekdays.Group = true;
    CountTally days;
    days.Clear(weekdays);
    // Rows run from Monday as 0, while DATEPART counts from Sunday as 1. Row 5, Saturday, becomes
    // 7, and row 6, Sunday, wraps round to 1.
    EXPECT_EQ(CountRowCondition(days, 5, {QStringLiteral("Field2"), FieldKind::kDate}),
              QStringLiteral("DATEPART(\"w\", [Field2]) = 7"));
    EXPECT_EQ(CountRowCondition(days, 6, {QStringLiteral("Field2"), FieldKind::kDate}),
              QStringLiteral("DATEPART(\"w\", [Field2]) = 1"));

    CountSettings years = weekdays;
    years.DateGroup = DateGrouping::kYear;
    years.BottomOfRange = 1990;
    years.SizeOfInterval = 5;
    years.NumberOfGroups = 2;
    CountTally spans;
    spans.Clear(years);
    // Row 1 starts at 1990 + 5 = 1995 and ends before 2000. With the upper end left out, any time
    // on 31 December 1999 still belongs to it.
    EXPECT_EQ(CountRowCondition(spans, 1, {QStringLiteral("Field2"), FieldKind::kDate}),
              QStringLiteral("[Field2] >= #1-1-1995# AND [Field2] < #1-1-2000#"));
}
