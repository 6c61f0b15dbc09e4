#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// A grid of text cells with one block of fixed (header) rows at the top and fixed columns at
// the left, a current cell (Row, Col) and a rectangular selection whose other corner is
// (RowSel, ColSel). Sizes and positions are in twips (15 to a pixel at the 96-dpi reference);
// colours are colour references (red in the low byte) where 0 means the grid's own default.
//
// Moving the current cell, by the user or by the program (SetRow, SetCol), raises LeaveCell
// while Row and Col still name the old cell, then EnterCell for the new one. MoveQuietly and
// the ...At accessors reach any cell without moving the current cell or raising events, for
// program walks over many cells.
//
// Cell alignment codes: 0-8 are left/centre/right (by threes) and top/centre/bottom; the ones
// in common use are 1 left, 4 centred, 7 right (all vertically centred) and 9 general (text
// left, numbers right). A cell with no alignment of its own follows its column's.
class FlexGrid : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kAlignLeftCentre = 1;
    static constexpr int kAlignCentre = 4;
    static constexpr int kAlignRightCentre = 7;
    static constexpr int kAlignGeneral = 9;

    FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // Grows or shrinks the grid (at least one row or column more than the fixed ones); the
    // cells kept keep their contents and formats. A current cell or selection corner that
    // falls outside moves quietly to the nearest cell left.
    void SetRows(int rows);
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    int FixedCols() const { return fixedCols_; }

    // The current cell. Setting either moves the current cell (LeaveCell, then EnterCell),
    // collapses the selection onto it and scrolls it into view; an unchanged value does nothing.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    // The other corner of the selection; it may lie above or left of the current cell.
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    void SetRowSel(int row);
    void SetColSel(int col);
    // Current cell and selection corner set at once, without LeaveCell or EnterCell.
    void MoveQuietly(int row, int col);

    // First non-fixed row and column in view.
    int TopRow() const { return topRow_; }
    int LeftCol() const { return leftCol_; }
    void SetTopRow(int row);
    void SetLeftCol(int col);

    // 0: text and cell formats set through the current-cell properties change the current
    // cell only; 1: they change every cell of the selection.
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style) { fillStyle_ = style; }

    QString Text() const;
    void SetText(const QString& text);
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    // The current cell's rectangle in the grid's client area, in twips.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Formats of the current cell (read), of the current cell or the selection (write).
    int32_t CellBackColor() const;
    void SetCellBackColor(int32_t colour);
    int32_t CellForeColor() const;
    void SetCellForeColor(int32_t colour);
    int CellAlignment() const;
    void SetCellAlignment(int alignment);
    QString CellFontName() const;
    void SetCellFontName(const QString& name);
    double CellFontSize() const;
    void SetCellFontSize(double points);
    bool CellFontBold() const;
    void SetCellFontBold(bool on);
    bool CellFontItalic() const;
    void SetCellFontItalic(bool on);
    bool CellFontUnderline() const;
    void SetCellFontUnderline(bool on);
    bool CellFontStrikeThrough() const;
    void SetCellFontStrikeThrough(bool on);

    // Empties the cells of the rectangle from (row1, col1) to (row2, col2), corners in any
    // order: no text, the grid's colours and font, the column's alignment. Quiet, like the
    // other by-index accessors.
    void ClearCells(int row1, int col1, int row2, int col2);

    // The same formats of any cell by index.
    int32_t CellBackColorAt(int row, int col) const;
    void SetCellBackColorAt(int row, int col, int32_t colour);
    int32_t CellForeColorAt(int row, int col) const;
    void SetCellForeColorAt(int row, int col, int32_t colour);
    int CellAlignmentAt(int row, int col) const;
    void SetCellAlignmentAt(int row, int col, int alignment);
    QFont CellFontAt(int row, int col) const;
    void SetCellFontAt(int row, int col, const QFont& font);

    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // Column widths and row heights in twips; -1 restores the standard size.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    // Left (top) edge of a column (row) in the client area, in twips, at the present scroll.
    int ColPos(int col) const;
    int RowPos(int row) const;
    // The standard sizes, in twips.
    static constexpr int kStandardColWidth = 1200;
    static constexpr int kStandardRowHeight = 300;

    // Grid-wide defaults: the font of cells without one of their own, and colours.
    QFont GridFont() const { return fonts_.front(); }
    void SetGridFont(const QFont& font);
    QString FontName() const { return GridFont().family(); }
    void SetFontName(const QString& name);
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t colour);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t colour);

    // The cell under a point of the client area; false when there is none.
    bool CellAtPoint(const QPoint& point, int* row, int* col) const;

    // Repaints now.
    void Refresh();

  signals:
    void Click();
    // Key codes of the runtime (the virtual-key numbers); shift: 1 Shift, 2 Ctrl, 4 Alt.
    // A handler that sets keyCode (keyAscii) to 0 cancels the key. KeyPress gives the code
    // point of a typed character: a control character or any printable one, also above 255.
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void EnterCell();
    void LeaveCell();
    void SelChange();
    void Scroll();
    void GotFocus();
    void LostFocus();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    struct Cell {
        QString text;
        int32_t backColor = 0;
        int32_t foreColor = 0;
        int8_t alignment = -1;  // -1: the column's
        uint16_t font = 0;      // index into fonts_; 0 is the grid font
    };
    enum class Drag { None, Select, ColumnSize, RowSize };

    Cell& At(int row, int col) { return cells_[static_cast<size_t>(row) * cols_ + col]; }
    const Cell& At(int row, int col) const {
        return cells_[static_cast<size_t>(row) * cols_ + col];
    }
    bool Valid(int row, int col) const;
    void CheckCell(int row, int col) const;
    uint16_t FontIndex(const QFont& font);

    // Calls change for the current cell, or for every selected cell under FillStyle 1.
    template <typename Change>
    void ForTargetCells(Change change);

    void MoveTo(int row, int col);
    void ExtendTo(int row, int col);
    void ScrollIntoView(int row, int col);
    void DragSelectionTo(const QPoint& at);
    void SetScroll(int topRow, int leftCol);
    void UpdateScrollBars();
    // One direction of the grid as laid out: the fixed items from the edge, then the scrolled
    // ones from the first in view. Pixel edges come from the running sum of twips, so rounding
    // never builds up along the grid.
    struct Axis {
        const std::vector<int>& twips;
        int fixed;
        int first;
    };
    Axis ColAxis() const { return {colWidthTw_, fixedCols_, leftCol_}; }
    Axis RowAxis() const { return {rowHeightTw_, fixedRows_, topRow_}; }
    // Twips from the viewport's edge to item i's near edge (negative for one scrolled off).
    static int64_t OffsetTwips(const Axis& axis, int i);
    static int EdgePx(const Axis& axis, int i);
    static int SizePx(const Axis& axis, int i);
    // Calls visit(item, start, size) in pixels for each item shown before limit, in order, while
    // it returns true.
    template <typename Visit>
    static void ForEachShown(const Axis& axis, int limit, Visit&& visit);
    static int MaxFirst(const Axis& axis, int room);
    static int BorderAt(const Axis& axis, int pos, int extent);
    int MaxTopRow() const;
    int MaxLeftCol() const;
    int ColX(int col) const;  // pixels in the viewport
    int RowY(int row) const;
    int ColWidthPx(int col) const;
    int RowHeightPx(int row) const;
    int FixedWidth() const;
    int FixedHeight() const;
    int ColumnBorderAt(int x, int y) const;  // column whose right border is at x, or -1
    int RowBorderAt(int x, int y) const;
    bool IsSelected(int row, int col) const;
    void PaintCell(QPainter& painter, int row, int col, const QRect& rect) const;
    struct GlyphTable;
    const GlyphTable& GlyphsFor(uint16_t font) const;
    void DrawCellText(QPainter& painter, uint16_t font, const QRect& box, Qt::Alignment alignment,
                      const QString& text) const;
    void NavigateByKey(int key, bool extend, bool control);
    void Changed();
    // Repaints the one cell, when any of it is shown.
    void ChangedCell(int row, int col);
    // The cell's rectangle in the viewport; empty when no part of it is shown.
    QRect ShownCellRect(int row, int col) const;
    void Reshape(int rows, int cols);

    int rows_;
    int cols_;
    int fixedRows_;
    int fixedCols_;
    int row_;
    int col_;
    int rowSel_;
    int colSel_;
    int topRow_;
    int leftCol_;
    int fillStyle_ = 0;
    int32_t backColor_ = 0x00FFFFFF;
    int32_t foreColor_ = 0;
    std::vector<Cell> cells_;
    // Sizes in twips as set; only drawing rounds them to pixels.
    std::vector<int> colWidthTw_;
    std::vector<int> rowHeightTw_;
    std::vector<int> colAlignment_;
    std::vector<QFont> fonts_;
    mutable std::vector<std::unique_ptr<GlyphTable>> glyphTables_;  // parallel to fonts_
    mutable QList<quint32> glyphBuffer_;
    mutable QList<QPointF> positionBuffer_;
    Drag drag_ = Drag::None;
    int dragIndex_ = -1;
    int dragOrigin_ = 0;
    int dragStartSize_ = 0;
    bool dragFromCell_ = false;
    bool scrolling_ = false;
};
