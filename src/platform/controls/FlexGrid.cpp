/*
 * Shows a scrollable grid of text cells with fixed header rows and columns, and lets mouse,
 * keyboard and code move a selection over it. Sizes are stored in twips, and rows and columns
 * share the same walks over an Axis, which painting and hit testing both use, so that what is
 * drawn and what is hit agree. The selection runs from the current cell to a far end: MoveTo sets
 * both, ExtendTo the far end alone. Changes to cells ask for a repaint, and paintEvent reads the
 * cells when it comes. Cells name their fonts by index, entry 0 being the grid's own font.
 */
#include "platform/controls/FlexGrid.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/base/AppError.h"

namespace {

constexpr int kTextMargin = 3;  // pixels between a cell's edge and its text
constexpr int kBorderGrip = 3;  // pixels either side of a header border that grab it
constexpr int32_t kFixedBack = 0x00C0C0C0;
constexpr int32_t kGridLine = 0x00C0C0C0;
constexpr int32_t kFixedLine = 0x00808080;

// Red is in the low byte, so 0x000000FF is pure red and 0x00FF0000 pure blue; the top byte is
// dropped.
QColor ColourOf(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Twips to the nearest pixel, a half to the even one.
int PixelsOf(int64_t twips) {
    return static_cast<int>(std::nearbyint(static_cast<double>(twips) / FlexGrid::kTwipsPerPixel));
}

// Codes 0 to 8 run down the three vertical places of the left, then the centre, then the right: 7
// gives 7 / 3 = 2, right, and 7 % 3 = 1, vertically centred. Any other code lets the text decide,
// numbers to the right and the rest to the left. The number is read in the C locale, so "12.5"
// goes right while "12,5" and an empty text go left.
Qt::Alignment QtAlignment(int code, const QString& text) {
    if (code < 0 || code > 8) {
        bool number = false;
        [[maybe_unused]] const double value = QStringView(text).trimmed().toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static constexpr Qt::AlignmentFlag kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                        Qt::AlignRight};
    static constexpr Qt::AlignmentFlag kVertical[] = {Qt::AlignTop, Qt::AlignVCenter,
                                                      Qt::AlignBottom};
    return kHorizontal[code / 3] | kVertical[code % 3];
}

// The runtime's key code (the virtual-key number) of a Qt key; 0 when it has none.
int VirtualKey(int key) {
    // Qt numbers these keys by their ASCII codes, which are also their virtual-key numbers, so
    // they pass unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key;
    }
    // F1 is 112 and the others follow in order, so F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

// Bits add up: Shift is 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
int ShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

}  // namespace

// At least one row and one column stay outside the headers, whatever is asked for: 0 rows with 1
// fixed become 1 row with none fixed. The later initialisers use rows_, cols_ and the fixed
// counts, so those members must be declared before the ones that depend on them. The current cell,
// the far end of the selection and the scroll position all begin at the first data cell.
FlexGrid::FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QAbstractScrollArea(parent),
      rows_(std::max(rows, 1)),
      cols_(std::max(cols, 1)),
      fixedRows_(std::clamp(fixedRows, 0, rows_ - 1)),
      fixedCols_(std::clamp(fixedCols, 0, cols_ - 1)),
      row_(fixedRows_),
      col_(fixedCols_),
      rowSel_(fixedRows_),
      colSel_(fixedCols_),
      topRow_(fixedRows_),
      leftCol_(fixedCols_),
      cells_(static_cast<size_t>(rows_) * cols_),
      colWidthTw_(cols_, kStandardColWidth),
      rowHeightTw_(rows_, kStandardRowHeight),
      colAlignment_(cols_, kAlignGeneral),
      fonts_{font()} {
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(0, 0, 0, 0);  // lays the viewport out at once, at the origin
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive without a button down too, for the cursor to change over a header border.
    viewport()->setMouseTracking(true);
    // Qt leaves out erasing the viewport, so paintEvent has to cover every pixel of the area it is
    // asked to repaint; it does so by filling that area with the back colour first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    UpdateScrollBars();
}

FlexGrid::~FlexGrid() = default;

bool FlexGrid::Valid(int row, int col) const {
    return row >= 0 && row < rows_ && col >= 0 && col < cols_;
}

// Callers check before they change anything, so an index out of range leaves the grid as it was.
void FlexGrid::CheckCell(int row, int col) const {
    if (!Valid(row, col)) {
        throw AppError(RuntimeError::kSubscriptOutOfRange,
                       QStringLiteral("Subscript out of range"));
    }
}

// Equal fonts share one entry, found by a search from the front. Entries are not removed, so an
// index held by a cell stays good. A font equal to the grid's gives 0, and the cell then follows
// later changes of the grid font.
uint16_t FlexGrid::FontIndex(const QFont& font) {
    const auto found = std::find(fonts_.begin(), fonts_.end(), font);
    if (found != fonts_.end()) return static_cast<uint16_t>(found - fonts_.begin());
    if (fonts_.size() >= 0xFFFF) return 0;  // table full: the cell falls back to the grid font
    fonts_.push_back(font);
    return static_cast<uint16_t>(fonts_.size() - 1);
}

template <typename Change>
void FlexGrid::ForTargetCells(Change change) {
    // With fill style 0 a format goes to the current cell alone, otherwise to the whole selection.
    // Either end may be the lower one: from (5, 1) to (2, 3) the loops cover rows 2 to 5 and
    // columns 1 to 3, 12 cells. The change may add to fonts_ but must not reshape the grid, since
    // it holds a reference into the cells.
    if (fillStyle_ == 0) {
        change(At(row_, col_));
    } else {
        for (int r = std::min(row_, rowSel_); r <= std::max(row_, rowSel_); ++r) {
            for (int c = std::min(col_, colSel_); c <= std::max(col_, colSel_); ++c) {
                change(At(r, c));
            }
        }
    }
    Changed();
}

void FlexGrid::Changed() {
    // update only queues a repaint, so a run of changes made before the event loop comes round
    // costs one painting.
    viewport()->update();
}

void FlexGrid::ChangedCell(int row, int col) {
    const QRect rect = ShownCellRect(row, col);
    // An empty rectangle means the cell is scrolled off, hidden or beyond the view, and there is
    // nothing to repaint.
    if (!rect.isEmpty()) viewport()->update(rect);
}

QRect FlexGrid::ShownCellRect(int row, int col) const {
    // The near edge and size of item i in pixels, or false when it is scrolled off or lies
    // beyond limit (the walk stops there, so a cell far below costs no more than the view).
    const auto shown = [](const Axis& axis, int i, int limit, int& start, int& size) {
        // Items between the fixed ones and the first scrolled one take no room on screen.
        if (i >= axis.fixed && i < axis.first) return false;
        // One pixel past the limit, so that rounding can't make the early stop drop an item the
        // exact test below would still accept.
        const int64_t beyond = int64_t{limit + 1} * kTwipsPerPixel;
        int64_t offset = 0;
        // A fixed item gets its whole offset here; the next loop then does nothing, because the
        // first scrolled item is not before the fixed ones.
        for (int k = 0; k < std::min(i, axis.fixed); ++k) offset += axis.twips[k];
        for (int k = axis.first; k < i; ++k) {
            offset += axis.twips[k];
            if (offset > beyond) return false;
        }
        start = PixelsOf(offset);
        size = PixelsOf(offset + axis.twips[i]) - start;
        return start < limit && size > 0;
    };
    const QSize view = viewport()->size();
    int x = 0, width = 0, y = 0, height = 0;
    if (!shown(ColAxis(), col, view.width(), x, width)) return {};
    if (!shown(RowAxis(), row, view.height(), y, height)) return {};
    return {x, y, width, height};
}

// Shape -------------------------------------------------------------------------------------

void FlexGrid::SetRows(int rows) {
    Reshape(rows, cols_);
}
void FlexGrid::SetCols(int cols) {
    Reshape(rows_, cols);
}

// Keeps the cells common to the old and the new shape and gives new ones the standard size and
// alignment. One data row and column always remain: asking for 1 row with 2 fixed gives 3. The
// current cell may be pulled in here without LeaveCell, EnterCell or SelChange being raised.
void FlexGrid::Reshape(int rows, int cols) {
    rows = std::max(rows, fixedRows_ + 1);
    cols = std::max(cols, fixedCols_ + 1);
    if (rows == rows_ && cols == cols_) return;
    // Cells lie row by row, so a new column count moves nearly all of them: cell (2, 1) is at 2 *
    // 4 + 1 = 9 with four columns and at 11 with five. They are moved over before rows_ and cols_
    // change, while At still finds them by the old shape.
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(cols, cols_); ++c) {
            cells[static_cast<size_t>(r) * cols + c] = std::move(At(r, c));
        }
    }
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    colWidthTw_.resize(cols_, kStandardColWidth);
    rowHeightTw_.resize(rows_, kStandardRowHeight);
    colAlignment_.resize(cols_, kAlignGeneral);
    row_ = std::min(row_, rows_ - 1);
    rowSel_ = std::min(rowSel_, rows_ - 1);
    col_ = std::min(col_, cols_ - 1);
    colSel_ = std::min(colSel_, cols_ - 1);
    // The scroll position must be within the new sizes before UpdateScrollBars, whose measuring
    // walks the size arrays up to it.
    topRow_ = std::min(topRow_, rows_ - 1);
    leftCol_ = std::min(leftCol_, cols_ - 1);
    UpdateScrollBars();
    Changed();
}

