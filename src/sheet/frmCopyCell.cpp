#include "sheet/frmCopyCell.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/FlexGrid.h"
#include "platform/HandlerGuard.h"
#include "platform/InterfaceTexts.h"
#include "platform/MessageBox.h"
#include "sheet/CellRef.h"
#include "sheet/frmGridora.h"

namespace {

constexpr int kWidthTwips = 3840;
constexpr int kHeightTwips = 1815;
constexpr int kCopyCellButton = 9;

}  // namespace

frmCopyCell::frmCopyCell(frmGridora* owner)
    : QWidget(owner,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      owner_(owner) {
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kWidthTwips / FlexGrid::kTwipsPerPixel, kHeightTwips / FlexGrid::kTwipsPerPixel);
    lblInstructions = new QLabel(this);
    lblInstructions->setFrameShape(QFrame::Box);
    lblInstructions->setAlignment(Qt::AlignCenter);
    lblInstructions->setWordWrap(true);
    auto* cells = new QGridLayout;
    const char* const tags[] = {"914", "915"};
    for (int i = 0; i < 2; ++i) {
        Label[i] = new QLabel(this);
        General::SetTag(Label[i], QString::fromLatin1(tags[i]));
        lblCell[i] = new QLabel(this);
        lblCell[i]->setFrameShape(QFrame::Box);
        lblCell[i]->setAlignment(Qt::AlignCenter);
        cells->addWidget(Label[i], 0, 2 * i);
        cells->addWidget(lblCell[i], 0, 2 * i + 1);
    }
    cmdOK = new QPushButton(this);
    General::SetTag(cmdOK, QStringLiteral("1000"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    General::SetTag(cmdCancel, QStringLiteral("1001"));
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(cmdOK);
    closing->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstructions, 1);
    layout->addLayout(cells);
    layout->addLayout(closing);

    connect(cmdOK, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdCancel_Click(); }); });
}

void frmCopyCell::ShowWindow() {
    if (!loaded_) Form_Load();
    if (!isVisible() && owner_ != nullptr) {
        const QWidget* centre = owner_->window();
        move(centre->mapToGlobal(centre->rect().center()) - rect().center());
    }
    show();
    raise();
}

void frmCopyCell::Unload() {
    if (!loaded_) return;
    hide();
    Form_Unload();
}

void frmCopyCell::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_Unload();
}

void frmCopyCell::Form_Load() {
    loaded_ = true;
    setWindowTitle(General::LoadResText(1259));
    General::ApplyTagCaptions(this);
    lblInstructions->setText(General::LoadResText(1401));
    for (QLabel* cell : lblCell) cell->clear();
    cmdOK->setEnabled(false);
}

void frmCopyCell::Form_Unload() {
    loaded_ = false;
    if (owner_ != nullptr) owner_->SetToolbarButtonPressed(kCopyCellButton, false);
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
    if (clicked.Row != first.Row && clicked.Col != first.Col) {
        MessageBox::Show(this, General::LoadResText(1404), MessageBox::kExclamation);
        return;
    }
    lblCell[1]->setText(name);
    cmdOK->setEnabled(true);
    cmdOK->setFocus();
    lblInstructions->setText(General::LoadResText(1403));
}

void frmCopyCell::cmdOK_Click() {
    const CellRef start = ParseCellRef(lblCell[0]->text());
    const CellRef end = ParseCellRef(lblCell[1]->text());
    if (owner_ != nullptr) owner_->CopyCellToRange(start, end);
    Unload();
}

void frmCopyCell::cmdCancel_Click() {
    Unload();
}
