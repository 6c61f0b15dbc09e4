/*
 * Checks the list model that shows a tally as rows of text, dots and count, filled to the width of
 * the list. The fixture counts texts into a CountTally, Rebuild makes the rows from it, and the
 * row texts are then worked out on request with widths supplied by Metrics. The rows keep reading
 * the tally after Rebuild, so a tally changed since then has to be handled. Metrics also records
 * its calls, which lets the tests prove that long lists are measured sparingly.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHash>
#include <QStringListModel>

#include "cards/model/CountListModel.h"
#include "cards/model/CountTally.h"
#include "cards/model/CountTestSupport.h"

namespace {

// Fixed metrics: every character is 100 twips wide, "i" 25, and each text's measuring is
// counted.
class Metrics {
  public:
    // With these widths "owl" takes 300 twips and "iiii" 100, so the expected numbers of dots can
    // be worked out by hand.
    double Width(const QString& text) {
        ++measured[text];
        double twips = 0;
        for (const QChar c : text) twips += c == u'i' ? 25 : 100;
        return twips;
    }
    // Sums the calls over the different texts, counts such as "1" included.
    int Total() const {
        int total = 0;
        for (const int times : measured) total += times;
        return total;
    }
    QHash<QString, int> measured;
};

class CountRows : public ::testing::Test {
  protected:
    // Clears the tally first, so a second call replaces the earlier texts. A text given twice
    // becomes one entry with a count of 2.
    void Count(const QStringList& texts) {
        tally.ClearForKeywords();
        for (const QString& text : texts) tally.AddItem(text, false);
    }
    QStringList Texts() const {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row) texts << model.RowText(row);
        return texts;
    }

    Metrics metrics;
    CountTally tally;
    // The model calls back into metrics and reads tally, so it is declared last: it is built after
    // them and destroyed before them.
    CountListModel model{[this](const QString& text) { return metrics.Width(text); }};
};

// One row's input and its full expected text; times is how often the text is added, and so the
// count shown.
struct LineCase {
    const char* name;
    QString text;
    int times;
    double listTwips;
    int32_t dotWidth;
    QString line;
};

// room = list - text - count - 360, rounded; dots = room / dot width, cut toward zero, >= 0.
const LineCase kLines[] = {
    {"dots fill the room", "owl", 2, 3015, 60, "owl" + QString(37, u'.') + "2"},  // 2255 / 60
    {"a room that divides exactly", "ab", 1, 1000, 10, "ab" + QString(34, u'.') + "1"},
    {"a wider count, fewer dots", "ab", 12, 1000, 10, "ab" + QString(24, u'.') + "12"},
    {"a room of a half rounds away from 0", "iiii", 1, 1000.5, 1,
     "iiii" + QString(441, u'.') + "1"},  // 1000.5 - 100 - 100 - 360 = 440.5
    {"a dot wider than the room", "ab", 1, 1000, 500, "ab1"},
    {"a text wider than the list", "abcdefghijklmnop", 3, 1000, 10, "abcdefghijklmnop3"},
    {"no room but the scroll bar's", "ab", 1, 660, 10, "ab1"},
    {"a dot width of 0 is taken as 1", "ab", 1, 670, 0, "ab" + QString(10, u'.') + "1"},
};

}  // namespace

TEST_F(CountRows, ARowIsTheTextDotsToTheListsWidthAndTheCount) {
    for (const LineCase& line : kLines) {
        SCOPED_TRACE(line.name);
        Count(QStringList(line.times, line.text));
        // For "ab" counted once in 1000 twips, the room is 1000 - 200 - 100 - 360 = 340, or 34
        // dots of 10. Counted 12 times, the count is 200 wide, which leaves 240 and 24 dots.
        model.Rebuild(tally, false, line.listTwips, line.dotWidth);
        ASSERT_EQ(model.rowCount(), 1);
        EXPECT_EQ(model.RowText(0), line.line);
        EXPECT_EQ(model.data(model.index(0)), line.line);
    }
}

TEST_F(CountRows, RowsAreTheEntriesInOrderZeroCountsOnlyWhenShown) {
    Count({"wren", "owl", "heron", "owl"});
    // Removing the one heron leaves its entry in the tally with a count of 0, which is what the
    // second argument of Rebuild shows or hides.
    tally.RemoveItem(QStringLiteral("heron"), false);
    model.Rebuild(tally, false, 2000, 100);
    EXPECT_EQ(Texts(),
              (QStringList{"wren" + QString(11, u'.') + "1", "owl" + QString(12, u'.') + "2"}));
    EXPECT_EQ(model.EntryOf(0), 0);
    EXPECT_EQ(model.EntryOf(1), 1);
    EXPECT_EQ(model.data(model.index(1), CountListModel::kEntryRole), 1);
    // Rows outside the list give -1 and an empty text, so callers need not check the range first.
    EXPECT_EQ(model.EntryOf(2), -1);
    EXPECT_EQ(model.EntryOf(-1), -1);
    EXPECT_EQ(model.RowText(2), QString());

    model.Rebuild(tally, true, 2000, 100);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.EntryOf(2), 2);
    // The room is 2000 - 500 - 100 - 360 = 1040, and the part of a dot left over is dropped,
    // giving 10.
    EXPECT_EQ(model.RowText(2), "heron" + QString(10, u'.') + "0");

    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.EntryOf(0), -1);
}

// A tally emptied after the rows were made (the window rebuilds them right after) shows
// nothing rather than reading past its end.
TEST_F(CountRows, RowsOfATallyEmptiedSinceShowNothing) {
    Count({"wren", "owl"});
    model.Rebuild(tally, false, 2000, 100);
    tally.ClearForKeywords();
    EXPECT_EQ(model.EntryOf(1), -1);
    // The index is still valid for the model because no rebuild has happened, so the model itself
    // must notice that the entry is gone. It answers with an empty string, not with an invalid
    // QVariant.
    EXPECT_EQ(model.data(model.index(1)), QVariant(QString()));
    EXPECT_TRUE(model.match(model.index(0), Qt::DisplayRole, QStringLiteral("o")).isEmpty());
}

// Measuring text is slow for a long list, so widths are found when a row is first asked for and
// then remembered until the next rebuild.
TEST_F(CountRows, TextsAreMeasuredOnlyForTheRowsAskedForOnceARebuild) {
    QStringList texts;
    for (int i = 0; i < 100000; ++i) texts << QStringLiteral("pupil %1").arg(i);
    Count(texts);
    model.Rebuild(tally, false, 3015, 60);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(metrics.Total(), 0) << "nothing is measured before a row is asked for";

    // Four requests touch two rows. Their two texts and the shared count "1" make three
    // measurements.
    for (const int row : {99999, 5, 99999, 5}) model.data(model.index(row));
    EXPECT_EQ(metrics.measured.value(QStringLiteral("pupil 99999")), 1);
    EXPECT_EQ(metrics.measured.value(QStringLiteral("pupil 5")), 1);
    EXPECT_EQ(metrics.measured.value(QStringLiteral("1")), 1) << "one count, measured once";
    EXPECT_EQ(metrics.Total(), 3);

    model.Rebuild(tally, false, 3015, 60);
    model.data(model.index(5));
    EXPECT_EQ(metrics.measured.value(QStringLiteral("pupil 5")), 2)
        << "measured again after a rebuild (the list's font may have changed)";
}

namespace {

// The expected rows are not listed, because the test takes them from Qt's own search. A value of
// -1 for hits asks for every match.
struct SearchCase {
    const char* name;
    QString typed;
    int start;
    int hits;
    Qt::MatchFlags flags;
};

// Without MatchCaseSensitive this comparison ignores letter case, and MatchWrap continues from the
// top after the last row.
const Qt::MatchFlags kTyped = Qt::MatchStartsWith | Qt::MatchWrap;

const SearchCase kSearches[] = {
    {"a letter", "o", 0, 1, kTyped},
    {"letter case ignored", "OW", 0, 1, kTyped},
    {"from a later row, wrapping", "a", 3, 1, kTyped},
    {"from a later row, not wrapping", "a", 3, 1, Qt::MatchStartsWith},
    {"into the dots", "owl.", 0, 1, kTyped},
    {"into the count", "owl" + QString(12, u'.') + "2", 0, 1, kTyped},
    {"past the count", "owl" + QString(12, u'.') + "23", 0, 1, kTyped},
    {"a longer text whose start is a row's text", "owls", 0, 1, kTyped},
    {"nothing begins so", "x", 0, 1, kTyped},
    {"every hit", "a", 1, -1, kTyped},
    {"two hits", "a", 0, 2, kTyped},
    {"letter case kept", "OW", 0, 1, Qt::MatchStartsWith | Qt::MatchCaseSensitive},
    {"a part of the row", "wl", 0, -1, Qt::MatchContains},
};

}  // namespace

// A search by the beginning of the rows (as a list makes when the user types) finds the rows
// a search of their texts finds.
TEST_F(CountRows, SearchingTheRowsFindsWhatTheirTextsBeginWith) {
    Count({"ant", "owl", "owl", "apple", "Owls", "aardvark"});
    model.Rebuild(tally, false, 2000, 100);
    // This plain model holds the finished row texts and uses Qt's standard match, so it serves as
    // the reference for the model's own search.
    QStringListModel plain(Texts());
    for (const SearchCase& search : kSearches) {
        SCOPED_TRACE(search.name);
        QList<int> found;
        for (const QModelIndex& index : model.match(model.index(search.start), Qt::DisplayRole,
                                                    search.typed, search.hits, search.flags))
            found << index.row();
        QList<int> expected;
        for (const QModelIndex& index : plain.match(plain.index(search.start), Qt::DisplayRole,
                                                    search.typed, search.hits, search.flags))
            expected << index.row();
        // The order counts as well: "a" from row 1 with wrapping finds apple and aardvark first
        // and ant last.
        EXPECT_EQ(found, expected);
    }
}

// The text of an entry usually settles whether its row matches. Its width is needed just when the
// whole text is the beginning of what was typed, as the search then runs on into the dots.
TEST_F(CountRows, SearchingALongListMeasuresOnlyRowsWhoseTextBeginsTheSearch) {
    QStringList texts;
    for (int i = 0; i < 100000; ++i) texts << QStringLiteral("pupil %1").arg(i);
    // This becomes row 100000, the last one, so the search for "p." below has to pass all the
    // others without measuring them.
    texts << QStringLiteral("p");
    Count(texts);
    model.Rebuild(tally, false, 3015, 60);
    const QModelIndexList found =
        model.match(model.index(0), Qt::DisplayRole, QStringLiteral("pu"), 1, kTyped);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].row(), 0);
    EXPECT_TRUE(
        model.match(model.index(0), Qt::DisplayRole, QStringLiteral("q"), 1, kTyped).isEmpty());
    EXPECT_EQ(metrics.Total(), 0);
    // "p." reaches into the dots of the row "p" only.
    EXPECT_EQ(model.match(model.index(0), Qt::DisplayRole, QStringLiteral("p."), 1, kTyped)
                  .value(0)
                  .row(),
              100000);
    EXPECT_EQ(metrics.Total(), 2) << "the text p and its count";
}

TEST_F(CountRows, TheModelKeepsTheRulesOfItemModelsThroughRebuilds) {
    // The tester follows the model's signals from here on and, in this mode, aborts at the first
    // broken rule. It is created before the first Rebuild so that the change from an empty list is
    // covered too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    Count({"wren", "owl", "heron"});
    model.Rebuild(tally, false, 2000, 100);
    Count({"ant"});
    // This rebuild goes straight from three rows to one, without a Clear between them.
    model.Rebuild(tally, true, 3000, 60);
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}