// Current cell and selection ----------------------------------------------------------------

void FlexGrid::SetRow(int row) {
    CheckCell(row, col_);
    MoveTo(row, col_);
}

void FlexGrid::SetCol(int col) {
    CheckCell(row_, col);
    MoveTo(row_, col);
}

void FlexGrid::SetRowSel(int row) {
    CheckCell(row, colSel_);
    ExtendTo(row, colSel_);
}

void FlexGrid::SetColSel(int col) {
    CheckCell(rowSel_, col);
    ExtendTo(rowSel_, col);
}

// For code that moves the current cell without raising LeaveCell, EnterCell or SelChange. It draws
// the selection in to that cell and does not scroll.
void FlexGrid::MoveQuietly(int row, int col) {
    CheckCell(row, col);
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    Changed();
}

void FlexGrid::MoveTo(int row, int col) {
    // Moving to the cell that is already current raises no LeaveCell or EnterCell; a wider
    // selection shrinks to the cell, with SelChange alone.
    if (row == row_ && col == col_) {
        if (rowSel_ != row || colSel_ != col) ExtendTo(row, col);
        return;
    }
    // A handler of any of these signals may delete the grid, so the pointer is looked at before
    // members are touched again. LeaveCell is raised while row_ and col_ still name the old cell,
    // EnterCell once they name the new one.
    QPointer<FlexGrid> alive(this);
    emit LeaveCell();
    if (!alive) return;
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    Changed();
    emit EnterCell();
    if (!alive) return;
    emit SelChange();
}

// Does not check the range: callers pass a cell they have checked, clamped or found under the
// pointer. An unchanged far end raises nothing, so dragging about within one cell gives no run of
// SelChange.
void FlexGrid::ExtendTo(int row, int col) {
    if (row == rowSel_ && col == colSel_) return;
    rowSel_ = row;
    colSel_ = col;
    Changed();
    emit SelChange();
}

bool FlexGrid::IsSelected(int row, int col) const {
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_) &&
           col >= std::min(col_, colSel_) && col <= std::max(col_, colSel_);
}

// Scrolling ---------------------------------------------------------------------------------

void FlexGrid::SetTopRow(int row) {
    SetScroll(row, leftCol_);
}
void FlexGrid::SetLeftCol(int col) {
    SetScroll(topRow_, col);
}

