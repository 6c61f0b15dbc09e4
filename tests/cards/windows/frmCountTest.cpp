#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFontInfo>
#include <QListWidget>
#include <QTest>

#include "cards/model/CountTestSupport.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/frmCount.h"

namespace {

class CountWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.SetFormOwner(&owner);
        window.resize(260, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void Count(const CountSettings& settings, const QStringList& texts) {
        window.SetDataType(settings.DataType);
        window.SetGroup(settings.Group);
        window.SetDateGroup(settings.DateGroup);
        window.SetShowZeroCounts(settings.ShowZeroCounts);
        window.Clear();
        for (const QString& text : texts) window.AddItem(text, true);
        window.SortKeywords();
        window.RefreshList();
    }

    QRect RowRect(int row) { return window.lstCount->visualItemRect(window.lstCount->item(row)); }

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

    CountCardFile file;
    FakeCountOwner owner{file.File()};
    frmCount window;
};

CountSettings Texts() {
    return CountSettings{};
}

}  // namespace

TEST_F(CountWindowTest, RowsShowTheTextDotLeadersAndTheCountInOrder) {
    Count(Texts(), {"wren", "Owl", "owl", "ant", "a very long name that fills the whole row"});
    ASSERT_EQ(window.ListCount(), 4);
    const QStringList texts = {window.ItemText(0), window.ItemText(1), window.ItemText(2),
                               window.ItemText(3)};
    EXPECT_EQ(texts,
              (QStringList{"a very long name that fills the whole row", "ant", "Owl", "wren"}));
    EXPECT_EQ(window.ItemCount(2), QStringLiteral("2"));
    const QString owlRow = window.lstCount->item(2)->text();
    EXPECT_TRUE(owlRow.startsWith(QStringLiteral("Owl.."))) << owlRow.toStdString();
    EXPECT_TRUE(owlRow.endsWith(QStringLiteral(".2")));
    EXPECT_EQ(window.lstCount->item(0)->text(),
              QStringLiteral("a very long name that fills the whole row1"))
        << "a row wider than the list gets no dots";
    // The leaders fill the row: a shorter text gets more dots.
    EXPECT_GT(window.lstCount->item(1)->text().count(u'.'), owlRow.count(u'.'));
}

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

TEST_F(CountWindowTest, DoubleClickPassesTheRowToTheOwnerAndDeselectsIt) {
    Count(Texts(), {"heron", "owl"});
    DoubleClickRow(1);
    EXPECT_EQ(owner.found, (std::vector<QString>{"owl"}));
    EXPECT_FALSE(window.Selected(1));

    CountSettings weekdays;
    weekdays.DataType = CountDataType::kDate;
    weekdays.Group = true;
    weekdays.ShowZeroCounts = true;
    Count(weekdays, {});
    window.AddValue(QDateTime(QDate(2024, 6, 8), QTime(9, 0), Qt::UTC), QString());  // Saturday
    window.RefreshList();
    EXPECT_EQ(window.ItemCount(5), QStringLiteral("1"));
    DoubleClickRow(5);
    DoubleClickRow(6);
    EXPECT_EQ(owner.found, (std::vector<QString>{"owl", "7", "1"}))
        << "the engine's weekdays run from Sunday 1";

    weekdays.DateGroup = DateGrouping::kMonth;
    Count(weekdays, {});
    DoubleClickRow(11);
    EXPECT_EQ(owner.found.back(), QStringLiteral("12"));
}

TEST_F(CountWindowTest, DoubleClickWithoutACurrentRowDoesNothing) {
    Count(Texts(), {"owl"});
    window.lstCount->setCurrentItem(nullptr);
    window.lstCount_DblClick();
    EXPECT_TRUE(owner.found.empty());
}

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

TEST_F(CountWindowTest, ResizingKeepsTheMarginsAndRedrawsTheLeaders) {
    Count(Texts(), {"owl"});
    const QString narrow = window.lstCount->item(0)->text();
    window.resize(400, 300);
    QTRY_COMPARE(window.lstCount->width(), 400 - 2 * 8);
    EXPECT_EQ(window.lstCount->x(), 8);
    EXPECT_EQ(window.lstCount->height(), 300 - 2 * 8);
    EXPECT_GT(window.lstCount->item(0)->text().size(), narrow.size());
    window.resize(10, 10);
    QTRY_VERIFY(window.lstCount->width() >= 3);
}

TEST_F(CountWindowTest, ARowsSearchIsFoundFromTheItemFindFieldIsGiven) {
    CountSettings weekdays;
    weekdays.DataType = CountDataType::kDate;
    weekdays.Group = true;
    Count(weekdays, {});
    const CountedField field{QStringLiteral("Field7"), FieldKind::kDate, jet::JetType::Date};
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
    window.SetBottomOfRange(0);
    window.SetSizeOfInterval(10);
    window.SetNumberOfGroups(2);
    window.SetFormatString(QStringLiteral("General Number"));
    Count(ranges, {});
    const CountedField number{QStringLiteral("Field8"), FieldKind::kDecimalNumber,
                              jet::JetType::Double};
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
    const char* name;
    CountSettings settings;
    QStringList added;
    QStringList removed;
};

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

QStringList ManyWords() {
    QStringList words;
    for (int i = 0; i < 120; ++i) {
        for (int n = 0; n <= i % 13; ++n) words << QStringLiteral("word %1").arg(i * 37 % 120);
    }
    return words;
}

const TallyCase kTallies[] = {
    {"texts, letter case merged and split at commas",
     CountSettings{},
     {"wren", "Owl", "owl", "OWL", "ant", "cat, dog,fish", "cat,", " cat", "Émile", "ÉMILE",
      "a very long name that fills the whole row", "iiiiiiii", "WWWWWWWW", "x"},
     {}},
    {"numbers in their order",
     CountSettings{.DataType = CountDataType::kNumber},
     {"10", "9", "2.5", "9", "100000", "abc"},
     {}},
    {"zero counts hidden", CountSettings{}, {"owl", "wren", "heron", "heron"}, {"owl", "heron"}},
    {"zero counts shown",
     CountSettings{.ShowZeroCounts = true},
     {"owl", "wren", "heron", "heron"},
     {"owl", "heron"}},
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
    ASSERT_EQ(QFontInfo(window.lstCount->font()).family(), QStringLiteral("Liberation Sans"));
    QString drawn;
    for (const int width : {260, 400}) {
        window.resize(width, 300);
        QTRY_COMPARE(window.lstCount->width(), width - 16);
        for (const TallyCase& tally : kTallies) {
            window.SetShowZeroCounts(tally.settings.ShowZeroCounts);
            window.SetBottomOfRange(tally.settings.BottomOfRange);
            window.SetSizeOfInterval(tally.settings.SizeOfInterval);
            window.SetNumberOfGroups(tally.settings.NumberOfGroups);
            window.SetFormatString(tally.settings.FormatString);
            Count(tally.settings, tally.added);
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
    for (qsizetype i = 0; i < std::max(expected.size(), lines.size()); ++i) {
        ASSERT_EQ(lines.value(i), expected.value(i)) << "line " << i + 1 << " of count-rows.txt";
    }
}
