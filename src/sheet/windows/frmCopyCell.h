#pragma once

#include <array>

#include "sheet/windows/SheetHelperWindow.h"

// The Copy Cell window: a small tool window of its sheet in which the first and last cell of a
// range in one row or one column are clicked; OK copies the sheet's current cell into it.
// Unloading hides the window, forgets the cells and releases the sheet's toolbar button.
class frmCopyCell : public SheetHelperWindow {
    Q_OBJECT

  public:
    explicit frmCopyCell(frmGridora* owner);

    std::array<QLabel*, 2> Label{};
    std::array<QLabel*, 2> lblCell{};

    // A cell of the sheet was clicked (its name, such as A1).
    void Cell_Click(const QString& name);
    void cmdOK_Click() override;

  protected:
    void Form_Load() override;
    QWidget* KeyboardTarget() override;
    // Beside the sheet's remembered cell, clear of its row and its column.
    QPoint OpeningPosition() const override;

  private:
    // The frame's top-left that puts the window diagonally beside the cell (global pixels), so
    // that neither the cell's row nor its column is covered, within the screen where it fits.
    QPoint PositionBeside(const QRect& cell) const;
};
