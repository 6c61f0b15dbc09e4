/*
 * Lets the user pick a named number format or type a pattern, and writes it to the owning sheet.
 * SetFormOwner has to run first: it keeps the sheet and fills the box from the current cell. OK
 * and Apply share ApplyNumberFormat, which turns the shown text into its stored form and decides
 * between the selected cells and the sheet default. OK then closes the dialog, while Apply leaves
 * it open for another try.
 */
#include "sheet/windows/frmNumberFormat.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/FlexGrid.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/model/SheetFormats.h"
#include "sheet/windows/frmGridora.h"

frmNumberFormat::frmNumberFormat(QWidget* parent) : QDialog(parent) {
    Frame1 = new QGroupBox(this);
    General::SetTag(Frame1, QStringLiteral("1257"));
    lblInstructions = new QLabel(Frame1);
    lblInstructions->setWordWrap(true);
    General::SetTag(lblInstructions, QStringLiteral("1801"));
    cmbNumberFormat = new QComboBox(Frame1);
    cmbNumberFormat->setEditable(true);
    // Keeps a typed pattern out of the list when Enter is pressed, so that the list holds just the
    // offered formats.
    cmbNumberFormat->setInsertPolicy(QComboBox::NoInsert);
    cmbNumberFormat->addItems(SheetFormats::OfferedNumberFormats());
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(lblInstructions);
    frameLayout->addWidget(cmbNumberFormat);

    cmdOK = new QPushButton(this);
    General::SetTag(cmdOK, QStringLiteral("1000"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    General::SetTag(cmdCancel, QStringLiteral("1001"));
    cmdApply = new QPushButton(this);
    General::SetTag(cmdApply, QStringLiteral("1002"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdApply, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdApply_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdCancel_Click(); }); });
    Form_Load();
}

void frmNumberFormat::Form_Load() {
    setWindowTitle(General::LoadResText(1257));
    General::ApplyTagCaptions(this);
}

// The combo box starts from the current cell's own format; the sheet default is not shown.
void frmNumberFormat::SetFormOwner(frmGridora* owner) {
    owner_ = owner;
    const FlexGrid& grid = *owner->DataGrid;
    // A position that IsCell rejects has no format to read, so the box then shows the same text as
    // for a cell without a format of its own.
    const QString own = SheetModel::IsCell(grid.Row(), grid.Col())
                            ? owner->Cells.Cell(grid.Row(), grid.Col()).NumberFormat
                            : QString();
    cmbNumberFormat->setEditText(SheetFormats::ShownNumberFormat(own));
}

void frmNumberFormat::ApplyNumberFormat() {
    // A QPointer is null before SetFormOwner and again once the sheet window is destroyed; OK then
    // merely closes the dialog.
    if (owner_ == nullptr) return;
    const QString format = SheetFormats::StoredNumberFormat(cmbNumberFormat->currentText());
    if (owner_->AllCellsSelected()) {
        // Emptying the cells' own formats leaves none that differs from the new sheet default.
        owner_->SetCellNumberFormat(QString());
        owner_->SetNumberFormat(format);
    } else {
        owner_->SetCellNumberFormat(format);
    }
}

void frmNumberFormat::cmdOK_Click() {
    ApplyNumberFormat();
    accept();
}

void frmNumberFormat::cmdApply_Click() {
    ApplyNumberFormat();
}

void frmNumberFormat::cmdCancel_Click() {
    reject();
}
