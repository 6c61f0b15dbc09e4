/*
 * Drives a frmCount window with mouse clicks and key presses, then reads back its rows, selection
 * and search conditions. CountWindowTest feeds settings and texts through Count, which ends in
 * RefreshList, while a fake owner records what the window reports to it. One test compares the
 * rows of a table of tallies with a stored file, so the names and order in that table are part of
 * the expected data. The last fixture puts a counter in place of the text measuring, to show that
 * the work stays bound to the rows in view.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFontInfo>
#include <QListView>
#include <QTest>

#include "cards/model/CountTestSupport.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/frmCount.h"

namespace {

// Row numbers given to the helpers start at 0 and follow the list as last refreshed, so a number
// may mean another row after the next Count or RefreshList.
class CountWindowTest : public ::testing::Test {
  protected:
    // The owner is attached before the window is shown. The wait matters because the tests click
    // at positions taken from the laid-out rows, which need a window that is really on the screen.
    void SetUp() override {
        window.SetFormOwner(&owner);
        window.resize(260, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Replaces the window's tally with the given texts. Just four of the settings are passed on: a
    // test that needs ranges or a number format must set the bottom, interval, number of groups
    // and format string on the window itself before it calls this.
    void Count(const CountSettings& settings, const QStringList& texts) {
        window.SetDataType(settings.DataType);
        window.SetGroup(settings.Group);
        window.SetDateGroup(settings.DateGroup);
        window.SetShowZeroCounts(settings.ShowZeroCounts);
        // The settings are in place before the old tally is cleared and the texts go in, so the
        // new tally is built under them from its first text.
        window.Clear();
        for (const QString& text : texts) window.AddItem(text, true);
        window.SortKeywords();
        window.RefreshList();
    }

    // The rectangle is in the coordinates of the list's viewport, which is why the clicks below go
    // to the viewport and not to the list.
    QRect RowRect(int row) { return window.lstCount->visualRect(RowIndex(row)); }
    QModelIndex RowIndex(int row) { return window.lstCount->model()->index(row, 0); }
    // Reads the model's display text, which is the whole row with its dots and count; ItemText and
    // ItemCount give the two parts without the dots.
    QString RowText(int row) { return RowIndex(row).data().toString(); }

    // Clicks the middle of the row. The row has to be in view, since nothing here scrolls to it.
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(window.lstCount->viewport(), Qt::LeftButton, modifiers,
                          RowRect(row).center());
    }

    void DoubleClickRow(int row) {
        // A double-click is a press and release, then a second press read as a double-click.
        ClickRow(row);
        QTest::mouseDClick(window.lstCount->viewport(), Qt::LeftButton, Qt::NoModifier,
                           RowRect(row).center());
    }

    // The order of these three matters: the owner is built from the file, and the window, which
    // holds a pointer to the owner, is declared last so that it is destroyed first.
    CountCardFile file;
    FakeCountOwner owner{file.File()};
    frmCount window;
};

CountSettings Texts() {
    return CountSettings{};
}

}  // namespace

// Five texts make four rows, because "Owl" and "owl" count as one, shown in the spelling that came
// first. Sorting ignores letter case too, so "Owl" stands between "ant" and "wren".
TEST_F(CountWindowTest, RowsShowTheTextDotLeadersAndTheCountInOrder) {
    Count(Texts(), {"wren", "Owl", "owl", "ant", "a very long name that fills the whole row"});
    ASSERT_EQ(window.ListCount(), 4);
    const QStringList texts = {window.ItemText(0), window.ItemText(1), window.ItemText(2),
                               window.ItemText(3)};
    EXPECT_EQ(texts,
              (QStringList{"a very long name that fills the whole row", "ant", "Owl", "wren"}));
    EXPECT_EQ(window.ItemCount(2), QStringLiteral("2"));
    const QString owlRow = RowText(2);
    EXPECT_TRUE(owlRow.startsWith(QStringLiteral("Owl.."))) << owlRow.toStdString();
    EXPECT_TRUE(owlRow.endsWith(QStringLiteral(".2")));
    EXPECT_EQ(RowText(0), QStringLiteral("a very long name that fills the whole row1"))
        << "a row wider than the list gets no dots";
    // The leaders fill the row: a shorter text gets more dots.
    EXPECT_GT(RowText(1).count(u'.'), owlRow.count(u'.'));
}

// Removing the last "owl" leaves its entry in the tally with a count of 0. It is merely left out
// of the list, so turning zero counts on and refreshing brings it back as row 0 without counting
// anything again.
TEST_F(CountWindowTest, ZeroCountsShowOnlyWhenAsked) {
    Count(Texts(), {"owl", "wren"});
    window.RemoveItem(QStringLiteral("owl"), false);
    window.RefreshList();
    ASSERT_EQ(window.ListCount(), 1);
    EXPECT_EQ(window.ItemText(0), QStringLiteral("wren"));
    window.SetShowZeroCounts(true);
    window.RefreshList();
    ASSERT_EQ(window.ListCount(), 2);
    EXPECT_EQ(window.ItemCount(0), QStringLiteral("0"));
}

// The selection starts as rows 0 and 2 with a gap at row 1, so Ctrl+A has a row to add. The space
// is checked apart from the letters because it must not clear the selection, while the B that
// follows drops both "ant" and "cat".
TEST_F(CountWindowTest, CtrlASelectsEveryRowAndTypingALetterStartsAfresh) {
    Count(Texts(), {"ant", "bee", "cat"});
    window.lstCount->setFocus();
    ClickRow(0);
    ClickRow(2, Qt::ControlModifier);
    EXPECT_TRUE(window.Selected(0));
    EXPECT_FALSE(window.Selected(1));
    EXPECT_TRUE(window.Selected(2));
    QTest::keyClick(window.lstCount, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window.Selected(0) && window.Selected(1) && window.Selected(2));
    QTest::keyClick(window.lstCount, Qt::Key_Space);
    EXPECT_TRUE(window.Selected(0)) << "the space keeps the selection";
    QTest::keyClick(window.lstCount, Qt::Key_B);
    EXPECT_FALSE(window.Selected(0));
    EXPECT_FALSE(window.Selected(2));
    window.SetSelected(2, true);
    EXPECT_TRUE(window.Selected(2));
}

// The click on row 1 is the anchor: Shift on row 3 takes rows 1 to 3, and Ctrl on row 5 adds that
// row and leaves row 4 out.
TEST_F(CountWindowTest, AShiftClickChoosesTheRowsBetweenAndACtrlClickOneMore) {
    Count(Texts(), {"ant", "bee", "cat", "dog", "eel", "fox"});
    window.lstCount->setFocus();
    ClickRow(1);
    ClickRow(3, Qt::ShiftModifier);
    ClickRow(5, Qt::ControlModifier);
    std::vector<bool> chosen;
    for (int row = 0; row < window.ListCount(); ++row) chosen.push_back(window.Selected(row));
    EXPECT_EQ(chosen, (std::vector<bool>{false, true, true, true, false, true}));
    ClickRow(4);
    EXPECT_FALSE(window.Selected(1)) << "a plain click chooses its row alone";
    EXPECT_TRUE(window.Selected(4));
    window.SetSelected(4, false);
    EXPECT_FALSE(window.Selected(4));
    // Six texts give rows 0 to 5, so 6 is the first number past the end; asking about it answers
    // false.
    EXPECT_FALSE(window.Selected(6)) << "no row 6";
}

TEST_F(CountWindowTest, TypingALetterGoesToTheFirstRowThatBeginsWithIt) {
    Count(Texts(), {"ant", "bee", "bird", "cat"});
    window.lstCount->setFocus();
    // Starting on the last row shows that the search for a letter also reaches rows above the
    // current one. "bee" in row 1 is chosen before "bird" in row 2.
    ClickRow(3);
    QTest::keyClick(window.lstCount, Qt::Key_B);
    EXPECT_EQ(window.lstCount->currentIndex().row(), 1);
    EXPECT_FALSE(window.Selected(3)) << "a letter starts the choice afresh";
}

// A row of plain texts hands the owner its text, but a row of weekdays or months hands over a
// number that a search can use, not the name that is shown.
TEST_F(CountWindowTest, DoubleClickPassesTheRowToTheOwnerAndDeselectsIt) {
    Count(Texts(), {"heron", "owl"});
    DoubleClickRow(1);
    EXPECT_EQ(owner.found, (std::vector<QString>{"owl"}));
    EXPECT_FALSE(window.Selected(1));

    CountSettings weekdays;
    weekdays.DataType = CountDataType::kDate;
    weekdays.Group = true;
    weekdays.ShowZeroCounts = true;
    // The tally starts empty and the date goes in by AddValue afterwards, so the list needs
    // another RefreshList before the count of 1 can be read.
    Count(weekdays, {});
    window.AddValue(QDateTime(QDate(2024, 6, 8), QTime(9, 0), Qt::UTC), QString());  // Saturday
    window.RefreshList();
    EXPECT_EQ(window.ItemCount(5), QStringLiteral("1"));
    // The rows run from Monday in row 0 to Sunday in row 6, while the numbers handed over run from
    // Sunday as 1. Row 5, Saturday, therefore gives 7, and row 6 gives 1.
    DoubleClickRow(5);
    DoubleClickRow(6);
    EXPECT_EQ(owner.found, (std::vector<QString>{"owl", "7", "1"}))
        << "the engine's weekdays run from Sunday 1";

    weekdays.DateGroup = DateGrouping::kMonth;
    Count(weekdays, {});
    // Months need no such shift: row 11 is December and gives 12.
    DoubleClickRow(11);
    EXPECT_EQ(owner.found.back(), QStringLiteral("12"));
}

TEST_F(CountWindowTest, DoubleClickWithoutACurrentRowDoesNothing) {
    Count(Texts(), {"owl"});
    window.lstCount->setCurrentIndex(QModelIndex());
    // The handler is called directly, because a real double-click on a row would make that row
    // current first.
    window.lstCount_DblClick();
    EXPECT_TRUE(owner.found.empty());
}

// The two ways of closing differ. The user's close hides the window, reports to the owner and
// keeps the count of 2; CloseList empties the list and reports nothing, yet the tally survives it,
// since a RefreshList brings the row back.
TEST_F(CountWindowTest, TheUsersCloseHidesTheWindowAndTellsTheOwner) {
    Count(Texts(), {"owl", "owl"});
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(owner.closings, 1);
    window.show();
    window.RefreshList();
    ASSERT_EQ(window.ListCount(), 1);
    EXPECT_EQ(window.ItemCount(0), QStringLiteral("2")) << "the tally stays";

    window.CloseList();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.ListCount(), 0) << "the program's close drops the rows";
    EXPECT_EQ(owner.closings, 1) << "and tells nobody";
    window.RefreshList();
    EXPECT_EQ(window.ListCount(), 1);
}

// The list keeps 8 pixels free on each side, so a window of 400 by 300 gives a list of 384 by 284.
// The width is waited for because the new layout may arrive with a later event.
TEST_F(CountWindowTest, ResizingKeepsTheMarginsAndRedrawsTheLeaders) {
    Count(Texts(), {"owl"});
    const QString narrow = RowText(0);
    window.resize(400, 300);
    QTRY_COMPARE(window.lstCount->width(), 400 - 2 * 8);
    EXPECT_EQ(window.lstCount->x(), 8);
    EXPECT_EQ(window.lstCount->height(), 300 - 2 * 8);
    EXPECT_GT(RowText(0).size(), narrow.size());
    // At 10 pixels the margins alone need 16, which would leave a width of -6; the list is held at
    // 3 or more instead.
    window.resize(10, 10);
    QTRY_VERIFY(window.lstCount->width() >= 3);
}

TEST_F(CountWindowTest, ARowsSearchIsFoundFromTheItemFindFieldIsGiven) {
    CountSettings weekdays;
    weekdays.DataType = CountDataType::kDate;
    weekdays.Group = true;
    Count(weekdays, {});
    const CountedField field{QStringLiteral("Field7"), FieldKind::kDate, jet::JetType::Date};
    // ItemCondition takes the text of an item, not a row number. Weekday 7 becomes a condition on
    // the field, while 9 is no weekday and gives an empty string.
    EXPECT_EQ(window.ItemCondition(QStringLiteral("7"), field),
              QStringLiteral("DATEPART(\"w\", [Field7]) = 7"));
    EXPECT_EQ(window.ItemCondition(QStringLiteral("9"), field), QString());

    CountSettings ranges;
    ranges.DataType = CountDataType::kNumber;
    ranges.Group = true;
    ranges.BottomOfRange = 0;
    ranges.SizeOfInterval = 10;
    ranges.NumberOfGroups = 2;
    ranges.ShowZeroCounts = true;
    // Count does not pass these four on, so they are set on the window here, before the tally is
    // built.
    window.SetBottomOfRange(0);
    window.SetSizeOfInterval(10);
    window.SetNumberOfGroups(2);
    window.SetFormatString(QStringLiteral("General Number"));
    Count(ranges, {});
    const CountedField number{QStringLiteral("Field8"), FieldKind::kDecimalNumber,
                              jet::JetType::Double};
    // The upper bound is the start of the next range and is left out of this one, so a value such
    // as 19.5 still belongs to "10 - 19". ItemBounds gives the same limits for row 1: 0 + 1 * 10 =
    // 10 up to 20.
    EXPECT_EQ(window.ItemCondition(QStringLiteral("10 - 19"), number),
              QStringLiteral("[Field8] >= 10 AND [Field8] < 20"));
    ASSERT_TRUE(window.ItemBounds(1).has_value());
    EXPECT_EQ(window.ItemBounds(1)->Lower, 10);
    EXPECT_EQ(window.ItemBounds(1)->Upper, 20);
    EXPECT_TRUE(window.Grouped());
}

namespace {

// Tallies whose rows the window draws, each at two widths of the window.
struct TallyCase {
    // Written into the heading line of the case, so changing it changes the text that is compared
    // with the stored rows.
    const char* name;
    CountSettings settings;
    QStringList added;
    // Taken away one at a time after the texts in added have been counted.
    QStringList removed;
};

// One set of values serves both numbers and dates. For numbers it makes five ranges of ten from 0
// up to 50, so in the "ranges" case 49.99 falls in the last one, while 50 and -1 lie outside.
CountSettings Grouped(int32_t dataType, int32_t dateGroup = DateGrouping::kWeekday) {
    CountSettings settings;
    settings.DataType = dataType;
    settings.Group = true;
    settings.DateGroup = dateGroup;
    settings.ShowZeroCounts = true;
    settings.BottomOfRange = 0;
    settings.SizeOfInterval = 10;
    settings.NumberOfGroups = 5;
    settings.FormatString = QStringLiteral("General Number");
    return settings;
}

CountSettings Numbers() {
    CountSettings settings;
    settings.DataType = CountDataType::kNumber;
    return settings;
}

CountSettings ZeroCountsShown() {
    CountSettings settings;
    settings.ShowZeroCounts = true;
    return settings;
}

// Gives 120 different words, since 37 and 120 share no factor and i * 37 % 120 therefore meets
// each number from 0 to 119 once. Word i comes i % 13 + 1 times: for i = 12 it is "word 84", 13
// times. The counts thus have one or two digits, and the words arrive out of order.
QStringList ManyWords() {
    QStringList words;
    for (int i = 0; i < 120; ++i) {
        for (int n = 0; n <= i % 13; ++n) words << QStringLiteral("word %1").arg(i * 37 % 120);
    }
    return words;
}

// The rows are compared line by line in this order, first for all cases at 260 pixels and then at
// 400, so a case added or moved here needs the same change in both parts of count-rows.txt.
const TallyCase kTallies[] = {
    {"texts, letter case merged and split at commas",
     CountSettings{},
     {"wren", "Owl", "owl", "OWL", "ant", "cat, dog,fish", "cat,", " cat", "Émile", "ÉMILE",
      "a very long name that fills the whole row", "iiiiiiii", "WWWWWWWW", "x"},
     {}},
    {"numbers in their order", Numbers(), {"10", "9", "2.5", "9", "100000", "abc"}, {}},
    {"zero counts hidden", CountSettings{}, {"owl", "wren", "heron", "heron"}, {"owl", "heron"}},
    {"zero counts shown", ZeroCountsShown(), {"owl", "wren", "heron", "heron"}, {"owl", "heron"}},
    {"ranges", Grouped(CountDataType::kNumber), {"0", "9.99", "49.99", "50", "-1", "12", "12"}, {}},
    {"weekdays",
     Grouped(CountDataType::kDate),
     {"8 June 2024", "9 June 2024", "1 January 1900"},
     {}},
    {"months",
     Grouped(CountDataType::kDate, DateGrouping::kMonth),
     {"8 June 2024", "25 December 1999"},
     {}},
    {"many counts", CountSettings{}, ManyWords(), {}},
};

}  // namespace

// The rows drawn for each tally, compared with the rows the window drew when each row was an
// item of its own (tests/data/cards/count-rows.txt): the same texts, dot leaders and counts.
// The leaders are measured in the window's font, Arial, which is Liberation Sans here.
TEST_F(CountWindowTest, RowsAreDrawnAsTheyWereBefore) {
    // The number of dots depends on the width of the letters, so another font would make the
    // comparison fail at some row of dots without saying why.
    ASSERT_EQ(QFontInfo(window.lstCount->font()).family(), QStringLiteral("Liberation Sans"));
    QString drawn;
    for (const int width : {260, 400}) {
        window.resize(width, 300);
        // The dots are laid out for the width of the list, so the rows must not be read before the
        // resize has reached it.
        QTRY_COMPARE(window.lstCount->width(), width - 16);
        for (const TallyCase& tally : kTallies) {
            window.SetShowZeroCounts(tally.settings.ShowZeroCounts);
            window.SetBottomOfRange(tally.settings.BottomOfRange);
            window.SetSizeOfInterval(tally.settings.SizeOfInterval);
            window.SetNumberOfGroups(tally.settings.NumberOfGroups);
            window.SetFormatString(tally.settings.FormatString);
            Count(tally.settings, tally.added);
            // These removals come after the refresh inside Count, hence the second one below. In
            // the zero count cases "owl" falls from 1 to 0 and "heron" from 2 to 1.
            for (const QString& text : tally.removed) window.RemoveItem(text, true);
            window.RefreshList();
            drawn +=
                QStringLiteral("# %1 at %2 pixels\n").arg(QLatin1String(tally.name)).arg(width);
            const QAbstractItemModel* rows = window.lstCount->model();
            for (int row = 0; row < rows->rowCount(); ++row)
                drawn += rows->data(rows->index(row, 0)).toString() + u'\n';
        }
    }
    QFile golden(QStringLiteral(TABULON_TEST_DATA "/cards/count-rows.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n');
    const QStringList lines = drawn.split(u'\n');
    // Runs to the longer of the two lists; value(i) gives an empty string past the end, so a
    // surplus row on either side shows up as a difference. The first difference ends the test.
    for (qsizetype i = 0; i < std::max(expected.size(), lines.size()); ++i) {
        ASSERT_EQ(lines.value(i), expected.value(i)) << "line " << i + 1 << " of count-rows.txt";
    }
}

namespace {

// A count window whose texts are measured at 100 twips a character, each measuring counted.
class LongCountWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(260, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Showing the window may already have measured texts, so the counting starts from here.
        measured = 0;
    }

    // The rows in view, drawn now.
    int DrawRows() {
        // repaint draws at once, where update would leave the drawing to a later event and the
        // count would be read too early.
        window.lstCount->viewport()->repaint();
        // For example, rows of 16 pixels in a viewport of 280 give 17 whole rows and a bound of
        // 19. The max(1, ...) below keeps an empty rectangle from causing a division by zero.
        const int rowHeight =
            window.lstCount->visualRect(window.lstCount->model()->index(0, 0)).height();
        // The rows wholly in view, and one in part at the top and at the bottom.
        return window.lstCount->viewport()->height() / std::max(1, rowHeight) + 2;
    }

    // Declared before the window, whose measuring function writes to it, so that it has its value
    // before the window is constructed.
    int measured = 0;
    frmCount window{nullptr, [this](const QString& text) {
                        ++measured;
                        return 100.0 * text.size();
                    }};
};

}  // namespace

// 100,000 values are listed, chosen and read back; a row's text is made only for the rows
// drawn or read.
TEST_F(LongCountWindowTest, AHundredThousandRowsAreListedMeasuringOnlyTheRowsDrawn) {
    constexpr int kValues = 100000;
    window.ClearForKeywords();
    // 7919 shares no factor with 100,000, so each number comes exactly once but out of order: i =
    // 1 gives "pupil 007919". The zeros in front make the order of the texts the order of the
    // numbers.
    for (int i = 0; i < kValues; ++i)
        window.AddItem(QStringLiteral("pupil %1").arg((i * 7919) % kValues, 6, 10, QChar(u'0')),
                       true);
    window.SortKeywords();
    window.RefreshList();
    ASSERT_EQ(window.ListCount(), kValues);
    int inView = DrawRows();
    EXPECT_LE(measured, inView + 1) << "the rows in view and their count, not every row";
    EXPECT_EQ(window.lstCount->model()->index(0, 0).data().toString(),
              QStringLiteral("pupil 000000") + QString(20, u'.') + QStringLiteral("1"));

    window.lstCount->setFocus();
    QTest::mouseClick(window.lstCount->viewport(), Qt::LeftButton, {},
                      window.lstCount->visualRect(window.lstCount->model()->index(2, 0)).center());
    EXPECT_TRUE(window.Selected(2));
    QTest::keyClick(window.lstCount, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(window.lstCount->currentIndex().row(), kValues - 1);
    // measured is not reset between the drawings, so the bound grows by one screenful each time.
    // Jumping to the last row must cost no more than the rows drawn there.
    inView += DrawRows();
    EXPECT_LE(measured, inView + 1);
    EXPECT_EQ(window.ItemText(kValues - 1), QStringLiteral("pupil 099999"));
    EXPECT_EQ(window.ItemCount(kValues - 1), QStringLiteral("1"));

    QTest::keyClick(window.lstCount, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window.Selected(0) && window.Selected(kValues / 2) && window.Selected(kValues - 1));
    // No row begins with x: every row's text is looked at, none is made.
    QTest::keyClick(window.lstCount, Qt::Key_X);
    EXPECT_FALSE(window.Selected(0)) << "a letter starts the choice afresh";
    // With no match the current row stays where it was, although the selection has been dropped.
    EXPECT_EQ(window.lstCount->currentIndex().row(), kValues - 1);
    inView += DrawRows();
    EXPECT_LE(measured, inView + 1);

    // A resize lays the leaders out again, for the rows in view.
    measured = 0;
    window.resize(400, 300);
    QTRY_COMPARE(window.lstCount->width(), 400 - 16);
    // EXPECT_LE takes measured by reference, so the value compared is the one after DrawRows has
    // drawn the rows.
    EXPECT_LE(measured, DrawRows() + 1);
    // The list is 140 pixels wider, which at 15 twips a pixel is 2100 twips, room for 21 more dots
    // of 100 twips: 20 + 21 = 41.
    EXPECT_EQ(window.lstCount->model()->index(0, 0).data().toString().count(u'.'), 41);
}
