/*
 * Builds the range part of the print dialog, fills its number boxes from the owner's card table
 * and starts the owner's printing. Showing the dialog or clicking a choice runs
 * UpdateRangeControls, which needs the owner, so SetFormOwner belongs before the first showing;
 * otherwise the boxes are not filled. The range leaves here as plain text, to be resolved when the
 * cards are printed.
 */
#include "cards/windows/frmRecordiaPrint.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cards/windows/frmRecordia.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/SharedFunctions.h"

frmRecordiaPrint::frmRecordiaPrint(QWidget* parent) : PrintDialog(1011, false, parent) {
    fmeRange = General::Tagged(new QGroupBox(this), 911);
    auto* grid = new QGridLayout(fmeRange);
    const int captions[2] = {912, 913};
    for (int i = 0; i < 2; ++i) {
        optRange[i] = General::Tagged(new QRadioButton(fmeRange), captions[i]);
        grid->addWidget(optRange[i], i, 0, 1, 4);
        lblRange[i] = General::Tagged(new QLabel(fmeRange), 914 + i);
        lblRange[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtRange[i] = new LimitedLineEdit(5, fmeRange);
        txtRange[i]->setAlignment(Qt::AlignCenter);
        txtRange[i]->setMaximumWidth(60);
        // Digits only, typed, pasted or dropped.
        txtRange[i]->SetKeyFilter([](char16_t typed) -> char16_t {
            // Higher characters are refused before the cast, which would turn 0xFF11 into -239.
            if (typed >= 0x80) return 0;
            return static_cast<char16_t>(
                General::FilterKey(static_cast<int16_t>(typed), QStringLiteral("N")));
        });
        // Row 2 alternates label and box over four columns, which is why each choice above spans
        // four.
        grid->addWidget(lblRange[i], 2, 2 * i);
        grid->addWidget(txtRange[i], 2, 2 * i + 1);
        connect(optRange[i], &QRadioButton::clicked, this,
                [this] { RunGuarded(this, [this] { UpdateRangeControls(); }); });
    }
    // setChecked does not emit clicked, so the boxes stay unfilled until showEvent.
    optRange[0]->setChecked(true);
    OptionsLayout()->addWidget(fmeRange);
    Form_Load();
    // Cancel unloads the dialog, whoever holds it.
    connect(this, &PrintDialog::Unloaded, this, &QObject::deleteLater);
}

frmRecordiaPrint::~frmRecordiaPrint() {
    // Connections are cut while the members still exist, as the children are destroyed only later.
    General::DisconnectChildren(*this);
}

void frmRecordiaPrint::SetFormOwner(frmRecordia* owner) {
    owner_ = owner;
    PrintDialog::SetFormOwner(owner);
}

CardPrintRange frmRecordiaPrint::Range() const {
    return {optRange[0]->isChecked(), txtRange[0]->text(), txtRange[1]->text()};
}

void frmRecordiaPrint::showEvent(QShowEvent* event) {
    PrintDialog::showEvent(event);
    UpdateRangeControls();
}

void frmRecordiaPrint::UpdateRangeControls() {
    const bool selection = optRange[1]->isChecked();
    for (int i = 0; i < 2; ++i) {
        txtRange[i]->setEnabled(selection);
        lblRange[i]->setEnabled(selection);
    }
    const jet::Recordset* cards = owner_ ? owner_->MainTable() : nullptr;
    if (cards == nullptr) return;
    if (!selection) {
        // Positions count from 0 and card numbers from 1: position 4 puts 5 in both boxes.
        const QString shown = QString::number(cards->AbsolutePosition() + 1);
        for (LimitedLineEdit* box : txtRange) box->setText(shown);
    } else {
        // A selection starts as the whole file: with 120 cards, 1 to 120.
        txtRange[0]->setText(QStringLiteral("1"));
        txtRange[1]->setText(QString::number(cards->RecordCount()));
        txtRange[0]->setFocus();
        txtRange[0]->selectAll();
    }
}

void frmRecordiaPrint::PrintOwner() {
    // The QPointer is null once the window is gone, and then nothing is printed.
    if (frmRecordia* owner = owner_) {
        const CardPrintRange range = Range();
        RunGuarded(owner, [owner, &range] { owner->PrintCards(range); });
    }
}
