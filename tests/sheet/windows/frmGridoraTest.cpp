/*
 * Opens real spreadsheet windows and drives them with mouse clicks, key presses and direct calls.
 * A key on the grid opens the text editor, ending the edit writes the entry into the cell model,
 * and the grid then shows the result; the tests check each of these stages along with the document
 * slot and the fill handle. Document slots, grid hooks and dialog responders are global, so a test
 * that changes them relies on the fixture or on its own last lines to restore them. A closed
 * window is not deleted by closing, so the test that closes it deletes it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>

#include "SheetWindowFixture.h"
#include "chart/engine/Graph.h"
#include "frame/DocumentWindow.h"
#include "frame/Documents.h"
#include "frame/GridHookTable.h"
#include "platform/base/Globals.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/ToolbarLayout.h"
#include "sheet/windows/frmGridora.h"

namespace {

// Sheets opened through the document opener, outside any frame, with a private settings
// folder; every window left open is closed without questions at the end.
class SheetWindow : public SheetSessionFixture {
  protected:
    void TearDown() override {
        SheetSessionFixture::TearDown();
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                    std::none_of(QApplication::topLevelWidgets().begin(),
                                 QApplication::topLevelWidgets().end(),
                                 [](QWidget* w) { return w->isVisible(); }));
    }

    frmGridora* OpenSheet() { return OpenSheetWindow(); }

    // The result is dereferenced unchecked, so the sheet must still hold a slot in the document
    // table when this is called.
    static DocumentSlot& SlotOf(frmGridora* sheet) { return *General::SlotOf(*sheet); }
};

// Where the fill handle belongs for the grid's current cell: 90 twips in from the lower right
// corner, turned into pixels. It reads the cell's present place and size, so it has to be called
// after any move or resize that the test makes.
QPoint FillHandleCorner(const frmGridora& sheet) {
    const FlexGrid& grid = *sheet.DataGrid;
    return QPoint((grid.CellLeft() + grid.CellWidth() - 90) / FlexGrid::kTwipsPerPixel,
                  (grid.CellTop() + grid.CellHeight() - 90) / FlexGrid::kTwipsPerPixel);
}

}  // namespace

TEST_F(SheetWindow, NewSheetShowsHeadersWithA1Current) {
    frmGridora* sheet = OpenSheet();
    const FlexGrid& grid = *sheet->DataGrid;
    // Row 0 and column 0 are headers, so 256 rows and 26 columns of cells need 257 and 27.
    EXPECT_EQ(257, grid.Rows());
    EXPECT_EQ(27, grid.Cols());
    for (int r = 1; r <= 256; ++r) ASSERT_EQ(QString::number(r), grid.TextMatrix(r, 0));
    for (int c = 1; c <= 26; ++c) {
        SCOPED_TRACE(c);
        // Column 1 gives character 65, "A", and column 26 gives character 90, "Z".
        EXPECT_EQ(QString(QChar(64 + c)), grid.TextMatrix(0, c));
        EXPECT_EQ(FlexGrid::kAlignCentre, grid.CellAlignmentAt(0, c));
        EXPECT_EQ(FlexGrid::kAlignGeneral, grid.ColAlignment(c));
    }
    EXPECT_EQ(FlexGrid::kStandardColWidth / 2, grid.ColWidth(0));
    EXPECT_EQ(1, grid.Row());
    EXPECT_EQ(1, grid.Col());
    EXPECT_EQ(1, grid.FillStyle());
    EXPECT_EQ(QStringLiteral("Arial"), grid.FontName());
    // The used range of an empty sheet is A1, not nothing, so both bounds start at 1.
    EXPECT_EQ(1, sheet->Cells.LastRow());
    EXPECT_EQ(1, sheet->Cells.LastCol());
    EXPECT_TRUE(sheet->imgFill->isVisible());
    EXPECT_EQ(FillHandleCorner(*sheet), sheet->imgFill->pos());
    EXPECT_EQ(QStringLiteral("Gridora- Untitled:1"), General::DocumentCaption(*sheet));
    // The graph objects exist from the start and merely lack data, so code that walks the list
    // meets no null entry.
    for (const auto& graph : sheet->objGraph) {
        ASSERT_NE(nullptr, graph);
        EXPECT_FALSE(graph->GraphHasData());
    }
}

TEST_F(SheetWindow, AllCellsSelectedOnlyFromA1) {
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    struct Row {
        const char* name;
        int row, col, rowSel, colSel;
        bool all;
    };
    // The first two rows cover the same rectangle. The second is anchored at Z256 and does not
    // count, so the answer depends on where the selection starts as well as on its extent.
    const Row rows[] = {
        {"A1 to Z256", 1, 1, 256, 26, true},
        {"Z256 to A1", 256, 26, 1, 1, false},
        {"A1 to Z255", 1, 1, 255, 26, false},
        {"A1 alone", 1, 1, 1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The anchor is set before the far corner, because the row and column of the current cell
        // are where the selection starts.
        grid.MoveQuietly(row.row, row.col);
        grid.SetRowSel(row.rowSel);
        grid.SetColSel(row.colSel);
        EXPECT_EQ(row.all, sheet->AllCellsSelected());
    }
}

TEST_F(SheetWindow, ClickingTheCornerHeaderSelectsAllCells) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    // Three pixels in from the top left lies in the corner cell where the header row and the
    // header column meet.
    QTest::mouseClick(sheet->DataGrid->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(sheet->AllCellsSelected());
}

TEST_F(SheetWindow, ClosingAnUnchangedSheetAsksNothing) {
    frmGridora* sheet = OpenSheet();
    // The tag is the index of the sheet's entry in General::Documents. It is read before closing
    // so that the entry can still be examined when the window is gone.
    const int slot = sheet->Tag().toInt();
    // Without a function the responder just records the boxes shown, which lets the test prove
    // that there were none.
    MessageBox::ScopedResponder boxes;
    EXPECT_TRUE(sheet->close());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(General::Documents[slot].Free);
    delete sheet;
}

TEST_F(SheetWindow, ClosingAModifiedSheetAsksToSave) {
    struct Row {
        const char* name;
        int answer;
        bool closes;
    };
    const Row rows[] = {
        {"Cancel keeps it", MessageBox::kCancel, false},
        {"No closes and frees the slot", MessageBox::kNo, true},
        // The untitled sheet's Save As is cancelled, so it stays modified and open.
        {"Yes with a failed save keeps it", MessageBox::kYes, false},
    };
    // Returning false acts as the user cancelling the file dialog, so saving an untitled sheet
    // fails.
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog&) { return false; });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmGridora* sheet = OpenSheet();
        const int slot = sheet->Tag().toInt();
        General::Documents[slot].Modified = true;
        // The row's answer goes to the save question alone, recognised by its exact style. Any
        // other box gets OK, so an extra message from the failed save cannot be mistaken for the
        // question.
        MessageBox::ScopedResponder boxes([&](const MessageBox::Shown& shown) {
            return shown.style == (MessageBox::kYesNoCancel | MessageBox::kQuestion)
                       ? row.answer
                       : int(MessageBox::kOk);
        });
        EXPECT_EQ(row.closes, sheet->close());
        ASSERT_FALSE(boxes.Boxes().empty());
        // The first box is the one compared, as a failed save could show more after it.
        EXPECT_EQ(QStringLiteral("This spreadsheet has not been saved.\r"
                                 "Do you wish to save this spreadsheet?"),
                  boxes.Boxes().front().text);
        // Closing frees the slot and clears its modified flag together. A sheet that stays open
        // keeps both as they were, so its changes can still be saved.
        EXPECT_EQ(row.closes, General::Documents[slot].Free);
        EXPECT_EQ(!row.closes, General::Documents[slot].Modified);
        // A sheet that refused to close is left to the fixture, which closes it without asking.
        // The next row opens another sheet beside it.
        if (row.closes) delete sheet;
    }
    // The responder is global; left in place, it would cancel the file dialogs of later tests.
    CommonDialog::SetResponder({});
}

TEST_F(SheetWindow, ClosingDropsAnOpenEditOnlyWhenTheClosingGoesOn) {
    frmGridora* sheet = OpenSheet();
    SlotOf(sheet).Modified = true;
    // The flag is set by hand and no editor is opened, so the test watches just when the flag is
    // dropped.
    sheet->Editing = true;
    {
        // This responder ends with the inner block, before the one that answers No takes over.
        MessageBox::ScopedResponder cancel(
            [](const MessageBox::Shown&) { return int(MessageBox::kCancel); });
        EXPECT_FALSE(sheet->QueryUnload());
    }
    EXPECT_TRUE(sheet->Editing);
    // Lives until the end of the test, so it can answer both the direct query and the question
    // that close() may ask again.
    MessageBox::ScopedResponder no([](const MessageBox::Shown&) { return int(MessageBox::kNo); });
    // Agreeing to close is not yet the close: another window of the frame may still cancel it.
    EXPECT_TRUE(sheet->QueryUnload());
    EXPECT_TRUE(sheet->Editing);
    EXPECT_TRUE(SlotOf(sheet).Modified);
    EXPECT_TRUE(sheet->close());
    EXPECT_FALSE(sheet->Editing);
    delete sheet;
}

TEST_F(SheetWindow, GridHooksAreReusedAfterASheetCloses) {
    frmGridora* first = OpenSheet();
    frmGridora* second = OpenSheet();
    ASSERT_EQ(2u, General::GridHooks.size());
    EXPECT_EQ(first, General::GridHooks[0].Window.data());
    EXPECT_EQ(second, General::GridHooks[1].Window.data());
    first->close();
    delete first;
    // A zero here marks the entry as unused. The entry stays in the table, so the second sheet
    // keeps index 1.
    EXPECT_EQ(0, General::GridHooks[0].PreviousProc);
    frmGridora* third = OpenSheet();
    // The third sheet takes over entry 0 instead of adding one, so opening and closing sheets does
    // not make the table grow.
    EXPECT_EQ(2u, General::GridHooks.size());
    EXPECT_EQ(third, General::GridHooks[0].Window.data());
}

TEST_F(SheetWindow, FillHandleFollowsAResizedColumnAfterAClick) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    FlexGrid& grid = *sheet->DataGrid;
    const QPoint before = sheet->imgFill->pos();
    grid.SetColWidth(1, 2400);
    // repaint() paints at once, unlike update(), so the check that follows sees the state after
    // painting.
    sheet->DataGrid->viewport()->repaint();
    EXPECT_EQ(before, sheet->imgFill->pos());  // no click yet: nothing re-placed
    // Aims 150 twips inside the cell, clear of its borders. A1 is already current, so the click
    // changes no cell and the handle has to move for the click's sake alone.
    const QPoint insideA1((grid.CellLeft() + 150) / FlexGrid::kTwipsPerPixel,
                          (grid.CellTop() + 150) / FlexGrid::kTwipsPerPixel);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, insideA1);
    sheet->DataGrid->viewport()->repaint();
    EXPECT_EQ(FillHandleCorner(*sheet), sheet->imgFill->pos());
    EXPECT_NE(before, sheet->imgFill->pos());
}

TEST_F(SheetWindow, HookedGridStillGetsEveryEvent) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    FlexGrid& grid = *sheet->DataGrid;
    // The grid reports positions for its current cell, so it is moved to B3 to find the point and
    // then put back on A1. The click then has a real move to make.
    grid.MoveQuietly(3, 2);
    const QPoint b3((grid.CellLeft() + 150) / FlexGrid::kTwipsPerPixel,
                    (grid.CellTop() + 150) / FlexGrid::kTwipsPerPixel);
    grid.MoveQuietly(1, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, b3);
    EXPECT_EQ(3, grid.Row());
    EXPECT_EQ(2, grid.Col());
    EXPECT_EQ(FillHandleCorner(*sheet), sheet->imgFill->pos());
}

TEST_F(SheetWindow, MenusAndToolbarCarryTheirTexts) {
    frmGridora* sheet = OpenSheet();
    EXPECT_EQ(QStringLiteral("&File"), sheet->FileMenu->title());
    EXPECT_EQ(QStringLiteral("F&ormat"), sheet->FormatMenu->title());
    EXPECT_EQ(QStringLiteral("&Data"), sheet->DataMenu->title());
    EXPECT_EQ(QStringLiteral("&Help"), sheet->HelpMenu->title());
    // Separators count as entries, so the indexes below are positions in the whole menu. Inserting
    // an item shifts those after it and breaks code that picks items by number.
    ASSERT_EQ(11, sheet->SubFileMenu.size());
    EXPECT_EQ(QStringLiteral("Save &As..."), sheet->SubFileMenu[5]->text());
    EXPECT_TRUE(sheet->SubFileMenu[3]->isSeparator());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_S), sheet->SubFileMenu[4]->shortcut());
    EXPECT_EQ(QStringLiteral("&Import Data..."), sheet->SubDataMenu[4]->text());
    EXPECT_EQ(QStringLiteral("&Copy to Clipboard"), sheet->mnuSubPopup->text());
    EXPECT_EQ(4, sheet->Menus().size());

    const QList<QAction*> buttons = sheet->Toolbar->actions();
    // The separators at 3 and 9 are included in the eleven, so nine buttons remain.
    ASSERT_EQ(11, buttons.size());
    EXPECT_EQ(QStringLiteral("Number Format"), buttons[6]->toolTip());
    EXPECT_EQ(QStringLiteral("Open"), buttons[0]->toolTip());
    EXPECT_EQ(QStringLiteral("Make Graph"), buttons[10]->toolTip());
    EXPECT_TRUE(buttons[3]->isSeparator());
    EXPECT_TRUE(buttons[9]->isSeparator());
    EXPECT_TRUE(buttons[7]->isCheckable());
    EXPECT_TRUE(buttons[8]->isCheckable());
    EXPECT_FALSE(buttons[0]->icon().isNull());
}

TEST_F(SheetWindow, ToolbarLayoutIsSavedAndRestoredWithANewSheet) {
    frmGridora* first = OpenSheet();
    ASSERT_TRUE(ToolbarLayout::Apply(first->Toolbar, QStringLiteral("11,1,2,3")));
    // Stores the changed layout. The second sheet has its own toolbar and can have the same layout
    // only by reading the stored one while it opens.
    first->Toolbar_Change();
    frmGridora* second = OpenSheet();
    EXPECT_EQ(QStringLiteral("11,1,2,3"), ToolbarLayout::Describe(second->Toolbar));
    EXPECT_EQ(QStringLiteral("Tabulon/Software/Morvane Soft/Tabulon/grToolbar"),
              frmGridora::ToolbarLayoutKey());
}

TEST_F(SheetWindow, BusyPointerCoversWindowAndGrid) {
    frmGridora* sheet = OpenSheet();
    sheet->SetBusy(true);
    EXPECT_EQ(Qt::WaitCursor, sheet->cursor().shape());
    EXPECT_EQ(Qt::WaitCursor, sheet->picGridContainer->cursor().shape());
    sheet->SetBusy(false);
    EXPECT_EQ(Qt::ArrowCursor, sheet->cursor().shape());
    // The grid's container has a picture cursor of its own, so ending the busy state must bring
    // that back and not the plain arrow.
    EXPECT_EQ(Qt::BitmapCursor, sheet->picGridContainer->cursor().shape());
}

TEST_F(SheetWindow, RestoringTheCurrentCellKeepsCellEventsQuiet) {
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    grid.SetRow(5);
    grid.SetCol(3);
    // Remembers C5. The move to row 9 that follows takes the fill handle along to C9, which gives
    // the later check a place to compare with.
    sheet->RememberCurrentCell();
    grid.SetRow(9);
    const QPoint handleAtC9 = sheet->imgFill->pos();
    bool repositioningSeen = false;
    // Looks at the flag from inside the move, since it is set just while the cell is being
    // restored and is off again afterwards.
    QObject::connect(&grid, &FlexGrid::EnterCell, sheet,
                     [&] { repositioningSeen = sheet->Repositioning; });
    sheet->RestoreCurrentCell();
    EXPECT_EQ(5, grid.Row());
    EXPECT_EQ(3, grid.Col());
    EXPECT_TRUE(repositioningSeen);
    EXPECT_FALSE(sheet->Repositioning);
    // The grid is back on C5 while the handle still sits at C9, which shows that the sheet's own
    // handling of the cell event was held back.
    EXPECT_EQ(handleAtC9, sheet->imgFill->pos());  // EnterCell did nothing meanwhile
}

TEST_F(SheetWindow, HeaderCellsGiveNoFillHandle) {
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    // Row 0 is the header row, which holds no cell content to fill from, so the handle is hidden
    // until a real cell is current again.
    grid.SetRow(0);
    EXPECT_FALSE(sheet->imgFill->isVisible());
    grid.SetRow(2);
    EXPECT_TRUE(sheet->imgFill->isVisible());
    EXPECT_EQ(FillHandleCorner(*sheet), sheet->imgFill->pos());
}

TEST_F(SheetWindow, ScrollingKeepsTheScrolledSizes) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    FlexGrid& grid = *sheet->DataGrid;
    grid.SetTopRow(11);
    grid.SetLeftCol(3);
    // With row 11 on top, rows 1 to 10 are scrolled away; with column 3 leftmost, columns 1 and 2
    // are. Multiplying one size works because the rows and columns here have equal sizes.
    EXPECT_EQ(10 * grid.RowHeight(1), sheet->ScrollY);
    EXPECT_EQ(2 * grid.ColWidth(1), sheet->ScrollX);
    // A1 is still the current cell but is out of view, so its handle must not float over other
    // cells.
    EXPECT_FALSE(sheet->imgFill->isVisible());
}

namespace {

// Types text into the open editor and ends it with a key.
void TypeIntoEditor(frmGridora& sheet, const QString& text, Qt::Key end = Qt::Key_Return) {
    // A failure here leaves this helper and not the test that called it, so the test goes on to
    // its own checks.
    ASSERT_TRUE(sheet.Editing);
    QTest::keyClicks(sheet.txtEdit, text);
    QTest::keyClick(sheet.txtEdit, end);
}

// Starts an edit on the grid's current cell with the first character, types the rest and
// ends it with a key.
void TypeIntoCell(frmGridora& sheet, const QString& text, Qt::Key end = Qt::Key_Return) {
    // The text must not be empty, as its first character is what opens the editor: "12cm" sends
    // "1" to the grid and "2cm" to the editor. Use it on an empty cell, because a filled one puts
    // its old content in front.
    QTest::keyClicks(sheet.DataGrid, text.left(1));
    TypeIntoEditor(sheet, text.mid(1), end);
}

}  // namespace

TEST_F(SheetWindow, TypedEntriesGoIntoTheCellModel) {
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    grid.SetRow(3);
    grid.SetCol(2);
    TypeIntoCell(*sheet, QStringLiteral("12cm"));
    EXPECT_FALSE(sheet->Editing);
    EXPECT_FALSE(sheet->txtEdit->isVisible());
    EXPECT_EQ(QStringLiteral("12cm"), grid.TextMatrix(3, 2));
    // The entry keeps its text "12cm", yet its leading number counts: the cell is aligned to the
    // right like a number and its value is 12.
    EXPECT_EQ(FlexGrid::kAlignRightCentre, grid.CellAlignmentAt(3, 2));
    EXPECT_EQ(12.0, sheet->Cells.Cell(3, 2).Value);
    // The used range grows from A1 to reach the new entry in B3.
    EXPECT_EQ(3, sheet->Cells.LastRow());
    EXPECT_EQ(2, sheet->Cells.LastCol());
    EXPECT_TRUE(SlotOf(sheet).Modified);
    EXPECT_EQ(3, grid.Row());  // Enter keeps the current cell
}

TEST_F(SheetWindow, GridKeysOpenTheEditorWithTheCellsContent) {
    frmGridora* sheet = OpenSheet();
    TypeIntoCell(*sheet, QStringLiteral("abc"));
    // A character typed on a filled cell is added to the content, so "abc" becomes "abcx" instead
    // of being replaced by "x".
    QTest::keyClick(sheet->DataGrid, Qt::Key_X);
    EXPECT_TRUE(sheet->Editing);
    EXPECT_EQ(QStringLiteral("abcx"), sheet->txtEdit->text());
    // Escape throws the edit away, and the cell still holds "abc".
    QTest::keyClick(sheet->txtEdit, Qt::Key_Escape);
    EXPECT_FALSE(sheet->Editing);
    EXPECT_EQ(QStringLiteral("abc"), sheet->DataGrid->TextMatrix(1, 1));
    // On the grid Backspace just opens the editor; it does not remove a character from the
    // content.
    QTest::keyClick(sheet->DataGrid, Qt::Key_Backspace);
    EXPECT_EQ(QStringLiteral("abc"), sheet->txtEdit->text());
    QTest::keyClick(sheet->txtEdit, Qt::Key_Escape);
    QTest::keyClick(sheet->DataGrid, Qt::Key_Equal);
    EXPECT_FALSE(sheet->Editing);  // "=" is for the formula window
}

TEST_F(SheetWindow, AnyPrintableCharacterStartsAnEntry) {
    // The last character lies outside the 16-bit range and takes two QChars, so an entry that kept
    // just the first one would break it.
    const char* const characters[] = {"\u20AC", "\u0141", "\u017A", "\u00E9", "\U0001F600"};
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    int row = 1;
    for (const char* character : characters) {
        SCOPED_TRACE(character);
        // Each character gets a row of its own, since typing on a filled cell would add to the
        // entry before it.
        grid.SetRow(row);
        const QString typed = QString::fromUtf8(character);
        // The key code is unknown on purpose: the text of the event, not the code, has to start
        // the entry.
        QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key_unknown, typed, Qt::NoModifier);
        ASSERT_TRUE(sheet->Editing);
        EXPECT_EQ(typed, sheet->txtEdit->text());
        QTest::keyClicks(sheet->txtEdit, QStringLiteral("5"));
        QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
        EXPECT_EQ(typed + QLatin1Char('5'), grid.TextMatrix(row, 1));
        ++row;
    }
}

TEST_F(SheetWindow, FormulaCellsShowTheirFormulaWhileCurrent) {
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    // Opens the editor directly, because "=" typed on the grid is kept for the formula window.
    sheet->StartCellEdit(QStringLiteral("=1/3"));
    QTest::keyClick(sheet->txtEdit, Qt::Key_Down);
    EXPECT_EQ(2, grid.Row());
    // Down has moved the current cell to A2, so A1 turns from its formula to the value, shown with
    // four decimals.
    EXPECT_EQ(QStringLiteral("0.3333"), grid.TextMatrix(1, 1));
    // Going back makes A1 current and its formula visible again. Code that reads the grid's text
    // therefore gets a formula or a value depending on where the current cell is.
    grid.SetRow(1);
    EXPECT_EQ(QStringLiteral("=1/3"), grid.TextMatrix(1, 1));
    grid.SetRow(2);
    EXPECT_EQ(QStringLiteral("0.3333"), grid.TextMatrix(1, 1));
}

TEST_F(SheetWindow, UpAndDownCommitAndStayInsideTheSheet) {
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    TypeIntoCell(*sheet, QStringLiteral("top"), Qt::Key_Up);
    // There is no cell above row 1, so Up commits the entry and stays instead of moving onto the
    // header row.
    EXPECT_EQ(1, grid.Row());
    EXPECT_EQ(QStringLiteral("top"), grid.TextMatrix(1, 1));
    // Row 256 is the last one, so the same holds for Down at this end.
    grid.SetRow(256);
    TypeIntoCell(*sheet, QStringLiteral("bottom"), Qt::Key_Down);
    EXPECT_EQ(256, grid.Row());
    EXPECT_EQ(QStringLiteral("bottom"), grid.TextMatrix(256, 1));
}

// Tab, typed where the keyboard is as a user's keys are, stays inside the editor: what is typed
// after it goes on into the same entry.
TEST_F(SheetWindow, TabActsInsideTheEditorOnly) {
    frmGridora* sheet = OpenSheet();
    sheet->activateWindow();
    // Keyboard focus belongs to the active window; before that, focusWidget() may return null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    sheet->DataGrid->setFocus();
    const auto typeWhereTheKeyboardIs = [](const QString& text, Qt::Key end) {
        // The focus is looked up again for each character, because the first one goes to the grid
        // and opens the editor, which takes the rest. "Name" thus sends "N" to the grid and "ame"
        // to the editor.
        for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), end);
    };
    typeWhereTheKeyboardIs(QStringLiteral("Name"), Qt::Key_Tab);
    EXPECT_EQ(sheet->txtEdit, QApplication::focusWidget());
    typeWhereTheKeyboardIs(QStringLiteral("Height"), Qt::Key_Backtab);
    EXPECT_EQ(sheet->txtEdit, QApplication::focusWidget());
    typeWhereTheKeyboardIs(QStringLiteral("Span"), Qt::Key_Return);
    EXPECT_FALSE(sheet->Editing);
    // The three words run together: neither Tab nor Backtab ended the entry, moved to another cell
    // or left a character in the text.
    EXPECT_EQ(QStringLiteral("NameHeightSpan"), sheet->DataGrid->TextMatrix(1, 1));
}

TEST_F(SheetWindow, KeysWaitingDuringACommitNeitherCommitNorMoveAgain) {
    struct Row {
        const char* name;
        Qt::Key waiting;
    };
    const Row rows[] = {{"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down}, {"Up", Qt::Key_Up}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmGridora* sheet = OpenSheet();
        FlexGrid& grid = *sheet->DataGrid;
        grid.SetRow(5);
        QTest::keyClicks(&grid, QStringLiteral("7"));
        ASSERT_TRUE(sheet->Editing);
        // The key is still queued for the editor when the commit lets events through.
        QCoreApplication::postEvent(sheet->txtEdit,
                                    new QKeyEvent(QEvent::KeyPress, row.waiting, Qt::NoModifier));
        int entries = 0;
        QObject::connect(&sheet->Cells, &SheetModel::Modified, [&] { ++entries; });
        QTest::keyClick(sheet->txtEdit, Qt::Key_Down);
        // The commit moves from row 5 to row 6 once. If the waiting key were obeyed as well, Down
        // would end on row 7 and Up on row 5.
        EXPECT_EQ(6, grid.Row());
        // Catches a waiting Enter, which would not move the cell but would enter the same text a
        // second time.
        EXPECT_EQ(1, entries);
        EXPECT_EQ(7.0, sheet->Cells.Cell(5, 1).Value);
        EXPECT_FALSE(sheet->Editing);
    }
}

TEST_F(SheetWindow, AFailedEntryIsShownAndKeepsTheEditorOpen) {
    struct Row {
        const char* formula;
        const char* message;
    };
    // A row beyond the sheet, even beyond 16 bits, is no such cell.
    const Row rows[] = {{"=A300", "No such cell"},
                        {"=A99999", "No such cell"},
                        {"=A0", "No such cell"},
                        {"=SUM(A1)", "You must have two valid cell references in this function."},
                        // Beyond the range of a whole number.
                        {"3,000,000,000", "Overflow"},
                        {"3000000000", "Overflow"}};
    frmGridora* sheet = OpenSheet();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.formula);
        // Made anew for each formula, so the count of boxes starts at zero every time.
        MessageBox::ScopedResponder boxes;
        sheet->StartCellEdit(QString());  // "=" typed on the grid opens the formula window
        // Ending with Down makes the test stricter: a successful entry would move to row 2, while
        // a failed one has to stay.
        TypeIntoEditor(*sheet, QString::fromLatin1(row.formula), Qt::Key_Down);
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(QString::fromLatin1(row.message), boxes.Boxes()[0].text);
        EXPECT_EQ(MessageBox::kExclamation, boxes.Boxes()[0].style);
        EXPECT_EQ(QStringLiteral("Tabulon"), boxes.Boxes()[0].title);
        EXPECT_EQ(QString(), sheet->DataGrid->TextMatrix(1, 1));
        EXPECT_TRUE(sheet->Editing);
        // The rejected text remains in the editor so that the user can correct it, and the cell
        // and the modified flag stay untouched.
        EXPECT_EQ(QString::fromLatin1(row.formula), sheet->txtEdit->text());
        EXPECT_EQ(1, sheet->DataGrid->Row());  // the failed entry does not move on
        EXPECT_FALSE(SlotOf(sheet).Modified);
        // Closes the editor without an entry, so that the next formula starts on an empty A1.
        QTest::keyClick(sheet->txtEdit, Qt::Key_Escape);
    }
}

TEST_F(SheetWindow, ClickOnACellCompletesAnIncompleteFormula) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    FlexGrid& grid = *sheet->DataGrid;
    // The formula ends with an operator and waits for an operand. In this state a click on a cell
    // supplies its reference instead of moving to it.
    sheet->StartCellEdit(QStringLiteral("=A2+"));
    EXPECT_TRUE(sheet->FormulaIncomplete);
    grid.MoveQuietly(3, 2);
    const QPoint b3((grid.CellLeft() + 150) / FlexGrid::kTwipsPerPixel,
                    (grid.CellTop() + 150) / FlexGrid::kTwipsPerPixel);
    grid.MoveQuietly(1, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, b3);
    EXPECT_EQ(QStringLiteral("=A2+B3"), sheet->txtEdit->text());
    EXPECT_FALSE(sheet->FormulaIncomplete);
    // The click was used up by the formula, so the current cell is still A1, where the formula
    // will be entered.
    EXPECT_EQ(1, grid.Row());
    EXPECT_EQ(1, grid.Col());
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    // A2 and B3 are both empty and count as zero.
    EXPECT_EQ(QStringLiteral("0"), grid.TextMatrix(1, 1));
}

TEST_F(SheetWindow, ClickOnACellReplacesTheSelectedPartOfAnIncompleteFormula) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    FlexGrid& grid = *sheet->DataGrid;
    grid.SetRow(7);
    grid.SetCol(3);
    ASSERT_TRUE(sheet->Cells.EnterCellText(7, 3, QStringLiteral("=SUM(A1:B2)")));
    // The first Backspace, on the grid, opens the editor with the whole formula. The second, in
    // the editor, removes the closing bracket and leaves "=SUM(A1:B2", which is incomplete.
    QTest::keyClick(&grid, Qt::Key_Backspace);
    ASSERT_TRUE(sheet->Editing);
    QTest::keyClick(sheet->txtEdit, Qt::Key_Backspace);
    ASSERT_TRUE(sheet->FormulaIncomplete);
    // Two steps to the left with Shift mark "B2", the part that the click is to replace.
    QTest::keyClick(sheet->txtEdit, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(sheet->txtEdit, Qt::Key_Left, Qt::ShiftModifier);
    ASSERT_EQ(QStringLiteral("B2"), sheet->txtEdit->selectedText());
    // Asks for the place of D4 by column and row, so the grid need not be moved while the editor
    // is open; moving could end the edit.
    const QPoint d4((grid.ColPos(4) + 150) / FlexGrid::kTwipsPerPixel,
                    (grid.RowPos(4) + 150) / FlexGrid::kTwipsPerPixel);
    // The press takes the focus from the editor before the click reaches the sheet.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, d4);
    // Just the marked "B2" has given way to "D4". The selection must therefore outlast the loss of
    // focus, or the reference would go in at the wrong place.
    EXPECT_EQ(QStringLiteral("=SUM(A1:D4"), sheet->txtEdit->text());
    EXPECT_TRUE(sheet->txtEdit->hasFocus());
    EXPECT_EQ(7, grid.Row());
    EXPECT_EQ(3, grid.Col());
    QTest::keyClicks(sheet->txtEdit, QStringLiteral(")"));  // the caret is at the end
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("=SUM(A1:D4)"), sheet->Cells.Cell(7, 3).Formula);
}

TEST_F(SheetWindow, MovingAwayCommitsAFormulaThatEvaluates) {
    frmGridora* sheet = OpenSheet();
    sheet->StartCellEdit(QStringLiteral("=2*3"));
    // Nothing is typed to end the edit. The formula is complete, so leaving the cell commits it
    // with the value 6, and the move still goes through.
    sheet->DataGrid->SetRow(4);
    EXPECT_FALSE(sheet->Editing);
    EXPECT_EQ(6.0, sheet->Cells.Cell(1, 1).Value);
    EXPECT_EQ(4, sheet->DataGrid->Row());
}

TEST_F(SheetWindow, DeleteEmptiesASelectionDraggedBackwards) {
    frmGridora* sheet = OpenSheet();
    FlexGrid& grid = *sheet->DataGrid;
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 2; ++c) {
            grid.SetRow(r);
            grid.SetCol(c);
            TypeIntoCell(*sheet, QStringLiteral("5"));
        }
    }
    // The column is still 2 after the loops, so the formula lands in B3, outside the block that is
    // deleted, and gives 10.
    grid.SetRow(3);
    sheet->StartCellEdit(QStringLiteral("=A1+B2"));
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    grid.SetRow(2);
    grid.SetCol(2);
    // The anchor is B2 and the far corner A1, so the end comes before the start. The deletion has
    // to put the bounds in order or it would clear nothing.
    grid.SetRowSel(1);
    grid.SetColSel(1);
    QTest::keyClick(&grid, Qt::Key_Delete);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 2; ++c) EXPECT_EQ(QString(), grid.TextMatrix(r, c));
    }
    // The sum falls from 10 to 0 because emptying the cells recalculates what depends on them. B3
    // is not current, so the grid shows its value.
    EXPECT_EQ(QStringLiteral("0"), grid.TextMatrix(3, 2));
}

TEST_F(SheetWindow, ScrollingDropsAnOpenEdit) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    sheet->StartCellEdit(QStringLiteral("dropped"));
    // Unlike a move to another cell, scrolling drops the edit without committing it: the text
    // reaches neither the grid nor the cell model.
    sheet->DataGrid->SetTopRow(20);
    EXPECT_FALSE(sheet->Editing);
    EXPECT_EQ(QString(), sheet->DataGrid->TextMatrix(1, 1));
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(1, 1).Kind);
}

TEST_F(SheetWindow, AGridMissingFromTheHookTableStillGetsItsEvents) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    // Zero is also what a closed sheet leaves in its entry. The grid is alive here, so its events
    // must still get through without the table's help.
    General::GridHooks[0].PreviousProc = 0;  // the watch no longer knows this grid
    FlexGrid& grid = *sheet->DataGrid;
    grid.MoveQuietly(2, 2);
    const QPoint b2((grid.CellLeft() + 150) / FlexGrid::kTwipsPerPixel,
                    (grid.CellTop() + 150) / FlexGrid::kTwipsPerPixel);
    grid.MoveQuietly(1, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, b2);
    EXPECT_EQ(2, grid.Row());
    EXPECT_EQ(2, grid.Col());
}

TEST_F(SheetWindow, DraggingAColumnBorderReplacesTheFillHandleAtTheNextRepaint) {
    frmGridora* sheet = OpenSheet();
    sheet->resize(800, 600);
    FlexGrid& grid = *sheet->DataGrid;
    const QPoint before = sheet->imgFill->pos();
    // The right edge of column 1 less one pixel; together with a height of 5 pixels, in the header
    // row, this is where a press takes hold of the border.
    const int border = (grid.ColPos(1) + grid.ColWidth(1)) / FlexGrid::kTwipsPerPixel - 1;
    const QPoint grip(border, 5);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grip);
    // Built by hand so that it states the left button as held down. A move has no button of its
    // own, hence NoButton as the button that caused it.
    QMouseEvent drag(QEvent::MouseMove, grip + QPoint(40, 0),
                     grid.viewport()->mapToGlobal(grip + QPoint(40, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drag);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, grip + QPoint(40, 0));
    // A drag of 40 pixels adds 40 pixels' worth of twips to the width.
    EXPECT_EQ(FlexGrid::kStandardColWidth + 40 * FlexGrid::kTwipsPerPixel, grid.ColWidth(1));
    // The handle lags behind until the grid paints. It then moves by the same 40 pixels, since
    // A1's right edge has moved that far.
    EXPECT_EQ(before, sheet->imgFill->pos());
    grid.viewport()->repaint();
    EXPECT_EQ(before + QPoint(40, 0), sheet->imgFill->pos());
}

TEST_F(SheetWindow, ResizingFitsTheGridAndCentresTheStatus) {
    frmGridora* sheet = OpenSheet();
    struct Row {
        int width;
        int height;
    };
    // The last size is lower than the toolbar is likely to be, which tries the limit at zero: with
    // a toolbar of 30 pixels, 10 - 30 would give a height of -20.
    const Row rows[] = {{800, 600}, {300, 200}, {640, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        sheet->resize(row.width, row.height);
        // The grid's container starts right below the toolbar and gets the height that remains,
        // and the grid fills the container.
        const int top = sheet->picGridContainer->y();
        EXPECT_EQ(sheet->Toolbar->height(), top);
        EXPECT_EQ(row.width, sheet->picGridContainer->width());
        EXPECT_EQ(std::max(row.height - top, 0), sheet->picGridContainer->height());
        EXPECT_EQ(sheet->picGridContainer->size(), sheet->DataGrid->size());
        // Both status controls are centred on the window's width by whole-number division, so an
        // odd remainder puts them half a pixel to the left.
        EXPECT_EQ((row.width - sheet->lblStatus->width()) / 2, sheet->lblStatus->x());
        EXPECT_EQ((row.width - sheet->ProgressBar->width()) / 2, sheet->ProgressBar->x());
    }
}
