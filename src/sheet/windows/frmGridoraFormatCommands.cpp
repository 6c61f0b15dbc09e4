// The sheet window's Format commands: text style, cell style, number format, and the row
// heights that follow a text style.
#include <QFont>
#include <QLineEdit>
#include <QProgressBar>
#include <algorithm>
#include <exception>
#include <utility>

#include "platform/controls/FlexGrid.h"
#include "sheet/windows/SheetDialogs.h"
#include "sheet/windows/SheetScopes.h"
#include "sheet/windows/frmCellStyle.h"
#include "sheet/windows/frmGridora.h"
#include "sheet/windows/frmNumberFormat.h"
#include "sheet/windows/frmTextStyle.h"

namespace {

// The colour of the choice has no place in a QFont, so TextStyle applies it separately.
QFont FontOf(const TextStyleChoice& choice) {
    QFont font(choice.FontName);
    font.setPointSizeF(choice.FontSize);
    font.setBold(choice.Bold);
    font.setItalic(choice.Italic);
    font.setUnderline(choice.Underline);
    font.setStrikeOut(choice.StrikeThrough);
    return font;
}

// Only the current cell is read, so for a selection of mixed styles the dialog starts from that
// one cell. A cell's colour is resolved against the grid's own, because a cell may merely follow
// the grid.
TextStyleChoice CurrentCellStyle(const FlexGrid& grid) {
    TextStyleChoice style;
    style.FontName = grid.CellFontName();
    style.FontSize = grid.CellFontSize();
    style.Bold = grid.CellFontBold();
    style.Italic = grid.CellFontItalic();
    style.Underline = grid.CellFontUnderline();
    style.StrikeThrough = grid.CellFontStrikeThrough();
    style.Colour = SheetFormats::ShownForeColour(grid.CellForeColor(), grid.ForeColor());
    return style;
}

// The current cell shows a formula while it is current and unlocked, whatever was redisplayed.
void RefreshCurrentCellText(frmGridora& sheet) {
    const int row = sheet.DataGrid->Row();
    const int col = sheet.DataGrid->Col();
    // Headings have no cell text to refresh, and during an edit the cell is left as it stands
    // until the edit is committed.
    if (!SheetModel::IsCell(row, col) || sheet.Editing) return;
    sheet.DataGrid->SetTextMatrix(row, col, sheet.Cells.CurrentCellText(row, col));
}

}  // namespace

// Row 0 and column 0 are headings, so Top and Left are held to 1 or more: a selection over rows 0
// to 3 gives Top 1 and Bottom 3. Bottom and Right are not raised, so a selection wholly inside row
// 0 gives Bottom 0 below Top 1, and a loop from Top to Bottom does nothing.
CellRect frmGridora::SelectionRect() const {
    CellRect rect = CellRect::FromCorners(DataGrid->Row(), DataGrid->Col(), DataGrid->RowSel(),
                                          DataGrid->ColSel());
    rect.Top = std::max(rect.Top, 1);
    rect.Left = std::max(rect.Left, 1);
    return rect;
}

void frmGridora::SetNumberFormat(const QString& format) {
    SheetFormats::SetDefaultNumberFormat(Cells, format);
    // Comes after the model has the new format, because the text is fetched from the model again.
    RefreshCurrentCellText(*this);
    Cells_Modified();
}

void frmGridora::SetCellNumberFormat(const QString& format) {
    SheetFormats::SetCellNumberFormat(Cells, SelectionRect(), format);
    RefreshCurrentCellText(*this);
    Cells_Modified();
}

void frmGridora::SetCellLocked(bool locked) {
    SheetFormats::SetCellLocked(Cells, SelectionRect(), locked);
    // Locking decides whether the current cell shows its formula or its result, so its text has to
    // be fetched again.
    RefreshCurrentCellText(*this);
    Cells_Modified();
}

