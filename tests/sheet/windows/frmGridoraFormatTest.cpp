/*
 * Drives the three format dialogs of a sheet window through its menu and checks what reaches the
 * cells, the grid and the modified flag. A responder is installed first, then the menu action is
 * triggered; the responder fills in the dialog's controls and clicks a button, so no user is
 * needed. The Choose helpers wrap that pair for plain cases, while tests that look inside a dialog
 * write the responder out. A responder has to be alive when the action fires and gone before the
 * next one takes over, hence the inner blocks in several tests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "SheetWindowFixture.h"
#include "platform/controls/CommonDialog.h"
#include "sheet/windows/SheetDialogs.h"
#include "sheet/windows/frmCellStyle.h"
#include "sheet/windows/frmNumberFormat.h"
#include "sheet/windows/frmTextStyle.h"

namespace {

using FormatCommands = SheetFixture;

// Positions in SubFormatMenu. Toolbar buttons 5, 6 and 7 open the same three dialogs in the same
// order.
constexpr int kTextStyle = 0;
constexpr int kCellStyle = 1;
constexpr int kNumberFormat = 2;

// Answers the dialog of type Dialog with act; fails the test for any other dialog.
template <typename Dialog, typename Act>
SheetDialogs::ScopedResponder Answer(Act act) {
    // act is copied into the responder, but whatever act itself captured by reference must still
    // exist when the dialog opens.
    return SheetDialogs::ScopedResponder([act](QDialog& shown) {
        auto* dialog = qobject_cast<Dialog*>(&shown);
        // A failed ASSERT leaves only this lambda, so act never sees a null pointer; the test that
        // triggered the dialog carries on.
        ASSERT_NE(nullptr, dialog);
        act(*dialog);
    });
}

void ChooseNumberFormat(frmGridora& sheet, const QString& text) {
    // Has to be a named object: a temporary would be destroyed before the trigger below and the
    // dialog would find no responder.
    auto answer = Answer<frmNumberFormat>([&](frmNumberFormat& dialog) {
        dialog.cmbNumberFormat->setEditText(text);
        dialog.cmdOK->click();
    });
    // The dialog is answered before trigger returns, so the references captured above are still
    // valid and callers can check the result at once.
    sheet.SubFormatMenu[kNumberFormat]->trigger();
}

void ChooseFontSize(frmGridora& sheet, int size) {
    auto answer = Answer<frmTextStyle>([&](frmTextStyle& dialog) {
        // Goes in as text, as if typed, and is subject to the dialog's own limits: a 3 would come
        // out as 6.
        dialog.cmbFontSize->setEditText(QString::number(size));
        dialog.cmdOK->click();
    });
    sheet.SubFormatMenu[kTextStyle]->trigger();
}

// Cell style with the swatch set to colour (without the colour dialog).
void ChooseCellColour(frmGridora& sheet, int32_t colour, bool lock = false) {
    auto answer = Answer<frmCellStyle>([&](frmCellStyle& dialog) {
        dialog.SetSwatchColour(colour);
        // Set on every call, so a call that leaves lock out unticks the box even where the dialog
        // opened with it ticked.
        dialog.chkLockCells->setChecked(lock);
        dialog.cmdOK->click();
    });
    sheet.SubFormatMenu[kCellStyle]->trigger();
}

}  // namespace

// The first list entry is stored as an empty string, not by its name. No cell is selected here, so
// the test relies on the fixture starting with 1,1 as the current cell.
TEST_F(FormatCommands, NumberFormatDialogStoresGeneralAsTheEmptyFormat) {
    sheet->Cells.EnterCellText(1, 1, QStringLiteral("12cm"));
    QString shownAtStart;
    {
        auto answer = Answer<frmNumberFormat>([&](frmNumberFormat& dialog) {
            shownAtStart = dialog.cmbNumberFormat->currentText();
            dialog.cmbNumberFormat->setCurrentIndex(0);
            dialog.cmdOK->click();
        });
        sheet->SubFormatMenu[kNumberFormat]->trigger();
    }
    // Entering 12cm gave the cell a pattern with the unit as its suffix, and the dialog opens with
    // the current cell's pattern.
    EXPECT_EQ(QStringLiteral("#0.##cm"), shownAtStart);
    EXPECT_EQ(QString(), sheet->Cells.Cell(1, 1).NumberFormat);
    // With the pattern gone the unit goes too: the cell's value is 12, and cm was only part of the
    // format.
    EXPECT_EQ(QStringLiteral("12"), grid->TextMatrix(1, 1));
    EXPECT_TRUE(Modified());
}

TEST_F(FormatCommands, TypedPatternShowsTheNumberWithIt) {
    sheet->Cells.EnterCellText(2, 2, QStringLiteral("3.14159"));
    Select(2, 2, 2, 2);
    ChooseNumberFormat(*sheet, QStringLiteral("0.00"));
    EXPECT_EQ(QStringLiteral("0.00"), sheet->Cells.Cell(2, 2).NumberFormat);
    EXPECT_EQ(QStringLiteral("3.14"), grid->TextMatrix(2, 2));
    // A format given to part of the sheet stays with its cells; the default for the whole sheet is
    // untouched.
    EXPECT_EQ(QString(), sheet->Cells.DefaultNumberFormat());
}

// Runs the dialog twice on the value 2.5: Cancel alone must drop the typed format, while Apply
// must write it at once and leave the dialog open.
TEST_F(FormatCommands, ApplyKeepsTheDialogAndCancelChangesNothing) {
    sheet->Cells.EnterCellText(1, 1, QStringLiteral("2.5"));
    ClearModified();
    {
        auto answer = Answer<frmNumberFormat>([&](frmNumberFormat& dialog) {
            dialog.cmbNumberFormat->setEditText(QStringLiteral("Fixed"));
            dialog.cmdCancel->click();
        });
        sheet->SubFormatMenu[kNumberFormat]->trigger();
    }
    EXPECT_EQ(QString(), sheet->Cells.Cell(1, 1).NumberFormat);
    EXPECT_FALSE(Modified());
    bool visibleAfterApply = true;
    {
        auto answer = Answer<frmNumberFormat>([&](frmNumberFormat& dialog) {
            // isVisible can only show that Apply left the dialog open if the dialog was visible
            // before, so it is shown here first.
            dialog.show();
            dialog.cmbNumberFormat->setEditText(QStringLiteral("Fixed"));
            dialog.cmdApply->click();
            visibleAfterApply = dialog.isVisible();
            EXPECT_EQ(QStringLiteral("2.50"), grid->TextMatrix(1, 1));
            // Cancel after Apply just closes the dialog: the cell still has Fixed when the test
            // ends.
            dialog.cmdCancel->click();
        });
        sheet->SubFormatMenu[kNumberFormat]->trigger();
    }
    EXPECT_TRUE(visibleAfterApply);
    EXPECT_EQ(QStringLiteral("Fixed"), sheet->Cells.Cell(1, 1).NumberFormat);
}

TEST_F(FormatCommands, WholeSheetNumberFormatBecomesTheDefault) {
    sheet->Cells.EnterCellText(1, 1, QStringLiteral("12cm"));
    sheet->Cells.EnterCellText(3, 4, QStringLiteral("0.5"));
    // Gives one cell a format of its own, so the loop below can show that a format for the whole
    // sheet clears it.
    sheet->Cells.Cell(3, 4).NumberFormat = QStringLiteral("Percent");
    SelectAll();
    // Without a full selection the command would format single cells, and the checks below would
    // be about the wrong case.
    ASSERT_TRUE(sheet->AllCellsSelected());
    ChooseNumberFormat(*sheet, QStringLiteral("0.00"));
    EXPECT_EQ(QStringLiteral("0.00"), sheet->Cells.DefaultNumberFormat());
    // Covers all 256 rows and 26 columns. ASSERT stops at the first bad cell instead of reporting
    // up to 6656 of them.
    for (int r = 1; r <= 256; ++r) {
        for (int c = 1; c <= 26; ++c) {
            ASSERT_EQ(QString(), sheet->Cells.Cell(r, c).NumberFormat) << r << "," << c;
        }
    }
    // Both cells now follow the default 0.00: 12cm loses its unit pattern and shows 12.00, and 0.5
    // shows 0.50 instead of a percentage.
    EXPECT_EQ(QStringLiteral("12.00"), grid->TextMatrix(1, 1));
    EXPECT_EQ(QStringLiteral("0.50"), grid->TextMatrix(3, 4));
    EXPECT_TRUE(Modified());
}

// A stored cell colour of 0 means "use the grid's background", so real black cannot be stored as 0
// and is kept as 1, which is nearly the same colour.
TEST_F(FormatCommands, CellColourOfTheGridBackgroundIsStoredAsZeroAndBlackAsOne) {
    const int32_t white = grid->BackColor();
    Select(2, 2, 3, 3);
    ChooseCellColour(*sheet, 0x00FF00);
    EXPECT_EQ(0x00FF00, grid->CellBackColorAt(3, 3));
    // Comes after green on purpose: the 0 found below then proves that the cell's own colour was
    // removed, not that it was never set.
    ChooseCellColour(*sheet, white);
    EXPECT_EQ(0, grid->CellBackColorAt(2, 2));
    EXPECT_EQ(0, grid->CellBackColorAt(3, 3));
    ChooseCellColour(*sheet, 0x000000);
    EXPECT_EQ(1, grid->CellBackColorAt(2, 2));
    EXPECT_EQ(1, grid->CellBackColorAt(3, 3));
    // A cell outside the selection and the grid's own background must both be left as they were.
    EXPECT_EQ(0, grid->CellBackColorAt(4, 4));
    EXPECT_EQ(white, grid->BackColor());
}

// The reverse of the storing rule: a stored 0 opens with the grid's background, 1 opens as black
// (0), and another value such as 0xFF is shown unchanged.
TEST_F(FormatCommands, CellStyleSwatchStartsFromTheCurrentCell) {
    struct Row {
        const char* name;
        int32_t stored;
        int32_t swatch;
    };
    const Row kRows[] = {
        {"grid colour", 0, grid->BackColor()}, {"black", 1, 0}, {"own", 0xFF, 0xFF}};
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        grid->SetCellBackColorAt(5, 5, row.stored);
        Select(5, 5, 5, 5);
        // Starts at a value that cannot pass for black's 0, so a dialog that never opened fails
        // that row too.
        int32_t swatch = -1;
        auto answer = Answer<frmCellStyle>([&](frmCellStyle& dialog) {
            swatch = dialog.SwatchColour();
            dialog.cmdCancel->click();
        });
        sheet->SubFormatMenu[kCellStyle]->trigger();
        EXPECT_EQ(row.swatch, swatch);
    }
}

TEST_F(FormatCommands, ColourDialogStartsFromTheSwatchAndCancelKeepsIt) {
    Select(2, 2, 2, 2);
    std::vector<int32_t> offered;
    // Stands in for the colour dialog: returning true accepts the colour written to dialog.Color,
    // returning false cancels.
    CommonDialog::SetResponder([&](CommonDialog::Kind kind, CommonDialog& dialog) {
        EXPECT_EQ(CommonDialog::Kind::Colour, kind);
        EXPECT_EQ(1, dialog.Flags);
        offered.push_back(dialog.Color);
        dialog.Color = 0x0000FF;
        return offered.size() == 1;  // the second showing is cancelled
    });
    auto answer = Answer<frmCellStyle>([&](frmCellStyle& dialog) {
        dialog.cmdColour->click();
        dialog.cmdColour->click();
        dialog.cmdOK->click();
    });
    sheet->SubFormatMenu[kCellStyle]->trigger();
    // This responder has no scope of its own and refers to the local vector, so it is removed
    // before the ASSERT below can leave the test.
    CommonDialog::SetResponder({});
    ASSERT_EQ(2u, offered.size());
    EXPECT_EQ(grid->BackColor(), offered[0]);
    // The second click is offered the colour accepted by the first, so the swatch, not the cell,
    // is the starting point.
    EXPECT_EQ(0x0000FF, offered[1]);
    EXPECT_EQ(0x0000FF, grid->CellBackColorAt(2, 2));
}

TEST_F(FormatCommands, WholeSheetCellStyleSetsTheGridBackground) {
    // One cell gets its own colour so that the 0 expected below shows it being cleared; otherwise
    // this cell would stay green on the new background.
    grid->SetCellBackColorAt(7, 7, 0x00FF00);
    SelectAll();
    ChooseCellColour(*sheet, 0x00FFFF);
    EXPECT_EQ(0x00FFFF, grid->BackColor());
    EXPECT_EQ(0, grid->CellBackColorAt(7, 7));
    EXPECT_EQ(0, grid->CellBackColorAt(256, 26));
}

TEST_F(FormatCommands, LockingASelectionDraggedUpwardsLocksEveryCell) {
    // The current cell is 5,2 and the far corner 2,3, so the end row is smaller than the start
    // row. A plain loop from start to end would lock nothing.
    Select(5, 2, 2, 3);
    ClearModified();
    // Passing the grid's own colour keeps the background as it is, which leaves the lock as the
    // only change.
    ChooseCellColour(*sheet, grid->BackColor(), true);
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 4; ++c) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(r).arg(c).toStdString());
            // The 6 by 4 block reaches one cell beyond the selection on each side: 8 of its 24
            // cells must be locked and the 16 around them not.
            EXPECT_EQ(r >= 2 && r <= 5 && c >= 2 && c <= 3, sheet->Cells.Cell(r, c).Locked);
        }
    }
    EXPECT_TRUE(Modified());
    bool tickedAtStart = false;
    auto answer = Answer<frmCellStyle>([&](frmCellStyle& dialog) {
        tickedAtStart = dialog.chkLockCells->isChecked();
        dialog.cmdCancel->click();
    });
    // Picks a cell inside the locked block that was not a corner of it, to see that the dialog
    // reads the lock from the current cell.
    Select(3, 3, 3, 3);
    sheet->SubFormatMenu[kCellStyle]->trigger();
    EXPECT_TRUE(tickedAtStart);
}

// Row heights come out at 30 twips per point: 24 points give 720, the standard 10 points give 300.
TEST_F(FormatCommands, TextStyleSetsRowHeightsFromTheLargestFont) {
    ClearModified();
    Select(2, 2, 3, 3);
    ChooseFontSize(*sheet, 24);
    EXPECT_EQ(720, grid->RowHeight(2));
    EXPECT_EQ(720, grid->RowHeight(3));
    EXPECT_EQ(300, grid->RowHeight(4));
    EXPECT_EQ(2, grid->Row());
    EXPECT_EQ(2, grid->Col());
    EXPECT_EQ(24.0, grid->CellFontAt(3, 3).pointSizeF());
    EXPECT_EQ(10.0, grid->CellFontAt(3, 4).pointSizeF());
    EXPECT_TRUE(Modified());

    Select(2, 2, 3, 3);
    ChooseFontSize(*sheet, 8);
    // The unselected cells of the row still have 10 points, which need only 300, yet the height
    // stays 720: a smaller font in part of a row does not shrink it.
    EXPECT_EQ(720, grid->RowHeight(2));
    EXPECT_EQ(720, grid->RowHeight(3));

    // Now the selection spans all 26 columns, so the row may shrink: 8 points give 240.
    Select(2, 1, 3, 26);
    ChooseFontSize(*sheet, 8);
    EXPECT_EQ(240, grid->RowHeight(2));
    EXPECT_EQ(240, grid->RowHeight(3));
}

TEST_F(FormatCommands, TextStyleNeverWalksTheCurrentCellOverTheSelection) {
    // The current cell shows its formula, so the text check below can tell whether it still does
    // or has switched to the result.
    sheet->Cells.EnterCellText(2, 2, QStringLiteral("=1+1"));
    Select(2, 2, 30, 26);
    // Created after Select, because selecting moves the current cell itself and would be counted.
    QSignalSpy entered(grid, &FlexGrid::EnterCell);
    QSignalSpy left(grid, &FlexGrid::LeaveCell);
    ChooseFontSize(*sheet, 12);
    // The selection holds 29 rows of 25 cells; formatting them by moving the current cell would
    // raise these signals again and again.
    EXPECT_EQ(0, entered.count());
    EXPECT_EQ(0, left.count());
    EXPECT_EQ(QStringLiteral("=1+1"), grid->TextMatrix(2, 2));
    EXPECT_EQ(360, grid->RowHeight(30));

    // From the bottom-right corner the current cell moves once, to the top-left corner.
    Select(30, 26, 2, 2);
    // The Select above may have been counted by the spy, so counting starts afresh here.
    entered.clear();
    ChooseFontSize(*sheet, 14);
    // Two signals leave room for row and column being set one after the other, but not for a walk
    // over the cells.
    EXPECT_LE(entered.count(), 2);
    EXPECT_EQ(2, grid->Row());
    EXPECT_EQ(2, grid->Col());
    EXPECT_EQ(420, grid->RowHeight(2));
}

TEST_F(FormatCommands, TextStyleCommitsAnOpenEditFirst) {
    Select(4, 2, 4, 2);
    sheet->StartCellEdit(QStringLiteral("42"));
    // Makes sure an edit is really open; otherwise the checks below would say nothing about
    // committing it.
    ASSERT_TRUE(sheet->Editing);
    ChooseFontSize(*sheet, 18);
    EXPECT_FALSE(sheet->Editing);
    // The text in the editor must arrive as the number 42 in the cell, and the 18 point font then
    // sets the row to 540.
    EXPECT_EQ(42.0, sheet->Cells.Cell(4, 2).Value);
    EXPECT_EQ(QStringLiteral("42"), grid->TextMatrix(4, 2));
    EXPECT_EQ(540, grid->RowHeight(4));
}

TEST_F(FormatCommands, TextStyleAppliesEveryChoiceAndCancelChangesNothing) {
    Select(2, 2, 2, 3);
    ClearModified();
    {
        // Confirms the starting state as well: a cancelled dialog leaves the flag clear and the
        // row at the 300 of 10 points.
        auto answer = Answer<frmTextStyle>([](frmTextStyle& dialog) { dialog.cmdCancel->click(); });
        sheet->SubFormatMenu[kTextStyle]->trigger();
    }
    EXPECT_FALSE(Modified());
    EXPECT_EQ(300, grid->RowHeight(2));
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.Color = 0x000000;
        return true;
    });
    {
        auto answer = Answer<frmTextStyle>([](frmTextStyle& dialog) {
            dialog.chkBold->setChecked(true);
            dialog.chkItalic->setChecked(true);
            dialog.chkUnderline->setChecked(true);
            dialog.chkStrikeThrough->setChecked(true);
            dialog.cmdColour->click();
            dialog.cmdOK->click();
        });
        sheet->SubFormatMenu[kTextStyle]->trigger();
    }
    CommonDialog::SetResponder({});
    // Read from the far end of the selection, not from the current cell 2,3's neighbour 2,2, so
    // the style must have reached every selected cell.
    const QFont font = grid->CellFontAt(2, 3);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    // No family was chosen, so the one the dialog started with has to be carried over along with
    // the new styles.
    EXPECT_EQ(QStringLiteral("Arial"), font.family());
    EXPECT_EQ(1, grid->CellForeColorAt(2, 3));  // black, kept apart from the default
    EXPECT_FALSE(grid->CellFontAt(2, 4).bold());
    EXPECT_TRUE(Modified());
}

TEST_F(FormatCommands, WholeSheetTextStyleChangesTheGridFont) {
    // Cell 9,9 gets a colour and a font of its own, to show that styling the whole sheet clears
    // both and changes the grid's defaults.
    grid->SetCellForeColorAt(9, 9, 0x0000FF);
    grid->SetCellFontAt(9, 9, QFont(QStringLiteral("Courier"), 20));
    SelectAll();
    CommonDialog::SetResponder([](CommonDialog::Kind, CommonDialog& dialog) {
        dialog.Color = 0x008000;
        return true;
    });
    auto answer = Answer<frmTextStyle>([](frmTextStyle& dialog) {
        dialog.cmbFontSize->setEditText(QStringLiteral("12"));
        dialog.cmdColour->click();
        dialog.cmdOK->click();
    });
    sheet->SubFormatMenu[kTextStyle]->trigger();
    CommonDialog::SetResponder({});
    EXPECT_EQ(12.0, grid->GridFont().pointSizeF());
    EXPECT_EQ(0x008000, grid->ForeColor());
    EXPECT_EQ(0, grid->CellForeColorAt(9, 9));
    // With its own font gone the cell reports the grid's font, and its row follows: 12 points give
    // 360, not the 600 of 20 points.
    EXPECT_EQ(grid->GridFont(), grid->CellFontAt(9, 9));
    EXPECT_EQ(360, grid->RowHeight(9));
    EXPECT_EQ(360, grid->RowHeight(256));
}

TEST_F(FormatCommands, TextStyleOffersOnlySizesFromSixToSeventyTwo) {
    // 4 points lies below the offered range, so the dialog has to raise it to 6 when it opens.
    grid->SetCellFontAt(1, 1, QFont(QStringLiteral("Arial"), 4));
    Select(1, 1, 1, 1);
    QList<int> sizes;
    QString startSize;
    QString typed;
    double heldLow = 0;
    auto answer = Answer<frmTextStyle>([&](frmTextStyle& dialog) {
        sizes = dialog.OfferedSizes();
        startSize = dialog.cmbFontSize->currentText();
        dialog.cmbFontSize->lineEdit()->clear();
        // Real key presses are checked one by one: 1 and 0 are taken, a second 0 would make 100,
        // above 72, and is dropped, leaving 10.
        QTest::keyClicks(dialog.cmbFontSize->lineEdit(), QStringLiteral("100"));
        typed = dialog.cmbFontSize->currentText();
        // Setting the text directly gets past the key check, so the limit has to hold again when
        // the choice is read: 3 becomes 6.
        dialog.cmbFontSize->setEditText(QStringLiteral("3"));
        heldLow = dialog.Choice().FontSize;
        dialog.cmdCancel->click();
    });
    sheet->SubFormatMenu[kTextStyle]->trigger();
    // front and back must not be called on an empty list.
    ASSERT_FALSE(sizes.isEmpty());
    EXPECT_EQ(6, sizes.front());
    EXPECT_EQ(72, sizes.back());
    EXPECT_TRUE(std::all_of(sizes.begin(), sizes.end(), [](int s) { return s >= 6 && s <= 72; }));
    EXPECT_EQ(QStringLiteral("6"), startSize);
    EXPECT_EQ(QStringLiteral("10"), typed);
    EXPECT_EQ(6.0, heldLow);
}

TEST_F(FormatCommands, ToolbarButtonsRunTheFormatCommands) {
    for (int button : {5, 6, 7}) {
        SCOPED_TRACE(button);
        const char* shownName = nullptr;
        // Takes any dialog instead of using Answer, because the type that opens is the very thing
        // under test.
        SheetDialogs::ScopedResponder answer([&](QDialog& dialog) {
            // The class name belongs to the static meta object, so the pointer stays valid after
            // the dialog is gone.
            shownName = dialog.metaObject()->className();
            dialog.reject();
        });
        sheet->Toolbar_ButtonClick(button);
        const char* expected[] = {"frmTextStyle", "frmCellStyle", "frmNumberFormat"};
        ASSERT_NE(nullptr, shownName);
        EXPECT_STREQ(expected[button - 5], shownName);
    }
}

TEST_F(FormatCommands, CurrentFormulaCellKeepsShowingItsFormula) {
    sheet->Cells.EnterCellText(2, 2, QStringLiteral("=1/4"));
    Select(2, 2, 2, 2);
    ASSERT_EQ(QStringLiteral("=1/4"), grid->TextMatrix(2, 2));
    ChooseNumberFormat(*sheet, QStringLiteral("Percent"));
    // The formatted result, 0.25 as 25.00%, is kept in the cell while the grid goes on showing the
    // formula, because the cell is current.
    EXPECT_EQ(QStringLiteral("25.00%"), sheet->Cells.Cell(2, 2).Text);
    EXPECT_EQ(QStringLiteral("=1/4"), grid->TextMatrix(2, 2));
    ChooseCellColour(*sheet, grid->BackColor(), true);
    EXPECT_EQ(QStringLiteral("25.00%"), grid->TextMatrix(2, 2));  // a locked cell shows its value
}
