// The sheet window's Create Formula and Copy Cell windows, copying a cell into a range and
// the fill handle.
#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolBar>
#include <algorithm>
#include <cmath>

#include "platform/base/AppError.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/MessageBox.h"
#include "sheet/model/CellCopy.h"
#include "sheet/windows/SheetScopes.h"
#include "sheet/windows/frmCopyCell.h"
#include "sheet/windows/frmFormula.h"
#include "sheet/windows/frmGridora.h"

namespace {

// Opens the two cell-picking windows, where opening either one unloads the other, and copies the
// remembered cell (CurRow, CurCol) into a range. Mouse events on imgFill pass through an event
// filter and become a press, moves and a release. The press remembers the source cell and starts
// the drag, a move updates FillTarget and the drawn band, and the release turns source and target
// into a range for CopyCellToRange. These steps share fillDragging_, DragRect and FillTarget, and
// without a press first the other two do nothing.
constexpr int kTwips = FlexGrid::kTwipsPerPixel;
constexpr int kFormulaButton = 8;
constexpr int kCopyCellButton = 9;
constexpr int kLeftButton = 1;

// Turns the fill handle's mouse events into the sheet's handlers (positions in twips).
class FillHandleEvents : public QObject {
  public:
    // The sheet is the QObject parent and deletes the filter with itself, so connectCopyCommands
    // keeps no pointer to it.
    explicit FillHandleEvents(frmGridora* sheet) : QObject(sheet), sheet_(sheet) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The second press of a double-click has an event type of its own and passes through here.
        // The release after it finds no drag open and is ignored.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
            type != QEvent::MouseButtonRelease) {
            return QObject::eventFilter(watched, event);
        }
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Rounded to a whole pixel before scaling: a position of 10.4 counts as pixel 10, so the
        // result is a whole multiple of kTwips.
        const int x = static_cast<int>(std::lround(mouse->position().x())) * kTwips;
        const int y = static_cast<int>(std::lround(mouse->position().y())) * kTwips;
        // Qt reports no single button for a move, so a move has to be tested by the buttons held
        // down.
        const bool left =
            (type == QEvent::MouseMove ? mouse->buttons() : mouse->button()) & Qt::LeftButton;
        const int button = left ? kLeftButton : 0;
        RunGuarded(sheet_, [&] {
            if (type == QEvent::MouseButtonPress) {
                sheet_->imgFill_MouseDown(button, 0, x, y);
            } else if (type == QEvent::MouseMove) {
                sheet_->imgFill_MouseMove(button, 0, x, y);
            } else {
                sheet_->imgFill_MouseUp(button, 0, x, y);
            }
        });
        return true;
    }

  private:
    frmGridora* sheet_;
};

}  // namespace

void frmGridora::connectCopyCommands() {
    imgFill->installEventFilter(new FillHandleEvents(this));
}

// Formula and Copy Cell windows -------------------------------------------------------------

void frmGridora::SetToolbarButtonPressed(int button, bool pressed) {
    // The windows also open without the toolbar, as when "=" is typed in the grid, so the button's
    // state has to be set by number from here.
    for (QAction* action : Toolbar->actions()) {
        if (action->data().toInt() == button) action->setChecked(pressed);
    }
}

void frmGridora::ToggleFormulaOrCopyWindow(int button) {
    bool pressed = false;
    for (QAction* action : Toolbar->actions()) {
        if (action->data().toInt() == button) pressed = action->isChecked();
    }
    if (pressed) {
        // Any number other than kFormulaButton opens the Copy Cell window, so callers pass only
        // the two window buttons.
        button == kFormulaButton ? CreateFormulaDialog() : CopyCellDialog();
    } else if (button == kFormulaButton && FormulaWindow != nullptr) {
        FormulaWindow->Unload();
    } else if (button == kCopyCellButton && CopyCellWindow != nullptr) {
        CopyCellWindow->Unload();
    }
}

