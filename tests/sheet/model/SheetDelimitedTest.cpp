/*
 * Checks how sheets are exchanged as text with separated fields: splitting text into lines of
 * fields, quoting and joining them, entering them into a model and reading or writing files.
 * ParseText and FormatRows work on strings alone, Import and ExportRows connect them with a
 * SheetModel, and ReadFile and WriteFile add the character encoding. Import hands a failed entry
 * to a callback and goes on, but stops at the edge of the sheet and says where in its outcome.
 * Failures with files are raised as AppError.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/base/AppError.h"
#include "sheet/model/SheetDelimited.h"
#include "sheet/model/SheetModel.h"

namespace {

using Lines = std::vector<QStringList>;

}  // namespace

TEST(SheetDelimited, FieldsOfLines) {
    struct Row {
        const char* name;
        QString text;
        QChar separator;
        Lines expected;
    };
    const QChar comma(',');
    const QChar tab('\t');
    // A closing quote ends its field, so text right after it becomes a field of its own: "ab"cd,ef
    // gives three. A separator at the end adds an empty field, but a quoted last field does not. A
    // quote left open runs to the end of its line, commas included, while a closed one may hold
    // line ends. An empty line is one empty field; an empty text has no lines at all.
    const Row rows[] = {
        {"quoted field with a comma",
         "1,\"Smith, John\",=A1*2",
         comma,
         {{"1", "Smith, John", "=A1*2"}}},
        {"text after a closing quote", "\"ab\"cd,ef", comma, {{"ab", "cd", "ef"}}},
        {"quoted last field", "a,\"b\"", comma, {{"a", "b"}}},
        {"quoted last field before the line end", "a,\"b\"\r\nc", comma, {{"a", "b"}, {"c"}}},
        {"trailing separator", "a,", comma, {{"a", ""}}},
        {"no closing quote", "a,\"bc,d", comma, {{"a", "bc,d"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x", comma, {{"say \"hi\"", "x"}}},
        {"only a doubled quote", "\"\"\"\"", comma, {{"\""}}},
        {"empty quoted field", "\"\",b", comma, {{"", "b"}}},
        {"empty text", "", comma, {}},
        {"CR LF", "a,b\r\nc\r\n", comma, {{"a", "b"}, {"c"}}},
        {"LF only", "a,b\nc\n", comma, {{"a", "b"}, {"c"}}},
        {"CR only", "a,b\rc\r", comma, {{"a", "b"}, {"c"}}},
        {"no line end at the end", "a,b\r\nc", comma, {{"a", "b"}, {"c"}}},
        {"empty line", "a\r\n\r\nb\r\n", comma, {{"a"}, {""}, {"b"}}},
        {"tab separator", "a\tb,c", tab, {{"a", "b,c"}}},
        {"line end inside quotes", "\"x\r\ny\",z\r\nw", comma, {{"x\r\ny", "z"}, {"w"}}},
        {"unclosed quote ends with its line", "\"ab\r\ncd", comma, {{"ab"}, {"cd"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.expected, SheetDelimited::ParseText(row.text, row.separator));
    }
}

TEST(SheetDelimited, QuotesOnlyWhatNeedsIt) {
    struct Row {
        QString field;
        QChar separator;
        QString written;
    };
    // Quotes are needed for the separator in use, for a quote and for a line end. The same text
    // can therefore differ by separator: a comma needs no quotes in a file separated by tabs.
    const Row rows[] = {
        {"plain", ',', "plain"},
        {"", ',', ""},
        {"Smith, John", ',', "\"Smith, John\""},
        {"Smith, John", '\t', "Smith, John"},
        {"a\tb", '\t', "\"a\tb\""},
        {"say \"hi\"", ',', "\"say \"\"hi\"\"\""},
        {"two\r\nlines", ',', "\"two\r\nlines\""},
        {"line\nfeed", ',', "\"line\nfeed\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field.toStdString());
        EXPECT_EQ(row.written, SheetDelimited::QuoteField(row.field, row.separator));
    }
    // Each row ends with CR LF, the last one too, and an empty field is written as nothing.
    EXPECT_EQ("a,\"b,c\"\r\n,x\r\n", SheetDelimited::FormatRows({{"a", "b,c"}, {"", "x"}}, ','));
}

TEST(SheetDelimited, SeparatorFollowsTheFilter) {
    EXPECT_EQ(QChar(','), SheetDelimited::SeparatorForFilter(1));
    EXPECT_EQ(QChar('\t'), SheetDelimited::SeparatorForFilter(2));
}

TEST(SheetDelimitedImport, EntersFieldsAsTyped) {
    SheetModel cells;
    const auto outcome = SheetDelimited::Import(
        cells, SheetDelimited::ParseText("1,\"Smith, John\",=A1*2", ','),
        [](const AppError& error) { ADD_FAILURE() << error.Description().toStdString(); });
    EXPECT_TRUE(outcome.Complete);
    EXPECT_EQ(CellKind::Number, cells.Cell(1, 1).Kind);
    EXPECT_EQ(1.0, cells.Cell(1, 1).Value);
    EXPECT_EQ(CellKind::Text, cells.Cell(1, 2).Kind);
    EXPECT_EQ("Smith, John", cells.Cell(1, 2).Text);
    EXPECT_EQ(CellKind::Formula, cells.Cell(1, 3).Kind);
    // The formula sees the 1 that was entered from the first field of the same line, so 1*2 gives
    // 2.
    EXPECT_EQ(2.0, cells.Cell(1, 3).Value);
    EXPECT_EQ("=A1*2", cells.Cell(1, 3).Formula);
}

TEST(SheetDelimitedImport, KeepsCellsOutsideTheFileAndGoesOnAfterAFailedEntry) {
    SheetModel cells;
    cells.EnterCellText(5, 5, "kept");
    // Lies under the file's empty second line, which must clear it; E5 above lies outside the file
    // and must stay.
    cells.EnterCellText(2, 1, "overwritten");
    std::vector<QString> failures;
    const auto outcome = SheetDelimited::Import(
        cells, SheetDelimited::ParseText("=A1+,b\r\n\r\nc", ','),
        [&](const AppError& error) { failures.push_back(error.Description()); });
    // A failed entry does not make the import incomplete; only running past the sheet does.
    EXPECT_TRUE(outcome.Complete);
    EXPECT_EQ(1u, failures.size());
    EXPECT_EQ(CellKind::Empty, cells.Cell(1, 1).Kind);
    EXPECT_EQ("b", cells.Cell(1, 2).Text);
    EXPECT_EQ(CellKind::Empty, cells.Cell(2, 1).Kind);  // the empty line empties column A
    EXPECT_EQ("c", cells.Cell(3, 1).Text);
    EXPECT_EQ("kept", cells.Cell(5, 5).Text);
}

TEST(SheetDelimitedImport, StopsAtTheFirstFieldBeyondTheSheet) {
    // The row and col fields name the first place beyond the sheet. lastStored is the last cell
    // filled before the stop, and notStored is one that must stay empty.
    struct Row {
        const char* name;
        QString text;
        int row;
        int col;
        CellRef lastStored;
        QString lastText;
        CellRef notStored;
    };
    QString wide;
    // Each number is followed by a comma, so the line holds 28 fields and the import stops at the
    // 27th. It does not go on with the next line, so A2 stays empty.
    for (int c = 1; c <= 27; ++c) wide += QString::number(c) + ",";
    QString tall;
    for (int r = 1; r <= 258; ++r) tall += QString::number(r) + "\r\n";
    const Row rows[] = {{"column 27", wide + "\r\nnext", 1, 27, {1, 26}, "26", {2, 1}},
                        {"row 257", tall, 257, 1, {256, 1}, "256", {1, 2}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SheetModel cells;
        const auto outcome = SheetDelimited::Import(cells, SheetDelimited::ParseText(row.text, ','),
                                                    [](const AppError&) { ADD_FAILURE(); });
        EXPECT_FALSE(outcome.Complete);
        EXPECT_EQ(row.row, outcome.Row);
        EXPECT_EQ(row.col, outcome.Col);
        EXPECT_EQ(row.lastText, cells.Cell(row.lastStored).Text);
        EXPECT_EQ(CellKind::Empty, cells.Cell(row.notStored).Kind);
    }
}

TEST(SheetDelimitedImport, ExportThenImportGivesTheSameCells) {
    SheetModel original;
    // The entries hold a comma, quotes and a tab, so each of the two separators meets a field that
    // it has to quote.
    const std::vector<std::tuple<int, int, QString>> entries = {
        {1, 1, "Smith, John"},     {1, 2, "say \"hi\""}, {1, 3, "12.5"},
        {2, 1, "\"quoted\", too"}, {2, 3, "=C1*2"},      {3, 2, "a\tb"},
    };
    for (const auto& [r, c, text] : entries) original.EnterCellText(r, c, text);
    for (const QChar separator : {QChar(','), QChar('\t')}) {
        SCOPED_TRACE(separator == ',' ? "comma" : "tab");
        const QString written =
            SheetDelimited::FormatRows(SheetDelimited::ExportRows(original), separator);
        SheetModel copy;
        SheetDelimited::Import(
            copy, SheetDelimited::ParseText(written, separator),
            [](const AppError& e) { ADD_FAILURE() << e.Description().toStdString(); });
        for (int r = 1; r <= 3; ++r) {
            // The block of three by three cells includes empty ones, which must come back empty.
            for (int c = 1; c <= 3; ++c) {
                // Row and column in one number: 203 is row 2, column 3.
                SCOPED_TRACE(r * 100 + c);
                EXPECT_EQ(original.Cell(r, c).Text, copy.Cell(r, c).Text);
            }
        }
        EXPECT_EQ(CellKind::Text, copy.Cell(1, 1).Kind);
        EXPECT_EQ(CellKind::Number, copy.Cell(1, 3).Kind);
        // A formula travels as its value.
        EXPECT_EQ(CellKind::Number, copy.Cell(2, 3).Kind);
        // C1 holds 12.5, so the exported value of =C1*2 is 25.
        EXPECT_EQ(25.0, copy.Cell(2, 3).Value);
    }
}

TEST(SheetDelimitedFiles, ReadsUtf8OrWindows1252AndWritesWindows1252) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    // The literals are split before the 5 because a hex escape takes in every hex digit that
    // follows, and \xAC5 would be read as one escape. In the last row, E9 followed by a comma is
    // not valid UTF-8, which is what tells Windows-1252 apart. The rows also end their line in
    // three different ways.
    const Row rows[] = {
        {"UTF-8", QByteArray("caf\xC3\xA9,\xE2\x82\xAC"
                             "5\n")},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF"
                                      "caf\xC3\xA9,\xE2\x82\xAC"
                                      "5\r\n")},
        {"Windows-1252", QByteArray("caf\xE9,\x80"
                                    "5\r")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folder.filePath("in.csv");
        QFile file(path);
        // All rows use the same path, so the file is truncated to leave no bytes of the row
        // before.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        // Closing writes out the buffered bytes before ReadFile opens the file.
        file.close();
        const Lines expected = {{QStringLiteral("caf\u00E9"), QStringLiteral("\u20AC5")}};
        EXPECT_EQ(expected, SheetDelimited::ReadFile(path, ','));
    }
    const QString out = folder.filePath("out.csv");
    SheetDelimited::WriteFile(out, {{QStringLiteral("caf\u00E9"), QStringLiteral("\u20AC5")}}, ',');
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The euro sign becomes the single byte 80 and the accented e the byte E9, with no byte order
    // mark in front.
    EXPECT_EQ(QByteArray("caf\xE9,\x80"
                         "5\r\n"),
              written.readAll());
}

TEST(SheetDelimitedFiles, FailuresRaiseAndLeaveNoFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_THROW(SheetDelimited::ReadFile(folder.filePath("missing.csv"), ','), AppError);
    EXPECT_THROW(SheetDelimited::ReadFile(folder.path(), ','), AppError);  // a folder
    const QString inMissingFolder = folder.filePath("no/such/folder/out.csv");
    EXPECT_THROW(SheetDelimited::WriteFile(inMissingFolder, {{"a"}}, ','), AppError);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
    // Looks at the whole folder, so a partly written or temporary file left under another name
    // would be noticed too.
    EXPECT_EQ(QStringList(), QDir(folder.path()).entryList(QDir::Files));
}
