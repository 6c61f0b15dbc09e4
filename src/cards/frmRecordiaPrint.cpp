/*
 * Adds a range group to the print dialog: two options and a pair of boxes for card numbers. The
 * constructor builds the controls, and showEvent and each click on an option refill the boxes
 * through UpdateRangeControls. Keys typed into the boxes pass through eventFilter first. The card
 * window given to SetFormOwner supplies the numbers and does the printing, so the boxes are filled
 * only once it is set.
 */
#include "cards/frmRecordiaPrint.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cards/frmRecordia.h"
#include "platform/HandlerGuard.h"
#include "platform/InterfaceTexts.h"
#include "platform/LimitedLineEdit.h"
#include "platform/SharedFunctions.h"
#include "platform/WidgetFunctions.h"
#include "platform/jet/Recordset.h"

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
        txtRange[i]->installEventFilter(this);
        // Row 2 holds both pairs side by side: label and box 0 in columns 0 and 1, label and box 1
        // in columns 2 and 3.
        grid->addWidget(lblRange[i], 2, 2 * i);
        grid->addWidget(txtRange[i], 2, 2 * i + 1);
        // Qt emits clicked for the user's choice but not for setChecked, so the preset below does
        // not fill the boxes; showEvent does.
        connect(optRange[i], &QRadioButton::clicked, this,
                [this] { RunGuarded(this, [this] { UpdateRangeControls(); }); });
    }
    optRange[0]->setChecked(true);
    OptionsLayout()->addWidget(fmeRange);
    Form_Load();
    // Cancel unloads the dialog, whoever holds it.
    connect(this, &PrintDialog::Unloaded, this, &QObject::deleteLater);
}

// Runs while this class's members still exist; the child widgets are deleted later, by the base
// destructors.
frmRecordiaPrint::~frmRecordiaPrint() {
    General::DisconnectChildren(*this);
}

void frmRecordiaPrint::SetFormOwner(frmRecordia* owner) {
    owner_ = owner;
    PrintDialog::SetFormOwner(owner);
}

// Hands over the texts as they stand in the boxes, without converting or checking them; an emptied
// box gives an empty text.
CardPrintRange frmRecordiaPrint::Range() const {
    return {optRange[0]->isChecked(), txtRange[0]->text(), txtRange[1]->text()};
}

void frmRecordiaPrint::showEvent(QShowEvent* event) {
    PrintDialog::showEvent(event);
    UpdateRangeControls();
}

// Overwrites whatever was typed. With option 0 both boxes show the current card, counted from 1:
// position 4 gives 5 and 5. With option 1 they span the whole set, so 12 cards give 1 and 12.
// Without an owner or a card table only the enabled state changes.
void frmRecordiaPrint::UpdateRangeControls() {
    const bool selection = optRange[1]->isChecked();
    for (int i = 0; i < 2; ++i) {
        txtRange[i]->setEnabled(selection);
        lblRange[i]->setEnabled(selection);
    }
    const jet::Recordset* cards = owner_ ? owner_->MainTable() : nullptr;
    if (cards == nullptr) return;
    if (!selection) {
        const QString shown = QString::number(cards->AbsolutePosition() + 1);
        for (LimitedLineEdit* box : txtRange) box->setText(shown);
    } else {
        txtRange[0]->setText(QStringLiteral("1"));
        txtRange[1]->setText(QString::number(cards->RecordCount()));
        txtRange[0]->setFocus();
        txtRange[0]->selectAll();
    }
}

// The range boxes take digits, Backspace and Enter only.
bool frmRecordiaPrint::eventFilter(QObject* watched, QEvent* event) {
    const bool rangeBox = watched == txtRange[0] || watched == txtRange[1];
    if (!rangeBox || event->type() != QEvent::KeyPress)
        return PrintDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts such as Ctrl+C go on to the box unfiltered.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    int16_t keyAscii = 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        keyAscii = 13;
    } else if (key->key() == Qt::Key_Backspace) {
        keyAscii = 8;
    } else if (key->text().size() == 1 && key->text()[0].unicode() < 0x80) {
        keyAscii = static_cast<int16_t>(key->text()[0].unicode());
    } else {
        return false;  // moving the caret, deleting: the box's own
    }
    // Returning true swallows the key, so a key that FilterKey turns into 0 never reaches the box.
    return General::FilterKey(keyAscii, QStringLiteral("N")) == 0;
}

void frmRecordiaPrint::PrintOwner() {
    // The call uses only the local owner and range, nothing of the dialog itself.
    if (frmRecordia* owner = owner_) {
        const CardPrintRange range = Range();
        RunGuarded(owner, [owner, &range] { owner->PrintCards(range); });
    }
}