void frmGridora::NumberFormatDialog() {
    frmNumberFormat dialog(this);
    dialog.SetFormOwner(this);
    SheetDialogs::ShowModal(dialog);
}

void frmGridora::CellStyleDialog() {
    frmCellStyle dialog(this);
    dialog.SetFormOwner(this);
    SheetDialogs::ShowModal(dialog);
}

// Fonts are read and set cell by cell through the grid's own access, so that the current cell
// never wanders over the selection; an open edit is committed first.
void frmGridora::TextStyle() {
    // If the open edit is refused, the whole command stops before the dialog appears.
    if (Editing && !EnterCellText(txtEdit->text())) return;
    FlexGrid& grid = *DataGrid;
    const std::optional<TextStyleChoice> choice =
        frmTextStyle::Choose(this, CurrentCellStyle(grid));
    if (!choice) return;
    try {
        {
            BusyScope busy(*this);
            const QFont font = FontOf(*choice);
            const CellRect rect = SelectionRect();
            QFont cellFont = font;
            int32_t cellColour = SheetFormats::StoredForeColour(choice->Colour);
            // With the whole sheet selected, the style becomes the grid's own. The cells then get
            // the font as the grid reports it back, and the kGridColour marker in place of a
            // colour, so they go on following the grid.
            if (AllCellsSelected()) {
                grid.SetGridFont(font);
                grid.SetForeColor(choice->Colour);
                cellFont = grid.GridFont();
                cellColour = SheetFormats::kGridColour;
            }
            for (int r = rect.Top; r <= rect.Bottom; ++r) {
                for (int c = rect.Left; c <= rect.Right; ++c) {
                    grid.SetCellFontAt(r, c, cellFont);
                    grid.SetCellForeColorAt(r, c, cellColour);
                }
            }
        }
        // Must follow the loop above, since the heights are worked out from the cell fonts just
        // set. The busy scope has already closed; AutoRowHeights opens its own.
        AutoRowHeights(grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel());
        Cells_Modified();
    } catch (const std::exception&) {
        // A text style that cannot be applied ends without a message.
    }
}

// Accepts the corners in either order and leaves the upper left one as the current cell, with the
// scroll position unchanged.
void frmGridora::AutoRowHeights(int r1, int c1, int r2, int c2) {
    if (Editing && !EnterCellText(txtEdit->text())) return;
    FlexGrid& grid = *DataGrid;
    // Moving the current cell at the end can scroll the grid, so the visible corner is remembered
    // here and put back last.
    const int leftCol = grid.LeftCol();
    const int topRow = grid.TopRow();
    {
        StatusScope status(*this, QStringLiteral("Formatting Text..."));
        BusyScope busy(*this);
        LetPendingEventsThrough();
        // Read once from the current cell, before the loop; after TextStyle that cell carries the
        // size just chosen, provided it lies inside the selection.
        const double chosenSize = grid.CellFontSize();
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        // Needs the corners already in order, hence after the swaps.
        const bool allColumns = CellRect{r1, c1, r2, c2}.CoversAllColumns();
        for (int r = r1; r <= r2; ++r) {
            // The font sizes are handed over as a function of the column, so AutoRowHeight decides
            // which cells of the row it looks at.
            const int height = SheetFormats::AutoRowHeight(
                grid.RowHeight(r), allColumns, chosenSize,
                [&](int c) { return grid.CellFontAt(r, c).pointSizeF(); });
            grid.SetRowHeight(r, height);
            // For rows 3 to 6 the bar shows 0, 25, 50 and 75. The divisor is the number of rows,
            // at least 1 once the corners are ordered, so a single row cannot divide by zero.
            ProgressBar->setValue(std::clamp((r - r1) * 100 / (r2 - r1 + 1), 0, 100));
        }
    }
    grid.SetRow(r1);
    grid.SetCol(c1);
    grid.SetLeftCol(leftCol);
    grid.SetTopRow(topRow);
    grid.setFocus();
}
