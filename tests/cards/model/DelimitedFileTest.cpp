/*
 * Checks how a delimited text file is opened, counted and read record by record. Opening sets the
 * numbers of fields and records, and each GetRecords call then fills the list with the next record
 * until it returns false. The reading place moves only forward within one opened file, so a test
 * that wants the first record again opens another object. Labels are taken from the first line on
 * request, which also changes the count of records. Failures arrive as numbered run-time errors.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "cards/model/CardTestFiles.h"
#include "cards/model/DelimitedFile.h"
#include "common/FileFaults.h"
#include "platform/base/AppError.h"

namespace {

class DelimitedFileTest : public ::testing::Test {
  protected:
    // The counter gives every call a new file name, so one test can open several files without
    // overwriting any.
    QString FileWith(const QByteArray& bytes) {
        return WriteTestFile(folder.filePath(QStringLiteral("file%1.csv").arg(++files)), bytes);
    }

    // Every record of the file, from its first line.
    static std::vector<QStringList> AllRecords(DelimitedFile& file) {
        std::vector<QStringList> records;
        QStringList fields;
        while (file.GetRecords(fields)) records.push_back(fields);
        return records;
    }

    QTemporaryDir folder;
    int files = 0;
};

TEST_F(DelimitedFileTest, QuotingCases) {
    const struct {
        const char* name;
        QByteArray line;
        QStringList fields;
    } rows[] = {
        {"a quoted field holds the separator", "a,\"b,c\",d", {"a", "b,c", "d"}},
        {"a quoted last field is the last field", "\"a\",\"b\"", {"a", "b"}},
        {"a doubled quote inside quotes is one quote", "\"a\"\"b\"", {"a\"b"}},
        {"text right after a closing quote starts a field", "\"a\"x,y", {"a", "x", "y"}},
        {"two separators give an empty field", "a,,b", {"a", "", "b"}},
        {"a line ending in a separator ends with an empty field", "a,", {"a", ""}},
        {"an empty line is one empty field", "", {""}},
        {"a quote never closed takes the rest of the line", "a,\"b,c", {"a", "b,c"}},
        {"a quote inside an unquoted field is a character", "a\"b,c", {"a\"b", "c"}},
        {"a quoted field holds line breaks", "\"x\r\ny\",z", {"x\r\ny", "z"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DelimitedFile file;
        // The line comes second, after a longer one, so that nothing it lacks is left over.
        file.OpenFile(FileWith("1,2,3,4\r\n" + row.line + "\r\n"));
        QStringList fields;
        // The first read takes the four-field line, and the second takes the line of the case. A
        // field left over from the first would show in the comparison.
        ASSERT_TRUE(file.GetRecords(fields));
        ASSERT_TRUE(file.GetRecords(fields));
        EXPECT_EQ(fields, row.fields);
        EXPECT_FALSE(file.GetRecords(fields));
        EXPECT_EQ(fields, row.fields) << "the end leaves the fields alone";
    }
}

TEST_F(DelimitedFileTest, LabelsComeFromTheFirstLineAndRecordsFromTheLinesAfter) {
    // The last record has two fields where the labels have three: it is read as it stands and not
    // filled up.
    const QString path = FileWith("Name,Colour,\"Size\"\r\nWren,brown,small\nRobin,red\r\n");
    DelimitedFile file;
    file.OpenFile(path);
    EXPECT_EQ(file.NumberOfFields(), 3);
    EXPECT_EQ(file.NumberOfRecords(), 3);
    EXPECT_EQ(file.FieldLabel(0), QString()) << "no labels before they are asked for";
    // Turning the labels on uses up the first line, so the count falls from 3 to 2 and reading
    // begins with Wren.
    file.SetFirstRowIsLabels(true);
    EXPECT_EQ(file.NumberOfRecords(), 2);
    const struct {
        int32_t index;
        const char* label;
    } labels[] = {{-1, ""}, {0, "Name"}, {1, "Colour"}, {2, "Size"}, {3, ""}, {4, ""}};
    for (const auto& label : labels) {
        SCOPED_TRACE(label.index);
        EXPECT_EQ(file.FieldLabel(label.index), QLatin1String(label.label));
    }
    EXPECT_EQ(AllRecords(file),
              (std::vector<QStringList>{{"Wren", "brown", "small"}, {"Robin", "red"}}));
    EXPECT_EQ(file.RecordLine(), 3);

    file.SetFirstRowIsLabels(false);
    // The first line counts as a record again, but the file has been read to its end, so the next
    // read still returns false.
    EXPECT_EQ(file.NumberOfRecords(), 3);
    EXPECT_EQ(file.FieldLabel(1), QStringLiteral("Colour")) << "the labels stay";
    QStringList fields;
    EXPECT_FALSE(file.GetRecords(fields)) << "the place of the next read stays";

    DelimitedFile fromTheStart;
    fromTheStart.OpenFile(path);
    EXPECT_EQ(AllRecords(fromTheStart).size(), 3u);
}

TEST_F(DelimitedFileTest, OpeningAnotherFileCountsAfreshAndClosingForgetsTheCounts) {
    DelimitedFile file;
    file.OpenFile(FileWith("a,b,c\r\n1,2,3\r\n"));
    // The second file is opened without closing the first. It has bare line feeds and no break
    // after the last line, which still counts, giving 4 records.
    file.OpenFile(FileWith("x\ny\nz\nw"));
    EXPECT_EQ(file.NumberOfFields(), 1);
    EXPECT_EQ(file.NumberOfRecords(), 4);
    file.SetSeparator(QStringLiteral(";"));
    file.CloseFile();
    EXPECT_EQ(file.NumberOfFields(), 0);
    EXPECT_EQ(file.NumberOfRecords(), 0);
    // The separator is a setting of the object and not of the open file, so closing keeps it.
    EXPECT_EQ(file.Separator(), QStringLiteral(";"));
}

TEST_F(DelimitedFileTest, TextIsReadAsUtf8WhenItIsElseAsWindows1252) {
    // In the last row the byte eb is followed by a comma, which is not valid UTF-8, so the bytes
    // are read as Windows-1252, where eb is ë and 80 is €. The 5 stands in a literal of its own
    // because the hex escape before it would otherwise take it in as another digit.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"UTF-8",
         "Zo\xc3\xab,\xe2\x82\xac"
         "5"},
        {"UTF-8 after a byte-order mark",
         "\xef\xbb\xbfZo\xc3\xab,\xe2\x82\xac"
         "5"},
        {"Windows-1252",
         "Zo\xeb,\x80"
         "5"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DelimitedFile file;
        file.OpenFile(FileWith(row.bytes));
        QStringList fields;
        ASSERT_TRUE(file.GetRecords(fields));
        EXPECT_EQ(fields, (QStringList{QStringLiteral("Zoë"), QStringLiteral("€5")}));
    }
}

TEST_F(DelimitedFileTest, FailuresAreTheRunTimeErrors) {
    // One object goes through all the failures in turn, so each failed opening must leave it able
    // to try the next file.
    DelimitedFile file;
    QStringList fields;
    EXPECT_EQ(ErrorNumberOf([&] { file.GetRecords(fields); }), 52) << "no file open";
    EXPECT_EQ(ErrorNumberOf([&] { file.OpenFile(folder.filePath(QStringLiteral("none.csv"))); }),
              53);
    EXPECT_EQ(ErrorNumberOf([&] { file.OpenFile(FileWith("")); }), 62) << "an empty file";
    EXPECT_EQ(ErrorNumberOf([&] { file.OpenFile(folder.path()); }), 75) << "a folder";
}

}  // namespace

TEST_F(DelimitedFileTest, NoRegularFileAndNoOversizedFileIsImported) {
    // Each path is opened by a new object, so nothing carries over from one refusal to the next.
    TestSupport::ExpectEachRefusedAtOnce(
        TestSupport::MakeHostileFiles(folder, QStringLiteral(".csv")),
        [](const QString& path) { DelimitedFile().OpenFile(path); });
}
