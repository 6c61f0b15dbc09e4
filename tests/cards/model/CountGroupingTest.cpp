/*
 * Checks how a range of numbers is divided into groups for counting and how those groups are
 * labelled. Propose works from the data's smallest and largest value and a wanted number of
 * groups, while FromTyped works from a typed start and size and finds the number of groups. Both
 * return Bounds, which RangeBounds turns into the starts of the groups and RangeLabels into texts.
 * The later tests cover these steps singly, along with fitting a bound to the type of a column and
 * counting shown decimals.
 */
#include <gtest/gtest.h>

#include "cards/model/CountGrouping.h"
#include "cards/model/CountTestSupport.h"

using CountGrouping::Bounds;

namespace {

// Takes the last two steps from Bounds to text. A label ends one unit of the last shown decimal
// before the next group starts: with starts 3 and 7 and no decimals it reads "3 - 6".
QStringList LabelsOf(const Bounds& bounds, const QString& format) {
    return CountGrouping::RangeLabels(
        CountGrouping::RangeBounds(bounds.MinValue, bounds.SizeOfInterval, bounds.NumberOfGroups),
        bounds.NumberOfDecimalPlaces, format);
}

// Pairs the input of Propose with the expected Bounds, in the order start, size, decimals and
// groups, and the labels they lead to.
struct ProposalRow {
    const char* name;
    double dataMin;
    double dataMax;
    int32_t groups;
    const char* format;
    bool years;
    Bounds expected;
    QStringList labels;
};

// The last group must reach the largest value. From 3 to 20, five groups of 3 would stop at 17, so
// the size is 4. From 1.25 to 3.75 with two decimals, a size of 0.50 would end at 3.74 and miss
// 3.75, so it is 0.51 and the last group ends at 3.79.
const ProposalRow kProposals[] = {
    {"whole start and size when the groups are a unit wide or more",
     3.7,
     20,
     5,
     "General Number",
     false,
     {3, 4, 0, 5},
     {"3 - 6", "7 - 10", "11 - 14", "15 - 18", "19 - 22"}},
    {"fractional size from the shown decimals of a narrow range",
     1.25,
     3.75,
     5,
     "Fixed",
     false,
     {1.25, 0.51, 2, 5},
     {"1.25 - 1.75", "1.76 - 2.26", "2.27 - 2.77", "2.78 - 3.28", "3.29 - 3.79"}},
    {"years by whole years",
     1990,
     2003,
     5,
     "",
     true,
     {1990, 3, 0, 5},
     {"1990 - 1992", "1993 - 1995", "1996 - 1998", "1999 - 2001", "2002 - 2004"}},
    {"years never fractional, however few",
     2000,
     2001,
     3,
     "dd MMM yyyy HH:mm",
     true,
     {2000, 1, 0, 3},
     {"2000 - 2000", "2001 - 2001", "2002 - 2002"}},
    {"a negative range starts at the whole number below",
     -5.5,
     12,
     5,
     "General Number",
     false,
     {-6, 4, 0, 5},
     {"-6 - -3", "-2 - 1", "2 - 5", "6 - 9", "10 - 13"}},
    {"a single distinct value",
     7,
     7,
     5,
     "General Number",
     false,
     {7, 1, 0, 5},
     {"7 - 7", "8 - 8", "9 - 9", "10 - 10", "11 - 11"}},
    {"amounts with the currency's two decimals",
     1.2345,
     9.8765,
     5,
     "Currency",
     false,
     {1, 2, 2, 5},
     {"£1.00 - £2.99", "£3.00 - £4.99", "£5.00 - £6.99", "£7.00 - £8.99", "£9.00 - £10.99"}},
};

}  // namespace

TEST(CountGrouping, ProposalsComeFromTheDataAndTheGroupCountAlone) {
    for (const ProposalRow& row : kProposals) {
        SCOPED_TRACE(row.name);
        const Bounds proposed = CountGrouping::Propose(row.dataMin, row.dataMax, row.groups,
                                                       QLatin1String(row.format), row.years);
        // The start and size may be fractions such as 0.51 that binary cannot hold exactly, so
        // they are compared with a small tolerance; the two counts are exact.
        EXPECT_DOUBLE_EQ(proposed.MinValue, row.expected.MinValue);
        EXPECT_DOUBLE_EQ(proposed.SizeOfInterval, row.expected.SizeOfInterval);
        EXPECT_EQ(proposed.NumberOfDecimalPlaces, row.expected.NumberOfDecimalPlaces);
        EXPECT_EQ(proposed.NumberOfGroups, row.expected.NumberOfGroups);
        // The bounds of years are plain numbers like 2000, not dates, so a date pattern must not
        // be applied to them.
        const QString labelFormat = row.years ? QString() : QLatin1String(row.format);
        EXPECT_EQ(LabelsOf(proposed, labelFormat), row.labels);
        // Asking again, as the dialog's handlers do in whatever order, gives the same.
        const Bounds again = CountGrouping::Propose(row.dataMin, row.dataMax, row.groups,
                                                    QLatin1String(row.format), row.years);
        // Exact comparison is right here: the same input has to take the same path, with nothing
        // remembered from the first call.
        EXPECT_EQ(again.MinValue, proposed.MinValue);
        EXPECT_EQ(again.NumberOfDecimalPlaces, proposed.NumberOfDecimalPlaces);
    }
}