void frmGridora::CreateFormulaDialog(bool takeKeyboard) {
    RememberCurrentCell();
    if (CopyCellWindow != nullptr) CopyCellWindow->Unload();
    if (FormulaWindow == nullptr) FormulaWindow = new frmFormula(this);
    FormulaWindow->ShowWindow(takeKeyboard);
    // An existing formula is offered for further editing with the cursor at its end. For any other
    // cell the text box is not touched here.
    if (SheetModel::IsCell(CurRow, CurCol)) {
        const CellRecord& cell = Cells.Cell(CurRow, CurCol);
        if (cell.Kind == CellKind::Formula) {
            FormulaWindow->txtFormula->setText(cell.Formula);
            FormulaWindow->txtFormula->setCursorPosition(static_cast<int>(cell.Formula.size()));
        }
    }
    SetToolbarButtonPressed(kFormulaButton, true);
}

void frmGridora::CopyCellDialog() {
    RememberCurrentCell();
    if (FormulaWindow != nullptr) FormulaWindow->Unload();
    if (CopyCellWindow == nullptr) CopyCellWindow = new frmCopyCell(this);
    CopyCellWindow->ShowWindow();
    SetToolbarButtonPressed(kCopyCellButton, true);
}

// The pointers are cleared as well as deleted, because the other methods take a non-null pointer
// to mean that the window exists.
void frmGridora::CloseFormulaAndCopyWindows() {
    delete FormulaWindow;
    FormulaWindow = nullptr;
    delete CopyCellWindow;
    CopyCellWindow = nullptr;
}

// DataGrid_Click calls this twice, for the Create Formula window before an unfinished formula
// takes the click and for the Copy Cell window after it. A window can exist while hidden, so
// visibility is tested too.
void frmGridora::PassCellClick(bool formulaWindow, int row, int col) {
    if (!SheetModel::IsCell(row, col)) return;
    const QString name = CellRefName(MakeCellRef(row, col));
    if (formulaWindow) {
        if (FormulaWindow != nullptr && FormulaWindow->isVisible()) FormulaWindow->Cell_Click(name);
    } else if (CopyCellWindow != nullptr && CopyCellWindow->isVisible()) {
        CopyCellWindow->Cell_Click(name);
    }
}

void frmGridora::SetFormula(const QString& text) {
    // StartCellEdit edits the grid's current cell, so the grid goes back to the remembered one
    // first. A locked cell opens no editor, and Editing then stays false.
    DataGrid->SetRow(CurRow);
    DataGrid->SetCol(CurCol);
    StartCellEdit(text);
    // The keyboard comes back from the Create Formula window to the editor.
    if (Editing) window()->activateWindow();
}

// Copying -----------------------------------------------------------------------------------

// The source is the remembered cell. A failure leaves the cells done before copied; they are
// kept in the used extent and mark the sheet modified, so that saving keeps them.
void frmGridora::CopyCellToRange(const CellRef& start, const CellRef& end) {
    const CellRef source = MakeCellRef(CurRow, CurCol);
    const int alignment = DataGrid->CellAlignmentAt(source.Row, source.Col);
    // Row 0 is no cell, so it marks that nothing has been copied yet.
    CellRef last;
    int16_t lastRow = 0;
    int16_t lastCol = 0;
    QString failure;
    {
        // The busy state ends with this block, before any message box is shown.
        BusyScope busy(*this);
        try {
            CellCopy::CopyCellToRange(Cells, source, start, end, [&](CellRef target) {
                DataGrid->SetCellAlignmentAt(target.Row, target.Col, alignment);
                last = target;
                lastRow = std::max(lastRow, target.Row);
                lastCol = std::max(lastCol, target.Col);
            });
            // Reached only when the whole copy succeeded, so both corners count. After a failure
            // the callback's values stand: with rows 2 and 3 of column 4 done, the used extent
            // grows to row 3, column 4.
            lastRow = std::max({lastRow, start.Row, end.Row});
            lastCol = std::max({lastCol, start.Col, end.Col});
        } catch (const std::exception& error) {
            const auto* appError = dynamic_cast<const AppError*>(&error);
            failure =
                appError != nullptr ? appError->Description() : QString::fromUtf8(error.what());
        }
    }
    if (lastRow > 0 && lastCol > 0) {
        Cells.ExtendUsedRange(lastRow, lastCol);
        Cells_Modified();
    }
    if (last.Row != 0) {
        DataGrid->SetCol(last.Col);
        DataGrid->SetRow(last.Row);
        // The copy may have written the cell that was current already.
        DataGrid->SetTextMatrix(last.Row, last.Col, Cells.CurrentCellText(last.Row, last.Col));
    }
    if (!failure.isEmpty()) MessageBox::Show(this, failure, MessageBox::kExclamation);
}

