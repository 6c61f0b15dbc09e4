/*
 * Runs a sheet window's delimited import and export from their menu actions down to the files on
 * disk, with the file box and message boxes answered in code. A typical test prepares a file or
 * some cells, calls Choose to fix the box's answer, triggers the command and then checks cells,
 * grid text, file bytes and messages. The answer has to be in place first, because the command
 * opens its box while it is being triggered. One test steps through a file dialog instead, and the
 * last calls the reader directly.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "common/FileFaults.h"
#include "common/WindowDriving.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"
#include "sheet/model/SheetDelimited.h"
#include "sheet/windows/SheetWindowFixture.h"

namespace {

// The sheet window's Import Data and Export Data with their file boxes answered by the test.
class SheetDelimitedCommands : public SheetFixture {
  protected:
    void SetUp() override {
        SheetFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // The responder set by Choose captures this fixture and stays installed after the test body,
    // so it is removed before the fixture goes; a box opened later would otherwise call into a
    // dead object.
    void TearDown() override {
        CommonDialog::SetResponder({});
        SheetFixture::TearDown();
    }

    // The next file box chooses path with the filter at filterIndex; it is kept for checks.
    void Choose(const QString& path, int filterIndex = 1) {
        CommonDialog::SetResponder(
            [this, path, filterIndex](CommonDialog::Kind kind, CommonDialog& dialog) {
                shownKind = kind;
                // The copy is taken before the answer is written below, so shown.FileName and
                // shown.FilterIndex hold what the window proposed, not what the test chose.
                shown = dialog;
                dialog.FileName = path;
                dialog.FilterIndex = filterIndex;
                return true;
            });
    }

    // The QFile is flushed and closed as it goes out of scope, so the bytes are on disk before the
    // caller uses the path.
    QString WriteFixture(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void Import() { sheet->SubDataMenu[4]->trigger(); }
    void Export() { sheet->SubFileMenu[6]->trigger(); }

    QTemporaryDir folder;
    CommonDialog shown;
    CommonDialog::Kind shownKind = CommonDialog::Kind::Colour;
};

// A file that cannot be opened gives the same empty array as a file of no bytes, so tests for a
// missing file ask QFile::exists instead.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST_F(SheetDelimitedCommands, ImportFillsTheSheetFromA1AndReturnsThere) {
    grid->SetRow(7);
    grid->SetCol(4);
    // The first line holds three fields: the quoted comma stays in its field, and the formula
    // makes C1 1*2 = 2. In the second line the closing quote ends a field even without a comma, so
    // "ab"cd,ef gives ab, cd and ef.
    Choose(WriteFixture("people.csv", "1,\"Smith, John\",=A1*2\n\"ab\"cd,ef\n"));
    MessageBox::ScopedResponder boxes;
    Import();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(CommonDialog::Kind::Open, shownKind);
    EXPECT_EQ("Import Data", shown.DialogTitle);
    EXPECT_EQ("CSV File|*.csv|Tab Delimited File|*.txt", shown.Filter);
    EXPECT_EQ("CSV", shown.DefaultExt);
    EXPECT_EQ(0x288806, shown.Flags);
    EXPECT_EQ(1, shown.FilterIndex);
    EXPECT_EQ(2.0, sheet->Cells.Cell(1, 3).Value);
    EXPECT_EQ("Smith, John", grid->TextMatrix(1, 2));
    EXPECT_EQ("2", grid->TextMatrix(1, 3));
    EXPECT_EQ("ab", grid->TextMatrix(2, 1));
    EXPECT_EQ("cd", grid->TextMatrix(2, 2));
    EXPECT_EQ("ef", grid->TextMatrix(2, 3));
    EXPECT_EQ(1, grid->Row());
    EXPECT_EQ(1, grid->Col());
    EXPECT_TRUE(Modified());
}

TEST_F(SheetDelimitedCommands, ImportCommitsAnOpenEditFirst) {
    grid->SetRow(7);
    grid->SetCol(4);
    // The first key goes to the grid and opens the edit; the second has to go to the edit box, and
    // together they give 42. The edited cell D7 lies outside the imported A1 and B1, so both
    // results can be checked.
    QTest::keyClicks(grid, QStringLiteral("4"));
    ASSERT_TRUE(sheet->Editing);
    QTest::keyClicks(sheet->txtEdit, QStringLiteral("2"));
    Choose(WriteFixture("one.csv", "1,2\r\n"));
    Import();
    EXPECT_FALSE(sheet->Editing);
    EXPECT_EQ(42.0, sheet->Cells.Cell(7, 4).Value);
    EXPECT_EQ("42", grid->TextMatrix(7, 4));
    EXPECT_EQ("2", grid->TextMatrix(1, 2));
}

TEST_F(SheetDelimitedCommands, TheSecondFilterSplitsAtTabs) {
    Choose(WriteFixture("tabs.txt", "a,b\tc\r\n"), 2);
    Import();
    EXPECT_EQ("a,b", grid->TextMatrix(1, 1));
    EXPECT_EQ("c", grid->TextMatrix(1, 2));
}

TEST_F(SheetDelimitedCommands, CancelledImportChangesNothing) {
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
    Import();
    EXPECT_FALSE(Modified());
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(1, 1).Kind);
}

TEST_F(SheetDelimitedCommands, BadFilesAndOversizedFilesGiveOneMessage) {
    struct Row {
        const char* name;
        QByteArray bytes;  // empty: no file at all
        const char* inMessage;
    };
    QByteArray wide;
    // Gives 1,2,...,30, with each number equal to its column. The sheet takes 26 columns, so the
    // 27th field is the first that does not fit.
    for (int c = 1; c <= 30; ++c) wide += QByteArray::number(c) + ",";
    const Row rows[] = {
        {"missing file", {}, "could not be read"},
        {"30 columns", wide + "\r\n", "line 1, field 27"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = row.bytes.isEmpty() ? folder.filePath("missing.csv")
                                                 : WriteFixture("wide.csv", row.bytes);
        Choose(path);
        MessageBox::ScopedResponder boxes;
        Import();
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(row.inMessage))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(Qt::ArrowCursor, sheet->cursor().shape());  // the busy pointer is gone
    }
    // The fields ahead of the one that failed stay entered: column 26 is filled although the
    // import ended with a message.
    EXPECT_EQ("26", grid->TextMatrix(1, 26));
}

TEST_F(SheetDelimitedCommands, AnEmptyFileEntersNothing) {
    Choose(WriteFixture("empty.csv", ""));
    MessageBox::ScopedResponder boxes;
    Import();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(1, 1).Kind);
}

TEST_F(SheetDelimitedCommands, ExportWritesShownValuesQuotedWhereNeeded) {
    for (const auto& [r, c, text] : std::vector<std::tuple<int, int, QString>>{
             {1, 1, "Smith, John"}, {1, 2, "4"}, {2, 2, "=B1*3"}, {3, 1, "say \"hi\""}}) {
        ASSERT_TRUE(sheet->Cells.EnterCellText(r, c, text));
    }
    // The formula cell is the current cell: the grid shows its formula, the file its value.
    grid->SetRow(2);
    grid->SetCol(2);
    ASSERT_EQ("=B1*3", grid->TextMatrix(2, 2));
    sheet->FilePath = "/somewhere/budget.tbg";
    const QString path = folder.filePath("out.csv");
    Choose(path);
    MessageBox::ScopedResponder boxes;
    Export();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(CommonDialog::Kind::Save, shownKind);
    EXPECT_EQ("Export Data", shown.DialogTitle);
    EXPECT_EQ("budget", shown.FileName);
    EXPECT_EQ("CSV", shown.DefaultExt);
    // Rows 1 to 3 and columns 1 to 2 are written in full, so the empty A2 leaves a leading comma
    // and the empty B3 a trailing one. B2 gives 4*3 = 12, and each inner quote is doubled inside
    // its quoted field.
    EXPECT_EQ(QByteArray("\"Smith, John\",4\r\n,12\r\n\"say \"\"hi\"\"\",\r\n"), Contents(path));
}

// Export Data with the tab-delimited type chosen in the box and a name typed without an
// extension writes a ".txt" file, not a ".csv" one holding tabs.
TEST_F(SheetDelimitedCommands, ExportTypedWithoutAnExtensionTakesTheChosenTypes) {
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 1, "a"));
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 2, "b"));
    WindowDriving::KeyedAnswers noQuestion({});
    // No responder is set, so Export opens a QFileDialog that these steps drive. The type index
    // counts from 0 here, while the index given to Choose counts from 1; 1 is therefore the
    // tab-delimited type.
    WindowDriving::FileDialogSteps dialogSteps({[this](QFileDialog& shown) {
        WindowDriving::ChooseFileType(shown, 1);
        WindowDriving::TypeFileName(shown, folder.filePath("scores"));
        WindowDriving::PressEnter(shown);
    }});
    Export();
    EXPECT_EQ(QByteArray("a\tb\r\n"), Contents(folder.filePath("scores.txt")));
    EXPECT_FALSE(QFile::exists(folder.filePath("scores.csv")));
    EXPECT_TRUE(noQuestion.Boxes().empty());
}

TEST_F(SheetDelimitedCommands, ExportIsWindows1252UnlessACharacterNeedsUtf8) {
    struct Row {
        const char* name;
        const char* text;
        QByteArray bytes;
    };
    // The byte literals are split after \x80 and \xB3 because a hex escape takes in the hex digits
    // that follow it, and 5 and d are such digits. In the second row U+0141 turns the whole file
    // to UTF-8 with a byte order mark, so U+00F3, which the code page does have, takes two bytes
    // as well.
    const Row rows[] = {
        {"every character in the code page", "caf\u00E9 \u20AC5",
         QByteArray("caf\xE9 \x80"
                    "5\r\n")},
        {"a Polish name", "\u0141\u00F3d\u017A",
         QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3"
                    "d\xC5\xBA\r\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = QString::fromUtf8(row.text);
        ASSERT_TRUE(sheet->Cells.EnterCellText(1, 1, text));
        const QString path = folder.filePath("names.csv");
        Choose(path);
        Export();
        EXPECT_EQ(row.bytes, Contents(path));
        // Import reads either form back.
        sheet->Cells.DeleteCells(1, 1, 1, 1);
        Choose(path);
        Import();
        EXPECT_EQ(text, grid->TextMatrix(1, 1));
    }
}

TEST_F(SheetDelimitedCommands, ExportThenImportGivesTheSameCells) {
    for (const auto& [r, c, text] : std::vector<std::tuple<int, int, QString>>{
             {1, 1, "Smith, John"}, {1, 2, "\"quoted\", and more"}, {2, 1, "12.5"}}) {
        ASSERT_TRUE(sheet->Cells.EnterCellText(r, c, text));
    }
    const QString path = folder.filePath("round.txt");
    Choose(path, 2);
    Export();
    const QString shownBefore = grid->TextMatrix(1, 2);
    sheet->Cells.DeleteCells(1, 1, 2, 2);
    ASSERT_EQ("", grid->TextMatrix(1, 1));
    Choose(path, 2);
    Import();
    EXPECT_EQ("Smith, John", grid->TextMatrix(1, 1));
    EXPECT_EQ(shownBefore, grid->TextMatrix(1, 2));
    EXPECT_EQ(12.5, sheet->Cells.Cell(2, 1).Value);
}

TEST_F(SheetDelimitedCommands, FailedExportGivesAMessageAndNoFile) {
    ASSERT_TRUE(sheet->Cells.EnterCellText(1, 1, "x"));
    const QString path = folder.filePath("missing/out.csv");
    Choose(path);
    MessageBox::ScopedResponder boxes;
    Export();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("could not be written"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SheetDelimitedCommands, AnExportOnAFullDiskIsReportedAndKeepsTheEarlierFile) {
    TestSupport::FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    // The earlier file has to be written before Fill uses up the space. The 20 lines of 40
    // characters need 840 bytes with their line ends, against the 9 already there, and the old
    // bytes must survive the failed write.
    const QString path = disk.WriteFile(QStringLiteral("out.csv"), "earlier\r\n");
    for (int row = 1; row <= 20; ++row)
        ASSERT_TRUE(sheet->Cells.EnterCellText(row, 1, QString(40, QLatin1Char('x'))));
    disk.Fill();
    Choose(path);
    MessageBox::ScopedResponder boxes;
    Export();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("could not be written"));
    EXPECT_EQ(Contents(path), QByteArray("earlier\r\n"));
}

TEST_F(SheetDelimitedCommands, NoRegularFileAndNoOversizedFileIsImported) {
    // Calls the reader without going through the menu, so the refusal has to come from ReadFile
    // itself and not from the command around it.
    TestSupport::ExpectEachRefusedAtOnce(
        TestSupport::MakeHostileFiles(folder, QStringLiteral(".csv")),
        [](const QString& path) { SheetDelimited::ReadFile(path, QLatin1Char(',')); });
}
