/*
 * Checks the text form of a graph: a section line, then lines of key = value, with the cells in
 * quotes as Row1, Row2 and so on. Graphs are filled through their members or from text, written by
 * SaveGraphData or GraphDataText and read back by LoadGraphData or LoadGraphDataText, and the
 * bytes are compared with a stored sample. Reading is lenient with single values: unknown words
 * fall back, numbers are brought into range and surplus cells are dropped. A text without the
 * section, or a file that cannot be read, throws an AppError and leaves the graph as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>

#include "GraphTestSupport.h"
#include "chart/engine/Graph.h"
#include "common/TestSupport.h"
#include "platform/base/AppError.h"

using Peer = GraphTestPeer;

namespace {

// Loading depends on this section line. Text without it throws, and keys that stand after the
// start of another section are not read.
const QByteArray kHeader = "[Chartora Data File]\r\n";

// GoogleTest builds a new fixture for each test, so each one starts with an empty temporary
// folder, which QTemporaryDir deletes afterwards.
class GraphDataFileTest : public ::testing::Test {
  protected:
    ScopedGraphColours colours;
    QTemporaryDir folder;

    QString PathOf(const QString& name) const { return folder.filePath(name); }

    // The graph of the golden file, built through the public members.
    static void MakeFruitSales(Graph& g) {
        g.SetGraphTitle("Fruit Sales");
        g.SetHorizontalAxisLabel("Month");
        // The euro sign lies outside Latin-1, so it shows whether the text goes through the file's
        // code page.
        g.SetVerticalAxisLabel(QString("Boxes (") + QChar(0x20AC) + ")");
        g.SetDisplayLegend(true);
        g.SetNumberOfDataSeries(2);
        g.SetDataSeriesLabel(1, "Apples");
        g.SetDataSeriesLabel(2, "Pears");
        // The third and fifth rows are empty between filled ones, so the file has to keep the row
        // numbers; the last label must come back at row index 5. Its quotation marks have to
        // survive inside a quoted cell.
        const char* rows[][3] = {{"Jan", "3", "4"},   {"Feb", "5", ""}, {"", "", ""},
                                 {"Apr", "2.5", "6"}, {"", "", ""},     {"Say \"hi\"", "1", ""}};
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 3; ++c) g.SetData(r, c, rows[r][c]);
        }
        g.SetData(4, 3, "hidden");  // a series not in use is not written
    }

    // Lines of the text, without their CR LF.
    static QList<QByteArray> Lines(const QByteArray& text) {
        QList<QByteArray> lines = text.split('\n');
        // Splitting at LF leaves the CR on each line. A piece without one, such as the empty piece
        // after the last line break, is left alone.
        for (QByteArray& line : lines) line.chop(line.endsWith('\r') ? 1 : 0);
        return lines;
    }

    // Compares whole lines, blanks included, so a key whose value is spaced differently does not
    // count as found.
    static bool HasLine(const QByteArray& text, const QByteArray& line) {
        return Lines(text).contains(line);
    }
};

}  // namespace

TEST_F(GraphDataFileTest, WritesTheGoldenFileByteForByte) {
    Graph graph;
    MakeFruitSales(graph);
    const QString path = PathOf("FruitSales.tbh");
    graph.SaveGraphData(path);
    const QByteArray expected =
        TestSupport::ReadFile(TestSupport::DataPath("graph/FruitSales.tbh"));
    // Stops when the sample is empty, because a comparison with nothing would prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ("", TestSupport::DescribeDifference(expected, TestSupport::ReadFile(path)));
    // The text in memory must equal the file's bytes, so SaveGraphData may add nothing of its own.
    EXPECT_EQ(expected, graph.GraphDataText());
}

TEST_F(GraphDataFileTest, SaveLoadSaveGivesTheSameBytes) {
    const QByteArray golden = TestSupport::ReadFile(TestSupport::DataPath("graph/FruitSales.tbh"));
    Graph loaded;
    loaded.InitialiseVariables();
    loaded.LoadGraphData(TestSupport::DataPath("graph/FruitSales.tbh"));
    EXPECT_EQ("Say \"hi\"", loaded.Data(5, 0));
    EXPECT_EQ(QString("Boxes (") + QChar(0x20AC) + ")", loaded.VerticalAxisLabel());
    const QString path = PathOf("again.tbh");
    loaded.SaveGraphData(path);
    EXPECT_EQ("", TestSupport::DescribeDifference(golden, TestSupport::ReadFile(path)));

    // This graph is not given its starting values first, so the text alone must carry what is
    // needed to write the same bytes again.
    Graph throughMemory;
    throughMemory.LoadGraphDataText(loaded.GraphDataText());
    EXPECT_EQ(golden, throughMemory.GraphDataText());
}

TEST_F(GraphDataFileTest, WritesNumbersColoursAndLineBreaksAsTheyMustRead) {
    Graph graph;
    graph.LoadGraphDataText(kHeader +
                            "Minimum Value0 = 0.5\r\nMaximum Value0 = 1E+20\r\n"
                            "Minimum Value1 = -3\r\nMaximum Value1 = 2.5E-07\r\n"
                            "PieStartingAngle = -90\r\n"
                            "3DBackgroundColour = &HFFFF\r\nHistogramColour = &HFF00\r\n");
    graph.SetGraphTitle("Two\r\nlines");
    graph.SetData(0, 0, "a\nb");
    graph.SetData(0, 1, "1");
    const QByteArray text = graph.GraphDataText();
    struct Row {
        const char* line;
    };
    // Axis numbers keep a place for the sign: 0.5 has a second blank after the equals sign where
    // -3 has its minus. The angle line has no blank of its own, so -90 follows directly. CR and LF
    // each become one blank, which gives two in the title and one in the cell; a break left in
    // place would end the line in the middle of the value.
    const Row rows[] = {
        {"Minimum Value0 =  0.5"},     {"Maximum Value0 =  1E+20"}, {"Minimum Value1 = -3"},
        {"Maximum Value1 =  2.5E-07"}, {"PieStartingAngle =-90"},   {"3DBackgroundColour = &HFFFF"},
        {"HistogramColour = &HFF00"},  {"GraphTitle = Two  lines"}, {"Row1 = \"a b\",\"1\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_TRUE(HasLine(text, row.line)) << text.constData();
    }

    Graph back;
    back.LoadGraphDataText(text);
    EXPECT_EQ(0.5, Peer::AxisMinimum(back, 0));
    EXPECT_EQ(1e20, Peer::AxisMaximum(back, 0));
    EXPECT_EQ(-3, Peer::AxisMinimum(back, 1));
    EXPECT_EQ(2.5e-7, Peer::AxisMaximum(back, 1));
    // FFFF has to read as 65535 and not as the -1 it would be in 16 bits; likewise FF00 is 65280.
    EXPECT_EQ(65535, Peer::Background3DColour(back));
    EXPECT_EQ(65280, Peer::HistogramColour(back));
    EXPECT_EQ(1, back.NoOfItems());
}

TEST_F(GraphDataFileTest, ColourMissingFromTheTableIsWrittenAsAllOnes) {
    // The table is emptied before the graph is built, so that the graph finds no colour and holds
    // -1. In 32 bits that is FFFFFFFF, which must read back as -1 and not as a large positive
    // number.
    General::ColourTable.clear();
    Graph graph;
    const QByteArray text = graph.GraphDataText();
    EXPECT_TRUE(HasLine(text, "HistogramColour = &HFFFFFFFF"));
    Graph back;
    back.LoadGraphDataText(text);
    EXPECT_EQ(-1, Peer::HistogramColour(back));
}

TEST_F(GraphDataFileTest, OmitsLinesForValuesWithoutAWord) {
    Graph graph;
    graph.LoadGraphDataText(kHeader + "GraphType = Scattergram\r\n");
    EXPECT_TRUE(HasLine(graph.GraphDataText(), "GraphType = Scattergram"));
    graph.SetGraphType(9);  // refused: the line stays
    EXPECT_TRUE(HasLine(graph.GraphDataText(), "GraphType = Scattergram"));
}

TEST_F(GraphDataFileTest, ReadsKeysWithTheProfileRules) {
    struct Row {
        const char* name;
        QByteArray text;
        std::function<void(Graph&)> check;
    };
    const Row rows[] = {
        {"keys without regard to case", "graphtitle = Low\r\nGRAPHTYPE = piechart\r\n",
         [](Graph& g) {
             EXPECT_EQ("Low", g.GraphTitle());
             EXPECT_EQ(ChartType::kPieChart, g.GraphType());
         }},
        {"first key wins", "GraphTitle = First\r\nGraphTitle = Second\r\n",
         [](Graph& g) { EXPECT_EQ("First", g.GraphTitle()); }},
        {"quotes and blanks dropped", "GraphTitle =   \"  Quoted  \"  \r\nLabel1 =   pad  \r\n",
         [](Graph& g) {
             // Quotation marks keep the blanks between them and are themselves removed. Without
             // marks, the blanks around the value are dropped.
             EXPECT_EQ("  Quoted  ", g.GraphTitle());
             EXPECT_EQ("pad", g.HorizontalAxisLabel());
         }},
        {"absent keys give their defaults", "",
         [](Graph& g) {
             // An absent key does not mean that the old value stays: flags become false, colours 0
             // and the series count 1, and a series without a name is called after its number.
             EXPECT_EQ("", g.GraphTitle());
             EXPECT_EQ(ChartType::kBarChart, g.GraphType());
             EXPECT_EQ(BarType::kSolidBars, Peer::BarChartType(g));
             EXPECT_EQ(PointKind::kSinglePoint, Peer::PointType(g));
             EXPECT_EQ(PieLabelType::kLabels, Peer::PieLabels(g));
             EXPECT_EQ(0, Peer::PieStartingAngle(g));
             EXPECT_EQ(0, Peer::HistogramColour(g));
             EXPECT_FALSE(Peer::AutoScale(g));
             EXPECT_FALSE(Peer::UseColour(g));
             EXPECT_EQ("", g.GraphFont());
             EXPECT_EQ(1, g.NumberOfDataSeries());
             EXPECT_EQ("Series 3", g.DataSeriesLabel(3));
             EXPECT_FALSE(g.GraphHasData());
         }},
        {"series count 0", "NumberOfDataSeries = 0\r\n",
         [](Graph& g) { EXPECT_EQ(1, g.NumberOfDataSeries()); }},
        {"series count beyond 4", "NumberOfDataSeries = 9\r\n",
         [](Graph& g) { EXPECT_EQ(4, g.NumberOfDataSeries()); }},
        {"graph type words", "GraphType = PIECHART\r\n",
         [](Graph& g) { EXPECT_EQ(ChartType::kPieChart, g.GraphType()); }},
        {"unknown graph type word", "GraphType = Pie\r\n",
         [](Graph& g) { EXPECT_EQ(ChartType::kBarChart, g.GraphType()); }},
        {"3D line graph from a file", "GraphType = LineGraph\r\n3D = True\r\n",
         [](Graph& g) {
             EXPECT_EQ(ChartType::kLineGraph, g.GraphType());
             EXPECT_TRUE(g.Graph3D());
         }},
        {"enumeration words",
         "BarType = Histogram\r\nPieLabels = No Labels\r\nPointType = None\r\n",
         [](Graph& g) {
             EXPECT_EQ(BarType::kHistogram, Peer::BarChartType(g));
             EXPECT_EQ(PieLabelType::kNoLabels, Peer::PieLabels(g));
             EXPECT_EQ(PointKind::kNone, Peer::PointType(g));
         }},
        {"angles to the nearest short, halves to even",
         "PieStartingAngle = 12.5\r\n3DPieElevation = 13.5\r\n3DPieRotation = 99999\r\n",
         [](Graph& g) {
             // 12.5 and 13.5 lie halfway and go to their even neighbours, 12 and 14. 99999 stops
             // at 32767, the largest 16-bit number.
             EXPECT_EQ(12, Peer::PieStartingAngle(g));
             EXPECT_EQ(14, Peer::Pie3DElevation(g));
             EXPECT_EQ(32767, Peer::Pie3DRotation(g));
         }},
        {"colour as a plain number", "HistogramColour = 255\r\n3DBackgroundColour = &hff00ff\r\n",
         [](Graph& g) {
             // Decimal digits and &H with hexadecimal digits are both accepted, the latter in
             // small letters too.
             EXPECT_EQ(255, Peer::HistogramColour(g));
             EXPECT_EQ(0xFF00FF, Peer::Background3DColour(g));
         }},
        {"a row with an empty value cell", "Row1 = \"a\",\"\"\r\n",
         [](Graph& g) {
             EXPECT_EQ("a", g.Data(0, 0));
             for (int c = 1; c < 5; ++c) EXPECT_EQ("", g.Data(0, c));
         }},
        {"only a row", "Row1 = \"x\",\"5\"\r\n",
         [](Graph& g) {
             EXPECT_EQ(1, g.NoOfItems());
             EXPECT_EQ("x", g.Data(0, 0));
             EXPECT_EQ("5", g.Data(0, 1));
             EXPECT_FALSE(Peer::AutoScale(g));
             EXPECT_FALSE(Peer::UseColour(g));
         }},
        {"more cells than columns", "Row2 = \"a\",\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n",
         [](Graph& g) {
             // A row has room for the label and four values, so the cells with 5 and 6 are
             // dropped.
             EXPECT_EQ("a", g.Data(1, 0));
             EXPECT_EQ("4", g.Data(1, 4));
         }},
        {"a value of any length",
         "GraphTitle = " + QByteArray(400, 'T') + "\r\nRow1 = \"" + QByteArray(300, 'c') +
             "\",\"1\"\r\n",
         [](Graph& g) {
             EXPECT_EQ(400, g.GraphTitle().size());
             EXPECT_EQ(300, g.Data(0, 0).size());
         }},
        {"lines outside the section are ignored", "GraphTitle = In\r\n[Other]\r\nLabel1 = Out\r\n",
         [](Graph& g) {
             EXPECT_EQ("In", g.GraphTitle());
             EXPECT_EQ("", g.HorizontalAxisLabel());
         }},
        {"values beyond every range",
         "NumberOfDataSeries = 1e300\r\nPieStartingAngle = -1e999\r\nMinimum Value0 = 1e999\r\n"
         "HistogramColour = &H123456789\r\n3DBackgroundColour = 1e20\r\n",
         [](Graph& g) {
             // Numbers too large stop at the nearest limit: 1e300 gives 4 series, and 1e20 gives
             // the largest 32-bit colour. Of the nine hexadecimal digits only the first eight
             // count. 1e999 is beyond a double, but the axis must not be left infinite.
             EXPECT_EQ(4, g.NumberOfDataSeries());
             EXPECT_EQ(-32768, Peer::PieStartingAngle(g));
             EXPECT_TRUE(std::isfinite(Peer::AxisMinimum(g, 0)));
             EXPECT_EQ(0x12345678, Peer::HistogramColour(g));
             EXPECT_EQ(INT32_MAX, Peer::Background3DColour(g));
         }},
        {"negative series count", "NumberOfDataSeries = -5\r\n",
         [](Graph& g) { EXPECT_EQ(1, g.NumberOfDataSeries()); }},
        {"bytes that are no text",
         QByteArray::fromHex("00fffe3d010d0a") + "Row1 = \"" + QByteArray(1, '\0') + "\",\"" +
             QByteArray::fromHex("937194") + "\"\r\n",
         [](Graph& g) { EXPECT_EQ(QString(QChar(0x201C)) + "q" + QChar(0x201D), g.Data(0, 1)); }},
        {"LF line ends", "GraphTitle = Unix\nRow1 = \"u\",\"2\"\n",
         [](Graph& g) {
             EXPECT_EQ("Unix", g.GraphTitle());
             EXPECT_EQ("u", g.Data(0, 0));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graph g;
        // Gives the graph its starting values, so that the row with absent keys shows what loading
        // itself sets.
        g.InitialiseVariables();
        g.LoadGraphDataText(kHeader + row.text);
        // Even a text without a single key must leave both flags set, since loading has replaced
        // the graph's content.
        EXPECT_TRUE(g.Stale());
        EXPECT_TRUE(g.Dirty());
        row.check(g);
    }
}

TEST_F(GraphDataFileTest, LoadingReplacesEveryCellOfTheOldSeries) {
    Graph graph;
    graph.SetNumberOfDataSeries(4);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 5; ++c) graph.SetData(r, c, "old");
    }
    graph.LoadGraphDataText(kHeader +
                            "NumberOfDataSeries = 1\r\nRow1 = \"a\",\"1\"\r\n"
                            "Row3 = \"b\",\"2\"\r\n");
    EXPECT_EQ(1, graph.NumberOfDataSeries());
    // Goes through 256 rows of the three series no longer in use. ASSERT_EQ ends the test at the
    // first old cell, where EXPECT_EQ could report up to 768.
    for (int r = 0; r < 256; ++r) {
        for (int c = 2; c < 5; ++c) ASSERT_EQ("", graph.Data(r, c)) << r << "," << c;
    }
    // The second row is missing from the text between two that are present, so its old label has
    // to be gone too.
    EXPECT_EQ("", graph.Data(1, 0));
    EXPECT_EQ("b", graph.Data(2, 0));
}

// The order of the loads matters: whole numbers leave the flag down, 2.5 raises it, and whole
// numbers again show that it stays up.
TEST_F(GraphDataFileTest, LoadingNotesDecimalsButNeverClearsThem) {
    Graph graph;
    graph.LoadGraphDataText(kHeader + "Row1 = \"1\",\"2\"\r\n");
    EXPECT_FALSE(graph.DataHasDecimals());
    graph.LoadGraphDataText(kHeader + "Row1 = \"1\",\"2.5\"\r\n");
    EXPECT_TRUE(graph.DataHasDecimals());
    graph.LoadGraphDataText(kHeader + "Row1 = \"1\",\"2\"\r\n");
    EXPECT_TRUE(graph.DataHasDecimals());
}

TEST_F(GraphDataFileTest, ReportsFilesItCannotRead) {
    struct Row {
        const char* name;
        QString path;
        int32_t error;
    };
    QFile notGraph(PathOf("notes.txt"));
    ASSERT_TRUE(notGraph.open(QIODevice::WriteOnly));
    notGraph.write("[Something Else]\r\nGraphTitle = Stranger\r\n");
    notGraph.close();
    const Row rows[] = {
        {"missing file", PathOf("absent.tbh"), RuntimeError::kFileNotFound},
        {"a folder", folder.path(), RuntimeError::kPathFileAccess},
        {"no graph data section", PathOf("notes.txt"), GraphError::kInvalidFileFormat},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graph graph;
        graph.SetGraphTitle("Kept");
        graph.SetData(0, 0, "kept");
        // The error is caught by hand because its number is compared; ADD_FAILURE reports a load
        // that throws nothing.
        try {
            graph.LoadGraphData(row.path);
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_EQ(row.error, error.Number());
        }
        // The title and the cell set beforehand must survive, so loading has to find these errors
        // before it replaces anything.
        EXPECT_EQ("Kept", graph.GraphTitle());
        EXPECT_EQ("kept", graph.Data(0, 0));
    }
    Graph graph;
    EXPECT_THROW(graph.LoadGraphDataText("GraphTitle = x\r\n"), AppError);
}

TEST_F(GraphDataFileTest, SaveReportsAnUnwritableTargetAndKeepsTheOldFile) {
    Graph graph;
    graph.SetGraphTitle("New");
    try {
        // The folder in this path does not exist, and saving must report that instead of creating
        // it.
        graph.SaveGraphData(PathOf("no such folder/graph.tbh"));
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(RuntimeError::kPathFileAccess, error.Number());
    }

    // A target that is a folder cannot be replaced; nothing is left beside it.
    const QString target = PathOf("taken");
    ASSERT_TRUE(QDir().mkdir(target));
    EXPECT_THROW(graph.SaveGraphData(target), AppError);
    EXPECT_TRUE(QFileInfo(target).isDir());
    // The folder may hold the target alone, so a helper file left behind by the failed save would
    // show up in this list.
    EXPECT_EQ(QStringList{"taken"},
              QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries));
}

TEST_F(GraphDataFileTest, SavingAnalysesFirstAndWritesTheForcedSeriesCount) {
    Graph graph;
    graph.SetNumberOfDataSeries(3);
    graph.SetData(0, 0, "1990");
    graph.SetData(0, 1, "3");
    graph.SetData(0, 2, "7");
    // Three series are set, but the analysis made before writing brings them down to one. The text
    // must follow that result: the count is 1, the 7 is missing from Row1 and the second series
    // has no name line.
    const QByteArray text = graph.GraphDataText();
    EXPECT_TRUE(HasLine(text, "NumberOfDataSeries = 1"));
    EXPECT_TRUE(HasLine(text, "Row1 = \"1990\",\"3\""));
    EXPECT_FALSE(HasLine(text, "DataSeries2 = Series 2"));
}

TEST_F(GraphDataFileTest, NamesTheFirstTextItsCodePageCannotKeep) {
    const QString unkept = QString::fromUtf8("\u0141\u00F3d\u017A");  // Ł is not in the page
    struct Row {
        const char* name;
        std::function<void(Graph&)> fill;
        const char* place;  // empty: every text fits
    };
    // The expected places number rows and series from 1, so row index 2 is called row 3 and row
    // index 5 is row 6.
    const Row rows[] = {
        {"every text fits (Zürich, €)",
         [](Graph& g) {
             g.SetGraphTitle(QString::fromUtf8("Z\u00FCrich \u20AC"));
             g.SetData(0, 0, "a");
         },
         ""},
        {"title", [&](Graph& g) { g.SetGraphTitle(unkept); }, "The graph title"},
        {"horizontal label", [&](Graph& g) { g.SetHorizontalAxisLabel(unkept); },
         "The x-axis label"},
        {"vertical label", [&](Graph& g) { g.SetVerticalAxisLabel(unkept); }, "The y-axis label"},
        {"series name, first in the file before the cells",
         [&](Graph& g) {
             g.SetNumberOfDataSeries(2);
             g.SetDataSeriesLabel(2, unkept);
             g.SetData(4, 0, unkept);
         },
         "The name of series 2"},
        {"item label", [&](Graph& g) { g.SetData(2, 0, unkept); }, "The label in row 3"},
        {"value", [&](Graph& g) { g.SetData(5, 1, "5" + unkept); },
         "The value in row 6 of series 1"},
        {"a series the file does not keep", [&](Graph& g) { g.SetData(0, 3, unkept); }, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graph graph;
        row.fill(graph);
        const std::optional<Graph::UnkeptText> found = graph.FirstUnkeptText();
        if (QString::fromUtf8(row.place).isEmpty()) {
            // The message is built only when the check fails, that is when a text was found, so
            // the empty optional is not read.
            EXPECT_FALSE(found.has_value()) << found->Place.toStdString();
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(QString::fromUtf8(row.place), found->Place);
        // Asks for a part and not for equality, because the value cell holds a 5 in front of the
        // text.
        EXPECT_TRUE(found->Text.contains(unkept));
    }
}