// Scroll positions out of range are brought to the nearest possible one, not refused with an error
// as cell indexes are. Scroll is raised only when the position really moves.
void FlexGrid::SetScroll(int topRow, int leftCol) {
    topRow = std::clamp(topRow, fixedRows_, std::max(fixedRows_, MaxTopRow()));
    leftCol = std::clamp(leftCol, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
    if (topRow == topRow_ && leftCol == leftCol_) return;
    topRow_ = topRow;
    leftCol_ = leftCol;
    // Setting a bar calls scrollContentsBy, which reads both bars. Without this flag the vertical
    // bar's call would find the horizontal bar still at its old value and undo the new leftCol_.
    scrolling_ = true;
    // The bar counts from the first data row: with 2 fixed rows, top row 5 is value 3.
    verticalScrollBar()->setValue(topRow_ - fixedRows_);
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    scrolling_ = false;
    Changed();
    emit Scroll();
}

// Reached with the flag off when the user moves a bar. The pixel distances are of no use, as the
// grid scrolls by whole rows and columns, so the new position is read from the bars.
void FlexGrid::scrollContentsBy(int, int) {
    if (scrolling_) return;
    SetScroll(verticalScrollBar()->value() + fixedRows_,
              horizontalScrollBar()->value() + fixedCols_);
}

// The first item to scroll to for the last ones to fill the room (pixels) behind the fixed ones.
int FlexGrid::MaxFirst(const Axis& axis, int room) {
    const int count = static_cast<int>(axis.twips.size());
    const int64_t roomTwips = int64_t{room} * kTwipsPerPixel;
    // Walks back from the last item while the items still fit. Ten items of 300 twips, two of them
    // fixed, in room for 1000 twips: items 9, 8 and 7 use 900, item 6 would make 1200, so the
    // answer is 7. When even the last item is too large, first stays at the count and the final
    // min gives the last item.
    int first = count;
    for (int64_t used = 0; first > axis.fixed && used + axis.twips[first - 1] <= roomTwips;
         --first) {
        used += axis.twips[first - 1];
    }
    return std::min(first, count - 1);
}

int FlexGrid::MaxTopRow() const {
    return MaxFirst(RowAxis(), viewport()->height() - FixedHeight());
}

int FlexGrid::MaxLeftCol() const {
    return MaxFirst(ColAxis(), viewport()->width() - FixedWidth());
}

void FlexGrid::UpdateScrollBars() {
    const int maxTop = MaxTopRow();
    const int maxLeft = MaxLeftCol();
    // A narrower range can move a bar's value, which would call scrollContentsBy between the two
    // ranges being set. The position is settled once, by the SetScroll at the end.
    scrolling_ = true;
    verticalScrollBar()->setRange(0, maxTop - fixedRows_);
    verticalScrollBar()->setPageStep(std::max(1, rows_ - maxTop));
    horizontalScrollBar()->setRange(0, maxLeft - fixedCols_);
    horizontalScrollBar()->setPageStep(std::max(1, cols_ - maxLeft));
    scrolling_ = false;
    SetScroll(std::min(topRow_, maxTop), std::min(leftCol_, maxLeft));
}

// A header row or column leaves its direction alone. A row above the first shown becomes the
// first; for one below, top moves down a row at a time but not past the row itself, so a row
// taller than the view shows from its top edge. Columns go the same way, and one SetScroll applies
// both, raising Scroll at most once.
void FlexGrid::ScrollIntoView(int row, int col) {
    int top = topRow_;
    if (row >= fixedRows_) {
        if (row < top) top = row;
        while (top < row &&
               RowY(row) - (RowY(top) - FixedHeight()) + RowHeightPx(row) > viewport()->height()) {
            ++top;
        }
    }
    int left = leftCol_;
    if (col >= fixedCols_) {
        if (col < left) left = col;
        while (left < col &&
               ColX(col) - (ColX(left) - FixedWidth()) + ColWidthPx(col) > viewport()->width()) {
            ++left;
        }
    }
    SetScroll(top, left);
}

// Geometry ----------------------------------------------------------------------------------

int64_t FlexGrid::OffsetTwips(const Axis& axis, int i) {
    int64_t offset = 0;
    if (i < axis.fixed) {
        for (int k = 0; k < i; ++k) offset += axis.twips[k];
        return offset;
    }
    for (int k = 0; k < axis.fixed; ++k) offset += axis.twips[k];
    for (int k = axis.first; k < i; ++k) offset += axis.twips[k];
    for (int k = i; k < axis.first; ++k) offset -= axis.twips[k];
    return offset;
}

int FlexGrid::EdgePx(const Axis& axis, int i) {
    return PixelsOf(OffsetTwips(axis, i));
}

// The size is the distance between two rounded edges, not a rounded size, so neighbours meet
// without gaps or overlaps. At 15 twips to the pixel, three items of 22 twips have edges at 0, 1,
// 3 and 4, and so are 1, 2 and 1 pixels.
int FlexGrid::SizePx(const Axis& axis, int i) {
    const int64_t offset = OffsetTwips(axis, i);
    return PixelsOf(offset + axis.twips[i]) - PixelsOf(offset);
}

// Visits the items on screen in order with index, start and size in pixels, until one starts at
// the limit or visit returns false. Items of size 0 are visited too, so a visitor has to cope with
// them.
template <typename Visit>
void FlexGrid::ForEachShown(const Axis& axis, int limit, Visit&& visit) {
    const int count = static_cast<int>(axis.twips.size());
    int64_t offset = 0;
    for (int i = 0; i < count; ++i) {
        // Scrolled-off items add nothing to the offset, which is what brings the first scrolled
        // item right up to the header.
        if (i >= axis.fixed && i < axis.first) continue;
        const int start = PixelsOf(offset);
        if (start >= limit) break;
        offset += axis.twips[i];
        if (!visit(i, start, PixelsOf(offset) - start)) break;
    }
}

int FlexGrid::FixedWidth() const {
    return EdgePx(ColAxis(), fixedCols_);
}

int FlexGrid::FixedHeight() const {
    return EdgePx(RowAxis(), fixedRows_);
}

int FlexGrid::ColX(int col) const {
    return EdgePx(ColAxis(), col);
}

int FlexGrid::RowY(int row) const {
    return EdgePx(RowAxis(), row);
}

int FlexGrid::ColWidthPx(int col) const {
    return SizePx(ColAxis(), col);
}

int FlexGrid::RowHeightPx(int row) const {
    return SizePx(RowAxis(), row);
}

// Counted from the grid's own corner, hence the viewport's position; ColPos and RowPos leave that
// out and count from the viewport's corner.
int FlexGrid::CellLeft() const {
    return (viewport()->x() + ColX(col_)) * kTwipsPerPixel;
}
int FlexGrid::CellTop() const {
    return (viewport()->y() + RowY(row_)) * kTwipsPerPixel;
}
// Turned back from whole pixels, so it can differ from ColWidth: at 15 twips to the pixel, a
// column of 22 twips at the left edge is 1 pixel wide and gives 15.
int FlexGrid::CellWidth() const {
    return ColWidthPx(col_) * kTwipsPerPixel;
}
int FlexGrid::CellHeight() const {
    return RowHeightPx(row_) * kTwipsPerPixel;
}

int FlexGrid::ColPos(int col) const {
    // Row 0 always exists, so this tests the column alone; the row methods pass column 0 in the
    // same way.
    CheckCell(0, col);
    return ColX(col) * kTwipsPerPixel;
}

int FlexGrid::RowPos(int row) const {
    CheckCell(row, 0);
    return RowY(row) * kTwipsPerPixel;
}

int FlexGrid::ColWidth(int col) const {
    CheckCell(0, col);
    return colWidthTw_[col];
}

void FlexGrid::SetColWidth(int col, int twips) {
    CheckCell(0, col);
    // A negative width restores the standard one, and 0 hides the column while keeping its cells.
    // The bars follow, because the width decides how many columns fit.
    colWidthTw_[col] = twips < 0 ? kStandardColWidth : twips;
    UpdateScrollBars();
    Changed();
}

int FlexGrid::RowHeight(int row) const {
    CheckCell(row, 0);
    return rowHeightTw_[row];
}

void FlexGrid::SetRowHeight(int row, int twips) {
    CheckCell(row, 0);
    rowHeightTw_[row] = twips < 0 ? kStandardRowHeight : twips;
    UpdateScrollBars();
    Changed();
}

// Returns false for a point before the grid's corner or past its last row or column, and then
// leaves row and col unwritten.
bool FlexGrid::CellAtPoint(const QPoint& point, int* row, int* col) const {
    if (point.x() < 0 || point.y() < 0) return false;
    auto find = [](const Axis& axis, int pos) {
        int found = -1;
        // The limit of pos + 1 still lets in an item that starts exactly at pos. Hidden items are
        // passed over, since their end is no further than their start.
        ForEachShown(axis, pos + 1, [&](int i, int start, int size) {
            if (pos >= start + size) return true;
            found = i;
            return false;
        });
        return found;
    };
    const int r = find(RowAxis(), point.y());
    const int c = find(ColAxis(), point.x());
    if (r < 0 || c < 0) return false;
    *row = r;
    *col = c;
    return true;
}

// The item whose far edge (the right of a column, the bottom of a row) lies within the grip of
// pos, or -1.
int FlexGrid::BorderAt(const Axis& axis, int pos, int extent) {
    int found = -1;
    ForEachShown(axis, extent + kBorderGrip, [&](int i, int start, int size) {
        const int edge = start + size;
        if (edge > extent + kBorderGrip) return false;
        if (std::abs(pos - edge) > kBorderGrip) return true;
        found = i;
        return false;
    });
    return found;
}

int FlexGrid::ColumnBorderAt(int x, int y) const {
    if (y >= FixedHeight()) return -1;
    return BorderAt(ColAxis(), x, viewport()->width());
}

int FlexGrid::RowBorderAt(int x, int y) const {
    if (x >= FixedWidth()) return -1;
    return BorderAt(RowAxis(), y, viewport()->height());
}

// Text and formats --------------------------------------------------------------------------

QString FlexGrid::Text() const {
    return At(row_, col_).text;
}

void FlexGrid::SetText(const QString& text) {
    ForTargetCells([&](Cell& cell) { cell.text = text; });
}

QString FlexGrid::TextMatrix(int row, int col) const {
    CheckCell(row, col);
    return At(row, col).text;
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    CheckCell(row, col);
    QString& shown = At(row, col).text;
    // Writing the same text again costs no repaint, which helps code that refills a whole sheet; a
    // new text repaints its own cell alone.
    if (shown == text) return;
    shown = text;
    ChangedCell(row, col);
}

int32_t FlexGrid::CellBackColor() const {
    return At(row_, col_).backColor;
}
// Colour 0 means that the cell has none of its own: it shows the header colour or the grid's back
// colour. The same holds for the text colour, so 0 there gives the grid's text colour and not
// necessarily black.
void FlexGrid::SetCellBackColor(int32_t colour) {
    ForTargetCells([&](Cell& cell) { cell.backColor = colour; });
}
int32_t FlexGrid::CellForeColor() const {
    return At(row_, col_).foreColor;
}
void FlexGrid::SetCellForeColor(int32_t colour) {
    ForTargetCells([&](Cell& cell) { cell.foreColor = colour; });
}
int FlexGrid::CellAlignment() const {
    return CellAlignmentAt(row_, col_);
}
// A negative value gives the cell back to its column's alignment, as CellAlignmentAt reads it.
void FlexGrid::SetCellAlignment(int alignment) {
    ForTargetCells([&](Cell& cell) { cell.alignment = static_cast<int8_t>(alignment); });
}

QString FlexGrid::CellFontName() const {
    return fonts_[At(row_, col_).font].family();
}
double FlexGrid::CellFontSize() const {
    return fonts_[At(row_, col_).font].pointSizeF();
}
bool FlexGrid::CellFontBold() const {
    return fonts_[At(row_, col_).font].bold();
}
bool FlexGrid::CellFontItalic() const {
    return fonts_[At(row_, col_).font].italic();
}
bool FlexGrid::CellFontUnderline() const {
    return fonts_[At(row_, col_).font].underline();
}
bool FlexGrid::CellFontStrikeThrough() const {
    return fonts_[At(row_, col_).font].strikeOut();
}

void FlexGrid::SetCellFontName(const QString& name) {
    ForTargetCells([&](Cell& cell) {
        // A copy, for two reasons: the entry may be shared with other cells, and FontIndex can
        // grow fonts_, which would leave a reference dangling. Starting from each cell's own font
        // lets a selection of mixed fonts keep its sizes and styles when the name changes; the
        // other font setters work alike.
        QFont font = fonts_[cell.font];
        font.setFamily(name);
        cell.font = FontIndex(font);
    });
}

void FlexGrid::SetCellFontSize(double points) {
    // Written this way round so that NaN is turned away along with zero and negative sizes.
    if (!(points > 0)) return;
    ForTargetCells([&](Cell& cell) {
        QFont font = fonts_[cell.font];
        font.setPointSizeF(points);
        cell.font = FontIndex(font);
    });
}

void FlexGrid::SetCellFontBold(bool on) {
    ForTargetCells([&](Cell& cell) {
        QFont font = fonts_[cell.font];
        font.setBold(on);
        cell.font = FontIndex(font);
    });
}

void FlexGrid::SetCellFontItalic(bool on) {
    ForTargetCells([&](Cell& cell) {
        QFont font = fonts_[cell.font];
        font.setItalic(on);
        cell.font = FontIndex(font);
    });
}

void FlexGrid::SetCellFontUnderline(bool on) {
    ForTargetCells([&](Cell& cell) {
        QFont font = fonts_[cell.font];
        font.setUnderline(on);
        cell.font = FontIndex(font);
    });
}

void FlexGrid::SetCellFontStrikeThrough(bool on) {
    ForTargetCells([&](Cell& cell) {
        QFont font = fonts_[cell.font];
        font.setStrikeOut(on);
        cell.font = FontIndex(font);
    });
}

// Takes the corners in either order, ignores the fill style and may include header cells. Both
// corners are checked first, so an error clears nothing. Text, colours, alignment and font all go
// back to those of a new cell.
void FlexGrid::ClearCells(int row1, int col1, int row2, int col2) {
    CheckCell(row1, col1);
    CheckCell(row2, col2);
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r) {
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c) At(r, c) = Cell{};
    }
    Changed();
}

