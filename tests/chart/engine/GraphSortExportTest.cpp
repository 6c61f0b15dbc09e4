/*
 * Checks how a graph sorts its data table and how it exports its picture as an enhanced metafile,
 * to a file or to the clipboard. The sort tests fill a graph, sort it on a column and read the
 * cells back through the new row order. The export tests draw a small chart, check the metafile's
 * header fields and turn its bytes into SVG, so that the texts in the picture can be searched for.
 * The clipboard is shared by the whole process, so the tests that use it first put it in a known
 * state.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdlib>
#include <vector>

#include "GraphTestSupport.h"
#include "chart/engine/Graph.h"
#include "chart/engine/MetaFileClipboard.h"
#include "chart/engine/MetaFilePicture.h"
#include "common/EmfToSvg.h"
#include "common/TestSupport.h"
#include "platform/base/AppError.h"

using Peer = GraphTestPeer;

namespace {

using Column = std::vector<QString>;

// The graph with the texts in rows 0 onwards of the column, and each row's label in column 0
// telling which row it came from.
void FillColumn(Graph& graph, int column, const Column& texts) {
    for (size_t r = 0; r < texts.size(); ++r) {
        const int row = static_cast<int>(r);
        graph.SetData(row, column, texts[r]);
        // When column 0 is the one being sorted, it already holds the texts, and a label would
        // overwrite them.
        if (column != 0) graph.SetData(row, 0, "row" + QString::number(row));
    }
}

Column ReadColumn(const Graph& graph, int column, size_t count) {
    Column texts;
    for (size_t r = 0; r < count; ++r) texts.push_back(graph.Data(static_cast<int>(r), column));
    return texts;
}

// A small bar chart with a title.
void MakeWeeklyGraph(Graph& graph) {
    graph.SetGraphTitle("Weekly");
    graph.SetData(0, 0, "Mon");
    graph.SetData(0, 1, "3");
    graph.SetData(1, 0, "Tue");
    graph.SetData(1, 1, "5");
}

// Metafile fields are little-endian whatever the host, and the offset need not be aligned. The
// caller checks the size first, because four bytes are read from the offset without a bounds test.
uint32_t ReadU32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + offset);
}

}  // namespace

TEST(GraphSort, SortsAscendingOnAColumn) {
    struct Row {
        const char* name;
        int column;
        Column before;
        Column after;
    };
    // An empty cell pins its row: with 5, empty, 3 the values 3 and 5 change places around row 1.
    // Amounts with separators or a currency sign go by value, so 200 comes before 1,500, which a
    // text comparison would reverse.
    const Row rows[] = {
        {"numbers by value", 1, {"10", "9", "100"}, {"9", "10", "100"}},
        {"text without regard to case",
         0,
         {"pear", "Apple", "banana"},
         {"Apple", "banana", "pear"}},
        {"empty cells keep their place", 1, {"5", "", "3"}, {"3", "", "5"}},
        {"numbers with thousands separators by their value", 1, {"1,500", "200"}, {"200", "1,500"}},
        {"currency amounts by their value",
         1,
         {"\u00a31,000", "\u00a390"},
         {"\u00a390", "\u00a31,000"}},
        {"a number and a word compare as text", 1, {"abc", "10"}, {"10", "abc"}},
        {"negative numbers", 2, {"-1", "-10", "0"}, {"-10", "-1", "0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new graph for each case, so no row order or cell is left from the case before.
        Graph graph;
        FillColumn(graph, row.column, row.before);
        graph.SortGraph(row.column);
        EXPECT_EQ(row.after, ReadColumn(graph, row.column, row.after.size()));
    }
}

TEST(GraphSort, RowsMoveWholeAndRestoreWithMinusOne) {
    Graph graph;
    // Row 2 is empty throughout and must stay in the middle while the rows around it move.
    const std::vector<std::array<QString, 5>> table = {
        {"pear", "3", "a", "x", "1"},
        {"Apple", "1", "b", "y", "2"},
        {"", "", "", "", ""},
        {"banana", "2", "c", "z", "3"},
    };
    for (size_t r = 0; r < table.size(); ++r) {
        for (int c = 0; c < 5; ++c)
            graph.SetData(static_cast<int>(r), c, table[r][static_cast<size_t>(c)]);
    }
    graph.SortGraph(0);
    EXPECT_EQ("Apple", graph.Data(0, 0));
    EXPECT_EQ("b", graph.Data(0, 2));
    EXPECT_EQ("2", graph.Data(0, 4));
    // The index maps a shown row to its stored row: Apple was stored in row 1 and is now shown in
    // row 0.
    EXPECT_EQ(1, Peer::SortIndex(graph, 0));
    graph.SortGraph(1);
    EXPECT_EQ("Apple", graph.Data(0, 0));
    EXPECT_EQ("banana", graph.Data(1, 0));

    // Column -1 stands for the order of entry. It brings back the stored order even after two
    // sorts on different columns.
    graph.SortGraph(-1);
    for (size_t r = 0; r < table.size(); ++r) {
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(table[r][static_cast<size_t>(c)], graph.Data(static_cast<int>(r), c));
        }
    }
    for (int r = 0; r < 256; ++r) ASSERT_EQ(r, Peer::SortIndex(graph, r));
}

TEST(GraphSort, MarksDirtyButNotStaleAndIgnoresOtherColumns) {
    Graph graph;
    FillColumn(graph, 1, {"2", "1"});
    // Analysing clears Stale and drawing clears Dirty, so the checks below see only what the sort
    // itself marks.
    graph.NoOfItems();
    graph.hMF();
    // The table has columns 0 to 4 and -1 restores the order, so 5 and -2 lie just outside what a
    // sort accepts.
    for (const int column : {5, -2}) {
        SCOPED_TRACE(column);
        graph.SortGraph(column);
        EXPECT_FALSE(graph.Dirty());
        EXPECT_EQ("2", graph.Data(0, 1));
    }
    graph.SortGraph(1);
    EXPECT_TRUE(graph.Dirty());
    // Sorting changes the picture but not the set of values, so the analysis stays valid.
    EXPECT_FALSE(graph.Stale());
    EXPECT_EQ("1", graph.Data(0, 1));
}

TEST(GraphExport, WritesAnEnhancedMetafileThatAnotherReaderOpens) {
    QTemporaryDir folder;
    Graph graph;
    MakeWeeklyGraph(graph);
    const QString path = folder.filePath("graph.emf");
    graph.ExportGraph(path);
    EXPECT_FALSE(graph.Dirty());  // the picture was brought up to date first
    const QByteArray emf = TestSupport::ReadFile(path);
    ASSERT_GE(emf.size(), 88);
    EXPECT_EQ(1u, ReadU32(emf, 0));            // EMR_HEADER
    EXPECT_EQ(0x464D4520u, ReadU32(emf, 40));  // " EMF"
    // The header stores the length of the whole metafile at offset 48, so a truncated file would
    // not match.
    EXPECT_EQ(static_cast<uint32_t>(emf.size()), ReadU32(emf, 48));
    // The end record takes 20 bytes when it carries no palette, which puts its type field 20 bytes
    // before the end.
    EXPECT_EQ(14u, ReadU32(emf, static_cast<int>(emf.size()) - 20));  // EMR_EOF last
    const QString svg = TestSupport::EmfToSvg(emf);
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_TRUE(svg.contains("Weekly"));
    EXPECT_TRUE(svg.contains("Mon"));
    EXPECT_TRUE(svg.contains("Tue"));
    ASSERT_NE(nullptr, graph.hMF());
}

TEST(GraphExport, ExportsTheChangedPicture) {
    QTemporaryDir folder;
    Graph graph;
    MakeWeeklyGraph(graph);
    // Draws the old title first, so that there is an outdated picture which the export must not
    // write.
    graph.hMF();
    graph.SetGraphTitle("Monthly");
    graph.ExportGraph(folder.filePath("changed.emf"));
    const QString svg =
        TestSupport::EmfToSvg(TestSupport::ReadFile(folder.filePath("changed.emf")));
    EXPECT_TRUE(svg.contains("Monthly"));
    EXPECT_FALSE(svg.contains("Weekly"));
}

TEST(GraphExport, ReportsAFileThatCannotBeWritten) {
    QTemporaryDir folder;
    Graph graph;
    graph.SetData(0, 0, "a");
    // The folder "missing" was never created, so the file cannot be opened. The graph must still
    // deliver its picture afterwards.
    EXPECT_THROW(graph.ExportGraph(folder.filePath("missing/graph.emf")), AppError);
    EXPECT_NE(nullptr, graph.hMF());
}

TEST(GraphExport, PutsThePictureOnTheClipboard) {
    Graph graph;
    MakeWeeklyGraph(graph);
    const MetaFileHandle own = graph.hMF();
    QGuiApplication::clipboard()->clear();
    graph.ExportGraph("");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(nullptr, data);
    ASSERT_TRUE(data->hasFormat(MetaFileClipboard::kEmfMimeType));
    const QByteArray emf = data->data(MetaFileClipboard::kEmfMimeType);
    ASSERT_GE(emf.size(), 88);
    EXPECT_EQ(0x464D4520u, ReadU32(emf, 40));
    EXPECT_TRUE(TestSupport::EmfToSvg(emf).contains("Weekly"));
    // The same handle comes back, so exporting an up-to-date graph does not replace its picture.
    EXPECT_EQ(own, graph.hMF());
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(graph.Width(), own->Width());
    EXPECT_EQ(graph.Height(), own->Height());
}

TEST(GraphExport, AGraphWithoutDataIsRefusedNeverExportedStale) {
    QTemporaryDir folder;
    Graph graph;
    MakeWeeklyGraph(graph);
    graph.hMF();  // the picture of the data, which the graph keeps while it has none
    graph.EraseData();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Known text on the clipboard shows that a refused export leaves the earlier contents alone.
    clipboard->setText("kept");
    const QString path = folder.filePath("empty.emf");
    EXPECT_THROW(graph.ExportGraph(path), AppError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_THROW(graph.ExportGraph(""), AppError);
    EXPECT_EQ("kept", clipboard->text());
    EXPECT_FALSE(clipboard->mimeData()->hasFormat(MetaFileClipboard::kEmfMimeType));
}
