/*
 * Checks how a graph is filled from sheet cells, either by plotting a label column against a value
 * column or by counting one column's contents. The fixture types texts into the cells, sets up a
 * slot over a range of rows, refreshes, and reads the result back from the graph's data. Counting
 * groups numbers into classes drawn as a histogram, and tallies texts one by one. Other tests call
 * the helpers directly, for the chooser defaults, the row range, and the links that ask for a
 * refill when a cell changes.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>

#include "chart/engine/Graph.h"
#include "sheet/model/SheetModel.h"
#include "sheet/windows/SheetGraphs.h"

namespace {

using SheetGraphs::CountEntry;

// A sheet with its cells and one graph slot over them.
class SheetGraph : public ::testing::Test {
  protected:
    // The slot holds a plain pointer, so graph is declared before slot and outlives it.
    SheetGraph() { slot.Graph = &graph; }

    // A failed ASSERT here leaves this helper but not the test that called it, so later lines
    // still run.
    void Enter(int row, int col, const QString& text) {
        ASSERT_TRUE(cells.EnterCellText(row, col, text));
    }
    void Column(int col, int first, const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i) Enter(first + i, col, texts[i]);
    }
    // Rows first to last are both included. The closing zeros are the visible corner, which
    // matters to placement alone.
    void Slot(int labelCol, int valueCol, int first, int last, bool showLabels, bool countMode,
              int32_t groups = 5) {
        SheetGraphs::SetUpSlot(slot, labelCol, valueCol, showLabels, countMode, groups,
                               {static_cast<int16_t>(first), static_cast<int16_t>(last)}, 0, 0);
        slot.InUse = true;
    }
    // Returns 0 on success, otherwise the id of a message. An empty path stands for a sheet not
    // yet saved.
    int32_t Refresh(const QString& path = QString()) {
        return SheetGraphs::RefreshGraph(slot, cells, graph, path);
    }
    // Rows past the data read back as an empty label and 0, since toInt gives 0 for empty text.
    // Callers therefore check the row after the last one separately.
    std::vector<CountEntry> Table(int items) {
        std::vector<CountEntry> entries;
        for (int i = 0; i < items; ++i) {
            entries.push_back({graph.Data(i, 0), static_cast<int16_t>(graph.Data(i, 1).toInt())});
        }
        return entries;
    }
    bool Histogram() { return graph.GraphDataText().contains("BarType = Histogram"); }

    SheetModel cells;
    Graph graph;
    GraphSlot slot;
};

QStringList Numbers(int from, int to) {
    QStringList texts;
    for (int i = from; i <= to; ++i) texts << QString::number(i);
    return texts;
}

}  // namespace

TEST_F(SheetGraph, IntegersGroupIntoWholeClassesAsAHistogram) {
    Column(1, 1, Numbers(1, 100));
    Slot(1, 2, 1, 100, false, true, 5);
    EXPECT_EQ(0, Refresh());
    EXPECT_TRUE(Histogram());
    const std::vector<CountEntry> expected = {
        {"1 - 20", 20}, {"21 - 40", 20}, {"41 - 60", 20}, {"61 - 80", 20}, {"81 - 100", 20}};
    EXPECT_EQ(expected, Table(5));
    EXPECT_EQ(QString(), graph.Data(5, 0));

    // The classes' edges: 20 is the last of the first class, 100 the last of the fifth.
    const auto counts = SheetGraphs::GroupNumbers(cells, 1, 1, 100, 5);
    // Keeps the same lowest and highest values, 1 and 100, so the classes match those above while
    // each edge can be counted alone: 1 and 20 fall in the first, 21 in the second, 100 in the
    // fifth.
    SheetModel edges;
    for (const auto& [row, text] : {std::pair{1, "1"}, {2, "20"}, {3, "21"}, {4, "100"}}) {
        edges.EnterCellText(row, 1, text);
    }
    const auto edgeCounts = SheetGraphs::GroupNumbers(edges, 1, 1, 4, 5);
    ASSERT_EQ(5U, edgeCounts.Entries.size());
    EXPECT_EQ(counts.Entries[0].Label, edgeCounts.Entries[0].Label);
    const int16_t perClass[] = {2, 1, 0, 0, 1};
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(perClass[k], edgeCounts.Entries[k].Count) << k;
}

TEST_F(SheetGraph, DecimalsGroupOnTheirShownDigits) {
    Column(1, 1, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"});
    const auto result = SheetGraphs::GroupNumbers(cells, 1, 1, 9, 4);
    // 0.7 lies on the third class's lower edge and is counted there, not in the second.
    const std::vector<CountEntry> expected = {
        {"0.1 - 0.3", 3}, {"0.4 - 0.6", 3}, {"0.7 - 0.9", 3}, {"1 - 1.2", 0}};
    EXPECT_EQ(expected, result.Entries);
    EXPECT_EQ(0, result.MessageId);
}

TEST_F(SheetGraph, GroupingNeedsTwoDifferentValues) {
    struct Row {
        const char* name;
        QStringList texts;
    };
    const Row rows[] = {{"one value", {"4", "4", "4"}}, {"no cells", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SheetModel sheet;
        for (int i = 0; i < row.texts.size(); ++i) sheet.EnterCellText(i + 1, 1, row.texts[i]);
        const auto result = SheetGraphs::GroupNumbers(sheet, 1, 1, 3, 5);
        EXPECT_EQ(SheetGraphs::kInvalidGroupRange, result.MessageId);
        EXPECT_TRUE(result.Entries.empty());
    }
    // The graph keeps its old data.
    Column(1, 1, {"4", "4"});
    // Seeds a value that must survive: a refresh that cannot group has to report it before
    // touching the graph.
    graph.SetData(0, 0, "old");
    Slot(1, 1, 1, 2, false, true);
    EXPECT_EQ(SheetGraphs::kInvalidGroupRange, Refresh());
    EXPECT_EQ("old", graph.Data(0, 0));
}

TEST_F(SheetGraph, GroupCountsAreHeldWithinTheTable) {
    EXPECT_EQ(1, SheetGraphs::ClampGroups(0));
    EXPECT_EQ(1, SheetGraphs::ClampGroups(-3));
    EXPECT_EQ(10, SheetGraphs::ClampGroups(10));
    EXPECT_EQ(40, SheetGraphs::ClampGroups(41));
    Column(1, 1, Numbers(1, 10));
    // GroupNumbers applies the limits of 1 and 40 itself, so callers may pass an unchecked count.
    // Ten numbers still give 40 classes, many of them empty.
    EXPECT_EQ(1U, SheetGraphs::GroupNumbers(cells, 1, 1, 10, 0).Entries.size());
    EXPECT_EQ(40U, SheetGraphs::GroupNumbers(cells, 1, 1, 10, 500).Entries.size());
}

TEST_F(SheetGraph, TextsCountIgnoringCaseInOrderOfFirstAppearance) {
    // The first spelling met becomes the label. Once the column holds texts, the blank and the
    // number 5 are left out of the count.
    Column(1, 1, {"Red", "red", "Blue", "", "5"});
    Slot(1, 2, 1, 5, false, true);
    EXPECT_EQ(0, Refresh());
    const std::vector<CountEntry> expected = {{"Red", 2}, {"Blue", 1}};
    EXPECT_EQ(expected, Table(2));
    EXPECT_EQ(QString(), graph.Data(2, 0));
    EXPECT_FALSE(Histogram());
}

TEST_F(SheetGraph, CountingStopsAtFortyTexts) {
    for (int i = 1; i <= 45; ++i) Enter(i, 1, QStringLiteral("T%1").arg(i));
    // The message comes together with the first 40 entries, not instead of them.
    const auto result = SheetGraphs::CountTexts(cells, 1, 1, 45);
    EXPECT_EQ(SheetGraphs::kTooManyTexts, result.MessageId);
    ASSERT_EQ(40U, result.Entries.size());
    EXPECT_EQ("T40", result.Entries.back().Label);
}

TEST_F(SheetGraph, FirstRowLabelsTheAxes) {
    Column(1, 3, {"Month", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul"});
    Column(2, 3, {"Rain", "1", "2", "3", "4", "5", "6", "7.25"});
    Enter(11, 1, "Aug");
    // Row 3 gives the axis names, leaving rows 4 to 10 as seven items. "Aug" in row 11 lies just
    // past the range and must not appear.
    Slot(1, 2, 3, 10, true, false);
    EXPECT_EQ(0, Refresh());
    EXPECT_EQ("Month", graph.HorizontalAxisLabel());
    EXPECT_EQ("Rain", graph.VerticalAxisLabel());
    EXPECT_EQ("Jan", graph.Data(0, 0));
    EXPECT_EQ("Jul", graph.Data(6, 0));
    EXPECT_EQ("7.25", graph.Data(6, 1));
    EXPECT_EQ(QString(), graph.Data(7, 0));
    EXPECT_EQ(7, graph.NoOfItems());

    // In count mode the vertical axis shows tallies, so "Rain" no longer fits it.
    Slot(1, 2, 3, 10, true, true);
    Refresh();
    EXPECT_EQ("Count", graph.VerticalAxisLabel());
}

TEST_F(SheetGraph, ValuesGoInWithAPointWhateverTheLocale) {
    Column(1, 1, {"a", "b"});
    Column(2, 1, {"1.5", "=1/4"});
    Slot(1, 2, 1, 2, false, false);
    // Holds the current default so it can be put back before the checks; otherwise a German
    // default would leak into later tests. The cells are typed before the switch, so the comma
    // locale affects just the refresh.
    const QLocale pinned;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Refresh();
    QLocale::setDefault(pinned);
    EXPECT_EQ("1.5", graph.Data(0, 1));
    EXPECT_EQ("0.25", graph.Data(1, 1));
}

TEST_F(SheetGraph, TitleIsTheFilesTitleOnceSaved) {
    Slot(1, 2, 1, 2, false, false);
    Refresh();
    EXPECT_EQ("Gridora Graph", graph.GraphTitle());
    // The directory and extension are dropped from the path.
    Refresh("/home/user/Results.tbg");
    EXPECT_EQ("Results", graph.GraphTitle());
}

TEST(SheetGraphs, ChoosersFollowTheSelection) {
    struct Row {
        const char* name;
        int row, col, rowSel, colSel;
        SheetGraphs::ChooserSetup expected;
    };
    // A single cell offers all 26 columns, starting at 1 and 2. Several rows of one column can
    // only be counted, so both choosers hold that column. Right to left, the limits are sorted to
    // 2 and 5, but the label stays with column 5, given first.
    const Row rows[] = {
        {"single cell", 4, 3, 4, 3, {1, 26, 1, 2, false}},
        {"rows of one column", 2, 3, 9, 3, {3, 3, 3, 3, true}},
        {"two columns", 2, 2, 9, 3, {2, 3, 2, 3, false}},
        {"columns right to left", 2, 5, 2, 2, {2, 5, 5, 2, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto setup = SheetGraphs::PrepareChoosers(row.row, row.col, row.rowSel, row.colSel);
        EXPECT_EQ(row.expected.Minimum, setup.Minimum);
        EXPECT_EQ(row.expected.Maximum, setup.Maximum);
        EXPECT_EQ(row.expected.LabelColumn, setup.LabelColumn);
        EXPECT_EQ(row.expected.ValueColumn, setup.ValueColumn);
        EXPECT_EQ(row.expected.Count, setup.Count);
    }
}

TEST(SheetGraphs, RowsComeFromTheSelectionOrTheWholeSheet) {
    EXPECT_EQ(3, SheetGraphs::GraphRows(10, 3).First);
    EXPECT_EQ(10, SheetGraphs::GraphRows(10, 3).Last);
    // Equal rows count as no selection, so the whole sheet is used rather than row 5 alone.
    EXPECT_EQ(1, SheetGraphs::GraphRows(5, 5).First);
    EXPECT_EQ(256, SheetGraphs::GraphRows(5, 5).Last);
}

TEST_F(SheetGraph, LinkedCellsAskForARefillUntilUnlinked) {
    Slot(1, 3, 2, 6, false, false);
    SheetGraphs::LinkCells(cells, slot, 2);
    EXPECT_EQ(1U, cells.Cell(4, 1).Dependents.size());
    EXPECT_EQ(1U, cells.Cell(6, 3).Dependents.size());
    QSignalSpy refills(&cells, &SheetModel::GraphRefreshNeeded);
    struct Row {
        const char* name;
        int row, col;
        bool refills;
    };
    const Row rows[] = {{"label column", 2, 1, true},
                        {"value column", 6, 3, true},
                        {"between the columns", 3, 2, false},
                        {"below the range", 7, 1, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        refills.clear();
        Enter(row.row, row.col, "12");
        // Has to be an ASSERT: with no signal caught, the front() below would read from an empty
        // list.
        ASSERT_EQ(row.refills ? 1 : 0, refills.count());
        if (row.refills) {
            // The signal carries the number given to LinkCells, which tells the receiver which
            // graph to refill.
            EXPECT_EQ(2, refills.front().front().toInt());
        }
    }
    SheetGraphs::UnlinkCells(cells, slot, 2);
    refills.clear();
    Enter(2, 1, "13");
    EXPECT_EQ(0, refills.count());
    EXPECT_TRUE(cells.Cell(6, 3).Dependents.empty());
}

TEST_F(SheetGraph, NewSlotsSitInFromTheVisibleCorner) {
    // The rectangle starts 2000 twips in from the corner on both axes and is 5000 square: 1200 +
    // 2000 is 3200, and 3200 + 5000 is 8200. The 0 groups become 1.
    SheetGraphs::SetUpSlot(slot, 1, 2, true, false, 0, {1, 256}, 1200, 600);
    EXPECT_EQ((SheetRect{3200, 2600, 8200, 7600}), slot.Rect());
    EXPECT_EQ(1, slot.Groups);
    EXPECT_EQ((CellRef{256, 1}), slot.LabelEnd);
    EXPECT_EQ((CellRef{1, 2}), slot.ValueStart);
}

TEST_F(SheetGraph, HugeValuesGroupWithoutOverflow) {
    // Typed numbers stop at the 32-bit range; formulas reach further.
    Column(1, 1, {"1.5", "=1E+300", "=-1E+300"});
    const auto result = SheetGraphs::GroupNumbers(cells, 1, 1, 3, 4);
    EXPECT_EQ(0, result.MessageId);
    ASSERT_EQ(4U, result.Entries.size());
    int total = 0;
    for (const CountEntry& entry : result.Entries) total += entry.Count;
    EXPECT_EQ(3, total);
    // The extremes must land in the outer classes. 1.5 sits beside the border of the middle two,
    // at about 0, so it is checked through the total alone.
    EXPECT_EQ(1, result.Entries.front().Count);
    EXPECT_EQ(1, result.Entries.back().Count);
}
