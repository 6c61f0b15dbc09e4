/*
 * Tests the graphs embedded in a sheet window: making them, keeping them in step with their cells,
 * and scrolling, dragging, deleting and copying them. A graph is a slot in Graphs, with cell
 * ranges and a rectangle in twips, plus a frame widget in picPicture at the same index; the
 * sheet's handlers number graphs from 1, so graph 1 is index 0, and 0 means none. Some tests call
 * those handlers directly with twips inside the frame, others send real Qt events in pixels of 15
 * twips. The modified flag is cleared after the setup, so that a set flag comes from the step
 * under test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "SheetWindowFixture.h"
#include "chart/engine/Geometry.h"
#include "chart/engine/Graph.h"
#include "frame/Documents.h"
#include "platform/base/Globals.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/MessageBox.h"
#include "sheet/windows/DragBand.h"
#include "sheet/windows/GraphFrame.h"
#include "sheet/windows/SheetDialogs.h"
#include "sheet/windows/frmGridora.h"
#include "sheet/windows/frmGridoraGraph.h"

namespace {

// Button values passed to the frame's mouse handlers; 0 stands for a move with no button held.
constexpr int kLeft = 1;
constexpr int kRight = 2;

// Sheets with graphs, opened through the document opener outside any frame; every window left
// open is closed without questions at the end.
class SheetGraphWindow : public SheetGraphFixture {
  protected:
    frmGridora* OpenSheet() {
        frmGridora* sheet = OpenSheetWindow();
        // A fixed size leaves room for a new frame, which ends 466 pixels right of and below the
        // grid's corner, whatever size the platform would choose.
        sheet->resize(900, 700);
        return sheet;
    }

    // Filling cells and making graphs can set the flag as well, so this belongs directly before
    // the step being checked.
    static void ClearModified(frmGridora* sheet) { General::SlotOf(*sheet)->Modified = false; }

    static void Enter(frmGridora* sheet, int row, int col, const QString& text) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(sheet->Cells.EnterCellText(row, col, text));
    }

    static void Select(frmGridora* sheet, int row, int col, int rowSel, int colSel) {
        // The far corner is set last, so whatever moving the current cell does to the selection is
        // overwritten. That corner may lie above the start.
        sheet->DataGrid->SetRow(row);
        sheet->DataGrid->SetCol(col);
        sheet->DataGrid->SetRowSel(rowSel);
        sheet->DataGrid->SetColSel(colSel);
    }

    // Labels in A1:A5 with the caption "Fruit", values in B1:B5 with "Sold".
    static void FillTwoColumns(frmGridora* sheet) {
        // The captions take row 1, so entry i of the lists lands in row i + 1 and the data proper
        // begins in row 2.
        const QStringList labels = {"Fruit", "Apples", "Pears", "Plums", "Figs"};
        const QStringList values = {"Sold", "12", "30", "7", "18"};
        for (int i = 0; i < labels.size(); ++i) {
            Enter(sheet, i + 1, 1, labels[i]);
            Enter(sheet, i + 1, 2, values[i]);
        }
    }

    static void MakeGraph(frmGridora* sheet, int labelCol, int valueCol, bool count = false) {
        int16_t groups = 5;
        // Makes the graph without the dialog, so tests of later behaviour do not depend on it;
        // five groups are asked for.
        sheet->MakeGraph(labelCol, valueCol, true, count, groups);
    }

    static QImage Grab(QWidget* widget) { return widget->grab().toImage(); }

    // Pixels that are neither the background nor the border.
    static int InkPixels(const QImage& image) {
        // Sampled at the middle of the top edge, two pixels down: inside the border, and above
        // where anything is expected to be drawn.
        const QRgb background = image.pixel(image.width() / 2, 2);
        int ink = 0;
        for (int y = 2; y < image.height() - 2; ++y) {
            // Each comparison adds 0 or 1. The two outermost pixels on every side are left out so
            // that the border does not count.
            for (int x = 2; x < image.width() - 2; ++x) ink += image.pixel(x, y) != background;
        }
        return ink;
    }

    static bool HoldsMetafile(const QClipboard& clipboard) {
        const QMimeData* data = clipboard.mimeData();
        // An application clipboard may hand back no data object at all, which counts as holding no
        // metafile.
        return data != nullptr && data->hasFormat("image/emf");
    }

    QTemporaryDir settingsFolder_;
};

}  // namespace

TEST_F(SheetGraphWindow, GraphOfTwoColumnsShowsFollowsItsCellsAndTheScroll) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    Select(sheet, 1, 1, 5, 2);
    ClearModified(sheet);
    SheetDialogs::ScopedResponder ok([](QDialog& dialog) {
        // The unchecked cast relies on this menu entry opening the graph dialog and no other.
        auto& make = static_cast<frmGridoraGraph&>(dialog);
        EXPECT_EQ("A", make.lblColumn[0]->text());
        EXPECT_EQ("B", make.lblColumn[1]->text());
        // Two selected columns mean labels and values, so counting starts unticked; a selection
        // within one column starts with it ticked.
        EXPECT_FALSE(make.chkCount->isChecked());
        EXPECT_TRUE(make.chkLabels->isChecked());
        make.cmdOK->click();
    });
    sheet->SubDataMenu[2]->trigger();

    const GraphSlot& slot = sheet->Graphs[0];
    ASSERT_TRUE(slot.InUse);
    EXPECT_TRUE(Modified(sheet));
    EXPECT_EQ("Gridora Graph", slot.Graph->GraphTitle());
    EXPECT_EQ("Fruit", slot.Graph->HorizontalAxisLabel());
    EXPECT_EQ("Sold", slot.Graph->VerticalAxisLabel());
    // Data rows start below the captions: row 0 is sheet row 2, Apples, and row 3 is sheet row 5,
    // where column B holds 18.
    EXPECT_EQ("Apples", slot.Graph->Data(0, 0));
    EXPECT_EQ("18", slot.Graph->Data(3, 1));

    GraphFrame* frame = sheet->picPicture[0];
    ASSERT_TRUE(frame->isVisibleTo(sheet));
    // A new frame starts 2000 twips from the grid's corner and is 5000 twips square: 2000 / 15 is
    // 133 pixels and 5000 / 15 is 333.
    EXPECT_EQ(QRect(sheet->DataGrid->x() + 133, sheet->DataGrid->y() + 133, 333, 333),
              frame->geometry());
    const QImage first = Grab(frame);
    // A loose lower limit that tells a drawn graph from a blank one without tying the test to
    // exact fonts or lines.
    EXPECT_GT(InkPixels(first), 500);

    Enter(sheet, 3, 2, "95");
    // No refresh is called here: entering the cell alone has to carry the new value into the graph
    // and redraw the frame. Sheet row 3 is data row 1.
    EXPECT_EQ("95", slot.Graph->Data(1, 1));
    EXPECT_NE(first, Grab(frame));

    const int before = frame->x();
    sheet->DataGrid->SetLeftCol(2);
    EXPECT_EQ(FlexGrid::kStandardColWidth, sheet->ScrollX);
    // One standard column is 1200 twips, or 80 pixels. The frame's left edge goes from 2000 to 800
    // twips, still right of the 600-twip header, so it moves without being cut.
    EXPECT_EQ(before - FlexGrid::kStandardColWidth / FlexGrid::kTwipsPerPixel, frame->x());
    sheet->DataGrid->SetLeftCol(1);
    EXPECT_EQ(before, frame->x());
}

// With a single cell selected there is no range to go by, so the choosers span all 26 columns and
// the graph takes rows 1 to 256.
TEST_F(SheetGraphWindow, SingleCellOffersEveryColumnAndTakesEveryRow) {
    frmGridora* sheet = OpenSheet();
    Select(sheet, 4, 3, 4, 3);
    SheetDialogs::ScopedResponder check([](QDialog& dialog) {
        auto& make = static_cast<frmGridoraGraph&>(dialog);
        EXPECT_EQ("Make Graph", make.windowTitle());
        for (QSpinBox* chooser : make.UpDown) {
            EXPECT_EQ(1, chooser->minimum());
            EXPECT_EQ(26, chooser->maximum());
        }
        EXPECT_EQ("A", make.lblColumn[0]->text());
        EXPECT_EQ("B", make.lblColumn[1]->text());
        EXPECT_EQ("Count Column A", make.chkCount->text());
        EXPECT_EQ("5", make.lblNoOfGroups->text());
        EXPECT_FALSE(make.UpDownGroups->isEnabled());
        // The caption of the counting box must follow the label chooser while the dialog is open.
        make.UpDown[0]->setValue(3);
        EXPECT_EQ("Count Column C", make.chkCount->text());
        // Counting needs only the label column, so it frees the group number and locks the value
        // chooser.
        make.chkCount->setChecked(true);
        EXPECT_TRUE(make.UpDownGroups->isEnabled());
        EXPECT_FALSE(make.UpDown[1]->isEnabled());
        // No group count that would divide by zero, none beyond the dialog's ten.
        EXPECT_EQ(1, make.UpDownGroups->minimum());
        EXPECT_EQ(10, make.UpDownGroups->maximum());
        make.UpDownGroups->setValue(7);
        EXPECT_EQ("7", make.lblNoOfGroups->text());
        make.cmdOK->click();
    });
    // Has to exist before the button is clicked: it answers the message box raised inside the
    // click and records it.
    MessageBox::ScopedResponder boxes;
    sheet->Toolbar_ButtonClick(11);
    // Column C is empty: nothing to group.
    ASSERT_EQ(1U, boxes.Boxes().size());
    EXPECT_EQ("Invalid range of values to be grouped.", boxes.Boxes()[0].text);
    // The mask keeps the icon part of the style, so the check does not depend on which buttons the
    // box has.
    EXPECT_EQ(MessageBox::kExclamation, boxes.Boxes()[0].style & 0xF0);
    const GraphSlot& slot = sheet->Graphs[0];
    // The complaint about the empty column does not undo the graph: the slot is taken and keeps
    // the choices made in the dialog.
    ASSERT_TRUE(slot.InUse);
    EXPECT_EQ((CellRef{1, 3}), slot.LabelStart);
    EXPECT_EQ((CellRef{256, 3}), slot.LabelEnd);
    // Column B stays stored as the value column although its chooser was locked by counting.
    EXPECT_EQ((CellRef{1, 2}), slot.ValueStart);
    EXPECT_TRUE(slot.CountMode);
    EXPECT_EQ(7, slot.Groups);
}

TEST_F(SheetGraphWindow, RowsOfOneColumnTickCountingAndCancelChangesNothing) {
    frmGridora* sheet = OpenSheet();
    // Selected upwards, from row 10 to row 3 of column B. Being several rows of one column, it
    // starts the dialog with counting ticked and both choosers held to column 2.
    Select(sheet, 10, 2, 3, 2);
    SheetDialogs::ScopedResponder cancel([](QDialog& dialog) {
        auto& make = static_cast<frmGridoraGraph&>(dialog);
        EXPECT_TRUE(make.chkCount->isChecked());
        EXPECT_EQ(2, make.UpDown[0]->minimum());
        EXPECT_EQ(2, make.UpDown[1]->maximum());
        make.cmdCancel->click();
    });
    sheet->SubDataMenu[2]->trigger();
    for (const GraphSlot& slot : sheet->Graphs) EXPECT_FALSE(slot.InUse);
}

TEST_F(SheetGraphWindow, FifthGraphIsRefused) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    // Fills all four slots with labels from column 1.
    for (int g = 0; g < 4; ++g) MakeGraph(sheet, 1, 2);
    MessageBox::ScopedResponder boxes;
    // Uses the columns the other way round, so a fifth graph that replaced one of the four would
    // show up below as label column 2.
    MakeGraph(sheet, 2, 1);
    ASSERT_EQ(1U, boxes.Boxes().size());
    EXPECT_EQ("You can only have 4 graphs in a spreadsheet.", boxes.Boxes()[0].text);
    EXPECT_EQ(MessageBox::kInformation, boxes.Boxes()[0].style & 0xF0);
    for (const GraphSlot& slot : sheet->Graphs) EXPECT_EQ(1, slot.LabelStart.Col);
}

TEST_F(SheetGraphWindow, TitleFollowsTheSheetsFile) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    EXPECT_EQ("Gridora Graph", sheet->Graphs[0].Graph->GraphTitle());
    sheet->FilePath = folder_.filePath("Results.tbg");
    // The path is set as a plain field, so an edit in a graphed cell is used to refresh the graph.
    // Results.tbg then gives the title Results, without the extension.
    Enter(sheet, 2, 2, "13");
    EXPECT_EQ("Results", sheet->Graphs[0].Graph->GraphTitle());
}

TEST_F(SheetGraphWindow, DeletedGraphNoLongerFollowsItsCells) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    ClearModified(sheet);
    GraphFrame* frame = sheet->picPicture[0];
    // Selects the graph through the handler, so the test needs no active window; the key release
    // then goes straight to the frame.
    sheet->picPicture_GotFocus(1);
    QTest::keyRelease(frame, Qt::Key_Delete);
    EXPECT_FALSE(frame->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->Graphs[0].InUse);
    EXPECT_TRUE(Modified(sheet));
    // A graphed cell lists the graph among its dependents. Deleting has to remove that entry, or
    // the next edit would still update a graph no longer in use.
    EXPECT_TRUE(sheet->Cells.Cell(3, 2).Dependents.empty());
    Enter(sheet, 3, 2, "64");
    // The graph object itself outlives the deletion and keeps its old data: 30 from before, not
    // the 64 just entered.
    EXPECT_EQ("30", sheet->Graphs[0].Graph->Data(1, 1));
    // The slot is free for the next graph.
    MakeGraph(sheet, 2, 1);
    EXPECT_TRUE(sheet->Graphs[0].InUse);
    EXPECT_EQ(2, sheet->Graphs[0].LabelStart.Col);
}

TEST_F(SheetGraphWindow, DraggingResizesAndMovesTheFrame) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    ClearModified(sheet);
    sheet->picPicture_GotFocus(1);
    GraphSlot& slot = sheet->Graphs[0];

    // The left handle dragged far to the right stops 500 twips short of the right edge.
    sheet->picPicture_MouseDown(1, kLeft, 50, 2500);
    EXPECT_TRUE(sheet->DragLeft && !sheet->DragRight && !sheet->DragTop && !sheet->DragBottom);
    ASSERT_NE(nullptr, sheet->DragDC);
    EXPECT_EQ(1U, sheet->DragDC->Shown().size());
    sheet->picPicture_MouseMove(1, kLeft, 9000, 2500);
    // The pointer travels 8950 twips, which would put the left edge at 10950, beyond the right
    // edge at 7000; it is held at 7000 - 500 = 6500.
    EXPECT_EQ((SheetRect{6500, 2000, 7000, 7000}), sheet->DragRect);
    // Still one rectangle after the move: the band replaces the previous one instead of leaving a
    // trail.
    EXPECT_EQ(1U, sheet->DragDC->Shown().size());
    sheet->picPicture_MouseUp(1, kLeft, 9000, 2500);
    // Releasing the button takes the band away before the new rectangle counts as final.
    EXPECT_TRUE(sheet->DragDC->Shown().empty());
    EXPECT_EQ((SheetRect{6500, 2000, 7000, 7000}), slot.Rect());
    EXPECT_TRUE(Modified(sheet));

    // A press off the handles moves the whole frame.
    slot.SetRect({2000, 2000, 7000, 7000});
    // SetRect changes only the slot; this call brings the frame widget to the same place.
    sheet->PositionGraphs();
    sheet->picPicture_MouseDown(1, kLeft, 1000, 1000);
    sheet->picPicture_MouseMove(1, kLeft, 2000, 1500);
    // The offset counts from the press, not from the previous move: 1000,1000 to 9000,4000 is
    // 8000,3000, which takes the corner from 2000,2000 to 10000,5000. The size stays 5000 twips
    // each way.
    sheet->picPicture_MouseMove(1, kLeft, 9000, 4000);
    sheet->picPicture_MouseUp(1, kLeft, 9000, 4000);
    EXPECT_EQ((SheetRect{10000, 5000, 15000, 10000}), slot.Rect());
    EXPECT_EQ(sheet->DataGrid->x() + SheetGeometry::ToPixels(10000), sheet->picPicture[0]->x());

    // A click without travel changes nothing.
    ClearModified(sheet);
    slot.SetRect({2000, 2000, 7000, 7000});
    sheet->PositionGraphs();
    sheet->picPicture_MouseDown(1, kLeft, 1000, 1000);
    sheet->picPicture_MouseUp(1, kLeft, 1000, 1000);
    EXPECT_FALSE(Modified(sheet));
    EXPECT_TRUE(sheet->picPicture[0]->isVisibleTo(sheet));
}

TEST_F(SheetGraphWindow, CopyToClipboardTakesTheRightClickedFrame) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    // The second graph starts in the same place as the first, so the number passed by the right
    // click is what tells them apart.
    MakeGraph(sheet, 1, 2);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    // Without a right click on a frame the entry does nothing.
    sheet->mnuSubPopup->trigger();
    EXPECT_FALSE(HoldsMetafile(*clipboard));

    sheet->picPicture_MouseUp(2, kRight, 100, 100);
    EXPECT_EQ(2, sheet->PopupGraph);
    // The number noted at the right click has to survive the menu being hidden, since the entry is
    // triggered only afterwards.
    sheet->mnuPopup->hide();
    sheet->mnuSubPopup->trigger();
    EXPECT_TRUE(HoldsMetafile(*clipboard));
    // Copying uses the number up, so triggering the entry again without a right click does
    // nothing, as in the first case above.
    EXPECT_EQ(0, sheet->PopupGraph);
    // The clipboard belongs to the whole application, so the picture is not left there for later
    // tests.
    clipboard->clear();
}

TEST_F(SheetGraphWindow, HandlesShowOnTheFocusedFrameOnly) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    GraphFrame* frame = sheet->picPicture[0];
    const QImage plain = Grab(frame);
    sheet->picPicture_GotFocus(1);
    EXPECT_EQ(1, sheet->SelectedGraph);
    const QImage selected = Grab(frame);
    // The top-left handle: 6 pixels square inside the border.
    EXPECT_NE(plain.pixel(3, 3), selected.pixel(3, 3));
    // Losing the focus has to repaint the frame as well as clear the number, so the whole picture
    // is compared with the first one.
    sheet->picPicture_LostFocus(1);
    EXPECT_EQ(0, sheet->SelectedGraph);
    EXPECT_EQ(plain, Grab(frame));
}

TEST_F(SheetGraphWindow, ChangesInTheGraphToolsMarkTheSheet) {
    frmGridora* sheet = OpenSheet();
    ClearModified(sheet);
    // No graph was made on this sheet, yet the signal must mark it: the graph objects are
    // connected when the sheet opens, not when a slot is taken.
    emit sheet->objGraph[2]->RedrawGraph();
    EXPECT_TRUE(Modified(sheet));
}

namespace {

// Graph tools that record being shown and retitle the graph as a user would.
class RetitlingTools : public GraphDialogs {
  public:
    // The count is kept in the test's own variable, which has to outlive this object; the graph
    // owns the tools through the pointer its factory returns.
    explicit RetitlingTools(int& shown) : shown_(shown) {}
    void ShowBarChartOptions(const BarChartOptionValues&) override {}
    void ShowPieChartOptions(const PieChartOptionValues&) override {}
    void ShowLineGraphOptions(const LineGraphOptionValues&) override {}
    void ShowGraphTools(const GraphToolsValues&) override {
        ++shown_;
        // Emitted inside the call, so the new title is already in place when the double-click
        // returns to the test.
        emit GraphTitleChanged(QStringLiteral("Sales"));
    }

  private:
    int& shown_;
};

}  // namespace

TEST_F(SheetGraphWindow, FramesAnswerTheMouseAndTheKeyboard) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    sheet->activateWindow();
    // Qt gives a widget the focus only in an active window, so the focus checks below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    GraphFrame* frame = sheet->picPicture[0];
    GraphSlot& slot = sheet->Graphs[0];
    int toolsShown = 0;
    // Set before the double-click below, so that the graph builds these tools instead of its usual
    // ones.
    slot.Graph->SetDialogsFactory(
        [&toolsShown] { return std::make_unique<RetitlingTools>(toolsShown); });

    // A press takes the focus: the frame is selected and shows its handles.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(160, 160));
    EXPECT_TRUE(frame->hasFocus());
    EXPECT_EQ(1, sheet->SelectedGraph);

    // The right-middle handle (inner pixel 327 of 331, 15 twips each) dragged 20 pixels on.
    ClearModified(sheet);
    // In twips from the inner edge this is 327 * 15 = 4905 of 4965, within the handle on the right
    // side.
    const QPoint handle(328, 166);
    QTest::mousePress(frame, Qt::LeftButton, {}, handle);
    EXPECT_TRUE(sheet->DragRight && !sheet->DragLeft);
    // Built by hand so that the event carries the left button as held down, which a drag depends
    // on.
    QMouseEvent move(QEvent::MouseMove, QPointF(handle + QPoint(20, 40)),
                     frame->mapToGlobal(QPointF(handle + QPoint(20, 40))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, handle + QPoint(20, 40));
    // 20 pixels are 300 twips, so the right edge goes from 7000 to 7300. The 40 pixels downwards
    // are ignored, because a side handle moves only its own edge.
    EXPECT_EQ((SheetRect{2000, 2000, 7300, 7000}), slot.Rect());
    EXPECT_TRUE(Modified(sheet));
    // 5300 twips / 15 is 353.3, cut to 353 pixels.
    EXPECT_EQ(353, frame->width());

    // Double-click: the graph tools; their change marks the sheet.
    ClearModified(sheet);
    QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(160, 160));
    EXPECT_EQ(1, toolsShown);
    EXPECT_EQ("Sales", slot.Graph->GraphTitle());
    EXPECT_TRUE(Modified(sheet));

    // Delete while it has the focus.
    QTest::keyClick(frame, Qt::Key_Delete);
    EXPECT_FALSE(slot.InUse);
    EXPECT_FALSE(frame->isVisibleTo(sheet));
}

TEST_F(SheetGraphWindow, FrameBehindTheHeaderShowsItsRightHandPartInPlace) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    GraphFrame* frame = sheet->picPicture[0];
    const QImage whole = Grab(frame);

    // Two columns scrolled away: 2400 twips, of which 1000 of the frame hide behind the
    // 600-twip header column.
    sheet->DataGrid->SetLeftCol(3);
    ASSERT_EQ(2400, sheet->ScrollX);
    // The frame's left edge would lie at 2000 - 2400 = -400 twips; up to the end of the header at
    // 600 that hides 1000.
    EXPECT_EQ(1000, frame->ScaleLeft);
    EXPECT_EQ(sheet->DataGrid->x() + 40, frame->x());
    EXPECT_EQ(267, frame->width());  // 4000 twips
    const QImage part = Grab(frame);
    // 1000 / 15 is 66.7, rounded to 67: the left part of the whole picture that must be missing
    // from the clipped one.
    const int hidden = 67;  // 1000 twips in pixels
    int differing = 0;
    for (int y = 10; y < part.height() - 10; ++y) {
        for (int x = 10; x < part.width() - 10; ++x) {
            // The visible part has to look like the same part of the full picture, moved over, not
            // like a graph squeezed into the narrower frame. The 10-pixel margin keeps the border
            // out.
            differing += part.pixel(x, y) != whole.pixel(x + hidden, y);
        }
    }
    // Allows about two differing pixels a column, because the hidden width is not a whole number
    // of pixels.
    EXPECT_LT(differing, part.width() * 2);

    // Scrolled until less than 90 twips show: hidden; scrolled back: shown again.
    sheet->DataGrid->SetLeftCol(7);
    // Six columns are 7200 twips, more than the frame's right edge at 7000, so nothing of it is
    // left to show.
    EXPECT_FALSE(frame->isVisibleTo(sheet));
    sheet->DataGrid->SetLeftCol(1);
    EXPECT_TRUE(frame->isVisibleTo(sheet));
    EXPECT_EQ(0, frame->ScaleLeft);
    EXPECT_EQ(whole, Grab(frame));
}

TEST_F(SheetGraphWindow, GroupCountsFromAFileAreHeldToTheTable) {
    frmGridora* sheet = OpenSheet();
    for (int r = 1; r <= 50; ++r) Enter(sheet, r, 1, QString::number(r));
    Select(sheet, 1, 1, 50, 1);
    // Labels and values are both column A, whose numbers 1 to 50 are counted in groups.
    MakeGraph(sheet, 1, 1, true);
    GraphSlot& slot = sheet->Graphs[0];
    struct Row {
        int32_t stored;
        int32_t held;
    };
    // The allowed range is 1 to 40. The row with 10 follows the one held to 40, so it also shows
    // that rows left over from a larger table are emptied.
    for (const Row& row : {Row{0, 1}, Row{-5, 1}, Row{41, 40}, Row{10, 10}}) {
        SCOPED_TRACE(row.stored);
        // Written straight to the slot, past the dialog's limits, as a stored value would be; the
        // refresh has to correct it.
        slot.Groups = row.stored;
        sheet->RefreshGraph(1);
        EXPECT_EQ(row.held, slot.Groups);
        // Data rows count from 0, so with 10 groups row 9 is the last one filled and row 10 must
        // be empty.
        EXPECT_FALSE(slot.Graph->Data(row.held - 1, 0).isEmpty());
        EXPECT_TRUE(slot.Graph->Data(row.held, 0).isEmpty());
    }
}

TEST_F(SheetGraphWindow, PointerShowsTheHandleUnderTheMouseAndRightClickOffersCopy) {
    frmGridora* sheet = OpenSheet();
    FillTwoColumns(sheet);
    MakeGraph(sheet, 1, 2);
    GraphFrame* frame = sheet->picPicture[0];
    struct Row {
        const char* name;
        QPoint pixel;
        Qt::CursorShape cursor;
    };
    // The last row lies on the left edge but between two handles, so it gets the pointer for
    // moving the whole frame.
    const Row rows[] = {{"top left handle", {2, 2}, Qt::SizeFDiagCursor},
                        {"bottom middle handle", {166, 328}, Qt::SizeVerCursor},
                        {"left band off the handles", {2, 60}, Qt::SizeAllCursor}};
    // Not selected: the pointer stays the arrow.
    sheet->picPicture_MouseMove(1, 0, 0, 0);
    EXPECT_EQ(Qt::ArrowCursor, frame->cursor().shape());
    sheet->picPicture_GotFocus(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMouseEvent hover(QEvent::MouseMove, QPointF(row.pixel), frame->mapToGlobal(row.pixel),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent as a real event without a button, so the path from the widget to the sheet's
        // handler and from pixels to twips is covered too.
        QApplication::sendEvent(frame, &hover);
        EXPECT_EQ(row.cursor, frame->cursor().shape());
    }

    // A right click starts no drag and opens the pop-up menu with its one entry.
    QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_FALSE(sheet->DragLeft || sheet->DragRight || sheet->DragTop || sheet->DragBottom);
    EXPECT_TRUE(sheet->mnuPopup->isVisible());
    EXPECT_EQ(1, sheet->PopupGraph);
    EXPECT_EQ("&Copy to Clipboard", sheet->mnuSubPopup->text());
    // An open menu would hold on to mouse and keyboard input, so it is closed before the test
    // ends.
    sheet->mnuPopup->hide();
}

// A shown sheet deleted while its grid, editor or graph frame has the focus: the focus leaves
// that child while Qt takes the window apart, and no handler of the sheet may run then (the
// sanitizer build reports a handler that does).
TEST_F(SheetGraphWindow, DeletingAShownSheetWithTheFocusInAChildRunsNoHandlerOfIt) {
    enum class Focus { Grid, Editor, GraphFrame };
    const std::pair<const char*, Focus> rows[] = {
        {"grid", Focus::Grid}, {"editor", Focus::Editor}, {"graph frame", Focus::GraphFrame}};
    for (const auto& [name, focus] : rows) {
        SCOPED_TRACE(name);
        // Each pass needs its own window, as the previous one was deleted.
        frmGridora* sheet = OpenSheet();
        FillTwoColumns(sheet);
        MakeGraph(sheet, 1, 2);
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        // Grid positions are in twips; dividing by 15 gives pixels, and the extra 20 and 5 put the
        // click inside cell B8.
        const QPoint b8(sheet->DataGrid->ColPos(2) / 15 + 20, sheet->DataGrid->RowPos(8) / 15 + 5);
        QTest::mouseClick(sheet->DataGrid->viewport(), Qt::LeftButton, {}, b8);
        QWidget* focused = sheet->DataGrid;
        if (focus == Focus::Editor) {
            // Typing a digit on the grid opens the editor, and the focus moves there.
            QTest::keyClick(sheet->DataGrid, Qt::Key_7);
            focused = sheet->txtEdit;
        } else if (focus == Focus::GraphFrame) {
            QTest::mouseClick(sheet->picPicture[0], Qt::LeftButton, {}, QPoint(160, 160));
            focused = sheet->picPicture[0];
        }
        // Without the focus in the intended child, the deletion below would not exercise the case.
        ASSERT_TRUE(focused->hasFocus());
        // Deleted while shown: Qt hides it inside its own destructor.
        ClearModified(sheet);
        delete sheet;
    }
}