int32_t FlexGrid::CellBackColorAt(int row, int col) const {
    CheckCell(row, col);
    return At(row, col).backColor;
}

void FlexGrid::SetCellBackColorAt(int row, int col, int32_t colour) {
    CheckCell(row, col);
    At(row, col).backColor = colour;
    ChangedCell(row, col);
}

int32_t FlexGrid::CellForeColorAt(int row, int col) const {
    CheckCell(row, col);
    return At(row, col).foreColor;
}

void FlexGrid::SetCellForeColorAt(int row, int col, int32_t colour) {
    CheckCell(row, col);
    At(row, col).foreColor = colour;
    ChangedCell(row, col);
}

int FlexGrid::CellAlignmentAt(int row, int col) const {
    CheckCell(row, col);
    const int own = At(row, col).alignment;
    // The cell's own alignment wins; a negative one stands for none and gives the column's.
    return own >= 0 ? own : colAlignment_[col];
}

void FlexGrid::SetCellAlignmentAt(int row, int col, int alignment) {
    CheckCell(row, col);
    At(row, col).alignment = static_cast<int8_t>(alignment);
    ChangedCell(row, col);
}

QFont FlexGrid::CellFontAt(int row, int col) const {
    CheckCell(row, col);
    return fonts_[At(row, col).font];
}