// Fill handle -------------------------------------------------------------------------------

void frmGridora::imgFill_MouseDown(int button, int, int, int) {
    // A second press during a drag is ignored, so source and band stay those of the first.
    if (button != kLeftButton || fillDragging_) return;
    fillDragging_ = true;
    RememberCurrentCell();
    // Adding the scroll offsets turns a position in view into one on the whole sheet. With columns
    // 1 and 2 scrolled out at 960 twips each, ScrollX is 1920, and a cell at 500 gets Left 2420.
    DragRect.Left = DataGrid->CellLeft() + ScrollX;
    DragRect.Top = DataGrid->CellTop() + ScrollY;
    DragRect.Right = DragRect.Left + DataGrid->CellWidth();
    DragRect.Bottom = DragRect.Top + DataGrid->CellHeight();
    // A release without movement then names the current cell, not the last drag's target.
    FillTarget = MakeCellRef(CurRow, CurCol);
    DrawDragRect();
}

void frmGridora::imgFill_MouseMove(int, int, int x, int y) {
    if (!fillDragging_) return;
    // The fill runs along one axis, the one with the larger movement: x 300 and y 120 become x 300
    // and y 0. Equal distances count as vertical.
    if (std::abs(y) < std::abs(x)) {
        y = 0;
    } else {
        x = 0;
    }
    FillTarget = CellFromPoint(imgFill->x() * kTwips + x, imgFill->y() * kTwips + y);
    // Drawing the same rectangle again erases it, so this call must come before Right and Bottom
    // change, and the one below shows the new band.
    DrawDragRect();
    DragRect.Right =
        DataGrid->ColPos(FillTarget.Col) + DataGrid->ColWidth(FillTarget.Col) + ScrollX;
    DragRect.Bottom =
        DataGrid->RowPos(FillTarget.Row) + DataGrid->RowHeight(FillTarget.Row) + ScrollY;
    DrawDragRect();
}

void frmGridora::imgFill_MouseUp(int, int, int, int) {
    if (!fillDragging_) return;
    // Cleared before the copy, which may show a message box, so that a late mouse event finds the
    // drag finished.
    fillDragging_ = false;
    // The band is an overlay that a repaint of the grid does not cover: it is erased here.
    DrawDragRect();
    const CellRef source = MakeCellRef(CurRow, CurCol);
    if (FillTarget != source) {
        CellRef start = source;
        // A fill down or to the right starts beyond the source: from row 2 to row 5 the range is
        // rows 3 to 5. For a target above or to the left, start stays at the source.
        if (FillTarget.Row > CurRow) start.Row = static_cast<int16_t>(CurRow + 1);
        if (FillTarget.Col > CurCol) start.Col = static_cast<int16_t>(CurCol + 1);
        CopyCellToRange(start, FillTarget);
    }
    DataGrid->Refresh();
    // The copy moves the current cell to the last one written, so the handle is placed anew.
    PositionFillHandle();
}
