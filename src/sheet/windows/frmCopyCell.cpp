/*
 * Collects the two ends of a range from clicks on the sheet and passes them to CopyCellToRange.
 * The texts of the two lblCell labels are the state: an empty first label means that the first
 * cell is still awaited. Form_Load empties both and disables OK, Cell_Click fills them, and
 * cmdOK_Click reads them back as cell references.
 */
#include "sheet/windows/frmCopyCell.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "platform/controls/MessageBox.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/model/CellRef.h"
#include "sheet/windows/frmGridora.h"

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
        // Caption and cell box alternate: pair 0 takes grid columns 0 and 1, pair 1 takes 2 and 3.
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

// OK is disabled after loading and could not take the keyboard.
QWidget* frmCopyCell::KeyboardTarget() {
    return cmdCancel;
}

QPoint frmCopyCell::OpeningPosition() const {
    const frmGridora* sheet = Owner();
    return PositionBeside(sheet->CellRectOnScreen(sheet->CurRow, sheet->CurCol));
}

QPoint frmCopyCell::PositionBeside(const QRect& cell) const {
    constexpr int kGap = 8;
    // Before its first showing the window system's frame is not known yet: a title bar's room.
    constexpr int kTitleRoom = 32;
    const QSize outer = isVisible() ? frameGeometry().size() : size() + QSize(0, kTitleRoom);
    const QScreen* screen = Owner()->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    // For a cell at (100, 200) of 64 by 17 pixels, right() is 163 and bottom() 216, so the first
    // corner is (171, 224). A frame 256 wide would start at -164 on the left side.
    const int right = cell.right() + kGap;
    const int left = cell.left() - kGap - outer.width();
    const int below = cell.bottom() + kGap;
    const int above = cell.top() - kGap - outer.height();
    for (const QPoint corner :
         {QPoint(right, below), QPoint(left, below), QPoint(right, above), QPoint(left, above)}) {
        // The first corner where the whole frame fits wins; with no screen known, the first one is
        // taken untested.
        if (room.isEmpty() || room.contains(QRect(corner, outer))) return corner;
    }
    return QPoint(right, below);
}

// The first cell, once set, stays; the last cell must share its row or its column.
void frmCopyCell::Cell_Click(const QString& name) {
    if (lblCell[0]->text().isEmpty()) {
        lblCell[0]->setText(name);
        lblInstructions->setText(General::LoadResText(1402));
        // The range runs from this cell along its row or its column: the window keeps clear.
        const CellRef first = ParseCellRef(name);
        if (Owner() != nullptr) {
            move(PositionBeside(Owner()->CellRectOnScreen(first.Row, first.Col)));
        }
        raise();
        return;
    }
    const CellRef first = ParseCellRef(lblCell[0]->text());
    const CellRef clicked = ParseCellRef(name);
    // With B2 first, D2 and B5 are accepted and D5 is refused, which leaves the labels as they
    // were. A further valid click replaces the last cell.
    if (clicked.Row != first.Row && clicked.Col != first.Col) {
        MessageBox::Show(this, General::LoadResText(1404), MessageBox::kExclamation);
        return;
    }
    lblCell[1]->setText(name);
    cmdOK->setEnabled(true);
    lblInstructions->setText(General::LoadResText(1403));
    // The click gave the sheet the keyboard; OK takes it, so that Enter copies.
    TakeKeyboard(cmdOK);
}

// OK is enabled only once both labels are filled, so both names can be parsed. The cells go on in
// the order clicked, which may run upwards or to the left.
void frmCopyCell::cmdOK_Click() {
    const CellRef start = ParseCellRef(lblCell[0]->text());
    const CellRef end = ParseCellRef(lblCell[1]->text());
    if (Owner() != nullptr) Owner()->CopyCellToRange(start, end);
    Unload();
}