void FlexGrid::SetCellFontAt(int row, int col, const QFont& font) {
    CheckCell(row, col);
    At(row, col).font = FontIndex(font);
    ChangedCell(row, col);
}

int FlexGrid::ColAlignment(int col) const {
    CheckCell(0, col);
    return colAlignment_[col];
}

void FlexGrid::SetColAlignment(int col, int alignment) {
    CheckCell(0, col);
    colAlignment_[col] = alignment;
    Changed();
}

// Entry 0 is replaced in place, so the cells without a font of their own follow at once. Its glyph
// table has to go too, or texts would still be drawn with the old glyphs; the table list is empty
// until the first painting. Tables of other entries stay right because those fonts do not change.
void FlexGrid::SetGridFont(const QFont& font) {
    fonts_.front() = font;
    if (!glyphTables_.empty()) glyphTables_.front().reset();
    Changed();
}

void FlexGrid::SetFontName(const QString& name) {
    QFont font = GridFont();
    font.setFamily(name);
    SetGridFont(font);
}

void FlexGrid::SetBackColor(int32_t colour) {
    backColor_ = colour;
    Changed();
}

void FlexGrid::SetForeColor(int32_t colour) {
    foreColor_ = colour;
    Changed();
}

// Painting ----------------------------------------------------------------------------------

void FlexGrid::Refresh() {
    // Paints before returning, unlike the queued update in Changed, so code that keeps the event
    // loop waiting can still show its progress.
    viewport()->repaint();
}

void FlexGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    // Only the cells that meet the area to repaint are painted (a changed text repaints its
    // own cell alone); the painter is clipped to it.
    const QRect exposed = event->rect();
    painter.fillRect(exposed, ColourOf(backColor_));

    struct Span {
        int index;
        int start;
        int size;
    };
    auto spans = [](const Axis& axis, int limit) {
        std::vector<Span> result;
        ForEachShown(axis, limit, [&](int i, int start, int size) {
            result.push_back({i, start, size});
            return true;
        });
        return result;
    };
    // The whole view is measured even for a small repaint, since each start depends on the items
    // before it and the lines below need the last ones.
    const std::vector<Span> rows = spans(RowAxis(), area.height());
    const std::vector<Span> cols = spans(ColAxis(), area.width());

    // PaintCell counts on the grid font being set and puts it back after a cell with another font.
    painter.setFont(fonts_.front());
    const auto meets = [](const Span& span, int from, int to) {
        // The far bound of a QRect is its last pixel, that of a span the pixel after it. A row
        // from 20 with size 10 ends at 29, so an area that begins at 30 leaves it out: 20 + 10 >
        // 30 is false.
        return span.start <= to && span.start + span.size > from;
    };
    for (const Span& r : rows) {
        if (!meets(r, exposed.top(), exposed.bottom())) continue;
        for (const Span& c : cols) {
            if (!meets(c, exposed.left(), exposed.right())) continue;
            PaintCell(painter, r.index, c.index, QRect(c.start, r.start, c.size, r.size));
        }
    }
    if (!rows.empty() && !cols.empty()) {
        const int right = cols.back().start + cols.back().size - 1;
        const int bottom = rows.back().start + rows.back().size - 1;
        // one-pixel rectangles: far faster than long lines on the raster engine
        const QColor line = ColourOf(kGridLine);
        // Lines take the last pixel of each row and column and are drawn after the cells, whose
        // backgrounds would cover them. They end with the last item shown, not at the view's edge.
        for (const Span& r : rows) painter.fillRect(0, r.start + r.size - 1, right + 1, 1, line);
        for (const Span& c : cols) painter.fillRect(c.start + c.size - 1, 0, 1, bottom + 1, line);
        const QColor fixedLine = ColourOf(kFixedLine);
        if (fixedRows_ > 0) painter.fillRect(0, FixedHeight() - 1, right + 1, 1, fixedLine);
        if (fixedCols_ > 0) painter.fillRect(FixedWidth() - 1, 0, 1, bottom + 1, fixedLine);
    }
    // The frame would be misplaced for a current cell that is in a header or scrolled off, so none
    // is drawn then.
    if (row_ >= fixedRows_ && col_ >= fixedCols_ && row_ >= topRow_ && col_ >= leftCol_) {
        const QRect current(ColX(col_), RowY(row_), ColWidthPx(col_), RowHeightPx(row_));
        painter.setPen(QPen(hasFocus() ? Qt::black : Qt::darkGray, 1, Qt::SolidLine));
        // A one-pixel pen draws a rectangle one pixel wider than its width. A cell 50 wide gives
        // 48, drawn over 49 pixels, and leaves the last one to the grid line.
        painter.drawRect(current.adjusted(0, 0, -2, -2));
    }
}

void FlexGrid::PaintCell(QPainter& painter, int row, int col, const QRect& rect) const {
    const Cell& cell = At(row, col);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    // The current cell stays unhighlighted inside a selection, so that it can be told apart;
    // header cells are not highlighted either.
    const bool highlighted = !fixed && IsSelected(row, col) && !(row == row_ && col == col_);
    // The highlight goes before the cell's own colour, and that before the header colour. A plain
    // data cell is not filled, as paintEvent has already laid down the back colour.
    if (highlighted) {
        painter.fillRect(rect, palette().color(QPalette::Highlight));
    } else if (cell.backColor != 0) {
        painter.fillRect(rect, ColourOf(cell.backColor));
    } else if (fixed) {
        painter.fillRect(rect, ColourOf(kFixedBack));
    }
    if (cell.text.isEmpty()) return;
    QColor ink = cell.foreColor != 0 ? ColourOf(cell.foreColor) : ColourOf(foreColor_);
    if (highlighted) ink = palette().color(QPalette::HighlightedText);
    painter.setPen(ink);
    if (cell.font != 0) painter.setFont(fonts_[cell.font]);
    const int own = cell.alignment >= 0 ? cell.alignment : colAlignment_[col];
    // Leaves the margin on both sides and the last pixel for the grid line: in a cell with pixels
    // 0 to 49 the text has 3 to 45, with 46 to 48 as margin and 49 as line.
    DrawCellText(painter, cell.font, rect.adjusted(kTextMargin, 0, -kTextMargin - 1, -1),
                 QtAlignment(own, cell.text), cell.text);
    if (cell.font != 0) painter.setFont(fonts_.front());
}

// Glyphs and advances of the first 256 characters in one font, so that cell texts are drawn
// as glyph runs without shaping: several times faster than drawText when a whole sheet is
// repainted. Texts with other characters, or characters the font lacks, go through drawText.
// Underline and strikethrough are drawn as lines of their own: a glyph run's decorations land
// off their text when the painter is translated (a grid that does not sit at its window's
// origin).
struct FlexGrid::GlyphTable {
    QRawFont raw;
    std::array<quint32, 256> glyphs{};
    std::array<qreal, 256> advances{};
    bool underline = false;
    bool strikeOut = false;
    qreal underlinePos = 0;  // below the baseline
    qreal strikeOutPos = 0;  // above the baseline
    qreal lineWidth = 1;
};

