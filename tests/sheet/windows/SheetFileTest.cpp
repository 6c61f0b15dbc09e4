/*
 * Checks the sheet's file format in both directions, from a SheetModel through a SheetDocument to
 * bytes and back. Written sheets are compared with golden files or with records put together by
 * the Bytes builder, which also makes the damaged, old and oversized files given to the reader. A
 * record is a 32-bit tag, mostly followed by a 16-bit type and a value, and values after a cell
 * record belong to that cell. Reading either fills a document or raises an AppError. Applying the
 * document to a model then mends links that don't agree with the formulas.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>

#include "common/TestSupport.h"
#include "platform/base/AppError.h"
#include "sheet/model/SheetFile.h"
#include "sheet/model/SheetFileBytes.h"
#include "sheet/model/SheetModel.h"
#include "sheet/windows/SheetGeometry.h"

using TestSupport::DataPath;
using TestSupport::DescribeDifference;
using TestSupport::ReadFile;

using Bytes = SheetFileBytes;

namespace {

QByteArray Golden(const char* name) {
    return ReadFile(DataPath(QStringLiteral("sheet/") + QLatin1String(name)));
}

// Compares bytes with a golden file; on a difference the bytes are left in the test artefacts
// for a look.
void ExpectGolden(const char* name, const QByteArray& bytes) {
    // The comparison gives a text that is empty when the bytes agree, so the same string decides
    // whether to keep the bytes and serves as the failure message.
    const QString difference = DescribeDifference(Golden(name), bytes);
    if (!difference.isEmpty()) {
        QFile out(TestSupport::ArtefactPath(QLatin1String(name)));
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    }
    EXPECT_EQ("", difference) << name;
}

// Reading the bytes fails with the bad-file error, whose description gives the reason.
void ExpectRefused(const QByteArray& bytes, const QString& reason = {}) {
    // Only AppError is caught, so an exception of another type fails the test by itself. With no
    // reason given, the check comes down to the fixed start of the description, and any reason
    // passes.
    try {
        SheetFile::Read(bytes);
        ADD_FAILURE() << "read without an error";
    } catch (const AppError& error) {
        EXPECT_EQ(SheetFile::kBadFileFormat, error.Number());
        EXPECT_TRUE(error.Description().startsWith(
            QStringLiteral("The file is not a valid sheet file: ") + reason))
            << error.Description().toStdString();
    }
}

// Takes the cells over from the model. The alignment a grid would show is not set here, so tests
// that compare with a golden file set it themselves.
SheetDocument DocumentOf(const SheetModel& model) {
    SheetDocument document;
    SheetFile::FillFromModel(model, document);
    return document;
}

// The graph data text of a bar chart of boxes by month, as the chart engine writes it; the
// file carries its bytes through unread.
const QByteArray kGraphData = QByteArrayLiteral(
    "[Chartora Data File]\r\n\r\nGraphTitle = graph-slot3\r\nLabel1 = Month\r\n"
    "Label2 = Boxes\r\nGraphType = BarChart\r\nBarType = Solid Bars\r\nJoinPoints = False\r\n"
    "3D = False\r\nAutoScale = True\r\nUseColour = True\r\nDisplayLegend = False\r\n"
    "DisplayLineOfBestFit = False\r\nDisplayCorrelation = False\r\nPieLabels = Labels\r\n"
    "PieStartingAngle = 90\r\n3DPieElevation = 45\r\n3DPieRotation = 0\r\n"
    "PointType = Cross\r\n3DBackgroundColour = &HFFC080\r\nHistogramColour = &HFF\r\n"
    "Minimum Value0 =  0\r\nMaximum Value0 =  0\r\nMinimum Value1 =  0\r\n"
    "Maximum Value1 =  0\r\nFont Name = Arial\r\nNumberOfDataSeries = 1\r\n"
    "DataSeries1 = Boxes\r\nRow1 = \"Jan\",\"12\"\r\nRow2 = \"Feb\",\"7.5\"\r\n"
    "Row3 = \"Mar\",\"20\"\r\nRow4 = \"Apr\",\"3\"\r\n");

// Months and boxes in A1:B5, the first row their captions, drawn by graph 3.
SheetDocument WithGraphInSlot3() {
    SheetModel model;
    const char* const cells[][2] = {
        {"Month", "Boxes"}, {"Jan", "12"}, {"Feb", "7.5"}, {"Mar", "20"}, {"Apr", "3"}};
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 2; ++c) {
            model.EnterCellText(r, c, QString::fromLatin1(cells[r - 1][c - 1]));
            // The empty CellRef, row 0 and column 0, says that the reader of the cell is no cell;
            // the 3 names the graph. The file stores this as a dependent of kind 3, where kind 0
            // stands for a formula cell.
            model.AddDependent(CellRef{}, MakeCellRef(r, c), 3);
        }
    }
    SheetDocument document = DocumentOf(model);
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 2; ++c) {
            // Numbers get alignment 7 and texts 1, so the caption row and the month column differ
            // from the box counts. The golden bytes depend on it.
            document.Cell(r, c).Style.Alignment = HoldsNumber(model.Cell(r, c).Kind) ? 7 : 1;
        }
    }
    // Graphs are numbered from 1 in the file and in links but from 0 in the array, so graph 3 is
    // Graphs[2].
    SheetGraphRecord& graph = document.Graphs[2];
    graph.InUse = true;
    graph.Left = 1500;
    graph.Top = 600;
    graph.Right = 6000;
    graph.Bottom = 4200;
    graph.FirstRow = 1;
    graph.LastRow = 5;
    graph.LabelCol = 1;
    graph.ValueCol = 2;
    graph.ShowLabels = true;
    graph.CountMode = false;
    graph.Groups = 4;
    graph.GraphData = kGraphData;
    return document;
}

}  // namespace

TEST(SheetFileWrite, EmptySheetStartsWithTheVersionAndGridDefaults) {
    // The first six records are checked one after another at fixed offsets: 8, 10, 8, 8, 13 and 14
    // bytes. A change in the length of one moves all that follow. The golden file then covers the
    // rest, and the earlier checks tell which record differs.
    const QByteArray bytes = SheetFile::Write(SheetDocument());
    // Tag 1 as stored: 01 00 00 00 02 00 36 01.
    EXPECT_EQ(QByteArray::fromHex("0100000002003601"), bytes.left(8));
    EXPECT_EQ(QByteArray::fromHex("030000000300ffffff00"), bytes.mid(8, 10));
    EXPECT_EQ(QByteArray::fromHex("040000000b000000"), bytes.mid(18, 8));
    EXPECT_EQ(QByteArray::fromHex("050000000b000000"), bytes.mid(26, 8));
    EXPECT_EQ(QByteArray::fromHex("0600000008000500") + "Arial", bytes.mid(34, 13));
    // 10 points as currency: 100000 = 0x186A0.
    EXPECT_EQ(QByteArray::fromHex("070000000600a086010000000000"), bytes.mid(47, 14));
    ExpectGolden("empty.tbg", bytes);
}

TEST(SheetFileWrite, GoldenFiles) {
    struct Row {
        const char* golden;
        SheetDocument document;
    };
    SheetModel formula;
    formula.EnterCellText(1, 2, QStringLiteral("=A1+1"));
    SheetModel number;
    number.EnterCellText(2, 2, QStringLiteral("12.5"));
    number.Cell(2, 2).NumberFormat = QStringLiteral("0.00");
    number.Cell(2, 2).Locked = true;
    SheetDocument styled = DocumentOf(number);
    SheetCellStyle& style = styled.Cell(2, 2).Style;
    style.Alignment = 7;
    style.BackColor = 0x00C0FFFF;
    style.ForeColor = 0x000000FF;
    style.Bold = true;
    style.Italic = false;  // as the grid's: not written
    style.FontName = QStringLiteral("Courier New");
    style.FontSize = 12.5F;
    style.Underline = true;
    // Only three widths are given. The file made from this holds six, the others at 1200, as the
    // reading test of the same golden file shows.
    styled.ColumnWidths = {600, 1200, 2400};
    styled.DefaultNumberFormat = QStringLiteral("#,##0");
    // The grid shows entered numbers and formulas right-aligned.
    SheetDocument formulaDocument = DocumentOf(formula);
    formulaDocument.Cell(1, 2).Style.Alignment = 7;
    const Row rows[] = {{"formula-b1.tbg", formulaDocument},
                        {"styled-b2.tbg", styled},
                        {"graph-slot3.tbg", WithGraphInSlot3()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.golden);
        ExpectGolden(row.golden, SheetFile::Write(row.document));
    }
}

TEST(SheetFileWrite, FormulaCellWritesItsLinksAndItsPrecedentItsDependent) {
    SheetModel model;
    model.EnterCellText(1, 2, QStringLiteral("=A1+1"));
    // A1 is empty but still gets a record, because it has a dependent to store. The expected bytes
    // of A1 run on into the record of B1, which proves that nothing stands between them.
    const QByteArray bytes = SheetFile::Write(DocumentOf(model));
    // A1: tag 2 (1,1), then 204 with one 5-byte entry (kind 0, row 1, col 2).
    const QByteArray a1 = Bytes().Cell(1, 1).Long(204, 1).U8(0).I16(1).I16(2).Cell(1, 2).data;
    EXPECT_TRUE(bytes.contains(a1));
    // B1: 101 "1", 200 (3), 201 (1.0), 202 "=A1+1", 203 with (kind 1, row 1, col 1).
    const QByteArray b1 = Bytes()
                              .I32(101)
                              .I16(8)
                              .Text("1")
                              .Long(200, 3)
                              .I32(201)
                              .I16(5)
                              .F64(1.0)
                              .I32(202)
                              .I16(8)
                              .Text("=A1+1")
                              .Long(203, 1)
                              .U8(1)
                              .I16(1)
                              .I16(1)
                              .data;
    // B1 is the last cell, so its links must be the last bytes of the file. The stored value is 1
    // because the empty A1 counts as 0 in =A1+1.
    EXPECT_TRUE(bytes.endsWith(b1));
}

TEST(SheetFileWrite, GraphRecordLiesBetweenWidthsAndFirstCell) {
    const QByteArray bytes = SheetFile::Write(WithGraphInSlot3());
    // The record has one tag with its number, then bare fields without tags or types, so their
    // order and widths are the format. True is stored as -1 and false as 0, as in the two 16-bit
    // fields before the group count. The length of the graph data comes just before the data.
    const QByteArray graph = Bytes()
                                 .Long(13, 3)
                                 .I32(1500)
                                 .I32(600)
                                 .I32(6000)
                                 .I32(4200)
                                 .I16(1)
                                 .I16(5)
                                 .I32(2)
                                 .I16(1)
                                 .I16(2)
                                 .I16(-1)
                                 .I16(0)
                                 .I32(4)
                                 .I32(static_cast<int32_t>(kGraphData.size()))
                                 .Append(kGraphData)
                                 .data;
    const QByteArray lastWidth = Bytes().Long(12, 1200).data;
    const qsizetype at = bytes.indexOf(graph);
    ASSERT_GT(at, 0);
    // Searching backwards from the graph has to find the last width directly before it, and the
    // first cell record has to start where the graph ends. Together they leave no room for other
    // bytes on either side.
    EXPECT_EQ(at - lastWidth.size(), bytes.lastIndexOf(lastWidth, at));
    EXPECT_EQ(at + graph.size(), bytes.indexOf(Bytes().Cell(1, 1).data));
}

TEST(SheetFileWrite, TextTooLongForItsCountIsRefusedNamingTheCell) {
    SheetModel model;
    // A text is stored with a 16-bit count of its bytes, so 65535 is the longest that fits and
    // 65536 would wrap to 0. The writer refuses it and names the cell, row 3 and column 2, as B3.
    model.EnterCellText(3, 2, QString(65536, QLatin1Char('x')));
    try {
        SheetFile::Write(DocumentOf(model));
        FAIL() << "a text of 65,536 bytes was written";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.Description().contains(QStringLiteral("cell B3")))
            << error.MessageText().toStdString();
    }
    model.EnterCellText(3, 2, QString(65535, QLatin1Char('x')));
    const QByteArray bytes = SheetFile::Write(DocumentOf(model));
    // The bytes are tag 101 (hex 65), type 8 for text and the full count FFFF: the longest text is
    // written whole.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("650000000800ffff")));
}

TEST(SheetFileRead, GoldenFilesReadAndWriteBackUnchanged) {
    for (const char* name :
         {"empty.tbg", "formula-b1.tbg", "styled-b2.tbg", "graph-slot3.tbg", "number-b2.tbg"}) {
        SCOPED_TRACE(name);
        const QByteArray golden = Golden(name);
        // Reading no bytes at all gives an empty sheet without an error, so a golden file that
        // came back empty has to stop the test here.
        ASSERT_FALSE(golden.isEmpty());
        const SheetFile::ReadResult read = SheetFile::Read(golden);
        EXPECT_EQ(310, read.Version);
        EXPECT_FALSE(read.NewerVersion);
        EXPECT_EQ("", DescribeDifference(golden, SheetFile::Write(read.Document)));
    }
}

TEST(SheetFileRead, GraphAndCellsComeBackWithTheirFields) {
    const SheetFile::ReadResult read = SheetFile::Read(Golden("graph-slot3.tbg"));
    const SheetGraphRecord& graph = read.Document.Graphs[2];
    EXPECT_TRUE(graph.InUse);
    // A slot the file doesn't mention stays unused; the graph keeps its own number instead of
    // moving up to the first free place.
    EXPECT_FALSE(read.Document.Graphs[0].InUse);
    EXPECT_EQ(1500, graph.Left);
    EXPECT_EQ(4200, graph.Bottom);
    EXPECT_EQ(5, graph.LastRow);
    EXPECT_EQ(2, graph.ValueCol);
    EXPECT_TRUE(graph.ShowLabels);
    EXPECT_EQ(4, graph.Groups);
    EXPECT_EQ(kGraphData, graph.GraphData);

    const SheetDocument styled = SheetFile::Read(Golden("styled-b2.tbg")).Document;
    const SheetDocumentCell& b2 = styled.Cell(2, 2);
    EXPECT_EQ(CellKind::Number, b2.Record.Kind);
    EXPECT_DOUBLE_EQ(12.5, b2.Record.Value);
    EXPECT_EQ(QStringLiteral("0.00"), b2.Record.NumberFormat);
    EXPECT_TRUE(b2.Record.Locked);
    EXPECT_EQ(QStringLiteral("Courier New"), b2.Style.FontName.value_or(QString()));
    EXPECT_FLOAT_EQ(12.5F, b2.Style.FontSize.value_or(0.0F));
    // A style that was the same as the grid's is not stored, and it comes back unset, not as
    // false. Code that reads styles has to tell the two apart.
    EXPECT_FALSE(b2.Style.Italic.has_value());
    EXPECT_EQ(7, b2.Style.Alignment);
    EXPECT_EQ((std::vector<int32_t>{600, 1200, 2400, 1200, 1200, 1200}), styled.ColumnWidths);
}

TEST(SheetFileRead, ValuesOfAnotherTypeAreConverted) {
    // The type after a tag says how the value is stored, and the reader converts it to what the
    // tag needs. The width 1500.4 becomes 1500. Type 6 holds ten-thousandths in eight bytes,
    // lowest first, so 30 75 is hex 7530, or 30000.
    const QByteArray bytes = Bytes()
                                 .Short(1, 310)
                                 .I32(12)
                                 .I16(5)
                                 .F64(1500.4)  // width as a double
                                 .I32(12)
                                 .I16(8)
                                 .Text("900")  // width as text
                                 .Cell(1, 1)
                                 .Short(200, 2)  // kind as a 16-bit integer
                                 .I32(201)
                                 .I16(6)
                                 .Append(QByteArray::fromHex("3075000000000000"))
                                 .I32(101)
                                 .I16(3)
                                 .I32(42)  // text as a number
                                 .data;
    const SheetDocument document = SheetFile::Read(bytes).Document;
    EXPECT_EQ((std::vector<int32_t>{1500, 900}), document.ColumnWidths);
    EXPECT_EQ(CellKind::Number, document.Cell(1, 1).Record.Kind);
    EXPECT_DOUBLE_EQ(3.0, document.Cell(1, 1).Record.Value);  // 30000 / 10000
    EXPECT_EQ(QStringLiteral("42"), document.Cell(1, 1).Record.Text);
}

TEST(SheetFileRead, UnknownTagsCarryNoPayload) {
    // Tag 999 is followed straight by the next tag; a reader that skipped a payload would miss
    // the cell record.
    const QByteArray bytes = Bytes().Short(1, 310).I32(999).Cell(1, 2).I32(57).Long(200, 1).data;
    // Tag 57 stands between the cell record and its kind and is passed over in the same way,
    // without losing the current cell: the kind after it still reaches B1.
    const SheetDocument document = SheetFile::Read(bytes).Document;
    EXPECT_EQ(CellKind::Text, document.Cell(1, 2).Record.Kind);
}

TEST(SheetFileRead, DependentsOfOlderFilesHaveFourByteEntries) {
    // Before the kind byte was part of an entry, each dependent was a row and a column of 16 bits,
    // and it is read as kind 0. The kind of the cell comes last on purpose: a reader taking five
    // bytes an entry would run two bytes into it and lose its place.
    const QByteArray bytes =
        Bytes().Short(1, 300).Cell(1, 1).Long(204, 2).I16(1).I16(2).I16(3).I16(4).Long(200, 2).data;
    const SheetDocument document = SheetFile::Read(bytes).Document;
    EXPECT_EQ((std::vector<CellLink>{{0, 1, 2}, {0, 3, 4}}), document.Cell(1, 1).Record.Dependents);
    EXPECT_EQ(CellKind::Number, document.Cell(1, 1).Record.Kind);
}

TEST(SheetFileRead, NewerVersionStopsReading) {
    // Version 311 is one above the 310 this reader knows. That is reported in the result, not
    // raised as an error, and the cell after the version is not read.
    const QByteArray bytes = Bytes().Short(1, 311).Cell(1, 1).Long(200, 1).data;
    const SheetFile::ReadResult read = SheetFile::Read(bytes);
    EXPECT_TRUE(read.NewerVersion);
    EXPECT_EQ(311, read.Version);
    EXPECT_EQ(CellKind::Empty, read.Document.Cell(1, 1).Record.Kind);
}

TEST(SheetFileRead, CellRecordsBeyondTheExtentWidenIt) {
    // Tag 10 gives the last row and column of the sheet, here 1 and 1, yet the cell in row 4 and
    // column 3 is kept and the extent grows to hold it.
    const QByteArray bytes =
        Bytes().Short(1, 310).I32(10).I16(1).I16(1).Cell(4, 3).Long(200, 1).data;
    const SheetDocument document = SheetFile::Read(bytes).Document;
    EXPECT_EQ(4, document.LastRow);
    EXPECT_EQ(3, document.LastCol);
    // An extent record after the cells does not leave them out.
    const QByteArray later =
        Bytes().Short(1, 310).Cell(4, 3).Long(200, 1).I32(10).I16(2).I16(5).data;
    // The cell reaches row 4 and column 3, the extent record row 2 and column 5. The larger number
    // counts in each direction, which gives 4 and 5.
    SheetModel model;
    SheetFile::ApplyToModel(SheetFile::Read(later).Document, model);
    EXPECT_EQ(4, model.LastRow());
    EXPECT_EQ(5, model.LastCol());
    EXPECT_EQ(CellKind::Text, model.Cell(4, 3).Kind);
}

TEST(SheetFileRead, DamagedFilesRaiseABadFileError) {
    // A valid version record goes before nearly all the cases, so that the reader gets past the
    // start of the file and the damage that follows is what it refuses.
    const QByteArray head = Bytes().Short(1, 310).data;
    // Builds a graph record that is sound except for what the caller passes in. It returns the
    // builder and not the bytes, so a case can append graph data that is shorter than the stated
    // length.
    auto framed = [](int32_t number, int16_t firstRow, int32_t length, const SheetRect& frame) {
        return Bytes()
            .Long(13, number)
            .I32(frame.Left)
            .I32(frame.Top)
            .I32(frame.Right)
            .I32(frame.Bottom)
            .I16(firstRow)
            .I16(2)
            .I32(2)
            .I16(1)
            .I16(2)
            .I16(0)
            .I16(0)
            .I32(0)
            .I32(length);
    };
    auto graph = [&](int32_t number, int16_t firstRow, int32_t length) {
        return framed(number, firstRow, length, {0, 0, 10, 10});
    };
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Row {
        const char* what;
        QByteArray bytes;
    };
    // Every case must end in the bad-file error, not in a read past the end or a huge allocation.
    // A count is checked against the bytes that remain: 1000000 links with one byte behind them
    // are refused. Rows go to 256, columns to 26, graphs from 1 to 4 and kinds to 3. A graph frame
    // is refused when it is upside down or far from the sheet, even though its numbers fit in 32
    // bits.
    const Row rows[] = {
        {"tag cut short", head + QByteArray::fromHex("0200")},
        {"variant cut short", Bytes().I32(1).I16(2).U8(1).data},
        {"unknown variant type", head + Bytes().I32(3).I16(7).I32(0).data},
        {"text past the end", head + Bytes().I32(6).I16(8).I16(40).Append("Arial").data},
        {"row 0", head + Bytes().Cell(0, 1).data},
        {"row 257", head + Bytes().Cell(257, 1).data},
        {"column 27", head + Bytes().Cell(1, 27).data},
        {"negative column", head + Bytes().Cell(1, -3).data},
        {"extent beyond the sheet", head + Bytes().I32(10).I16(300).I16(1).data},
        {"graph 0", head + graph(0, 1, 0).data},
        {"graph 5", head + graph(5, 1, 0).data},
        {"graph row 0", head + graph(1, 0, 0).data},
        {"graph data past the end", head + graph(1, 1, 100).Append("short").data},
        {"negative graph data length", head + graph(1, 1, -1).data},
        {"graph frame over every coordinate",
         head + framed(1, 1, 0, {kMin, kMin, kMax, kMax}).data},
        {"graph frame far beyond the sheet",
         head + framed(1, 1, 0, {2000, 2000, 900000000, 7000}).data},
        {"graph frame far before the sheet",
         head + framed(1, 1, 0, {2000, -900000000, 7000, 7000}).data},
        {"graph frame upside down", head + framed(1, 1, 0, {2000, 7000, 7000, 2000}).data},
        {"link count past the end", head + Bytes().Cell(1, 1).Long(203, 1000000).U8(1).data},
        {"negative link count", head + Bytes().Cell(1, 1).Long(204, -1).data},
        {"27 column widths",
         [&] {
             Bytes b;
             for (int i = 0; i < 27; ++i) b.Long(12, 1200);
             return head + b.data;
         }()},
        {"negative width", head + Bytes().Long(12, -5).data},
        {"kind 4", head + Bytes().Cell(1, 1).Long(200, 4).data},
        {"alignment 10", head + Bytes().Cell(1, 1).Short(110, 10).data},
        {"value not a number", head + Bytes().Cell(1, 1).I32(201).I16(5).F64(std::nan("")).data},
        {"text where a number belongs", head + Bytes().Cell(1, 1).I32(200).I16(8).Text("abc").data},
        {"font size 0", head + Bytes().I32(7).I16(6).Append(QByteArray(8, '\0')).data},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectRefused(row.bytes);
    }
}

// Every sheet file starts with its version record: a file that starts otherwise (a card file
// or any other file opened by mistake) is no sheet file, and nothing of it is read. A file of no
// bytes at all is an empty sheet.
TEST(SheetFileRead, FileThatDoesNotStartWithTheVersionIsNoSheetFile) {
    struct Row {
        const char* what;
        QByteArray bytes;
    };
    // The explicit length 16 keeps the zero byte that ends the first text. The third case has a
    // version record, but only after a cell, and that is too late. The last is shorter than the
    // four bytes of a tag and gets the same reason as the others.
    const Row rows[] = {
        {"card database", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0')},
        {"text", QByteArray("Dear reader,\r\nthe results are in.\r\n")},
        {"cell record first", Bytes().Cell(1, 1).Long(200, 1).Short(1, 310).data},
        {"shorter than a tag", QByteArray("ab")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ExpectRefused(row.bytes, QStringLiteral("it does not start with the format version"));
    }
    EXPECT_EQ(0, SheetFile::Read(QByteArray()).Version);
}

TEST(SheetFileModel, ApplyingAReadDocumentTakesValuesAsStored) {
    SheetModel model;
    // Applying the document must not calculate anything; it puts the formula, the value and both
    // directions of links in place. The entry made in A1 further down shows that these links are
    // enough for the model to find B1 and work it out again as 4 + 1.
    SheetFile::ApplyToModel(SheetFile::Read(Golden("formula-b1.tbg")).Document, model);
    EXPECT_EQ(CellKind::Formula, model.Cell(1, 2).Kind);
    EXPECT_EQ(QStringLiteral("=A1+1"), model.Cell(1, 2).Formula);
    EXPECT_EQ((std::vector<CellLink>{{1, 1, 1}}), model.Cell(1, 2).Precedents);
    EXPECT_EQ((std::vector<CellLink>{{0, 1, 2}}), model.Cell(1, 1).Dependents);
    // The links work: a new entry in A1 recalculates B1.
    model.EnterCellText(1, 1, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(5.0, model.Cell(1, 2).Value);
}

TEST(SheetFileModel, UnsoundLinksAreRebuiltFromTheFormulas) {
    // Each formula cell is stored with the value 7, which =A1 could not give while A1 is empty. A
    // 7 found after loading is therefore the stored value and not a calculated one.
    auto formulaCell = [](Bytes& b, int16_t row, int16_t col, const QByteArray& formula) {
        b.Cell(row, col).Long(200, 3).I32(201).I16(5).F64(7.0).I32(202).I16(8).Text(formula);
    };
    struct Row {
        const char* what;
        QByteArray bytes;
        bool soundFormulaInB1;
    };
    Bytes cyclic;  // A1 =B1 and B1 =A1, stored with links that read each other
    cyclic.Short(1, 310).I32(10).I16(1).I16(2);
    formulaCell(cyclic, 1, 1, "=B1");
    cyclic.Long(203, 1).U8(1).I16(1).I16(2).Long(204, 1).U8(0).I16(1).I16(2);
    formulaCell(cyclic, 1, 2, "=A1");
    cyclic.Long(203, 1).U8(1).I16(1).I16(1).Long(204, 1).U8(0).I16(1).I16(1);
    // The reader accepts a link to row 300, although it refuses a cell record beyond row 256. A
    // link out of range is left for the mending step, which can make it again from the formula.
    Bytes outOfRange;  // B1 =A1 with a precedent at row 300 and no dependent in A1
    outOfRange.Short(1, 310).I32(10).I16(1).I16(2);
    formulaCell(outOfRange, 1, 2, "=A1");
    outOfRange.Long(203, 1).U8(1).I16(300).I16(1);
    // A rectangle takes two links of kind 2, one for each corner. A single corner can't be paired,
    // so the precedents of that cell are unsound.
    Bytes halfRange;  // a single rectangle corner
    halfRange.Short(1, 310).I32(10).I16(1).I16(2);
    formulaCell(halfRange, 1, 2, "=A1");
    halfRange.Long(203, 1).U8(2).I16(1).I16(1);
    Bytes strayDependent;  // A1 names C5, which holds no formula
    strayDependent.Short(1, 310).Cell(1, 1).Long(204, 1).U8(0).I16(5).I16(3);
    // Here each formula's precedents are right and only the list in A1 is wrong. Mending therefore
    // has to compare both directions and not just look at each link by itself.
    Bytes twice;  // B1 =A1 and C1 =A1, A1 naming B1 twice and C1 not at all
    twice.Short(1, 310).I32(10).I16(1).I16(3);
    twice.Cell(1, 1).Long(204, 2).U8(0).I16(1).I16(2).U8(0).I16(1).I16(2);
    formulaCell(twice, 1, 2, "=A1");
    twice.Long(203, 1).U8(1).I16(1).I16(1);
    formulaCell(twice, 1, 3, "=A1");
    twice.Long(203, 1).U8(1).I16(1).I16(1);
    const Row rows[] = {{"cyclic", cyclic.data, false},
                        {"out of range", outOfRange.data, true},
                        {"half a rectangle", halfRange.data, true},
                        {"stray dependent", strayDependent.data, false},
                        {"dependent twice", twice.data, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SheetModel model;
        SheetFile::ApplyToModel(SheetFile::Read(row.bytes).Document, model);
        // Every cell the cases use lies in A1 to C5, so this finds a circle left behind by any of
        // them.
        for (int r = 1; r <= 5; ++r) {
            for (int c = 1; c <= 3; ++c) EXPECT_FALSE(model.IsCircular(r, c));
        }
        EXPECT_TRUE(model.Cell(5, 3).Dependents.empty());
        // Values stay as stored; B1 =A1 reads A1 again when it is a sound formula.
        if (row.soundFormulaInB1) {
            EXPECT_DOUBLE_EQ(7.0, model.Cell(1, 2).Value);
            EXPECT_EQ((std::vector<CellLink>{{1, 1, 1}}), model.Cell(1, 2).Precedents);
            const std::vector<CellLink>& dependents = model.Cell(1, 1).Dependents;
            // B1 must be named exactly once. The total is 1 for B1 plus 1 more when C1 also reads
            // A1: 2 in the case with the doubled dependent and 1 in the others, where C1 is empty
            // and has no precedents.
            EXPECT_EQ(1, std::count(dependents.begin(), dependents.end(), CellLink{0, 1, 2}));
            EXPECT_EQ(dependents.size(), 1u + model.Cell(1, 3).Precedents.size());
        }
    }
}

TEST(SheetFileModel, SoundLinksAndGraphLinksAreKept) {
    SheetModel model;
    model.EnterCellText(1, 1, QStringLiteral("2"));
    model.EnterCellText(2, 1, QStringLiteral("=SUM(A1:A1)+A1"));
    model.AddDependent(CellRef{0, 0}, CellRef{1, 1}, 3);  // graph 3 reads A1
    // These are copies, because RepairLinks changes the lists of the model in place and the
    // originals would be gone.
    const std::vector<CellLink> precedents = model.Cell(2, 1).Precedents;
    const std::vector<CellLink> dependents = model.Cell(1, 1).Dependents;
    // False means that the links agree with the formulas and nothing was changed; true means that
    // they were made again. The rebuild can't get graph links from formulas, so it has to carry
    // the link of graph 3 over and drop only the one that names no graph.
    EXPECT_FALSE(SheetFile::RepairLinks(model));
    EXPECT_EQ(precedents, model.Cell(2, 1).Precedents);
    EXPECT_EQ(dependents, model.Cell(1, 1).Dependents);
    model.Cell(1, 1).Dependents.push_back({9, 0, 0});  // no such graph
    EXPECT_TRUE(SheetFile::RepairLinks(model));
    EXPECT_EQ(precedents, model.Cell(2, 1).Precedents);
    // A rebuild may list the links in another order, so both lists are sorted before they are
    // compared.
    std::vector<CellLink> repaired = model.Cell(1, 1).Dependents;
    std::vector<CellLink> kept = dependents;
    auto order = [](const CellLink& a, const CellLink& b) {
        return std::tie(a.Kind, a.Row, a.Col) < std::tie(b.Kind, b.Row, b.Col);
    };
    std::sort(repaired.begin(), repaired.end(), order);
    std::sort(kept.begin(), kept.end(), order);
    EXPECT_EQ(kept, repaired);
}

// A graph that cannot be drawn leaves the rest of the file sound: the graph is left out and
// named, and everything after it is read.
TEST(SheetFileRead, AGraphWithAValueColumnOutsideTheSheetIsLeftOut) {
    // The values lie just below the first column, just above the last one, 26, and at the end of
    // the 16-bit range.
    for (const int16_t valueCol : {int16_t{0}, int16_t{-1}, int16_t{27}, int16_t{-32768}}) {
        SCOPED_TRACE(valueCol);
        const QByteArray bytes = Bytes().Short(1, 310).data + Bytes().Graph(1, 2, "one").data +
                                 Bytes().Graph(3, valueCol, "three").data +
                                 Bytes().Cell(2, 2).Long(200, 1).data;
        const SheetFile::ReadResult read = SheetFile::Read(bytes);
        EXPECT_TRUE(read.Document.Graphs[0].InUse);
        EXPECT_FALSE(read.Document.Graphs[2].InUse);
        // LeftOutGraphs holds the number from the file, 3, and not the array index 2. The cell
        // after the graph proves that the whole graph record was consumed, its data included.
        EXPECT_EQ(std::vector<int32_t>{3}, read.LeftOutGraphs);
        EXPECT_EQ(CellKind::Text, read.Document.Cell(2, 2).Record.Kind);
    }
    // A later sound record of the same graph takes its place.
    const QByteArray again = Bytes().Short(1, 310).Graph(2, 0, {}).Graph(2, 4, "four").data;
    // Graph 2 is first left out and then given again with a value column of 4. The second record
    // has to take the number off the list again, or a graph that is present would be reported as
    // missing.
    const SheetFile::ReadResult read = SheetFile::Read(again);
    EXPECT_TRUE(read.LeftOutGraphs.empty());
    EXPECT_EQ(4, read.Document.Graphs[1].ValueCol);
}

TEST(SheetFileRead, CellsWithMoreLinksThanASheetHoldsAreRefused) {
    // All the links of a cell are the same five-byte entry, because only their number matters
    // here. The file holds as many as it states, so a refusal comes from the limit and not from
    // the end of the bytes.
    const auto links = [](int32_t tag, int32_t count) {
        Bytes b;
        b.Short(1, 310).Cell(1, 1).Long(tag, count);
        for (int32_t i = 0; i < count; ++i) b.U8(2).I16(1).I16(1);
        return b.data;
    };
    struct Row {
        const char* what;
        QByteArray bytes;
        bool refused;
    };
    const Row rows[] = {
        {"as many precedents as a formula can name", links(203, SheetFile::kMaxPrecedents), false},
        {"one precedent more", links(203, SheetFile::kMaxPrecedents + 1), true},
        {"a dependent for every cell and graph", links(204, SheetFile::kMaxDependents), false},
        {"one dependent more", links(204, SheetFile::kMaxDependents + 1), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            SheetFile::Read(row.bytes);
            // Reached only when Read returned, so it fails for a file that should have been
            // refused. The handler holds the opposite check, and each row goes through just one of
            // the two.
            EXPECT_FALSE(row.refused);
        } catch (const AppError& error) {
            EXPECT_TRUE(row.refused);
            EXPECT_EQ(SheetFile::kBadFileFormat, error.Number());
            EXPECT_TRUE(error.Description().contains(QStringLiteral("more links in a cell")));
        }
    }
}

// Another writer stores for each formula cell the text the cell showed while it was current,
// its formula; the cell shows its value when the file is open.
TEST(SheetFileModel, FormulaCellsShowTheirValuesWhateverTextTheFileGives) {
    SheetModel model;
    SheetFile::ApplyToModel(SheetFile::Read(Bytes::FormulasStoredAsShown()).Document, model);
    // Links that are already sound must not be the reason for the new texts: the cells get their
    // texts from their values even when nothing is mended.
    EXPECT_FALSE(SheetFile::RepairLinks(model));  // the links are sound as they are
    EXPECT_EQ(QStringLiteral("8"), model.Cell(1, 2).Text);
    EXPECT_EQ(QStringLiteral("1.33"), model.Cell(1, 3).Text);
    EXPECT_EQ(QStringLiteral("=A1*2"), model.Cell(1, 2).Formula);
    // The next save writes the values.
    SheetDocument document;
    SheetFile::FillFromModel(model, document);
    const SheetDocument saved = SheetFile::Read(SheetFile::Write(document)).Document;
    EXPECT_EQ(QStringLiteral("8"), saved.Cell(1, 2).Record.Text);
    EXPECT_EQ(QStringLiteral("1.33"), saved.Cell(1, 3).Record.Text);
}

TEST(SheetFileModel, LinksToGraphsTheFileDoesNotHoldAreDropped) {
    Bytes b;
    // The cell names graphs 1 and 3 before the file has given a single graph. A link can therefore
    // be judged only after the whole file is read, and then the one to graph 1 goes.
    b.Short(1, 310).Cell(1, 1).Long(204, 2).U8(1).I16(0).I16(0).U8(3).I16(0).I16(0);
    b.Graph(3, 2, {});
    SheetModel model;
    SheetFile::ApplyToModel(SheetFile::Read(b.data).Document, model);
    EXPECT_EQ((std::vector<CellLink>{{3, 0, 0}}), model.Cell(1, 1).Dependents);
}

namespace {

// Time allowed to read a file of up to 10 MB; sanitizer builds run several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kReadingAllowedMs = 5000;
#else
// Without the address sanitizer the limit is half a second for each file, and it covers reading,
// applying and checking.
constexpr qint64 kReadingAllowedMs = 500;
#endif

// A formula cell at (row, col) whose formula is =1, with the given precedents.
void FormulaWithLinks(Bytes& b, int16_t row, int16_t col, int32_t count, const CellLink& link) {
    b.Cell(row, col).Long(200, 3).I32(201).I16(5).F64(1.0).I32(202).I16(8).Text("=1");
    b.Long(203, count);
    // The same link is repeated, five bytes each time. Size and count grow together, so the count
    // is always backed by real bytes.
    for (int32_t i = 0; i < count; ++i) b.U8(link.Kind).I16(link.Row).I16(link.Col);
}

}  // namespace

// Files of up to 10 MB made to be slow: the reader refuses or reads each in time in proportion
// to its size, links mended included.
TEST(SheetFileModel, HostileFilesOfTenMegabytesAreReadOrRefusedInHalfASecond) {
    constexpr int32_t kTenMegabytes = 10 * 1024 * 1024;
    struct Row {
        const char* what;
        QByteArray bytes;
        bool refused;
        // Left empty for a file that is refused, as there is no sheet to look at then.
        std::function<void(const SheetModel&)> check;  // of the sheet read
    };
    std::vector<Row> rows;
    {
        Bytes b;  // two million corners of the whole sheet for one cell
        b.Short(1, 310);
        // Two million links of five bytes make 10000000 bytes, just within ten megabytes. The
        // reader has to refuse the cell by its count instead of storing the links first.
        FormulaWithLinks(b, 1, 1, 2000000, {2, 1, 1});
        rows.push_back({"two million corners in one cell", b.data, true, {}});
    }
    {
        Bytes b;  // as many cells as fit, each with the most corners a formula can name
        b.Short(1, 310);
        // The size is tested before a cell is added, so the 200000 bytes kept free are there for
        // the last cell. Without them the file could pass the ten megabytes that are asserted
        // before reading.
        for (int16_t row = 1; b.data.size() < kTenMegabytes - 200000; ++row) {
            Bytes cell;
            cell.Cell(row, 1).Long(200, 3).I32(201).I16(5).F64(1.0).I32(202).I16(8).Text("=1");
            // The count must equal what the loop below writes, two corners a turn, so
            // kMaxPrecedents - 1 has to be even. With an odd number the reader would take the
            // start of the next record for a link.
            cell.Long(203, SheetFile::kMaxPrecedents - 1);
            for (int32_t i = 0; i < (SheetFile::kMaxPrecedents - 1) / 2; ++i) {
                // The rectangles end at Z256. For row 1 they start at A2 and leave A1 out; for the
                // later rows they start at A1 and so hold the very cell they belong to.
                cell.U8(2).I16(row == 1 ? 2 : 1).I16(1).U8(2).I16(256).I16(26);
            }
            b.Append(cell.data);
        }
        // The rectangles of the first cell hold that cell: the links are made again, from =1.
        rows.push_back({"whole-sheet rectangles in every cell that fits", b.data, false,
                        [](const SheetModel& model) {
                            EXPECT_TRUE(model.Cell(1, 1).Precedents.empty());
                            EXPECT_TRUE(model.Cell(2, 1).Precedents.empty());
                        }});
    }
    {
        Bytes b;  // formulas of 65,535 characters full of range functions, links to mend
        // A1 names E5, which holds no formula. This one wrong link makes the whole sheet's links
        // be built again, so every long formula has to be gone through.
        b.Short(1, 310).Cell(1, 1).Long(204, 1).U8(0).I16(5).I16(5);
        // The added piece has 13 characters, and 2 + 5041 * 13 = 65535, so the formula fills its
        // text to the last byte.
        QByteArray formula("=1");
        while (formula.size() + 13 <= SheetFile::kMaxTextBytes) formula += "+sum(b2:y255)";
        for (int16_t row = 1; b.data.size() + formula.size() < kTenMegabytes; ++row) {
            // The formulas stand in column 26, outside the range b2:y255 they read, so none of
            // them reads itself.
            b.Cell(row, 26).Long(200, 3).I32(201).I16(5).F64(1.0).I32(202).I16(8).Text(formula);
        }
        rows.push_back(
            {"long formulas whose links are mended", b.data, false, [](const SheetModel& model) {
                 EXPECT_TRUE(model.Cell(1, 1).Dependents.empty());
                 // There is one formula in each row from 1 to the last. B2 gets one dependent from
                 // each, however often that formula repeats the range.
                 EXPECT_EQ(model.Cell(2, 2).Dependents.size(),
                           static_cast<size_t>(model.LastRow()));
             }});
    }
    {
        Bytes b;  // every cell read by every other cell, as far as the bytes go
        b.Short(1, 310);
        for (int index = 0; b.data.size() < kTenMegabytes - 40000; ++index) {
            b.Cell(static_cast<int16_t>(index / 26 + 1), static_cast<int16_t>(index % 26 + 1));
            // The limit counts a dependent for every cell and for each of the four graphs. Taking
            // 4 off leaves one for every cell, which is the longest list without graphs.
            b.Long(204, SheetFile::kMaxDependents - 4);
            for (int dependent = 0; dependent < SheetFile::kMaxDependents - 4; ++dependent) {
                b.U8(0)
                    .I16(static_cast<int16_t>(dependent / 26 + 1))
                    .I16(static_cast<int16_t>(dependent % 26 + 1));
            }
        }
        rows.push_back({"dependents of every cell", b.data, false, [](const SheetModel& model) {
                            // No cell in this file has a formula, so none of the stored dependents
                            // is real and all of them have to go.
                            EXPECT_TRUE(model.Cell(1, 1).Dependents.empty());
                        }});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_LE(row.bytes.size(), kTenMegabytes);
        // The clock starts after the bytes are built, so making the file is not counted against
        // the limit.
        QElapsedTimer clock;
        clock.start();
        bool refused = false;
        try {
            SheetModel model;
            SheetFile::ApplyToModel(SheetFile::Read(row.bytes).Document, model);
            // An error raised while applying is caught below just like one raised while reading: a
            // file counts as refused in either case, but only with the bad-file number.
            if (row.check) row.check(model);
        } catch (const AppError& error) {
            refused = true;
            EXPECT_EQ(SheetFile::kBadFileFormat, error.Number());
        }
        EXPECT_EQ(row.refused, refused);
        EXPECT_LT(clock.elapsed(), kReadingAllowedMs);
    }
}