namespace {

// Here the start and size are given and the group count is the result. An empty firstLabels means
// that the row does not check labels.
struct TypedRow {
    const char* name;
    double minValue;
    double size;
    double dataMax;
    const char* format;
    bool years;
    int32_t groups;
    int32_t decimals;
    QStringList firstLabels;
};

// In the row of typed years, 1990.5 and 2.5 are cut to 1990 and 2. Five groups would end at 1999,
// so a sixth is needed for 2000. A size of 50 covers 0 to 10 in one group, yet two are still made.
const TypedRow kTyped[] = {
    {"decimals enough for a fractional start",
     0.5,
     1,
     2.9,
     "General Number",
     false,
     3,
     1,
     {"0.5 - 1.4", "1.5 - 2.4"}},
    {"a pattern without decimals still shows the start's",
     0.5,
     1,
     2.9,
     "0",
     false,
     3,
     1,
     {"0.5 - 1.4", "1.5 - 2.4"}},
    {"a size of 0 counts as 0.001, at most 20 groups",
     0,
     0,
     0.02,
     "General Number",
     false,
     20,
     0,
     {}},
    {"a size beyond the range still gives two groups",
     0,
     50,
     10,
     "General Number",
     false,
     2,
     0,
     {"0 - 49", "50 - 99"}},
    {"typed years are whole years",
     1990.5,
     2.5,
     2000,
     "",
     true,
     6,
     0,
     {"1990 - 1991", "1992 - 1993"}},
};

}  // namespace

TEST(CountGrouping, TypedBoundsGiveTheGroupCountAndEnoughDecimals) {
    for (const TypedRow& row : kTyped) {
        SCOPED_TRACE(row.name);
        const Bounds typed = CountGrouping::FromTyped(row.minValue, row.size, row.dataMax,
                                                      QLatin1String(row.format), row.years);
        EXPECT_EQ(typed.NumberOfGroups, row.groups);
        EXPECT_EQ(typed.NumberOfDecimalPlaces, row.decimals);
        if (row.firstLabels.isEmpty()) continue;
        const QStringList labels = LabelsOf(typed, QLatin1String(row.format));
        // The rows list just the first labels, so the comparison is limited to that many.
        EXPECT_EQ(labels.mid(0, row.firstLabels.size()), row.firstLabels);
    }
}

// With the pattern "0" the starts 0 and 0.25 would both read as 0, and a user could not tell the
// groups apart.
TEST(CountGrouping, NeighbouringGroupsNeverReadAlike) {
    // A pattern that shows fewer decimals than the bounds need falls back to showing them.
    const QStringList labels =
        CountGrouping::RangeLabels(CountGrouping::RangeBounds(0, 0.25, 4), 2, QStringLiteral("0"));
    EXPECT_EQ(labels, (QStringList{"0.00 - 0.24", "0.25 - 0.49", "0.50 - 0.74", "0.75 - 0.99"}));
    // Bounds at 15 significant digits: 0.1 + 2 x 0.1 is 0.3.
    EXPECT_EQ(CountGrouping::RangeBounds(0.1, 0.1, 3)[2], 0.3);
}

// A bound is moved up to the next value the column can store. Up means toward the larger number,
// so -2.4 becomes -2 and not -3.
TEST(CountGrouping, BoundsRiseToWhatTheColumnHolds) {
    using jet::JetType;
    EXPECT_EQ(CountGrouping::RaisedToStorage(2.4, JetType::Long), 3);
    EXPECT_EQ(CountGrouping::RaisedToStorage(-2.4, JetType::Long), -2);
    EXPECT_EQ(CountGrouping::RaisedToStorage(1.76214, JetType::Currency), 1.7622);
    // Currency keeps four decimals. A bound that already fits must stay as it is; a rounding error
    // in the calculation must not push it a step higher.
    EXPECT_EQ(CountGrouping::RaisedToStorage(1.7621, JetType::Currency), 1.7621);
    // Single cannot hold 0.3 exactly, so the test asks just that the result is not below it, which
    // would let smaller values into the group.
    EXPECT_GE(CountGrouping::RaisedToStorage(0.3, JetType::Single), 0.3);
    EXPECT_EQ(CountGrouping::RaisedToStorage(0.3, JetType::Double), 0.3);
    // The opposite direction, down to four decimals: 1.76219 loses its last digit instead of
    // rounding to 1.7622.
    EXPECT_EQ(CountGrouping::LoweredToAmount(1.76219), 1.7621);
    EXPECT_EQ(CountGrouping::LoweredToAmount(1.7621), 1.7621);
}

// The thousands comma is not the point, so "£1,234.5" has one decimal, and the percent sign after
// the digits is not counted as one.
TEST(CountGrouping, DecimalsAreCountedAfterTheLocalesPoint) {
    EXPECT_EQ(CountGrouping::DecimalsShown(QStringLiteral("3.70")), 2);
    EXPECT_EQ(CountGrouping::DecimalsShown(QStringLiteral("£1,234.5")), 1);
    EXPECT_EQ(CountGrouping::DecimalsShown(QStringLiteral("12")), 0);
    EXPECT_EQ(CountGrouping::DecimalsShown(QStringLiteral("50.00%")), 2);
}
