/*
 * Exercises the ways of filling cells other than plain typing: the formula window, the Copy Cell
 * window and the fill handle. The two windows are opened from the Data menu, the toolbar or, for
 * formulas, the "=" key; they remember the cell that was current at that moment and then take
 * clicks on the grid as references. The formula window's OK hands its text to the cell's editor,
 * whereas Copy Cell's OK changes the cells at once. The fill handle copies from the current cell
 * when the mouse button is released.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "SheetWindowFixture.h"
#include "platform/controls/MessageBox.h"
#include "sheet/windows/DragBand.h"
#include "sheet/windows/frmCopyCell.h"
#include "sheet/windows/frmFormula.h"

namespace {

// Positions in SubDataMenu. The matching toolbar buttons carry the numbers 8 and 9.
constexpr int kCreateFormula = 0;
constexpr int kCopyCell = 1;
constexpr int kLeft = 1;

class CopyCommands : public SheetFixture {
  protected:
    // Goes straight to the model, without editor or keys, and fails the test if the model refuses
    // the text. Rows and columns count from 1.
    void Enter(int row, int col, const char* text) {
        ASSERT_TRUE(sheet->Cells.EnterCellText(row, col, QString::fromLatin1(text)));
    }
    // A click on a cell of the grid, as the user makes it.
    void ClickCell(int row, int col) {
        grid->SetRow(row);
        grid->SetCol(col);
        emit grid->Click();
    }
    bool ButtonPressed(int button) const {
        // Buttons are found by the number stored in the action, not by their place in the toolbar.
        // An unknown number reads as not pressed.
        for (QAction* action : sheet->Toolbar->actions()) {
            if (action->data().toInt() == button) return action->isChecked();
        }
        return false;
    }
    // Clicks toolbar button 8 or 9 as the user does: the button changes state first.
    void ClickToolbarButton(int button) {
        for (QAction* action : sheet->Toolbar->actions()) {
            if (action->data().toInt() == button) action->trigger();
        }
    }
    // A fill drag from the current cell's handle, moved by (x, y) twips.
    void Fill(int x, int y) {
        // The press is at (0, 0), so x and y are the whole distance dragged. Negative values drag
        // up or to the left.
        sheet->imgFill_MouseDown(kLeft, 0, 0, 0);
        sheet->imgFill_MouseMove(kLeft, 0, x, y);
        sheet->imgFill_MouseUp(kLeft, 0, x, y);
    }
    // The window exists only after a menu item, toolbar button or key has opened it, so a test has
    // to do that before calling this or CopyCellWindow.
    frmFormula& FormulaWindow() { return *sheet->FormulaWindow; }
    frmCopyCell& CopyCellWindow() { return *sheet->CopyCellWindow; }
};

}  // namespace

TEST_F(CopyCommands, SumButtonAndTwoCellClicksBuildARangeFormula) {
    sheet->SubDataMenu[kCreateFormula]->trigger();
    ASSERT_NE(nullptr, sheet->FormulaWindow);
    frmFormula& window = FormulaWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(ButtonPressed(8));
    EXPECT_EQ(QStringLiteral("="), window.txtFormula->text());
    EXPECT_EQ(QStringLiteral("Create Formula"), window.windowTitle());
    EXPECT_TRUE(window.WaitingForCell);
    EXPECT_FALSE(window.cmdOK->isEnabled());
    EXPECT_EQ(QStringLiteral("Choose a function or click on a cell in the main sheet."),
              window.lblInstructions->text());

    window.cmdFunction[0]->click();
    // SUM writes the colon with both ends empty; each of the next two clicks fills one side of it.
    EXPECT_EQ(QStringLiteral("=SUM(:)"), window.txtFormula->text());
    EXPECT_EQ(QStringLiteral("Click on the first cell in the range."),
              window.lblInstructions->text());
    // No other function can be started while the range is incomplete.
    EXPECT_FALSE(window.cmdFunction[0]->isEnabled());
    EXPECT_FALSE(window.cmdFunction[1]->isEnabled());
    ClickCell(1, 1);
    EXPECT_EQ(QStringLiteral("=SUM(A1:)"), window.txtFormula->text());
    EXPECT_EQ(QStringLiteral("Click on the last cell in the range."),
              window.lblInstructions->text());
    EXPECT_FALSE(window.cmdOK->isEnabled());
    ClickCell(5, 1);
    EXPECT_EQ(QStringLiteral("=SUM(A1:A5)"), window.txtFormula->text());
    // With both ends of the range given the formula is complete, so OK and the operand buttons
    // become available and clicks on cells are no longer awaited.
    EXPECT_TRUE(window.cmdOK->isEnabled());
    EXPECT_TRUE(window.cmdOperand[0]->isEnabled());
    EXPECT_FALSE(window.WaitingForCell);
    EXPECT_EQ(QStringLiteral(
                  "Click on the required operand or OK to copy this formula to the main sheet."),
              window.lblInstructions->text());
}

TEST_F(CopyCommands, FormulaBoxRefusesSomeKeysAndTheTimesButtonInsertsAStar) {
    sheet->SubDataMenu[kCreateFormula]->trigger();
    frmFormula& window = FormulaWindow();
    // The leading "=" is refused as well, as the box already starts with one; the text therefore
    // stays a single "=".
    QTest::keyClicks(window.txtFormula, QStringLiteral("=^!\"#;<>?@[\\]_`"));
    EXPECT_EQ(QStringLiteral("="), window.txtFormula->text());
    QTest::keyClicks(window.txtFormula, QStringLiteral("2"));
    EXPECT_TRUE(window.cmdOK->isEnabled());
    // Operand 2 writes "*" and operand 3 writes "/". A formula ending in an operator is
    // incomplete, so OK goes off and the window waits for a cell again.
    window.cmdOperand[2]->click();
    EXPECT_EQ(QStringLiteral("=2*"), window.txtFormula->text());
    EXPECT_TRUE(window.WaitingForCell);
    EXPECT_FALSE(window.cmdOK->isEnabled());
    // Row 3, column 2 is B3, and the click appends it after the star.
    ClickCell(3, 2);
    EXPECT_EQ(QStringLiteral("=2*B3"), window.txtFormula->text());
    EXPECT_TRUE(window.cmdOK->isEnabled());
    window.cmdOperand[3]->click();
    // An open bracket at the end also makes the window wait for a cell.
    QTest::keyClicks(window.txtFormula, QStringLiteral("x("));
    EXPECT_EQ(QStringLiteral("=2*B3/x("), window.txtFormula->text());
    EXPECT_TRUE(window.WaitingForCell);
}

TEST_F(CopyCommands, OkHandsTheFormulaToTheEditorAtTheRememberedCell) {
    Enter(1, 1, "4");
    grid->SetRow(2);
    grid->SetCol(2);
    sheet->SubDataMenu[kCreateFormula]->trigger();
    FormulaWindow().txtFormula->setText(QStringLiteral("=A1*3"));
    // The text was set from code rather than typed, so OK is enabled by hand to make sure that the
    // click takes effect.
    FormulaWindow().cmdOK->setEnabled(true);
    grid->SetRow(7);  // the grid moved meanwhile
    FormulaWindow().cmdOK->click();
    EXPECT_FALSE(FormulaWindow().isVisible());
    EXPECT_FALSE(ButtonPressed(8));
    EXPECT_TRUE(sheet->Editing);
    // Back at row 2, where the window was opened, and not at row 7.
    EXPECT_EQ(2, grid->Row());
    EXPECT_EQ(QStringLiteral("=A1*3"), sheet->txtEdit->text());
    // Nothing is entered until the editor is committed.
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(2, 2).Kind);
}

TEST_F(CopyCommands, OkForALockedCellOpensNoEditor) {
    // The lock is set before the window opens. The window still takes a formula; the refusal comes
    // at OK, when no editor opens and the cell stays empty.
    sheet->Cells.Cell(2, 2).Locked = true;
    grid->SetRow(2);
    grid->SetCol(2);
    sheet->SubDataMenu[kCreateFormula]->trigger();
    FormulaWindow().txtFormula->setText(QStringLiteral("=1+1"));
    FormulaWindow().cmdOK->setEnabled(true);
    FormulaWindow().cmdOK->click();
    EXPECT_FALSE(sheet->Editing);
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(2, 2).Kind);
}

TEST_F(CopyCommands, FormulaWindowStartsFromTheCurrentFormulaAndFreshAfterUnloading) {
    Enter(3, 3, "=1+2");
    grid->SetRow(3);
    grid->SetCol(3);
    sheet->SubDataMenu[kCreateFormula]->trigger();
    EXPECT_EQ(QStringLiteral("=1+2"), FormulaWindow().txtFormula->text());
    // The cursor stands after the last of the four characters, ready to continue the formula.
    EXPECT_EQ(4, FormulaWindow().txtFormula->cursorPosition());
    FormulaWindow().cmdCancel->click();
    EXPECT_FALSE(ButtonPressed(8));
    // C1 is empty, so the box must start from "=" and not keep the text shown for C3.
    grid->SetRow(1);
    sheet->SubDataMenu[kCreateFormula]->trigger();
    EXPECT_EQ(QStringLiteral("="), FormulaWindow().txtFormula->text());
}

TEST_F(CopyCommands, EqualsOnTheGridOrFirstInTheEditorOpensTheFormulaWindow) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Equal);
    ASSERT_NE(nullptr, sheet->FormulaWindow);
    EXPECT_TRUE(FormulaWindow().isVisible());
    EXPECT_FALSE(sheet->Editing);
    // The window has to be closed here, or the check at the end would pass without the second "="
    // doing anything.
    FormulaWindow().Unload();
    // Opens the editor with no text, which makes the "=" that follows its first character.
    sheet->StartCellEdit(QString());
    int keyAscii = '=';
    sheet->txtEdit_KeyPress(keyAscii);
    // The handler takes the key by reference and leaves it unchanged.
    EXPECT_EQ('=', keyAscii);
    EXPECT_TRUE(FormulaWindow().isVisible());
}

// The window system's side of it (the window really becoming active) is shown on an X display
// (SheetOnX11Test); this platform cannot activate windows.
TEST_F(CopyCommands, KeysTypedAfterEqualsOnTheGridGoToTheFormulaBox) {
    grid->setFocus();
    // The keys after "=" still reach the grid, as the window system delivers the keys typed
    // before the new window has taken the focus.
    QTest::keyClicks(grid, QStringLiteral("=A1+B1"));
    ASSERT_NE(nullptr, sheet->FormulaWindow);
    EXPECT_EQ(QStringLiteral("=A1+B1"), FormulaWindow().txtFormula->text());
    EXPECT_FALSE(sheet->Editing);
    // None of the keys ended up in A1, although the grid received all of them.
    EXPECT_EQ(QString(), grid->TextMatrix(1, 1));
    // A click on the sheet gives the grid its keys back.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(100, 60));
    QTest::keyClicks(grid, QStringLiteral("7"));
    EXPECT_TRUE(sheet->Editing);
    // The 7 opened the cell editor and was not added to the formula.
    EXPECT_EQ(QStringLiteral("=A1+B1"), FormulaWindow().txtFormula->text());
}

TEST_F(CopyCommands, EnterInTheFormulaWindowWorksAsOk) {
    grid->SetRow(4);
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("=7*6"));
    ASSERT_TRUE(FormulaWindow().cmdOK->isEnabled());
    // The first Return acts as OK and moves the formula to the editor; the second, on the editor,
    // enters it in A4, giving 42.
    QTest::keyClick(FormulaWindow().txtFormula, Qt::Key_Return);
    EXPECT_FALSE(FormulaWindow().isVisible());
    ASSERT_TRUE(sheet->Editing);
    EXPECT_EQ(QStringLiteral("=7*6"), sheet->txtEdit->text());
    QTest::keyClick(sheet->txtEdit, Qt::Key_Return);
    EXPECT_EQ(42.0, sheet->Cells.Cell(4, 1).Value);
    // With OK not yet enabled, Enter does nothing.
    QTest::keyClick(grid, Qt::Key_Equal);
    ASSERT_FALSE(FormulaWindow().cmdOK->isEnabled());
    QTest::keyClick(FormulaWindow().txtFormula, Qt::Key_Return);
    EXPECT_TRUE(FormulaWindow().isVisible());
}

TEST_F(CopyCommands, EscClosesTheFormulaAndCopyCellWindowsAsCancelDoes) {
    struct Row {
        const char* name;
        int item;
        int button;
    };
    // Each row pairs a menu item with the toolbar button that must come up again when Esc closes
    // its window.
    const Row rows[] = {{"Create Formula", kCreateFormula, 8}, {"Copy Cell", kCopyCell, 9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sheet->SubDataMenu[row.item]->trigger();
        // The cast gives both branches a common base type; without it the two pointer types would
        // not fit in one conditional expression.
        SheetHelperWindow* window = row.item == kCreateFormula
                                        ? static_cast<SheetHelperWindow*>(sheet->FormulaWindow)
                                        : sheet->CopyCellWindow;
        ASSERT_TRUE(window->isVisible());
        // focusWidget names the child that holds the focus inside this window even when the window
        // is not the active one, so the key reaches the widget a user would be typing in.
        QWidget* focus = window->focusWidget();
        ASSERT_NE(nullptr, focus);
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->Loaded());
        EXPECT_FALSE(ButtonPressed(row.button));
    }
}

TEST_F(CopyCommands, ToolbarButtonsShowAndUnloadTheirWindowsOneAtATime) {
    // The button works as a switch: a first click opens the window, a second unloads it, a third
    // opens it again.
    ClickToolbarButton(8);
    EXPECT_TRUE(FormulaWindow().isVisible());
    ClickToolbarButton(8);
    EXPECT_FALSE(FormulaWindow().isVisible());
    EXPECT_FALSE(ButtonPressed(8));
    ClickToolbarButton(8);
    EXPECT_TRUE(FormulaWindow().isVisible());
    EXPECT_TRUE(ButtonPressed(8));

    // Opening one helper window closes the other and releases its button. The toolbar click
    // further down checks the same in the other direction.
    sheet->SubDataMenu[kCopyCell]->trigger();
    EXPECT_FALSE(FormulaWindow().isVisible());
    EXPECT_FALSE(ButtonPressed(8));
    EXPECT_TRUE(CopyCellWindow().isVisible());
    EXPECT_TRUE(ButtonPressed(9));
    ClickToolbarButton(8);
    EXPECT_FALSE(CopyCellWindow().isVisible());
    EXPECT_FALSE(ButtonPressed(9));

    FormulaWindow().close();  // the window's own close box
    EXPECT_FALSE(ButtonPressed(8));
}

TEST_F(CopyCommands, CopyCellWindowTakesOnlyARowOrAColumn) {
    // Collects the message boxes shown while it is in scope, so that the test can read their text
    // and style instead of waiting for a user.
    MessageBox::ScopedResponder boxes;
    sheet->SubDataMenu[kCopyCell]->trigger();
    frmCopyCell& window = CopyCellWindow();
    EXPECT_EQ(QStringLiteral("Copy Cell"), window.windowTitle());
    EXPECT_EQ(QStringLiteral("From:"), window.Label[0]->text());
    EXPECT_FALSE(window.cmdOK->isEnabled());
    ClickCell(1, 1);
    EXPECT_EQ(QStringLiteral("A1"), window.lblCell[0]->text());
    EXPECT_EQ(QStringLiteral("Click on the last cell in the range."),
              window.lblInstructions->text());
    // C3 shares neither row nor column with A1. The click is refused with a message, the first
    // cell is kept and the window goes on waiting for the last one.
    ClickCell(3, 3);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(QStringLiteral("You can only copy cells down a column or across a row."),
              boxes.Boxes()[0].text);
    EXPECT_EQ(MessageBox::kExclamation, boxes.Boxes()[0].style);
    EXPECT_EQ(QString(), window.lblCell[1]->text());
    EXPECT_FALSE(window.cmdOK->isEnabled());
    // The last cell may equal the first, which gives the range A1 to A1.
    ClickCell(1, 1);
    EXPECT_EQ(QStringLiteral("A1"), window.lblCell[0]->text());
    EXPECT_EQ(QStringLiteral("A1"), window.lblCell[1]->text());
    EXPECT_TRUE(window.cmdOK->isEnabled());
    EXPECT_EQ(QStringLiteral("Click on OK to copy the current cell."),
              window.lblInstructions->text());
    // A click after a complete range moves its last cell and keeps the first: A1 to D1 lies in one
    // row and is accepted.
    ClickCell(1, 4);
    EXPECT_EQ(QStringLiteral("A1"), window.lblCell[0]->text());
    EXPECT_EQ(QStringLiteral("D1"), window.lblCell[1]->text());
}

TEST_F(CopyCommands, CopyCellWindowCopiesTheRememberedCellDownAColumn) {
    // The temporary string lives until Enter returns, so the pointer from c_str() stays valid for
    // the call.
    for (int r = 1; r <= 4; ++r) Enter(r, 1, std::to_string(r).c_str());
    Enter(1, 2, "=A1*2");
    grid->SetRow(1);
    grid->SetCol(2);
    grid->SetCellAlignmentAt(1, 2, FlexGrid::kAlignCentre);
    ClearModified();
    // B1 is current when the window opens and becomes the source. The two clicks choose only the
    // target, B2:B4.
    sheet->SubDataMenu[kCopyCell]->trigger();
    ClickCell(2, 2);
    ClickCell(4, 2);
    CopyCellWindow().cmdOK->click();
    EXPECT_FALSE(CopyCellWindow().isVisible());
    EXPECT_FALSE(ButtonPressed(9));
    for (int r = 2; r <= 4; ++r) {
        SCOPED_TRACE(r);
        // References move with the copy: =A1*2 in B1 becomes =A2*2 in B2 and =A4*2 in B4. The
        // alignment is copied as well.
        EXPECT_EQ(QStringLiteral("=A%1*2").arg(r), sheet->Cells.Cell(r, 2).Formula);
        EXPECT_EQ(FlexGrid::kAlignCentre, grid->CellAlignmentAt(r, 2));
    }
    EXPECT_EQ(QStringLiteral("4"), grid->TextMatrix(2, 2));
    EXPECT_EQ(4, grid->Row());  // the last cell copied
    // The current cell shows its formula, whereas B2 above shows its value, 4.
    EXPECT_EQ(QStringLiteral("=A4*2"), grid->TextMatrix(4, 2));
    EXPECT_TRUE(Modified());
}

TEST_F(CopyCommands, RangeBackwardsCopiesNothingButGrowsTheExtent) {
    Enter(1, 1, "7");
    ClearModified();
    sheet->SubDataMenu[kCopyCell]->trigger();
    // The first click is below the second, so the range runs from A5 up to A1.
    ClickCell(5, 1);
    ClickCell(1, 1);
    CopyCellWindow().cmdOK->click();
    for (int r = 2; r <= 5; ++r) EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(r, 1).Kind);
    // Nothing was copied, yet the sheet's extent now reaches row 5 and the sheet counts as
    // modified.
    EXPECT_EQ(5, sheet->Cells.LastRow());
    EXPECT_TRUE(Modified());
}

TEST_F(CopyCommands, RangeThroughTheSourceKeepsTheSource) {
    Enter(2, 1, "abc");
    grid->SetRow(2);
    grid->SetCol(1);
    sheet->SubDataMenu[kCopyCell]->trigger();
    // The target A1:A4 contains the source A2, whose text must still be there when the later cells
    // are filled.
    ClickCell(1, 1);
    ClickCell(4, 1);
    CopyCellWindow().cmdOK->click();
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(CellKind::Text, sheet->Cells.Cell(r, 1).Kind);
        EXPECT_EQ(QStringLiteral("abc"), grid->TextMatrix(r, 1));
    }
}

TEST_F(CopyCommands, ReferenceOutOfRangeIsShownAndKeepsWhatWasCopied) {
    MessageBox::ScopedResponder boxes;
    // Copying from B2 to B1 moves references up by one row, and A1 has no row above it, so the
    // copy must fail.
    Enter(2, 2, "=A1*2");
    // B1 gets a number first, so that the test can see what the failed copy does to its target.
    Enter(1, 2, "3");
    grid->SetRow(2);
    grid->SetCol(2);
    ClearModified();
    sheet->SubDataMenu[kCopyCell]->trigger();
    // Clicking the same cell twice makes a range of one cell.
    ClickCell(1, 2);
    ClickCell(1, 2);
    CopyCellWindow().cmdOK->click();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(QStringLiteral("Unable to copy cells as cell references go out of range"),
              boxes.Boxes()[0].text);
    EXPECT_EQ(MessageBox::kExclamation, boxes.Boxes()[0].style);
    // The target is emptied even though the formula could not be placed there.
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(1, 2).Kind);
    EXPECT_EQ(QString(), grid->TextMatrix(1, 2));
    EXPECT_TRUE(Modified());  // B1 lost its number: the sheet is not as saved
}

TEST_F(CopyCommands, FillHandleFollowsTheLongerMovement) {
    Enter(1, 1, "10");
    Enter(2, 1, "20");
    Enter(1, 2, "=A1*2");
    grid->SetRow(1);
    grid->SetCol(2);
    const int colWidth = grid->ColWidth(2);
    const int rowHeight = grid->RowHeight(1);
    // A full column across against half a row down makes this a fill to the right. =A1*2 in B1
    // becomes =B1*2 in C1, and B2 stays empty.
    Fill(colWidth, rowHeight / 2);  // mostly right: C1 only
    EXPECT_EQ(QStringLiteral("=B1*2"), sheet->Cells.Cell(1, 3).Formula);
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(2, 2).Kind);
    EXPECT_EQ(CellRef(MakeCellRef(1, 3)), sheet->FillTarget);
    EXPECT_EQ(3, grid->Col());
    EXPECT_TRUE(sheet->imgFill->isVisible());

    // The first fill left C1 as the current cell, so B1 has to be chosen again as the source.
    grid->SetRow(1);
    grid->SetCol(2);
    // One row down outweighs a third of that to the right, so only B2 is filled: A2 is 20, giving
    // 40.
    Fill(rowHeight / 3, rowHeight);  // mostly down: B2 only
    EXPECT_EQ(QStringLiteral("=A2*2"), sheet->Cells.Cell(2, 2).Formula);
    EXPECT_EQ(40.0, sheet->Cells.Cell(2, 2).Value);
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(2, 3).Kind);
    ASSERT_NE(nullptr, sheet->DragDC);
    // The band drawn during the drag is gone once the button is released.
    EXPECT_TRUE(sheet->DragDC->Shown().empty());
}

TEST_F(CopyCommands, FillHandleUpOrLeftCopiesNothing) {
    Enter(5, 5, "1");
    grid->SetRow(5);
    grid->SetCol(5);
    // Both drags start from E5 and cover three rows up or three columns left. Afterwards E5 must
    // be the only filled cell in A1:E5.
    Fill(0, -3 * grid->RowHeight(1));
    Fill(-3 * grid->ColWidth(1), 0);
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 5; ++c) {
            if (r == 5 && c == 5) continue;
            EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(r, c).Kind) << r << "," << c;
        }
    }
}

TEST_F(CopyCommands, FillHandleReleasedWithoutMovingCopiesNothing) {
    Enter(1, 3, "x");
    grid->SetRow(1);
    grid->SetCol(3);
    // This drag leaves a fill target behind, which the press and release further down must not use
    // again.
    Fill(0, 3 * grid->RowHeight(1));  // C1 into C2:C4
    ASSERT_EQ(QStringLiteral("x"), grid->TextMatrix(4, 3));
    Enter(1, 1, "y");
    grid->SetRow(1);
    grid->SetCol(1);
    ClearModified();
    // A press and release with no move in between. Were the old target still in force, "y" would
    // be copied to C4 or nearby cells.
    sheet->imgFill_MouseDown(kLeft, 0, 0, 0);
    sheet->imgFill_MouseUp(kLeft, 0, 0, 0);
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(2, 2).Kind);
    EXPECT_EQ(QStringLiteral("x"), grid->TextMatrix(4, 3));
    EXPECT_FALSE(Modified());
}

TEST_F(CopyCommands, FillHandleDragsWithTheMouse) {
    sheet->resize(800, 600);
    sheet->show();
    Enter(1, 1, "5");
    grid->SetRow(1);
    grid->SetCol(1);
    // Puts the handle at the current cell, A1, now that the window has its final size.
    sheet->PositionFillHandle();
    QWidget* handle = sheet->imgFill;
    // Row heights are in twips and mouse positions in pixels.
    const int rowPixels = grid->RowHeight(1) / FlexGrid::kTwipsPerPixel;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // A move event reports no button of its own; the left button being held is given in the
    // separate set of pressed buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2 + 2 * rowPixels), QPointF(), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    ASSERT_NE(nullptr, sheet->DragDC);
    EXPECT_EQ(1u, sheet->DragDC->Shown().size());
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2 + 2 * rowPixels));
    // Two rows of movement fill A2 and A3 and stop short of A4.
    EXPECT_EQ(5.0, sheet->Cells.Cell(2, 1).Value);
    EXPECT_EQ(5.0, sheet->Cells.Cell(3, 1).Value);
    EXPECT_EQ(CellKind::Empty, sheet->Cells.Cell(4, 1).Kind);
    EXPECT_TRUE(sheet->DragDC->Shown().empty());
    sheet->hide();
}

TEST_F(CopyCommands, CellUnderAPointCountsHeadersAsZero) {
    const int headerWidth = grid->ColWidth(0);
    const int headerHeight = grid->RowHeight(0);
    // One twip before the end of both headers is still row 0, column 0; the boundary itself
    // already belongs to A1.
    EXPECT_EQ(MakeCellRef(0, 0), sheet->CellFromPoint(headerWidth - 1, headerHeight - 1));
    EXPECT_EQ(MakeCellRef(1, 1), sheet->CellFromPoint(headerWidth, headerHeight));
    // Two column widths and a little past the header is column 3, and one row height and a little
    // is row 2. Columns 1 and 2 are taken to be equally wide.
    EXPECT_EQ(MakeCellRef(2, 3), sheet->CellFromPoint(headerWidth + 2 * grid->ColWidth(1) + 5,
                                                      headerHeight + grid->RowHeight(1) + 5));
    // A point far beyond the grid gives the last cell, row 256 and column 26.
    EXPECT_EQ(MakeCellRef(256, 26), sheet->CellFromPoint(1e7, 1e7));
}
