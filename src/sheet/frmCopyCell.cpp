/*
 * Collects the first and last cell of a range from clicks on the sheet and hands both to the
 * owner's CopyCellToRange. The two lblCell labels are the only store for the choice: Cell_Click
 * writes cell names into them and cmdOK_Click parses them back. Form_Load empties them, and an
 * empty first label is what marks the next click as the first cell.
 */
#include "sheet/frmCopyCell.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/InterfaceTexts.h"
#include "platform/MessageBox.h"
#include "sheet/CellRef.h"
#include "sheet/frmGridora.h"

namespace {

constexpr int kWidthTwips = 3840;
constexpr int kHeightTwips = 1815;
constexpr int kTitleResId = 1259;
constexpr int kCopyCellButton = 9;

}  // namespace

frmCopyCell::frmCopyCell(frmGridora* owner)
    : SheetHelperWindow(owner, kWidthTwips, kHeightTwips, kTitleResId, kCopyCellButton) {
    auto* cells = new QGridLayout;
    const char* const tags[] = {"914", "915"};
    for (int i = 0; i < 2; ++i) {
        Label[i] = new QLabel(this);
        General::SetTag(Label[i], QString::fromLatin1(tags[i]));
        lblCell[i] = new QLabel(this);
        lblCell[i]->setFrameShape(QFrame::Box);
        lblCell[i]->setAlignment(Qt::AlignCenter);
        // Caption and cell box alternate in one row: pair 0 takes grid columns 0 and 1, pair 1
        // takes 2 and 3.
        cells->addWidget(Label[i], 0, 2 * i);
        cells->addWidget(lblCell[i], 0, 2 * i + 1);
    }
    LayOut({cells});
}

void frmCopyCell::Form_Load() {
    lblInstructions->setText(General::LoadResText(1401));
    for (QLabel* cell : lblCell) cell->clear();
    cmdOK->setEnabled(false);
}

// Form_Load leaves cmdOK disabled, and a disabled button cannot take the keyboard focus.
QWidget* frmCopyCell::KeyboardTarget() {
    return cmdCancel;
}

// The first cell, once set, stays; the last cell must share its row or its column.
void frmCopyCell::Cell_Click(const QString& name) {
    if (lblCell[0]->text().isEmpty()) {
        lblCell[0]->setText(name);
        lblInstructions->setText(General::LoadResText(1402));
        raise();
        return;
    }
    const CellRef first = ParseCellRef(lblCell[0]->text());
    const CellRef clicked = ParseCellRef(name);
    // Refused only when both row and column differ: after B2, the cells B7 and E2 pass, while E7
    // brings the message and leaves the labels as they were. B2 itself passes too, giving a range
    // of one cell.
    if (clicked.Row != first.Row && clicked.Col != first.Col) {
        MessageBox::Show(this, General::LoadResText(1404), MessageBox::kExclamation);
        return;
    }
    // A further valid click lands here again and replaces the last cell.
    lblCell[1]->setText(name);
    cmdOK->setEnabled(true);
    cmdOK->setFocus();
    lblInstructions->setText(General::LoadResText(1403));
}

void frmCopyCell::cmdOK_Click() {
    // cmdOK is enabled only once both labels hold a name, which matters because ParseCellRef
    // throws on empty text.
    const CellRef start = ParseCellRef(lblCell[0]->text());
    const CellRef end = ParseCellRef(lblCell[1]->text());
    if (Owner() != nullptr) Owner()->CopyCellToRange(start, end);
    Unload();
}
