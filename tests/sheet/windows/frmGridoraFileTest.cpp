/*
 * Takes sheet windows through opening, editing, saving and closing, and checks the files they
 * write, often byte for byte against a golden file. Tests enter cells through the Type helper or
 * by keystrokes, save through the menu, the shortcut or SaveFile, and read the result back raw or
 * through SheetFile::Read. Failures take two routes: a damaged, missing or foreign file reaches
 * the test as an AppError without a box, while failed saves, a newer file version and unreadable
 * graphs are told in a message box. Box answers are shared by all windows and are installed before
 * the command that asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "SheetWindowFixture.h"
#include "chart/engine/Graph.h"
#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/Database.h"
#include "sheet/model/SheetFile.h"
#include "sheet/model/SheetFileBytes.h"
#include "sheet/windows/GraphFrame.h"
#include "sheet/windows/frmGridora.h"

using TestSupport::DataPath;
using TestSupport::DescribeDifference;
using TestSupport::ReadFile;

namespace {

// Sheet windows opened through the document opener with a private settings folder and a
// folder for the files they save; every window is closed without questions at the end.
class SheetFileCommands : public SheetSessionFixture {
  protected:
    // Some responders capture locals of a test by reference, and those are gone by now, so the
    // responder is dropped before the base class closes the windows.
    void TearDown() override {
        CommonDialog::SetResponder({});
        SheetSessionFixture::TearDown();
    }

    // Without a name the window is a new untitled sheet. A damaged or foreign file makes this
    // throw an AppError instead of returning.
    frmGridora* Open(const QString& fileName = QString()) { return OpenSheetWindow(fileName); }

    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    // Writes bytes into a file of the folder; its path.
    QString WriteFixture(const QString& name, const QByteArray& bytes) const {
        const QString path = PathOf(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // Saves through the Save command under name; the dialog is answered with that name.
    QByteArray SaveAs(frmGridora* sheet, const QString& name) {
        const QString path = PathOf(name);
        CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
            dialog.FileName = path;
            return true;
        });
        // Item 5 opens the file box even for a sheet that already has a path, unlike SaveFile. The
        // result is empty when the save was declined and no such file existed, which lets a test
        // tell that nothing was written.
        sheet->SubFileMenu_Click(5);
        // This also removes a responder the test installed earlier, so a test that needs its own
        // again has to set it after this call.
        CommonDialog::SetResponder({});
        return ReadFile(path);
    }
};

QByteArray Golden(const char* name) {
    return ReadFile(DataPath(QStringLiteral("sheet/") + QLatin1String(name)));
}

// Compares bytes with a golden file; on a difference the bytes are left in the test artefacts
// for a look.
void ExpectGolden(const char* name, const QByteArray& bytes) {
    const QString difference = DescribeDifference(Golden(name), bytes);
    if (!difference.isEmpty()) {
        QFile out(TestSupport::ArtefactPath(QLatin1String(name)));
        if (out.open(QIODevice::WriteOnly)) out.write(bytes);
    }
    EXPECT_EQ("", difference) << name;
}

void Type(frmGridora* sheet, int row, int col, const QString& text) {
    sheet->DataGrid->SetRow(row);
    sheet->DataGrid->SetCol(col);
    // EnterCellText takes no position and works on the remembered cell, so this has to follow both
    // moves. A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
    sheet->RememberCurrentCell();
    ASSERT_TRUE(sheet->EnterCellText(text));
}

}  // namespace

TEST_F(SheetFileCommands, SavedSheetsMatchTheGoldenFiles) {
    frmGridora* empty = Open();
    ExpectGolden("empty.tbg", SaveAs(empty, "empty.tbg"));

    frmGridora* number = Open();
    Type(number, 2, 2, QStringLiteral("12.5"));
    ExpectGolden("number-b2.tbg", SaveAs(number, "number.tbg"));

    // B1 stays the current cell and shows its formula; the file holds its value text.
    frmGridora* formula = Open();
    Type(formula, 1, 2, QStringLiteral("=A1+1"));
    // Leaving B1 and coming back makes the grid show the formula again. With A1 empty the value is
    // 0+1 = 1, which is what the file has to hold.
    formula->DataGrid->SetCol(1);
    formula->DataGrid->SetCol(2);
    ASSERT_EQ(QStringLiteral("=A1+1"), formula->DataGrid->TextMatrix(1, 2));
    ExpectGolden("formula-b1.tbg", SaveAs(formula, "formula.tbg"));
    EXPECT_EQ(1, formula->DataGrid->Row());
    EXPECT_EQ(2, formula->DataGrid->Col());
}

TEST_F(SheetFileCommands, SaveAsSetsUpItsDialogAndTitlesTheSheet) {
    frmGridora* sheet = Open();
    Type(sheet, 1, 1, QStringLiteral("x"));
    ASSERT_TRUE(Modified(sheet));
    CommonDialog seen;
    const QString path = PathOf("Budget.tbg");
    CommonDialog::SetResponder([&](CommonDialog::Kind kind, CommonDialog& dialog) {
        EXPECT_EQ(CommonDialog::Kind::Save, kind);
        // Copied before the answer is filled in, so seen.FileName is the name the window proposed:
        // empty for an untitled sheet.
        seen = dialog;
        dialog.FileName = path;
        return true;
    });
    sheet->SaveFile();  // untitled: Save runs Save As
    EXPECT_EQ(QStringLiteral("Save As"), seen.DialogTitle);
    EXPECT_EQ(QStringLiteral("Gridora Files (*.tbg)|*.tbg"), seen.Filter);
    EXPECT_EQ(QStringLiteral("TBG"), seen.DefaultExt);
    EXPECT_EQ(1, seen.FilterIndex);
    EXPECT_EQ(0x288806, seen.Flags);
    EXPECT_EQ(QString(), seen.FileName);
    EXPECT_EQ(path, sheet->FilePath);
    EXPECT_EQ(QStringLiteral("Gridora - Budget"), General::DocumentCaption(*sheet));
    EXPECT_EQ(QStringLiteral("Saving file: Budget..."), sheet->lblStatus->text());
    EXPECT_FALSE(Modified(sheet));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(sheet->DataGrid->isVisibleTo(sheet));

    // The next Save As starts from the sheet's path.
    CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog& dialog) {
        seen = dialog;
        return false;
    });
    sheet->SubFileMenu_Click(5);
    EXPECT_EQ(path, seen.FileName);
}

TEST_F(SheetFileCommands, CancelledSaveAsSavesNothing) {
    frmGridora* sheet = Open();
    Type(sheet, 1, 1, QStringLiteral("x"));
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
    // The sheet has no path, so this opens the file box; the cancel there must end the save with
    // the sheet still modified and untitled.
    sheet->SaveFile();
    EXPECT_TRUE(sheet->FilePath.isEmpty());
    EXPECT_TRUE(Modified(sheet));
    EXPECT_TRUE(QDir(folder_.path()).entryList({QStringLiteral("*.tbg")}).isEmpty());
}

TEST_F(SheetFileCommands, FailedSaveIsReportedAndKeepsTheOldFile) {
    frmGridora* sheet = Open();
    Type(sheet, 1, 1, QStringLiteral("kept"));
    const QByteArray saved = SaveAs(sheet, "kept.tbg");
    ASSERT_FALSE(saved.isEmpty());
    // A text of 70000 characters cannot be stored, so the save fails on row 4, column 3, which the
    // message names as C4. It must fail without changing the old file.
    sheet->Cells.EnterCellText(4, 3, QString(70000, QLatin1Char('y')));
    ASSERT_TRUE(Modified(sheet));
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kOk; });
    sheet->SaveFile();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("C4")));
    EXPECT_EQ(saved, ReadFile(PathOf("kept.tbg")));
    EXPECT_TRUE(Modified(sheet));
    EXPECT_TRUE(sheet->DataGrid->isVisibleTo(sheet));
    EXPECT_EQ(Qt::ArrowCursor, sheet->cursor().shape());

    // A folder that does not exist: reported, and the sheet keeps its earlier name.
    CommonDialog::SetResponder([this](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = PathOf("missing/new.tbg");
        return true;
    });
    // The long text has to go first, or the save would fail on C4 again and not because of the
    // folder.
    sheet->Cells.EnterCellText(4, 3, QStringLiteral("short"));
    sheet->SubFileMenu_Click(5);
    EXPECT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ(PathOf("kept.tbg"), sheet->FilePath);
    EXPECT_TRUE(Modified(sheet));
}

// A disk that fills up: the save is reported once, the old file keeps its bytes and the sheet
// stays modified.
TEST_F(SheetFileCommands, ASaveOnAFullDiskIsReportedAndKeepsTheOldFile) {
    TestSupport::FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    const QString path = disk.FilePath(QStringLiteral("full.tbg"));
    frmGridora* sheet = Open();
    Type(sheet, 1, 1, QStringLiteral("kept"));
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    sheet->SubFileMenu_Click(5);
    CommonDialog::SetResponder({});
    const QByteArray saved = ReadFile(path);
    ASSERT_FALSE(saved.isEmpty());
    // The first save has to succeed while there is room; only then is a longer text entered and
    // the disk filled, so that the second save is the one that fails.
    Type(sheet, 2, 1, QString(400, QLatin1Char('n')));
    disk.Fill();

    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kOk; });
    // Qt delivers a shortcut only to the active window, so the key press waits until the sheet is
    // active. The sheet has its path by now, so no file box is needed.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QTest::keyClick(sheet->DataGrid, Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("full.tbg")));
    EXPECT_EQ("", DescribeDifference(saved, ReadFile(path)));
    EXPECT_TRUE(Modified(sheet));
}

TEST_F(SheetFileCommands, SavingCommitsTheEditFirst) {
    frmGridora* sheet = Open();
    // Opens an edit on A1, the current cell of a new sheet, and leaves it uncommitted; the saved
    // 42 can then only come from the save closing the edit.
    sheet->StartCellEdit(QStringLiteral("42"));
    ASSERT_TRUE(sheet->Editing);
    SaveAs(sheet, "edit.tbg");
    EXPECT_FALSE(sheet->Editing);
    const SheetDocument read = SheetFile::Read(ReadFile(PathOf("edit.tbg"))).Document;
    EXPECT_DOUBLE_EQ(42.0, read.Cell(1, 1).Record.Value);
}

TEST_F(SheetFileCommands, LoadThenSaveGivesTheSameBytes) {
    for (const char* name : {"empty.tbg", "number-b2.tbg", "formula-b1.tbg", "styled-b2.tbg"}) {
        SCOPED_TRACE(name);
        frmGridora* sheet = Open(DataPath(QStringLiteral("sheet/") + QLatin1String(name)));
        EXPECT_FALSE(Modified(sheet));
        EXPECT_EQ(QStringLiteral("Gridora - ") + QString::fromLatin1(name).chopped(4),
                  General::DocumentCaption(*sheet));
        EXPECT_EQ("", DescribeDifference(Golden(name), SaveAs(sheet, QLatin1String(name))));
    }
}

TEST_F(SheetFileCommands, LoadedSheetShowsItsCellsAndWorks) {
    frmGridora* sheet = Open(DataPath(QStringLiteral("sheet/formula-b1.tbg")));
    const FlexGrid& grid = *sheet->DataGrid;
    EXPECT_EQ(1, grid.Row());
    EXPECT_EQ(1, grid.Col());
    EXPECT_EQ(QStringLiteral("1"), grid.TextMatrix(1, 2));
    EXPECT_EQ(FlexGrid::kAlignRightCentre, grid.CellAlignmentAt(1, 2));
    // Typing into A1 shows that the formula came back with its links and not just its value: 9+1
    // gives 10 in B1.
    Type(sheet, 1, 1, QStringLiteral("9"));
    EXPECT_EQ(QStringLiteral("10"), grid.TextMatrix(1, 2));

    frmGridora* styled = Open(DataPath(QStringLiteral("sheet/styled-b2.tbg")));
    const FlexGrid& styledGrid = *styled->DataGrid;
    EXPECT_EQ(600, styledGrid.ColWidth(1));
    EXPECT_EQ(2400, styledGrid.ColWidth(3));
    EXPECT_EQ(QStringLiteral("Courier New"), styledGrid.CellFontAt(2, 2).family());
    EXPECT_TRUE(styledGrid.CellFontAt(2, 2).bold());
    EXPECT_EQ(0x00C0FFFF, styledGrid.CellBackColorAt(2, 2));
    EXPECT_TRUE(styled->Cells.Cell(2, 2).Locked);
    EXPECT_EQ(QStringLiteral("#,##0"), styled->Cells.DefaultNumberFormat());
}

TEST_F(SheetFileCommands, NewerVersionLeavesAnEmptyUntitledSheet) {
    QFile file(PathOf("newer.tbg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes = Golden("number-b2.tbg");
    // 311 is 0x0137, so setting the low byte to 0x37 makes the version one higher than 310, the
    // number ColumnWidthsKeepTheirTwips writes into a file that loads.
    bytes[6] = 0x37;  // tag 1 holds 311
    file.write(bytes);
    file.close();
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kOk; });
    frmGridora* sheet = Open(PathOf("newer.tbg"));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(QStringLiteral("This file was created by a more recent version of Tabulon and "
                             "cannot be loaded."),
              boxes.Boxes()[0].text);
    // The mask keeps bits 4 to 7 of the style, so the check is on the icon and not on the buttons.
    EXPECT_EQ(MessageBox::kCritical, boxes.Boxes()[0].style & 0xF0);
    // With the path cleared, a later Save asks for a name and cannot overwrite the newer file
    // unasked.
    EXPECT_TRUE(sheet->FilePath.isEmpty());
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(2, 2).Kind);
    EXPECT_TRUE(sheet->DataGrid->TextMatrix(2, 2).isEmpty());
    EXPECT_TRUE(sheet->DataGrid->isVisibleTo(sheet));
}

TEST_F(SheetFileCommands, DamagedOrMissingFileLeavesNoWindow) {
    QByteArray bytes = Golden("number-b2.tbg");
    // Three bytes less leave the beginning intact and the end cut off, so the damage shows only
    // after reading has started.
    bytes.chop(3);
    QFile file(PathOf("cut.tbg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    struct Row {
        const char* name;
        const char* file;
        const char* reason;
    };
    const Row rows[] = {
        {"cut short", "cut.tbg", "The file is not a valid"},
        {"missing", "nowhere.tbg", "could not be opened"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageBox::ScopedResponder boxes;
        // The opener passes the error on, having closed the window and freed its slot; the
        // frame's open commands show it with the file's name.
        try {
            Open(PathOf(row.file));
            ADD_FAILURE() << "the file opened";
        } catch (const AppError& error) {
            EXPECT_TRUE(error.Description().contains(row.reason))
                << error.Description().toStdString();
        }
        EXPECT_TRUE(boxes.Boxes().empty());
        // Windows released with deleteLater are destroyed only when these events are handled, and
        // no event loop is running here to do it. The slots are checked afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const DocumentSlot& slot : General::Documents) {
            EXPECT_TRUE(slot.Free);
            EXPECT_EQ(nullptr, slot.Form);
        }
    }
}

// A card file or a letter opened as a sheet by mistake is refused, and no window is left whose
// Save would overwrite it; its bytes stay as they were. (The letter's four-byte words name no
// record at all.)
TEST_F(SheetFileCommands, OtherFilesOpenedAsASheetAreRefusedAndKeepTheirBytes) {
    struct Row {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Row rows[] = {
        {"card file", [](const QString& path) { jet::Database::Create(path)->Close(); }},
        {"letter",
         [](const QString& path) {
             QFile letter(path);
             ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
             letter.write("Dear parents,\r\nthe trip is on Friday!!\r\n");
         }},
    };
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = PathOf(QString::fromUtf8(row.name) + QStringLiteral(".tbg"));
        row.make(path);
        const QByteArray before = ReadFile(path);
        // An empty file would let the later comparison pass without proving anything. This also
        // catches a failed make, whose own assertion leaves only the lambda.
        ASSERT_FALSE(before.isEmpty());
        MessageBox::ScopedResponder boxes;
        // Both outcomes are handled: a refusal leaves sheet null and sets the error number, while
        // a sheet that did open is saved below, so that the byte check also covers damage done by
        // a save.
        frmGridora* sheet = nullptr;
        int error = 0;
        try {
            sheet = Open(path);
        } catch (const AppError& refused) {
            error = refused.Number();
        }
        if (sheet != nullptr) {
            // The user saves what opened.
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
            QTest::keyClick(sheet->DataGrid, Qt::Key_S, Qt::ControlModifier);
        }
        EXPECT_EQ(SheetFile::kBadFileFormat, error);
        EXPECT_EQ(ReadFile(path), before);
    }
}

// A FIFO, a device and a file larger than any sheet are refused at once, naming the file.
TEST_F(SheetFileCommands, NoRegularFileAndNoOversizedFileOpensAsASheet) {
    MessageBox::ScopedResponder boxes;
    TestSupport::ExpectEachRefusedAtOnce(
        TestSupport::MakeHostileFiles(folder_, QStringLiteral(".tbg")),
        [this](const QString& path) { Open(path); });
    EXPECT_TRUE(boxes.Boxes().empty()) << "the opener's caller shows the one message";
}

// A file of no bytes opens as a new sheet under its name.
TEST_F(SheetFileCommands, FileOfNoBytesOpensAsAnEmptySheet) {
    QFile empty(PathOf("empty.tbg"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // Unlike a file of a newer version, an empty one keeps its path, so the next Save writes to
    // that file.
    frmGridora* sheet = Open(PathOf("empty.tbg"));
    EXPECT_EQ(PathOf("empty.tbg"), sheet->FilePath);
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(1, 1).Kind);
}

TEST_F(SheetFileCommands, EachLoadedGraphGetsExactlyItsOwnData) {
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kOk; });
    // Sheets of items and amounts with a graph over rows 1 to n, saved twice so that the
    // graph's title already comes from the file's name.
    auto saveSheetWithGraph = [this](int rows, const char* name) {
        frmGridora* sheet = Open();
        for (int r = 1; r <= rows; ++r) {
            Type(sheet, r, 1, QStringLiteral("Item %1").arg(r));
            Type(sheet, r, 2, QString::number(10 * r));
        }
        sheet->DataGrid->SetRow(1);
        sheet->DataGrid->SetCol(1);
        // The selection from A1 down to the last filled row is what the graph covers, as
        // LabelEnd.Row = 3 confirms for the short sheet.
        sheet->DataGrid->SetRowSel(rows);
        bool countMode = false;
        int16_t groups = 5;
        sheet->MakeGraph(1, 2, false, countMode, groups);
        SaveAs(sheet, QLatin1String(name));
        sheet->RefreshGraph(1);
        sheet->SaveFile();
        return ReadFile(PathOf(QLatin1String(name)));
    };
    const QByteArray longer = saveSheetWithGraph(40, "long.tbg");
    const QByteArray shorter = saveSheetWithGraph(3, "short.tbg");
    // Slots are numbered from 1 but the array from 0, so graph 1 is Graphs[0].
    ASSERT_TRUE(SheetFile::Read(shorter).Document.Graphs[0].InUse);

    // The longer graph is loaded first: with data left over from it, row 3 of the short graph
    // would hold Item 4 and not be empty. Data counts rows from 0, so Item 3 is in row 2 and Item
    // 40 in row 39.
    frmGridora* first = Open(PathOf("long.tbg"));
    frmGridora* second = Open(PathOf("short.tbg"));
    EXPECT_TRUE(boxes.Boxes().empty());
    const GraphSlot& slot = second->Graphs[0];
    ASSERT_TRUE(slot.InUse);
    EXPECT_EQ(3, slot.LabelEnd.Row);
    EXPECT_EQ(2, slot.ValueStart.Col);
    EXPECT_EQ(QStringLiteral("Item 3"), slot.Graph->Data(2, 0));
    EXPECT_EQ(QString(), slot.Graph->Data(3, 0));
    EXPECT_EQ(QStringLiteral("Item 40"), first->Graphs[0].Graph->Data(39, 0));
    EXPECT_TRUE(second->picPicture[0]->isVisibleTo(second));
    // Load and save give the same bytes, graphs included.
    EXPECT_EQ("", DescribeDifference(shorter, SaveAs(second, "short-again.tbg")));
    // Saving under a new name must leave the bytes alone: the title stays that of the old name
    // until the graph is refreshed.
    EXPECT_EQ("", DescribeDifference(longer, SaveAs(first, "long-again.tbg")));
}

TEST_F(SheetFileCommands, AnsweringYesWhenClosingSavesAndCloses) {
    frmGridora* sheet = Open();
    Type(sheet, 2, 2, QStringLiteral("12.5"));
    const QString path = PathOf("closing.tbg");
    CommonDialog::SetResponder([path](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    // Yes to the question about changes leads on to the file box, since the sheet is untitled; the
    // window closes once that save is done.
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kYes; });
    // Taken before close, which frees the slot. The tag holds the window's index in
    // General::Documents.
    const int slot = sheet->Tag().toInt();
    EXPECT_TRUE(sheet->close());
    EXPECT_TRUE(General::Documents[slot].Free);
    EXPECT_EQ("", DescribeDifference(Golden("number-b2.tbg"), ReadFile(path)));
    // Closing does not destroy the window, so it is deleted here.
    delete sheet;
}

TEST_F(SheetFileCommands, TheGraphFixtureOpensWithItsGraphRefilledFromTheCells) {
    MessageBox::ScopedResponder boxes;
    frmGridora* sheet = Open(DataPath(QStringLiteral("sheet/graph-slot3.tbg")));
    ASSERT_NE(nullptr, sheet);
    EXPECT_TRUE(boxes.Boxes().empty());
    const GraphSlot& slot = sheet->Graphs[2];
    ASSERT_TRUE(slot.InUse);
    EXPECT_FALSE(sheet->Graphs[0].InUse);
    EXPECT_TRUE(sheet->picPicture[2]->isVisibleTo(sheet));
    const Graph& graph = *slot.Graph;
    EXPECT_EQ(QStringLiteral("graph-slot3"), graph.GraphTitle());
    EXPECT_EQ(QStringLiteral("Jan"), graph.Data(0, 0));
    EXPECT_EQ(QStringLiteral("7.5"), graph.Data(1, 1));
    EXPECT_EQ(QStringLiteral("Apr"), graph.Data(3, 0));
    // A new amount typed into the sheet reaches the graph.
    sheet->DataGrid->SetRow(3);
    sheet->DataGrid->SetCol(2);
    // Backspace opens the edit on B3, Ctrl+A selects whatever it holds, 9 replaces it and Return
    // commits. The graph's first row comes from sheet row 2, so B3 is row 1 in Data, which held
    // 7.5.
    QTest::keyClick(sheet->DataGrid, Qt::Key_Backspace);
    QTest::keyClick(sheet->txtEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sheet->txtEdit, QStringLiteral("9"));
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("9"), graph.Data(1, 1));
}

// A graph that cannot be read leaves the rest of the sheet to open: the graph is left out, a
// message names its slot, and the cells no longer refresh it.
TEST_F(SheetFileCommands, GraphsThatCannotBeReadAreLeftOutAndNamed) {
    const QByteArray sound = ReadFile(DataPath(QStringLiteral("sheet/graph-slot3.tbg")));
    const QByteArray notAGraph("[Graph Data]\r\nTitle=Sales\r\n");
    struct Row {
        const char* what;
        QByteArray graphs;
        const char* message;
    };
    // Columns 0 and 27 lie just outside the sheet's 1 to 26. The last row puts slot 4 ahead of
    // slot 1, yet the message has to list them as 1, 4.
    const Row rows[] = {
        {"value column 0", SheetFileBytes().Graph(2, 0, {}).data, "in slot 2 of"},
        {"value column 27", SheetFileBytes().Graph(4, 27, {}).data, "in slot 4 of"},
        {"graph text that is no graph data", SheetFileBytes().Graph(1, 2, notAGraph).data,
         "in slot 1 of"},
        {"two of them", SheetFileBytes().Graph(4, 0, {}).Graph(1, 2, notAGraph).data,
         "in slots 1, 4 of"},
    };
    int file = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The fixture's own records, with the broken graph records after its column widths.
        const qsizetype at = sound.indexOf(SheetFileBytes().Long(13, 3).data);
        // indexOf gives -1 when the record is not there, and the broken graphs would then not be
        // inserted where they belong.
        ASSERT_GT(at, 0);
        const QString path = WriteFixture(QStringLiteral("broken%1.tbg").arg(++file),
                                          sound.left(at) + row.graphs + sound.mid(at));
        MessageBox::ScopedResponder boxes;
        frmGridora* sheet = Open(path);
        ASSERT_NE(nullptr, sheet);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QLatin1String(row.message)))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(MessageBox::kExclamation, boxes.Boxes()[0].style);
        EXPECT_TRUE(sheet->Graphs[2].InUse);
        // Covers the slots that are broken in any of the rows; those not used in the current one
        // are simply free.
        for (const int g : {1, 2, 4}) {
            EXPECT_FALSE(sheet->Graphs[static_cast<size_t>(g - 1)].InUse) << g;
            EXPECT_FALSE(sheet->picPicture[static_cast<size_t>(g - 1)]->isVisibleTo(sheet)) << g;
        }
        EXPECT_EQ(QStringLiteral("Feb"), sheet->DataGrid->TextMatrix(3, 1));
        // For a graph link Kind holds the slot number, so any value other than 3 would be a link
        // to a graph that was left out.
        for (const CellLink& link : sheet->Cells.Cell(2, 2).Dependents) {
            EXPECT_EQ(3, link.Kind);
        }
    }
}

// A file of another writer that stores a formula cell's formula as its text: the sheet shows
// the value, and so do the export and the next save.
TEST_F(SheetFileCommands, FormulaCellsOfAnotherWritersFileShowTheirValues) {
    frmGridora* sheet =
        Open(WriteFixture(QStringLiteral("other.tbg"), SheetFileBytes::FormulasStoredAsShown()));
    ASSERT_NE(nullptr, sheet);
    // After the load A1 is current, so B1 has to show 4*2 = 8 and not the stored formula text.
    EXPECT_EQ(QStringLiteral("8"), sheet->DataGrid->TextMatrix(1, 2));
    // The formula shows while the cell is current, the value again after.
    sheet->DataGrid->SetCol(2);
    EXPECT_EQ(QStringLiteral("=A1*2"), sheet->DataGrid->TextMatrix(1, 2));
    sheet->DataGrid->SetCol(1);
    EXPECT_EQ(QStringLiteral("8"), sheet->DataGrid->TextMatrix(1, 2));
    const QString exported = PathOf(QStringLiteral("other.csv"));
    CommonDialog::SetResponder([&](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FileName = exported;
        dialog.FilterIndex = 1;
        return true;
    });
    sheet->SubFileMenu_Click(6);
    EXPECT_EQ(QByteArray("4,8,1.33\r\n"), ReadFile(exported));
    const SheetDocument saved = SheetFile::Read(SaveAs(sheet, "saved.tbg")).Document;
    EXPECT_EQ(QStringLiteral("8"), saved.Cell(1, 2).Record.Text);
}

// The sheet file keeps Windows-1252 only: a character beyond it is lost, so the user is asked
// first, and the save goes ahead only on Yes.
TEST_F(SheetFileCommands, SavingWarnsOfCharactersTheFileCannotKeep) {
    frmGridora* sheet = Open();
    Type(sheet, 1, 1, QString::fromUtf8("caf\u00E9 \u20AC5"));  // fits the code page
    sheet->DataGrid->SetRow(3);
    sheet->DataGrid->SetCol(3);
    // The characters are passed as the text of the key events, with no key code of their own. The
    // first goes to the grid and opens the edit, the rest go to the edit box, so C3 ends up with
    // the whole name.
    QTest::sendKeyEvent(QTest::Click, sheet->DataGrid, Qt::Key_unknown, QString::fromUtf8("\u0141"),
                        Qt::NoModifier);
    for (const QString& typed :
         {QStringLiteral("\u00F3"), QStringLiteral("d"), QStringLiteral("\u017A")}) {
        QTest::sendKeyEvent(QTest::Click, sheet->txtEdit, Qt::Key_unknown, typed, Qt::NoModifier);
    }
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    Type(sheet, 4, 1, QString::fromUtf8("\u017B"));  // a later one is not the one named
    // No comes first because it must leave the sheet unsaved, modified and untitled, which is the
    // state the Yes round starts from.
    for (const int answer : {int{MessageBox::kNo}, int{MessageBox::kYes}}) {
        SCOPED_TRACE(answer);
        MessageBox::ScopedResponder boxes([answer](const MessageBox::Shown&) { return answer; });
        const QByteArray saved = SaveAs(sheet, "names.tbg");
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("Cell C3 ")));
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QString::fromUtf8("\u0141\u00F3d\u017A")));
        if (answer == MessageBox::kNo) {
            EXPECT_TRUE(saved.isEmpty());
            EXPECT_TRUE(Modified(sheet));
            EXPECT_TRUE(sheet->FilePath.isEmpty());
        } else {
            const SheetDocument read = SheetFile::Read(saved).Document;
            // The code page has U+00F3 but neither U+0141 nor U+017A, so just the first and last
            // characters turn into question marks.
            EXPECT_EQ(QString::fromUtf8("?\u00F3d?"), read.Cell(3, 3).Record.Text);
            EXPECT_EQ(QString::fromUtf8("caf\u00E9 \u20AC5"), read.Cell(1, 1).Record.Text);
            EXPECT_FALSE(Modified(sheet));
        }
    }
    // A sheet whose texts all fit saves without a question.
    frmGridora* plain = Open();
    Type(plain, 1, 1, QString::fromUtf8("caf\u00E9"));
    MessageBox::ScopedResponder boxes;
    EXPECT_FALSE(SaveAs(plain, "plain.tbg").isEmpty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Widths that are no whole number of pixels come back as stored: load, the grid (which the
// print layout reads) and the next save keep their twips.
TEST_F(SheetFileCommands, ColumnWidthsKeepTheirTwips) {
    // At 15 twips to the pixel, 1000 is 66.67 pixels and would come back as 1005 if rounded to 67,
    // while 7 is less than half a pixel and would become 0. The stored 0 must stay 0 and not fall
    // back to a standard width.
    const int32_t widths[] = {1000, 1333, 1201, 7, 0, 2400};
    SheetFileBytes b;
    b.Short(1, 310);
    // Width records carry no column number: the first belongs to column 1, the second to column 2
    // and so on, so their order matters.
    for (const int32_t width : widths) b.Long(12, width);
    frmGridora* sheet = Open(WriteFixture(QStringLiteral("widths.tbg"), b.data));
    ASSERT_NE(nullptr, sheet);
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(widths[c - 1], sheet->DataGrid->ColWidth(c)) << c;
    const SheetDocument saved = SheetFile::Read(SaveAs(sheet, "widths-again.tbg")).Document;
    // Only the first six are compared, as the file gives no widths for the others.
    EXPECT_EQ(std::vector<int32_t>(std::begin(widths), std::end(widths)),
              std::vector<int32_t>(saved.ColumnWidths.begin(), saved.ColumnWidths.begin() + 6));
}

// A load replaces whatever the window held: cells, their look, sizes and graphs.
TEST_F(SheetFileCommands, ALoadReplacesEverythingTheWindowHeld) {
    frmGridora* sheet = Open(DataPath(QStringLiteral("sheet/graph-slot3.tbg")));
    ASSERT_NE(nullptr, sheet);
    ASSERT_TRUE(sheet->Graphs[2].InUse);
    // This and the next two changes lie outside the one cell the second file fills, so a load that
    // only wrote that cell would leave them standing.
    Type(sheet, 9, 7, QStringLiteral("far away"));
    sheet->DataGrid->SetColWidth(3, 3000);
    sheet->DataGrid->SetCellBackColorAt(12, 12, 0x00FF00);
    // Loads into the window that is already open, where Open would make a new one.
    sheet->SetFileName(DataPath(QStringLiteral("sheet/number-b2.tbg")));
    EXPECT_FALSE(sheet->Graphs[2].InUse);
    EXPECT_FALSE(sheet->picPicture[2]->isVisibleTo(sheet));
    // The used area has to shrink from G9 back to B2, the one cell of the second file.
    EXPECT_EQ(2, sheet->Cells.LastRow());
    EXPECT_EQ(2, sheet->Cells.LastCol());
    EXPECT_EQ(QString(), sheet->DataGrid->TextMatrix(9, 7));
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(9, 7).Kind);
    EXPECT_EQ(QString(), sheet->DataGrid->TextMatrix(3, 1));  // "Feb" of the first file
    EXPECT_EQ(QStringLiteral("12.5"), sheet->DataGrid->TextMatrix(2, 2));
    EXPECT_EQ(FlexGrid::kStandardColWidth, sheet->DataGrid->ColWidth(3));
    EXPECT_EQ(0, sheet->DataGrid->CellBackColorAt(12, 12));
    // B2 fed the first file's graph; a link left behind would make an entry here refresh a graph
    // that is gone.
    EXPECT_TRUE(sheet->Cells.Cell(2, 2).Dependents.empty());
}
