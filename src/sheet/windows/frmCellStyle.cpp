/*
 * Lets the user choose a background colour and a lock and writes them to the sheet's selection.
 * The constructor builds the controls and ends in Form_Load; SetFormOwner then supplies the sheet
 * and fills the dialog from its current cell. The chosen colour lives in swatchColour_, which
 * SetSwatchColour keeps in step with the swatch on screen. OK and Apply both write through
 * ApplyCellStyle, which does nothing without an owner.
 */
#include "sheet/windows/frmCellStyle.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/model/SheetFormats.h"
#include "sheet/windows/frmGridora.h"

namespace {

constexpr int kColourDialogInitialColour = 1;

QColor ColourOfRef(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace

frmCellStyle::frmCellStyle(QWidget* parent) : QDialog(parent) {
    lblCellColour = new QLabel(this);
    General::SetTag(lblCellColour, QStringLiteral("1301"));
    shpCell = new QFrame(this);
    shpCell->setFrameShape(QFrame::Box);
    shpCell->setMinimumSize(48, 24);
    // Without this the frame would not paint the palette colour that SetSwatchColour gives it.
    shpCell->setAutoFillBackground(true);
    cmdColour = new QPushButton(this);
    General::SetTag(cmdColour, QStringLiteral("1302"));
    chkLockCells = new QCheckBox(this);
    General::SetTag(chkLockCells, QStringLiteral("1303"));
    cmdOK = new QPushButton(this);
    General::SetTag(cmdOK, QStringLiteral("1000"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    General::SetTag(cmdCancel, QStringLiteral("1001"));
    cmdApply = new QPushButton(this);
    General::SetTag(cmdApply, QStringLiteral("1002"));

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(lblCellColour);
    colourRow->addWidget(shpCell);
    colourRow->addWidget(cmdColour);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colourRow);
    layout->addWidget(chkLockCells);
    layout->addLayout(buttons);

    connect(cmdColour, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdColour_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdApply, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdApply_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdCancel_Click(); }); });
    // Comes last because it needs the swatch and the tags set above.
    Form_Load();
}

void frmCellStyle::Form_Load() {
    setWindowTitle(General::LoadResText(1256));
    General::ApplyTagCaptions(this);
    SetSwatchColour(swatchColour_);
}

// The owner must not be null: its grid is read at once.
void frmCellStyle::SetFormOwner(frmGridora* owner) {
    owner_ = owner;
    const FlexGrid& grid = *owner->DataGrid;
    SetSwatchColour(SheetFormats::ShownBackColour(grid.CellBackColor(), grid.BackColor()));
    // The test for a real cell comes first, so that Cells is not asked about a position outside
    // them; the box is then left unchecked.
    const bool locked = SheetModel::IsCell(grid.Row(), grid.Col()) &&
                        owner->Cells.Cell(grid.Row(), grid.Col()).Locked;
    chkLockCells->setChecked(locked);
}

void frmCellStyle::SetSwatchColour(int32_t colour) {
    swatchColour_ = colour;
    QPalette palette = shpCell->palette();
    palette.setColor(QPalette::Window, ColourOfRef(colour));
    shpCell->setPalette(palette);
}

void frmCellStyle::cmdColour_Click() {
    CommonDialog dialog;
    dialog.Flags = kColourDialogInitialColour;
    dialog.Color = swatchColour_;
    // A cancelled colour dialog leaves the swatch as it was.
    if (dialog.ShowColor(this)) SetSwatchColour(dialog.Color);
}

void frmCellStyle::ApplyCellStyle() {
    if (owner_ == nullptr) return;
    FlexGrid& grid = *owner_->DataGrid;
    // This code stands for the grid's own colour. With the whole sheet selected it is kept, so the
    // cells give up their own colours and follow the grid's new one; otherwise the swatch colour
    // is turned into a code for the cells themselves.
    int32_t code = SheetFormats::kGridColour;
    if (owner_->AllCellsSelected()) {
        grid.SetBackColor(swatchColour_);
    } else {
        code = SheetFormats::StoredBackColour(swatchColour_, grid.BackColor());
    }
    const CellRect rect = owner_->SelectionRect();
    // Both ends belong to the selection: Top 2 and Bottom 4 colour rows 2, 3 and 4.
    for (int r = rect.Top; r <= rect.Bottom; ++r) {
        for (int c = rect.Left; c <= rect.Right; ++c) grid.SetCellBackColorAt(r, c, code);
    }
    owner_->SetCellLocked(chkLockCells->isChecked());
}

void frmCellStyle::cmdOK_Click() {
    ApplyCellStyle();
    accept();
    if (owner_ != nullptr) owner_->setFocus();
}

void frmCellStyle::cmdApply_Click() {
    ApplyCellStyle();
}

// Writes nothing, but does not take back what an earlier Apply wrote.
void frmCellStyle::cmdCancel_Click() {
    reject();
    if (owner_ != nullptr) owner_->setFocus();
}
