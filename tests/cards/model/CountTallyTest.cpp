/*
 * Checks how a tally turns texts and values into counted entries, and in what order it lists them.
 * Each tally is cleared first, which either empties it for entries made as texts arrive or lays
 * out its groups with a count of 0. AddItem passes a text alone, while AddValue passes the stored
 * value along with the shown text, and the value decides the group and the place in the order.
 * Sorting happens only when SortKeywords is called, and lookups must follow the entries to their
 * new places. Most tests compare the whole list as "text=count" lines, so a wrong order fails as
 * well as a wrong count.
 */
#include <gtest/gtest.h>

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <algorithm>

#include "cards/model/CountTally.h"
#include "cards/model/CountTestSupport.h"

namespace {

// The entries as "text=count" in their order.
QStringList Listed(const CountTally& tally) {
    QStringList lines;
    for (int i = 0; i < tally.EntryCount(); ++i) {
        lines << tally.Entry(i).Text + QLatin1Char('=') + QString::number(tally.Entry(i).Count);
    }
    return lines;
}

CountSettings Ungrouped(int32_t dataType) {
    CountSettings settings;
    settings.DataType = dataType;
    return settings;
}

// A group runs from its lower bound up to, but not including, the next one. The decimals shape the
// label: its upper end is the next bound less one unit of the last decimal, so 0 to 10 with no
// decimals shows as "0 - 9".
CountSettings Ranges(double bottom, double size, int32_t groups, int32_t decimals,
                     const QString& format = QStringLiteral("General Number")) {
    CountSettings settings;
    settings.DataType = CountDataType::kNumber;
    settings.Group = true;
    settings.BottomOfRange = bottom;
    settings.SizeOfInterval = size;
    settings.NumberOfGroups = groups;
    settings.NumberOfDecimalPlaces = decimals;
    settings.FormatString = format;
    return settings;
}

// The range fields keep their defaults, so a test that groups by year has to fill them in itself.
CountSettings Dates(int32_t dateGroup) {
    CountSettings settings;
    settings.DataType = CountDataType::kDate;
    settings.Group = true;
    settings.DateGroup = dateGroup;
    return settings;
}

QVariant At(int year, int month, int day, int hour = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

}  // namespace

TEST(CountTally, TextsDifferingOnlyInLetterCaseCountAsOneEntry) {
    struct Row {
        const char* name;
        QStringList added;
        QStringList expected;
    };
    // The entry keeps the spelling met first, which is why three spellings come out as "red=3". An
    // accent makes a different text, so Zoë and Zoe are counted apart.
    const Row rows[] = {
        {"ASCII letters", {"red", "Red", "RED"}, {"red=3"}},
        {"letters beyond ASCII", {"Été", "été", "ÉTÉ"}, {"Été=3"}},
        {"different letters stay apart", {"Zoë", "Zoe"}, {"Zoë=1", "Zoe=1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountTally tally;
        tally.Clear(Ungrouped(CountDataType::kText));
        for (const QString& text : row.added) tally.AddItem(text, false);
        EXPECT_EQ(Listed(tally), row.expected);
    }
}

TEST(CountTally, TextsSortInTheLocalesOrderWithLetterCaseIgnored) {
    CountTally tally;
    tally.Clear(Ungrouped(CountDataType::kText));
    for (const char* text :
         {"zebra", "Zoë", "écarlate", "9", "apple pie", "Eagle", "zoe", "10", "Apple", "Ärger"})
        tally.AddItem(QString::fromUtf8(text), false);
    tally.SortKeywords();
    // Digits are compared as characters here, so 10 comes before 9. Zoë was added before zoe but
    // follows it, which shows that the accent and not the order of arrival decides.
    EXPECT_EQ(Listed(tally), (QStringList{"10=1", "9=1", "Apple=1", "apple pie=1", "Ärger=1",
                                          "Eagle=1", "écarlate=1", "zebra=1", "zoe=1", "Zoë=1"}));
    // The text was entry 0 when it was added, so the lookup has to be renumbered along with the
    // entries.
    EXPECT_EQ(tally.FindText(QStringLiteral("ZEBRA")), 7) << "found at its sorted place";
    // Counting goes on after a sort: the new occurrence must reach Apple at its sorted place and
    // not start another entry.
    tally.AddItem(QStringLiteral("APPLE"), false);
    EXPECT_EQ(tally.Entry(2).Count, 2);
}

// Where the locale is C (the program started with LANG=C.UTF-8) texts still sort with letter
// case ignored, as the C locale's comparison orders them: by their characters' codes.
TEST(CountTally, TextsSortWithLetterCaseIgnoredInTheCLocale) {
    // The default locale belongs to the whole process, so it is kept here and put back after the
    // sort, before a failed expectation could end anything. Otherwise later tests would sort by
    // the C locale.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    CountTally tally;
    tally.Clear(Ungrouped(CountDataType::kText));
    for (const char* text :
         {"cherry", "Banana", "apple", "Cherry pie", "BANANAS", "écarlate", "fish"})
        tally.AddItem(QString::fromUtf8(text), false);
    tally.SortKeywords();
    QLocale::setDefault(before);
    // Compared by plain codes the capitals would come first, with Banana ahead of apple. The
    // accented é has a higher code than any ASCII letter, so écarlate follows fish.
    EXPECT_EQ(Listed(tally),
              (QStringList{"apple=1", "Banana=1", "BANANAS=1", "cherry=1", "Cherry pie=1", "fish=1",
                           QString::fromUtf8("écarlate=1")}));
}

// A long tally, sorted by several threads, comes out in the order the locale's comparison of
// the texts gives, texts that compare equal in the order they were first met.
TEST(CountTally, ALongTallySortsAsTheLocalesComparisonOrdersItsTexts) {
    const QStringList stems = {"Émile", "emile", "Zoë", "zoe", "ærø", "Straße", "strasse",
                               "ÖL",    "oel",   "10",  "9",   "a-b", "ab",     "a b"};
    CountTally tally;
    tally.Clear(Ungrouped(CountDataType::kText));
    QStringList met;
    // Every stem with every number, in no order: many parts and ranges for the threads.
    for (int i = 0; i < 60000; ++i) {
        // The 14 stems and the 6007 numbers have no common factor, so a pair repeats only after 14
        // x 6007 = 84098 steps. All 60000 texts are therefore different.
        const QString text = stems[i % stems.size()] + QString::number((i * 7919) % 6007);
        // The text is looked up before it is added, so met holds each entry once, in the spelling
        // and order in which the tally first saw it.
        if (tally.FindText(text) < 0) met << text;
        tally.AddItem(text, false);
    }
    // The expected order is made separately, with a collator for the default locale that ignores
    // letter case. The stable sort leaves texts that compare equal in the order they were met.
    QCollator order{QLocale()};
    order.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(met.begin(), met.end(), [&order](const QString& a, const QString& b) {
        return order.compare(a, b) < 0;
    });
    tally.SortKeywords();
    // The sizes have to agree before the loop, which uses the tally's count to index met.
    ASSERT_EQ(tally.EntryCount(), met.size());
    for (int i = 0; i < tally.EntryCount(); ++i) {
        ASSERT_EQ(tally.Entry(i).Text, met[i]) << "entry " << i;
        // The lookup is tried for every text, since a sort that moved the entries and left old
        // numbers in the index would still list them correctly.
        ASSERT_EQ(tally.FindText(met[i]), i);
    }
}

TEST(CountTally, SplitTextsCountEachTrimmedPart) {
    CountTally tally;
    tally.Clear(Ungrouped(CountDataType::kText));
    // With splitting on, the blank before dog is trimmed away. In the next text nothing follows
    // the comma, and that empty part is dropped, so cat reaches 2.
    tally.AddItem(QStringLiteral("cat, dog,fish"), true);
    tally.AddItem(QStringLiteral("cat,"), true);
    tally.AddItem(QStringLiteral(" cat"), true);  // no comma: taken whole, blank and all
    tally.AddItem(QStringLiteral(" , "), true);   // only empty parts
    // With splitting off, the comma is part of the text, so fish is not counted a second time.
    tally.AddItem(QStringLiteral("bird, fish"), false);
    EXPECT_EQ(Listed(tally), (QStringList{"cat=2", "dog=1", "fish=1", " cat=1", "bird, fish=1"}));
}

TEST(CountTally, RemovingEveryOccurrenceLeavesTheEntryAtZero) {
    CountTally tally;
    tally.Clear(Ungrouped(CountDataType::kText));
    tally.AddItem(QStringLiteral("owl"), false);
    // Removing ignores letter case as adding does, and removing a text that was never counted
    // changes nothing. The entry stays in the list at 0, and adding the text again raises that
    // same entry to 1.
    tally.RemoveItem(QStringLiteral("OWL"), false);
    tally.RemoveItem(QStringLiteral("never counted"), false);
    EXPECT_EQ(Listed(tally), (QStringList{"owl=0"}));
    tally.AddItem(QStringLiteral("owl"), false);
    EXPECT_EQ(Listed(tally), (QStringList{"owl=1"}));
}

TEST(CountTally, NumbersFallIntoRangeGroupsByTheKeptBounds) {
    CountTally tally;
    tally.Clear(Ranges(0, 10, 5, 0));
    EXPECT_EQ(Listed(tally),
              (QStringList{"0 - 9=0", "10 - 19=0", "20 - 29=0", "30 - 39=0", "40 - 49=0"}));
    // The bounds decide, not the labels: 9.99 is below 10 and joins "0 - 9", though the label ends
    // at 9. The last group ends before 50, so 50 falls outside, as do -1, the word and the empty
    // text.
    for (const char* text : {"0", "9.99", "49.99", "50", "-1", "abc", ""}) {
        tally.AddItem(QLatin1String(text), false);
    }
    EXPECT_EQ(Listed(tally),
              (QStringList{"0 - 9=2", "10 - 19=0", "20 - 29=0", "30 - 39=0", "40 - 49=1"}));
    ASSERT_TRUE(tally.Group(0).has_value());
    // Group gives the bounds the tally counts by, here 0 and 10, where the label shows 0 and 9.
    EXPECT_EQ(tally.Group(0)->Lower, 0);
    EXPECT_EQ(tally.Group(0)->Upper, 10);
}

TEST(CountTally, AValueOnABoundAfterRoundingCountsInTheGroupItsLabelShows) {
    CountTally tally;
    tally.Clear(Ranges(0.1, 0.1, 3, 1));
    tally.AddValue(0.3, QString());  // 0.1 + 2 x 0.1 is a hair above 0.3 unless rounded
    // With a size of 0.1 and one decimal, the label's upper end is 0.2 - 0.1 = 0.1, so both ends
    // of each label look alike.
    EXPECT_EQ(Listed(tally), (QStringList{"0.1 - 0.1=0", "0.2 - 0.2=0", "0.3 - 0.3=1"}));
}

TEST(CountTally, KeptNumbersGroupAndSortWhereTheShownTextCannotBeRead) {
    // A percentage reads back as 25, not 0.25: the kept number decides.
    CountTally grouped;
    // Two groups of 0.5 meet at 50 percent. Two decimals on the stored number make the first label
    // end at 0.5 - 0.01 = 0.49, shown as 49.00%.
    grouped.Clear(Ranges(0, 0.5, 2, 2, QStringLiteral("Percent")));
    grouped.AddValue(0.25, QStringLiteral("25.00%"));
    grouped.AddValue(0.75, QStringLiteral("75.00%"));
    grouped.AddItem(QStringLiteral("25.00%"), false);  // text alone: read as 25, no group
    EXPECT_EQ(Listed(grouped), (QStringList{"0.00% - 49.00%=1", "50.00% - 99.00%=1"}));

    CountTally sorted;
    sorted.Clear(Ungrouped(CountDataType::kNumber));
    // Amounts sort by the number passed with them, and plain texts by the number they read as, so
    // 9 comes before 10. A text that is no number comes ahead of them all.
    sorted.AddValue(1234.5, QStringLiteral("£1,234.50"));
    sorted.AddValue(99.5, QStringLiteral("£99.50"));
    sorted.AddItem(QStringLiteral("n/a"), false);
    sorted.AddItem(QStringLiteral("10"), false);
    sorted.AddItem(QStringLiteral("9"), false);
    sorted.SortKeywords();
    EXPECT_EQ(Listed(sorted), (QStringList{"n/a=1", "9=1", "10=1", "£99.50=1", "£1,234.50=1"}));
}

TEST(CountTally, DatesSortByTheirDayAndTime) {
    CountTally tally;
    tally.Clear(Ungrouped(CountDataType::kDate));
    tally.AddItem(QStringLiteral("10 Jan 2003"), false);
    tally.AddItem(QStringLiteral("2 Jan 2003"), false);
    // The later time is added first on purpose. Before 30 December 1899 a day number is negative
    // and its fraction still counts forward in the day: 06:00 on the 29th is -1.25 and 18:00 is
    // -1.75, so sorting the bare numbers would turn the two round.
    tally.AddValue(At(1899, 12, 29, 18), QStringLiteral("late on 29 Dec 1899"));
    tally.AddValue(At(1899, 12, 29, 6), QStringLiteral("early on 29 Dec 1899"));
    tally.AddValue(At(1899, 12, 28, 23), QStringLiteral("28 Dec 1899"));
    tally.SortKeywords();
    EXPECT_EQ(Listed(tally),
              (QStringList{"28 Dec 1899=1", "early on 29 Dec 1899=1", "late on 29 Dec 1899=1",
                           "2 Jan 2003=1", "10 Jan 2003=1"}));
}

TEST(CountTally, DatesGroupByWeekdayFromMondayByMonthAndByWholeYear) {
    CountTally weekdays;
    weekdays.Clear(Dates(DateGrouping::kWeekday));
    // The seven entries are there before any date is counted, with Monday as 0 and Sunday as 6.
    ASSERT_EQ(weekdays.EntryCount(), 7);
    EXPECT_EQ(weekdays.Entry(0).Text, QStringLiteral("Monday"));
    EXPECT_EQ(weekdays.Entry(6).Text, QStringLiteral("Sunday"));
    weekdays.AddValue(At(2024, 6, 8), QString());     // a Saturday
    weekdays.AddValue(At(1850, 3, 4, 6), QString());  // a Monday before 1900, with a time
    // A text that cannot be read as a date is counted in no weekday.
    weekdays.AddItem(QStringLiteral("soon"), false);  // no date
    EXPECT_EQ(weekdays.Entry(5).Count, 1);
    EXPECT_EQ(weekdays.Entry(0).Count, 1);

    CountTally months;
    months.Clear(Dates(DateGrouping::kMonth));
    ASSERT_EQ(months.EntryCount(), 12);
    EXPECT_EQ(months.Entry(11).Text, QStringLiteral("December"));
    months.AddValue(At(2001, 12, 31, 23), QString());
    EXPECT_EQ(months.Entry(11).Count, 1);

    CountSettings years = Dates(DateGrouping::kYear);
    years.BottomOfRange = 1990;
    years.SizeOfInterval = 3;
    years.NumberOfGroups = 5;
    years.NumberOfDecimalPlaces = 4;  // years never show decimals
    years.FormatString = QStringLiteral("dd MMM yyyy");
    CountTally byYear;
    byYear.Clear(years);
    // The last hours of 31 December must stay in their own year. Five groups of three years from
    // 1990 end before 2005, so 2004 is the last year counted.
    byYear.AddValue(At(1992, 12, 31, 23), QString());
    byYear.AddValue(At(2004, 12, 31, 23), QString());
    byYear.AddValue(At(2005, 1, 1), QString());  // beyond the last group
    EXPECT_EQ(Listed(byYear), (QStringList{"1990 - 1992=1", "1993 - 1995=0", "1996 - 1998=0",
                                           "1999 - 2001=0", "2002 - 2004=1"}));
}

TEST(CountTally, KeywordsCountAsTextsWhateverTheFieldSettingsSay) {
    CountTally tally;
    // The tally is first given number ranges, in which 12 would fall into "10 - 19".
    // ClearForKeywords has to drop those groups, or 12 would not get an entry of its own and heron
    // would not be counted.
    tally.Clear(Ranges(0, 10, 5, 0));
    ASSERT_EQ(tally.Grouping(), GroupKind::Ranges);
    tally.ClearForKeywords();
    tally.AddItem(QStringLiteral("12"), false);
    tally.AddItem(QStringLiteral("heron"), false);
    EXPECT_EQ(tally.Grouping(), GroupKind::None);
    EXPECT_EQ(Listed(tally), (QStringList{"12=1", "heron=1"}));
}

TEST(CountTally, SettingsThatMakeNoGroupsCountNothingAndNeverFail) {
    struct Row {
        const char* name;
        CountSettings settings;
    };
    CountSettings textGrouped = Ungrouped(CountDataType::kText);
    textGrouped.Group = true;
    CountSettings unknownDateGroup = Dates(7);
    // Each of these asks for grouping but gives nothing to build groups from. The tally must stay
    // without entries and not fall back to counting each text by itself.
    const Row rows[] = {
        {"a size of 0", Ranges(0, 0, 5, 0)},
        {"a negative size", Ranges(0, -1, 5, 0)},
        {"no groups", Ranges(0, 1, 0, 0)},
        {"grouped texts", textGrouped},
        {"an unknown date grouping", unknownDateGroup},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountTally tally;
        tally.Clear(row.settings);
        tally.AddItem(QStringLiteral("3"), false);
        tally.AddValue(3.0, QStringLiteral("3"));
        EXPECT_EQ(tally.EntryCount(), 0);
        // The lookup has to agree with the empty tally and answer -1, the same answer as for a
        // value outside every group.
        EXPECT_EQ(tally.EntryOfValue(3.0, QStringLiteral("3")), -1);
    }
}