// Builds a font's table when a cell is first drawn with it and keeps it for later paintings. The
// tables are held by pointer, so a reference handed out stays good when the list grows.
const FlexGrid::GlyphTable& FlexGrid::GlyphsFor(uint16_t font) const {
    if (glyphTables_.size() < fonts_.size()) glyphTables_.resize(fonts_.size());
    std::unique_ptr<GlyphTable>& table = glyphTables_[font];
    if (!table) {
        table = std::make_unique<GlyphTable>();
        table->raw = QRawFont::fromFont(fonts_[font]);
        table->underline = fonts_[font].underline();
        table->strikeOut = fonts_[font].strikeOut();
        const QFontMetricsF metrics(fonts_[font]);
        table->underlinePos = metrics.underlinePos();
        table->strikeOutPos = metrics.strikeOutPos();
        table->lineWidth = std::max<qreal>(1.0, std::round(metrics.lineWidth()));
        if (table->raw.isValid()) {
            std::array<QChar, 256> chars;
            // The array position is the character code, so a code below 256 looks up its glyph
            // directly. Glyph 0 marks a character the font lacks.
            for (int i = 0; i < 256; ++i) chars[i] = QChar(static_cast<char16_t>(i));
            int count = 256;
            table->raw.glyphIndexesForChars(chars.data(), 256, table->glyphs.data(), &count);
            std::array<QPointF, 256> advances;
            table->raw.advancesForGlyphIndexes(table->glyphs.data(), advances.data(), 256);
            for (int i = 0; i < 256; ++i) table->advances[i] = advances[i].x();
        }
    }
    return *table;
}

void FlexGrid::DrawCellText(QPainter& painter, uint16_t font, const QRect& box,
                            Qt::Alignment alignment, const QString& text) const {
    const GlyphTable& table = GlyphsFor(font);
    // One character that can't be drawn simply sends the whole text to drawText: "12 €" goes there
    // because the euro sign is U+20AC. The same pass adds up the width that right and centred
    // texts need.
    bool simple = table.raw.isValid();
    qreal width = 0;
    for (qsizetype i = 0; simple && i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        simple = code < 256 && table.glyphs[code] != 0;
        if (simple) width += table.advances[code];
    }
    if (!simple) {
        painter.drawText(box, alignment | Qt::TextSingleLine, text);
        return;
    }
    qreal x = box.left();
    if (alignment & Qt::AlignRight) {
        // right() is the last pixel of the box, so the edge itself is one further; bottom() is
        // treated the same way below.
        x = box.right() + 1 - width;
    } else if (alignment & Qt::AlignHCenter) {
        x = box.left() + (box.width() - width) / 2;
    }
    const qreal ascent = table.raw.ascent();
    const qreal height = ascent + table.raw.descent();
    // y is the baseline. In a box 20 high, with ascent 11 and descent 3, the text is 14 high and
    // the baseline lies (20 - 14) / 2 + 11 = 14 below the top.
    qreal y = box.top() + (box.height() - height) / 2 + ascent;
    if (alignment & Qt::AlignTop) {
        y = box.top() + ascent;
    } else if (alignment & Qt::AlignBottom) {
        y = box.bottom() + 1 - table.raw.descent();
    }
    // The buffers are reused from cell to cell: the run that shares them is gone by then.
    glyphBuffer_.resize(text.size());
    positionBuffer_.resize(text.size());
    qreal pen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        glyphBuffer_[i] = table.glyphs[code];
        // Positions count from the start of the text; drawGlyphRun adds the place of the baseline
        // in the cell.
        positionBuffer_[i] = QPointF(pen, 0);
        pen += table.advances[code];
    }
    QGlyphRun run;
    run.setRawFont(table.raw);
    run.setGlyphIndexes(glyphBuffer_);
    run.setPositions(positionBuffer_);
    // Clipping, with its save and restore, is kept for texts that run out of the box. A
    // right-aligned text too wide for it starts left of the box, hence the test at both ends.
    const bool fits = x >= box.left() && x + width <= box.right() + 1 && height <= box.height();
    if (!fits) {
        painter.save();
        painter.setClipRect(box);
    }
    painter.drawGlyphRun(QPointF(x, y), run);
    const QColor ink = painter.pen().color();
    if (table.underline) {
        painter.fillRect(QRectF(x, std::round(y + table.underlinePos), width, table.lineWidth),
                         ink);
    }
    if (table.strikeOut) {
        painter.fillRect(QRectF(x, std::round(y - table.strikeOutPos), width, table.lineWidth),
                         ink);
    }
    if (!fits) painter.restore();
}

void FlexGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Mouse -------------------------------------------------------------------------------------

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // Borders are tried before cells, because the grip reaches a few pixels into the cells on both
    // sides.
    if (const int c = ColumnBorderAt(at.x(), at.y()); c >= 0) {
        drag_ = Drag::ColumnSize;
        dragIndex_ = c;
        dragOrigin_ = at.x();
        // The size at the press is kept, and each move works from it and the whole distance, so
        // roundings do not add up during the drag.
        dragStartSize_ = colWidthTw_[c];
        return;
    }
    if (const int r = RowBorderAt(at.x(), at.y()); r >= 0) {
        drag_ = Drag::RowSize;
        dragIndex_ = r;
        dragOrigin_ = at.y();
        dragStartSize_ = rowHeightTw_[r];
        return;
    }
    int row = 0;
    int col = 0;
    if (!CellAtPoint(at, &row, &col)) return;
    QPointer<FlexGrid> alive(this);
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // Set before the signals are raised, so that it stands for a press on any cell, header or
    // data; the release turns it into a Click.
    drag_ = Drag::Select;
    // A press on a header selects whole rows or columns, and moving the mouse afterwards leaves
    // that selection alone.
    dragFromCell_ = row >= fixedRows_ && col >= fixedCols_;
    if (row < fixedRows_ && col < fixedCols_) {
        MoveTo(fixedRows_, fixedCols_);
        if (alive) ExtendTo(rows_ - 1, cols_ - 1);
    } else if (row < fixedRows_) {
        // With Shift the current cell stays where it is: from (3, 2), a Shift click on the header
        // of column 5 selects columns 2 to 5 from row 3 to the last. Row headers below do the same
        // across.
        if (!extend) MoveTo(fixedRows_, col);
        if (alive) ExtendTo(rows_ - 1, col);
    } else if (col < fixedCols_) {
        if (!extend) MoveTo(row, fixedCols_);
        if (alive) ExtendTo(row, cols_ - 1);
    } else {
        if (extend) {
            ExtendTo(row, col);
        } else {
            MoveTo(row, col);
        }
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    switch (drag_) {
        case Drag::ColumnSize:
            colWidthTw_[dragIndex_] =
                std::max(0, dragStartSize_ + (at.x() - dragOrigin_) * kTwipsPerPixel);
            UpdateScrollBars();
            Changed();
            return;
        case Drag::RowSize:
            rowHeightTw_[dragIndex_] =
                std::max(0, dragStartSize_ + (at.y() - dragOrigin_) * kTwipsPerPixel);
            UpdateScrollBars();
            Changed();
            return;
        case Drag::Select:
            if (dragFromCell_ && (event->buttons() & Qt::LeftButton)) DragSelectionTo(at);
            return;
        case Drag::None: {
            const bool onColumn = ColumnBorderAt(at.x(), at.y()) >= 0;
            const bool onRow = !onColumn && RowBorderAt(at.x(), at.y()) >= 0;
            if (onColumn) {
                viewport()->setCursor(Qt::SplitHCursor);
            } else if (onRow) {
                viewport()->setCursor(Qt::SplitVCursor);
            } else {
                viewport()->unsetCursor();
            }
            return;
        }
    }
}

