/*
 * Drives the plotter window through its handlers, menu actions and real key events, and compares
 * the places that must agree: the grid, the graph object, the files and the document's modified
 * mark. Grid row 0 holds the headings and column 0 the row numbers, so grid cell (r, c) is the
 * graph's Data(r - 1, c - 1). A test that changes the graph directly calls GetDataFromGraphObject
 * when the grid has to follow. Where a message or a file dialog is expected, its answer is
 * installed beforehand. Tests that click keys through QTest first wait until the window is active.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <functional>

#include "common/FileFaults.h"
#include "common/TestSupport.h"
#include "common/WindowDriving.h"
#include "frame/DocumentWindow.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "plotter/windows/PictureBox.h"
#include "plotter/windows/PlotterTestSupport.h"

namespace {

// Types one character into the grid's current cell, as the grid's key press would.
void TypeIntoGrid(frmChartora& window, char c) {
    // The cast keeps characters above 127 from becoming negative key codes where char is signed.
    int key = static_cast<unsigned char>(c);
    window.DataGrid_KeyPress(key);
}

// Looks at every second pixel in both directions, a quarter of the picture, so a single dot can be
// missed. Anything but pure white counts, so the background has to be exactly white for a picture
// to pass as empty.
bool ImageHasInk(const QImage& image) {
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(PlotterWindowTest, NewWindowShowsAnEmptyBarChartDocument) {
    EXPECT_EQ("Chartora- Untitled:1", General::DocumentCaption(*window));
    EXPECT_EQ("Graph Title", window->txtGraphTitle->text());
    // Forty item rows and the heading row.
    EXPECT_EQ(41, window->DataGrid->Rows());
    EXPECT_EQ("1", window->DataGrid->TextMatrix(1, 0));
    EXPECT_EQ("40", window->DataGrid->TextMatrix(40, 0));
    EXPECT_EQ("Categories", window->DataGrid->TextMatrix(0, 1));
    // Toolbar buttons 5 to 8 stand for the graph types of menu items 0 to 3, so the bar chart is
    // button 5 and menu item 0. Separators have a place in the numbering too, as button 4 shows
    // below.
    EXPECT_TRUE(window->Buttons[5]->isChecked());
    EXPECT_TRUE(window->SubGraphMenu[0]->isChecked());
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ("&Save", window->SubFileMenu[4]->text());
    EXPECT_EQ("Options", window->Buttons[11]->toolTip());
    EXPECT_TRUE(window->Buttons[4]->isSeparator());
}

TEST_F(PlotterWindowTest, TypingIntoAValueCellAndEnterStoresItAndMovesRight) {
    // With two series there is a column 3 to move to. With one series column 2 would be the last,
    // and Enter could not show a move to the right.
    window->GraphObject()->SetNumberOfDataSeries(2);
    window->UpdateGridHeadings();
    window->DataGrid->SetRow(1);
    window->DataGrid->SetCol(2);
    TypeIntoGrid(*window, '7');
    ASSERT_TRUE(window->Editing);
    EXPECT_EQ("7", window->txtEdit->text());
    // Enter commits: the text reaches both the graph and the grid cell, the document is marked,
    // and only then is the move to the next column checked.
    window->txtEdit_KeyDown(Qt::Key_Return);
    EXPECT_FALSE(window->Editing);
    EXPECT_EQ("7", window->GraphObject()->Data(0, 1));
    EXPECT_EQ("7", window->DataGrid->TextMatrix(1, 2));
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(3, window->DataGrid->Col());
    EXPECT_EQ(1, window->DataGrid->Row());
}

TEST_F(PlotterWindowTest, KeysThatOpenTheEditor) {
    window->DataGrid->SetRow(1);
    window->DataGrid->SetCol(2);
    // The text is put into the grid cell only, not into the graph, so the 12 found in the editor
    // below must have come from the grid.
    window->DataGrid->SetText("12");
    // An equals sign is no key for a value cell: it does not even open the editor.
    TypeIntoGrid(*window, '=');
    EXPECT_FALSE(window->Editing);
    // A letter in a value cell opens the editor on the text without the letter.
    TypeIntoGrid(*window, 'x');
    ASSERT_TRUE(window->Editing);
    EXPECT_EQ("12", window->txtEdit->text());
    int letter = 'q';
    // The handler takes the key by reference and refuses it by setting it to 0.
    window->txtEdit_KeyPress(letter);
    EXPECT_EQ(0, letter);
    window->txtEdit_KeyDown(Qt::Key_Escape);
    EXPECT_FALSE(window->Editing);
    // Backspace opens the full text with the caret at its end.
    int backspace = 8;
    // The text 12 has two characters, so a caret at its end is at position 2.
    window->DataGrid_KeyPress(backspace);
    EXPECT_EQ("12", window->txtEdit->text());
    EXPECT_EQ(2, window->txtEdit->cursorPosition());
    window->EndCellEdit();
    // The label column takes letters.
    window->DataGrid->SetCol(1);
    TypeIntoGrid(*window, 'x');
    EXPECT_EQ("x", window->txtEdit->text());
    window->EndCellEdit();
}

// The editor's key filter sees the characters typed only: Tab moves the keyboard on from a value
// cell as from a label cell, and Ctrl+A selects the text in both.
TEST_F(PlotterWindowTest, TabAndShortcutsPassTheCellEditorsFilter) {
    window->show();
    window->activateWindow();
    // Key clicks depend on the keyboard focus, which goes to the active window only, so the test
    // waits for activation before it sends any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Column 1 holds labels and column 2 values. The digit 7 is accepted in both, so the same
    // steps serve for each.
    for (const int col : {1, 2}) {
        SCOPED_TRACE(col);
        window->DataGrid->SetRow(1);
        window->DataGrid->SetCol(col);
        window->DataGrid->setFocus();
        QTest::keyClick(window->DataGrid, Qt::Key_7);
        ASSERT_TRUE(window->Editing);
        ASSERT_TRUE(window->txtEdit->hasFocus());
        QTest::keyClick(window->txtEdit, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(window->txtEdit->selectedText(), QStringLiteral("7"));
        QTest::keyClick(window->txtEdit, Qt::Key_Tab);
        EXPECT_FALSE(window->txtEdit->hasFocus()) << "Tab stayed in the editor";
        // Tab took the focus away, but the next round needs a closed editor to begin with.
        window->EndCellEdit();
    }
}

TEST_F(PlotterWindowTest, CommitTrimsBlanksAndAnUnchangedTextLeavesTheMark) {
    window->DataGrid->SetRow(2);
    window->DataGrid->SetCol(1);
    // Grid row 2, column 1 is Data(1, 0) in the graph. The blanks around the text are dropped on
    // the way there.
    window->StartCellEdit(" Plums ");
    window->CommitCellEdit();
    EXPECT_EQ("Plums", window->GraphObject()->Data(1, 0));
    window->GraphObject();  // keep the window's own graph
    // The first commit has set the mark, so it is cleared by hand; otherwise the next check could
    // not tell whether an unchanged text sets it again. The fixture resets the documents before it
    // opens its window, which is why slot 0 is the right one.
    General::Documents[0].Modified = false;
    window->StartCellEdit("Plums");
    window->CommitCellEdit();
    EXPECT_FALSE(window->Modified());
    // The comparison is case-sensitive, so a changed first letter counts as an edit.
    window->StartCellEdit("plums");
    window->CommitCellEdit();
    EXPECT_TRUE(window->Modified());
}

TEST_F(PlotterWindowTest, EnterInTheLastCellStays) {
    // Row 40, column 2 is the bottom right cell while there is one series. Enter has nowhere to
    // go, but the value must still be stored, as Data(39, 1).
    window->DataGrid->SetRow(40);
    window->DataGrid->SetCol(2);
    TypeIntoGrid(*window, '4');
    window->txtEdit_KeyDown(Qt::Key_Return);
    EXPECT_EQ(40, window->DataGrid->Row());
    EXPECT_EQ(2, window->DataGrid->Col());
    EXPECT_EQ("4", window->GraphObject()->Data(39, 1));
}

TEST_F(PlotterWindowTest, HeadingsFollowTheSeriesAndTheScattergram) {
    window->GraphObject()->SetNumberOfDataSeries(2);
    window->UpdateGridHeadings();
    // One column for the row numbers, one for the labels and one for each of the two series.
    EXPECT_EQ(4, window->DataGrid->Cols());
    EXPECT_EQ("Series 1", window->DataGrid->TextMatrix(0, 2));
    EXPECT_EQ("Series 2", window->DataGrid->TextMatrix(0, 3));
    // A scattergram shows one X and one Y column, so the grid shrinks to three columns although
    // two series were set.
    window->SubGraphMenu_Click(3);
    EXPECT_EQ(3, window->DataGrid->Cols());
    EXPECT_EQ("X", window->DataGrid->TextMatrix(0, 1));
    EXPECT_EQ("Y", window->DataGrid->TextMatrix(0, 2));
}

TEST_F(PlotterWindowTest, ScrollingDiscardsTheOpenEdit) {
    window->DataGrid->SetCol(2);
    TypeIntoGrid(*window, '9');
    // Scrolling closes the editor without a commit, unlike Enter, so the typed 9 must not reach
    // the graph.
    window->DataGrid_Scroll();
    EXPECT_FALSE(window->Editing);
    EXPECT_EQ("", window->GraphObject()->Data(0, 1));
}

TEST_F(PlotterWindowTest, TheTitleBoxTakesLongTextsFromTheGraphWhole) {
    const QString longTitle(45, QLatin1Char('t'));
    window->GraphObject()->SetGraphTitle(longTitle);
    window->GetDataFromGraphObject();
    EXPECT_EQ(longTitle, window->txtGraphTitle->text());
    // Leaving the box writes its text back to the graph. If the box cut the 45 characters on the
    // way in, merely tabbing through it would shorten the stored title.
    window->txtGraphTitle_LostFocus();
    EXPECT_EQ(longTitle, window->GraphObject()->GraphTitle());
}

TEST_F(PlotterWindowTest, TitleAndLabelsGoIntoTheGraphAndMarkTheDocument) {
    window->txtGraphTitle->setText("Rainfall");
    // Key code 13 is Enter, which stores the title without the box losing the focus. The axis
    // label below is stored by the other way, on leaving its box.
    int enter = 13;
    window->txtGraphTitle_KeyPress(enter);
    EXPECT_EQ("Rainfall", window->GraphObject()->GraphTitle());
    EXPECT_TRUE(window->Modified());
    window->txtLabel[1]->setText("mm");
    window->txtLabel_LostFocus(1);
    EXPECT_EQ("mm", window->GraphObject()->VerticalAxisLabel());
}

TEST_F(PlotterWindowTest, SemicolonIsRefusedInTheAxisLabelsOnly) {
    window->show();
    window->txtLabel[0]->setFocus();
    // The event goes to the widget itself and not to a handler of the window, so whatever filters
    // the keys of the box takes part in the test.
    QKeyEvent semicolon(QEvent::KeyPress, Qt::Key_Semicolon, Qt::NoModifier, ";");
    QApplication::sendEvent(window->txtLabel[0], &semicolon);
    EXPECT_EQ("", window->txtLabel[0]->text());
    QKeyEvent semicolonTitle(QEvent::KeyPress, Qt::Key_Semicolon, Qt::NoModifier, ";");
    // A new window's title box holds Graph Title. It is emptied first so that the expected text is
    // the semicolon alone.
    window->txtGraphTitle->clear();
    QApplication::sendEvent(window->txtGraphTitle, &semicolonTitle);
    EXPECT_EQ(";", window->txtGraphTitle->text());
}

TEST_F(PlotterWindowTest, GraphTypeControlsFollowTheGraph) {
    window->SubGraphMenu_Click(1);  // pie
    // Comparing with i == 1 checks both sides: the pie entry is ticked and the other three are
    // not. The loop over the buttons does the same, with button 6 for type 1.
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(i == 1, window->SubGraphMenu[i]->isChecked()) << i;
    for (int b = 5; b <= 8; ++b) EXPECT_EQ(b == 6, window->Buttons[b]->isChecked()) << b;
    EXPECT_TRUE(window->Buttons[9]->isEnabled());
    // The handler is called directly, so the button does not toggle as it would on a real click.
    // Its state is set by hand first.
    window->Buttons[9]->setChecked(true);
    window->Toolbar_ButtonClick(9);
    EXPECT_TRUE(window->GraphObject()->Graph3D());

    // The pie was made 3-D just above, so the change of type has something to take back.
    window->SubGraphMenu_Click(2);  // line graph drops the 3-D look
    EXPECT_FALSE(window->Buttons[9]->isEnabled());
    EXPECT_FALSE(window->Buttons[9]->isChecked());
    EXPECT_FALSE(window->SubGraphMenu[5]->isChecked());
    // Make 3D stays enabled for a line graph and leaves it flat.
    EXPECT_TRUE(window->SubGraphMenu[5]->isEnabled());
    window->SubGraphMenu_Click(5);
    EXPECT_FALSE(window->GraphObject()->Graph3D());
}

TEST_F(PlotterWindowTest, EditDataSeriesIsDisabledForXYTables) {
    window->SubGraphMenu_Click(3);
    // Opening the menu brings the state of its entries up to date, so the handler is called again
    // after each change and before each check.
    window->DataMenu_Click();
    EXPECT_FALSE(window->SubDataMenu[4]->isEnabled());
    window->SubGraphMenu_Click(2);
    // A line graph becomes an x-y table through its data: the label 1990 reads as a number and
    // disables the entry, while Mon, set below, enables it again.
    window->GraphObject()->SetData(0, 0, "1990");
    window->GraphObject()->SetData(0, 1, "5");
    window->DataMenu_Click();
    EXPECT_FALSE(window->SubDataMenu[4]->isEnabled());
    window->GraphObject()->SetData(0, 0, "Mon");
    window->DataMenu_Click();
    EXPECT_TRUE(window->SubDataMenu[4]->isEnabled());
}

TEST_F(PlotterWindowTest, AGraphWithoutDataPaintsAnEmptyBoxAndDisablesOptions) {
    window->resize(800, 500);
    window->show();
    // Grabbing the box paints it off screen. The state of the Options button is read after each
    // grab, so that it belongs to the data just painted.
    const QImage empty = window->picGraph->grab().toImage();
    EXPECT_FALSE(ImageHasInk(empty));
    EXPECT_FALSE(window->Buttons[11]->isEnabled());
    window->GraphObject()->SetData(0, 0, "Mon");
    window->GraphObject()->SetData(0, 1, "5");
    const QImage drawn = window->picGraph->grab().toImage();
    EXPECT_TRUE(ImageHasInk(drawn));
    EXPECT_TRUE(window->Buttons[11]->isEnabled());
    EXPECT_TRUE(window->SubGraphMenu[7]->isEnabled());
}

TEST_F(PlotterWindowTest, OpenedFileFillsTheWindow) {
    const QString path = WriteGraphFile("Plan.tbh");
    frmChartora* opened = Open(path);
    // The caption shows the file's name without its folder and extension.
    EXPECT_EQ("Chartora - Plan", General::DocumentCaption(*opened));
    EXPECT_EQ("Fruit", opened->txtGraphTitle->text());
    EXPECT_EQ("Apples", opened->DataGrid->TextMatrix(1, 1));
    // Plums is the third item, so its 8 stands in row 3, in the first value column.
    EXPECT_EQ("8", opened->DataGrid->TextMatrix(3, 2));
    // Filling the grid from a file must not count as a change, or every opened graph would ask to
    // be saved on closing.
    EXPECT_FALSE(opened->Modified());
    opened->resize(900, 500);
    opened->show();
    const QImage picture = opened->picGraph->grab().toImage();
    EXPECT_TRUE(ImageHasInk(picture));
    picture.save(TestSupport::ArtefactPath("plotter-bar-chart.png"));
    opened->grab().save(TestSupport::ArtefactPath("plotter-window.png"));
}

TEST_F(PlotterWindowTest, AChangedCellSavesAndReloadsEqual) {
    const QString path = WriteGraphFile("Plan.tbh");
    frmChartora* opened = Open(path);
    opened->DataGrid->SetRow(2);
    opened->DataGrid->SetCol(2);
    // Row 2, column 2 is the value of Pears, which goes from 3 to 30.
    opened->StartCellEdit("30");
    opened->CommitCellEdit();
    ASSERT_TRUE(opened->Modified());
    ASSERT_TRUE(opened->SaveFile());
    EXPECT_FALSE(opened->Modified());
    // A second window on the same path reads the file back from disk. Comparing the whole data
    // text below also catches losses outside the edited cell.
    frmChartora* again = Open(path);
    EXPECT_EQ("30", again->DataGrid->TextMatrix(2, 2));
    EXPECT_EQ(opened->GraphObject()->GraphDataText(), again->GraphObject()->GraphDataText());
}

TEST_F(PlotterWindowTest, ClosePromptAnswers) {
    window->StartCellEdit("5");
    window->CommitCellEdit();
    ASSERT_TRUE(window->Modified());
    {
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kCancel; });
        // False from QueryUnload means that the window must stay open.
        EXPECT_FALSE(window->QueryUnload());
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("This graph has not been saved.\r\nDo you wish to save your data?",
                  boxes.Boxes()[0].text);
        EXPECT_TRUE(window->Modified());
    }
    {
        // Yes, then Cancel in the Save As dialog: nothing was saved, so the window stays.
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kYes; });
        AnswerDialog(QString());
        EXPECT_FALSE(window->QueryUnload());
    }
    {
        MessageBox::ScopedResponder boxes(
            [](const MessageBox::Shown&) { return MessageBox::kYes; });
        // The name is given without an extension and the file on disk gets .tbh. The caption then
        // follows the new name.
        AnswerDialog(folder.filePath("Saved"));
        EXPECT_TRUE(window->QueryUnload());
        EXPECT_TRUE(QFile::exists(folder.filePath("Saved.tbh")));
        EXPECT_EQ("Chartora - Saved", General::DocumentCaption(*window));
    }
    // The save has cleared the mark, so a different text is needed to set it again. Another 5
    // would be an unchanged commit.
    window->StartCellEdit("6");
    window->CommitCellEdit();
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kNo; });
    EXPECT_TRUE(window->QueryUnload());
    // The changes go with the window, not before: another window may still cancel the close.
    EXPECT_TRUE(window->Modified());
}

TEST_F(PlotterWindowTest, ChangingOnlyTheTypeStillAsksToSave) {
    // No cell is touched: the graph type alone is part of what a save keeps.
    window->SubGraphMenu_Click(1);
    EXPECT_TRUE(window->Modified());
}

TEST_F(PlotterWindowTest, AFileThatIsNoGraphKeepsTheDocument) {
    window->GraphObject()->SetData(0, 0, "Keep");
    window->GetDataFromGraphObject();
    const QString path = WriteFile(QStringLiteral("notes.tbh"), "just some notes\r\n");
    // The graph may already be marked as changed here, so the test allows for other messages and
    // looks only at the last one, which has to name the file.
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kNo; });
    EXPECT_FALSE(window->LoadFile(path));
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_TRUE(boxes.Boxes().back().text.contains("notes.tbh"));
    EXPECT_EQ("Keep", window->GraphObject()->Data(0, 0));
    // The name stays empty, so a later save cannot go to the notes file.
    EXPECT_TRUE(window->GraphFileName.isEmpty());
}

TEST_F(PlotterWindowTest, AFailedSaveKeepsTheDocumentModified) {
    window->StartCellEdit("5");
    window->CommitCellEdit();
    // With a file name set, SaveFile writes there without asking for one. The folder does not
    // exist, so the write must fail.
    window->GraphFileName = folder.filePath("missing-folder/graph.tbh");
    MessageBox::ScopedResponder boxes;
    EXPECT_FALSE(window->SaveFile());
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(window->Modified());
}

// File > Save on a disk that fills up, and of a file that may not be written: one message
// each, the old bytes kept, the graph still modified.
TEST_F(PlotterWindowTest, AFailedSaveShowsOneMessageAndKeepsTheOldFile) {
    struct Row {
        const char* name;
        // A pointer to a member function, so each row names the way in which its disk is spoiled
        // and the steps below stay the same.
        void (TestSupport::FullDisk::*spoil)();
    };
    const Row rows[] = {
        {"full disk", &TestSupport::FullDisk::Fill},
        {"read-only folder", &TestSupport::FullDisk::MakeReadOnly},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each round gets a disk of its own, so the fault of the first cannot reach the second.
        TestSupport::FullDisk disk;
        ASSERT_TRUE(disk.IsValid());
        // The old file is written while the disk still works. Its 300 semicolons are the known
        // bytes that must be there after the failed save.
        const QString path = disk.WriteFile(QStringLiteral("graph.tbh"), QByteArray(300, ';'));
        // The graph is loaded from the fixture's own folder and only then pointed at the disk, so
        // the fault can strike nothing but the save.
        frmChartora* opened = Open(WriteGraphFile("Plan.tbh"));
        opened->GraphFileName = path;
        opened->StartCellEdit("5");
        opened->CommitCellEdit();
        (disk.*row.spoil)();

        MessageBox::ScopedResponder boxes;
        // Triggering the menu entry runs the whole File > Save path, so a message shown twice
        // along the way would be counted.
        opened->SubFileMenu[4]->trigger();

        EXPECT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(QByteArray(300, ';'), TestSupport::ReadFile(path));
        EXPECT_TRUE(opened->Modified());
    }
}

TEST_F(PlotterWindowTest, DropsTakeExactlyOneGraphFile) {
    // The extension is in capitals, so the drop must be recognised regardless of case.
    const QString path = WriteGraphFile("X.TBH", "Dropped");
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(path)});
    QMimeData two;
    // The same file twice is still two files and is refused.
    two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(folder.filePath("sheet.tbg"))});
    EXPECT_FALSE(window->HandleOLEDrop(&two, true));
    EXPECT_FALSE(window->HandleOLEDrop(&other, true));
    EXPECT_EQ("Graph Title", window->GraphObject()->GraphTitle());
    // With false the call only answers whether the drop would be taken. It returns true but loads
    // nothing, so the title must be unchanged until the call with true.
    EXPECT_TRUE(window->HandleOLEDrop(&one, false));
    EXPECT_EQ("Graph Title", window->GraphObject()->GraphTitle());
    EXPECT_TRUE(window->HandleOLEDrop(&one, true));
    EXPECT_EQ("Dropped", window->GraphObject()->GraphTitle());
}

TEST_F(PlotterWindowTest, ADroppedFileAsksToSaveAModifiedGraphFirst) {
    const QString path = WriteGraphFile("new.tbh", "New");
    window->StartCellEdit("5");
    window->CommitCellEdit();
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(path)});
    MessageBox::ScopedResponder boxes([](const MessageBox::Shown&) { return MessageBox::kCancel; });
    window->HandleOLEDrop(&one, true);
    // One box and no more: after Cancel the file is not loaded, so the 5 stays.
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("5", window->GraphObject()->Data(0, 0));
}

// No to "Do you wish to save your data?" gives the changes up only with the graph it was asked
// for: a file dropped or opened that is no graph leaves the window's graph marked modified.
TEST_F(PlotterWindowTest, NoToSavingBeforeAFileThatCannotBeLoadedKeepsTheGraphModified) {
    const QString path = WriteFile(QStringLiteral("notes.tbh"), "just some notes\r\n");
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(path)});
    const std::function<void()> opens[] = {[&] {
                                               AnswerDialog(path);
                                               window->OpenFileDialog();
                                           },
                                           [&] { window->HandleOLEDrop(&dropped, true); }};
    for (const auto& open : opens) {
        // In the second round the cell already holds 5, so this commit changes nothing. The mark
        // is then the one that the first round had to leave in place.
        window->StartCellEdit("5");
        window->CommitCellEdit();
        ASSERT_TRUE(window->Modified());
        // The keys answer two messages in order: N refuses the save, and Return closes the message
        // about the file that is no graph.
        WindowDriving::KeyedAnswers answers({{Qt::Key_N}, {Qt::Key_Return}});
        open();
        ASSERT_EQ(2u, answers.Boxes().size());
        EXPECT_TRUE(answers.Boxes()[1].text.contains("notes.tbh"));
        EXPECT_EQ("5", window->GraphObject()->Data(0, 0));
        EXPECT_TRUE(window->Modified());
    }
}

TEST_F(PlotterWindowTest, OpenReplacesTheGraphWholeAfterTheQuestion) {
    const QString path = WriteGraphFile("Plan.tbh");
    // Row 10 lies beyond the three items of the file. It would survive if loading only wrote over
    // the rows the file has, and so would the series label set next.
    window->GraphObject()->SetData(10, 0, "Old");
    window->GraphObject()->SetDataSeriesLabel(1, "Mine");
    AnswerDialog(path);
    window->OpenFileDialog();
    EXPECT_EQ("", window->GraphObject()->Data(10, 0));
    EXPECT_EQ("Series 1", window->GraphObject()->DataSeriesLabel(1));
    EXPECT_FALSE(window->Modified());
}

TEST_F(PlotterWindowTest, TextStyleChangesOnlyTheFace) {
    // The answer also sets a size and bold type, but the graph is asked only for its face.
    CommonDialog::SetResponder([](CommonDialog::Kind kind, CommonDialog& dialog) {
        EXPECT_EQ(CommonDialog::Kind::Font, kind);
        dialog.FontName = "Liberation Serif";
        dialog.FontSize = 20;
        dialog.FontBold = true;
        return true;
    });
    window->SubEditMenu_Click(2);
    EXPECT_EQ("Liberation Serif", window->GraphObject()->GraphFont());
    // Returning false stands for Cancel, after which the face chosen before must remain.
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
    window->SubEditMenu_Click(2);
    EXPECT_EQ("Liberation Serif", window->GraphObject()->GraphFont());
}

TEST_F(PlotterWindowTest, SortingRefillsTheGridAndMarksTheDocument) {
    const QString path = WriteGraphFile("Plan.tbh");
    frmChartora* opened = Open(path);
    // The file has Apples 5, Pears 3 and Plums 8, so sorting by number gives Pears, Apples, Plums.
    opened->SubDataMenu_Click(1);  // by number: 3, 5, 8
    EXPECT_EQ("Pears", opened->DataGrid->TextMatrix(1, 1));
    EXPECT_EQ("Plums", opened->DataGrid->TextMatrix(3, 1));
    EXPECT_TRUE(opened->Modified());
    // Apples stood second after the first sort, so finding it on top shows that this entry sorts
    // anew.
    opened->SubDataMenu_Click(2);
    EXPECT_EQ("Apples", opened->DataGrid->TextMatrix(1, 1));
}

TEST_F(PlotterWindowTest, SplitterDragMovesThePanesWithinTheClamps) {
    // The handler's positions are divided by 15 to get pixels, so 10000 makes a window 666 pixels
    // wide. Moves far past either side must stop at 2000 / 15 = 133 and 8000 / 15 = 533. The
    // picture starts at 2180 / 15 = 145, just right of the splitter.
    window->resize(10000 / 15, 400);
    window->cmdResize_MouseDown();
    window->cmdResize_MouseMove(-9000);
    EXPECT_EQ(2000 / 15, window->cmdResize->x());
    EXPECT_EQ((2000 + 105 + 75) / 15, window->picGraph->x());
    window->cmdResize_MouseMove(20000);
    EXPECT_EQ(8000 / 15, window->cmdResize->x());
    window->cmdResize_MouseUp();
    EXPECT_FALSE(window->Resizing);
    window->cmdResize_MouseMove(-9000);  // no drag under way: nothing moves
    EXPECT_EQ(8000 / 15, window->cmdResize->x());
}

TEST_F(PlotterWindowTest, MakeGraphFillCountsAsAChange) {
    Graph* graph = window->GraphObject();
    graph->SetData(0, 0, "Red");
    graph->SetData(0, 1, "2");
    // The graph was filled without the grid, so this refresh both shows the new item and marks the
    // document. Opening a file fills the grid as well but ends unmarked.
    window->GetDataFromGraphObject();
    EXPECT_EQ("Red", window->DataGrid->TextMatrix(1, 1));
    EXPECT_TRUE(window->Modified());
}

TEST_F(PlotterWindowTest, AMissingFileIsNamedAndTheDocumentKept) {
    window->GraphObject()->SetData(0, 0, "Keep");
    MessageBox::ScopedResponder boxes;
    // The load fails before the graph is touched, so the label set above is still there
    // afterwards.
    EXPECT_FALSE(window->LoadFile(folder.filePath("gone.tbh")));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("gone.tbh"));
    EXPECT_EQ("Keep", window->GraphObject()->Data(0, 0));
}

TEST_F(PlotterWindowTest, OptionsChangedInTheGraphsDialogsMarkTheDocument) {
    ASSERT_FALSE(window->Modified());
    // The signal is emitted by hand in place of one of the graph's dialogs. The window takes a
    // request to redraw as a change to the document.
    emit window->GraphObject()->RedrawGraph();
    EXPECT_TRUE(window->Modified());
}

TEST_F(PlotterWindowTest, TextStyleMarksTheDocumentOnlyWhenTheFaceChanges) {
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog& dialog) {
        // The answer leaves FontName as the window filled it in, so OK alone must not set the
        // mark.
        return true;  // the same face confirmed
    });
    window->SubEditMenu_Click(2);
    EXPECT_FALSE(window->Modified());
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.FontName = "Liberation Mono";
        return true;
    });
    window->SubEditMenu_Click(2);
    EXPECT_TRUE(window->Modified());
}

// A number typed into the X column of a scattergram with four series makes the table an x-y
// table, which keeps only the first series: the user is asked first, naming the three that go.
// No keeps every series (and the editor open with the number); Yes enters it.
TEST_F(PlotterWindowTest, AnEntryThatLeavesOneSeriesAsksFirst) {
    Graph& graph = *window->GraphObject();
    graph.SetNumberOfDataSeries(4);
    const char* labels[] = {"Mon", "Tue", "Wed"};
    for (int row = 0; row < 3; ++row) {
        graph.SetData(row, 0, QString::fromLatin1(labels[row]));
        for (int series = 1; series <= 4; ++series) {
            // The value tells where it came from: series 4 in row 2 is 42, which is looked for in
            // grid cell (3, 5) further down.
            graph.SetData(row, series, QString::number(10 * series + row));
        }
    }
    window->GetDataFromGraphObject();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->SubGraphMenu_Click(3);
    // The labels are words, so changing to a scattergram hides the other series but does not
    // remove them yet.
    ASSERT_EQ(4, graph.NumberOfDataSeries());
    const QString path = folder.filePath(QStringLiteral("week.tbh"));
    // No has to come first: Yes removes three series for good and would leave nothing to ask
    // about.
    for (const int answer : {int{MessageBox::kNo}, int{MessageBox::kYes}}) {
        SCOPED_TRACE(answer);
        MessageBox::ScopedResponder boxes([answer](const MessageBox::Shown&) { return answer; });
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->DataGrid->SetRow(1);
        window->DataGrid->SetCol(1);
        window->DataGrid->setFocus();
        // Keys go to whichever widget has the focus: first the grid, then the editor that
        // Backspace opens on Mon. The text is cleared so that the 1 stands alone and reads as a
        // number.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        ASSERT_TRUE(window->Editing);
        window->txtEdit->clear();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("other 3 series")))
            << boxes.Boxes()[0].text.toStdString();
        // The second button, No, is the default, so a hasty Return keeps the series.
        EXPECT_EQ(MessageBox::kYesNo | MessageBox::kQuestion | MessageBox::kDefaultButton2,
                  boxes.Boxes()[0].style);
        if (answer == MessageBox::kNo) {
            EXPECT_TRUE(window->Editing);
            EXPECT_EQ(QStringLiteral("1"), window->txtEdit->text());
            EXPECT_EQ(QStringLiteral("Mon"), graph.Data(0, 0));
            QTest::keyClick(window->txtEdit, Qt::Key_Escape);
            // Back as a bar chart, the four series show again, and a save keeps them.
            window->SubGraphMenu_Click(0);
            EXPECT_EQ(4, graph.NumberOfDataSeries());
            // Row numbers, labels and four series make six columns.
            EXPECT_EQ(6, window->DataGrid->Cols());
            EXPECT_EQ(QStringLiteral("42"), window->DataGrid->TextMatrix(3, 5));
            AnswerDialog(path);
            ASSERT_TRUE(window->SaveFile());
            EXPECT_EQ(4, Open(path)->GraphObject()->NumberOfDataSeries());
            // Back to the scattergram, so that the Yes round starts from the same state as this
            // one.
            window->SubGraphMenu_Click(3);
        } else {
            EXPECT_FALSE(window->Editing);
            EXPECT_EQ(QStringLiteral("1"), graph.Data(0, 0));
            // The number is entered, and only the first of the four series is left.
            EXPECT_EQ(1, graph.NumberOfDataSeries());
        }
    }
}