// Extends a dragged selection to the cell under the point; beyond an edge of the data cells
// (over a header, or outside the grid) the next row or column past that edge is taken and
// scrolled into view.
void FlexGrid::DragSelectionTo(const QPoint& at) {
    // Brings a point outside the view to its nearest pixel, so that a cell can be found there;
    // which side it left by is read from the original point below.
    const QPoint inside(std::clamp(at.x(), 0, std::max(0, viewport()->width() - 1)),
                        std::clamp(at.y(), 0, std::max(0, viewport()->height() - 1)));
    int row = 0;
    int col = 0;
    // Over empty space past the last row or column the selection stays as it is.
    if (!CellAtPoint(inside, &row, &col)) return;
    // With top row 5, a pointer over the header takes row 4, and ScrollIntoView then brings it in,
    // so each further move scrolls one row. At the first data row the clamp below holds it there.
    // Columns work alike.
    if (row < fixedRows_) row = topRow_ - 1;
    if (at.y() >= viewport()->height()) ++row;
    if (col < fixedCols_) col = leftCol_ - 1;
    if (at.x() >= viewport()->width()) ++col;
    row = std::clamp(row, fixedRows_, rows_ - 1);
    col = std::clamp(col, fixedCols_, cols_ - 1);
    ExtendTo(row, col);
    ScrollIntoView(row, col);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A press that resized a row or column, or hit empty space, gives no Click. The drag is ended
    // before the signal, so that a handler which opens a message does not leave the selection
    // following the mouse.
    const bool clicked = drag_ == Drag::Select;
    drag_ = Drag::None;
    if (clicked) emit Click();
}

// Keyboard and focus ------------------------------------------------------------------------

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    QPointer<FlexGrid> alive(this);
    int keyCode = VirtualKey(event->key());
    if (keyCode != 0) {
        emit KeyDown(keyCode, ShiftState(event->modifiers()));
        if (!alive) return;
        NavigateByKey(keyCode, event->modifiers() & Qt::ShiftModifier,
                      event->modifiers() & Qt::ControlModifier);
        if (!alive) return;
    }
    const QString text = event->text();
    if (text.isEmpty()) return;
    // Control characters (Backspace, Enter, Esc) and every printable one, beyond U+00FF too;
    // not the DEL that some keyboards give the Delete key.
    const char32_t code = text.toUcs4().front();
    if (code < 32 || (code != 127 && QChar::isPrint(code))) {
        int keyAscii = static_cast<int>(code);
        emit KeyPress(keyAscii);
    }
}

// With Shift the step starts from the far end of the selection, otherwise from the current cell.
// The key numbers are those VirtualKey gives: 37 to 40 for left, up, right and down, 33 and 34 for
// the page keys, 35 for End and 36 for Home.
void FlexGrid::NavigateByKey(int keyCode, bool extend, bool control) {
    const int fromRow = extend ? rowSel_ : row_;
    const int fromCol = extend ? colSel_ : col_;
    // A page is the number of rows from MaxTopRow to the last: with 100 rows and a greatest top
    // row of 80 it is 20.
    const int page = std::max(1, rows_ - MaxTopRow());
    int row = fromRow;
    int col = fromCol;
    switch (keyCode) {
        case 37:
            col -= 1;
            break;
        case 38:
            row -= 1;
            break;
        case 39:
            col += 1;
            break;
        case 40:
            row += 1;
            break;
        case 33:
            row -= page;
            break;
        case 34:
            row += page;
            break;
        case 36:
            col = fixedCols_;
            if (control) row = fixedRows_;
            break;
        case 35:
            col = cols_ - 1;
            if (control) row = rows_ - 1;
            break;
        default:
            // Other keys leave before the scrolling below, so typing does not bring a current cell
            // that was scrolled away back into view.
            return;
    }
    // A step past an edge stays at the edge, so Up in the first data row does not enter the
    // header.
    row = std::clamp(row, fixedRows_, rows_ - 1);
    col = std::clamp(col, fixedCols_, cols_ - 1);
    if (extend) {
        ExtendTo(row, col);
    } else {
        MoveTo(row, col);
    }
    ScrollIntoView(row, col);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    ChangedCell(row_, col_);  // the current cell's frame shows the focus
    emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // paintEvent draws the frame grey once the focus is gone, so the current cell alone needs
    // repainting.
    ChangedCell(row_, col_);
    emit LostFocus();
}
