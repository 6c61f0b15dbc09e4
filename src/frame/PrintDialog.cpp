/*
 * Builds the common part of the print dialogs and reacts to the printer list, OK and Cancel. The
 * constructor gives the controls only Tag numbers; Form_Load later applies the captions, fills the
 * printer list and settles the tab order, so it has to run after a derived dialog has put its own
 * controls into the options layout. OK hands the printing to the derived class through PrintOwner.
 */
#include "frame/PrintDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/printing/Printer.h"
#include "platform/printing/PrintingFunctions.h"
#include "platform/resources/InterfaceTexts.h"

PrintDialog::PrintDialog(int captionId, bool withOrientation, QWidget* parent)
    : QDialog(parent), captionId_(captionId) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* printerRow = new QHBoxLayout;
    lblPrinters = new QLabel(this);
    General::SetTag(lblPrinters, QStringLiteral("1015"));
    cmbPrinters = new QComboBox(this);
    cmbPrinters->setMinimumWidth(220);
    printerRow->addWidget(lblPrinters);
    printerRow->addWidget(cmbPrinters, 1);
    layout->addLayout(printerRow);

    // Without the orientation frame these three pointers stay null, so code that uses them has to
    // test them first.
    if (withOrientation) {
        fraOrientation = new QGroupBox(this);
        General::SetTag(fraOrientation, QStringLiteral("1012"));
        auto* orientation = new QHBoxLayout(fraOrientation);
        optPortrait = new QRadioButton(fraOrientation);
        General::SetTag(optPortrait, QStringLiteral("1013"));
        optLandscape = new QRadioButton(fraOrientation);
        General::SetTag(optLandscape, QStringLiteral("1014"));
        orientation->addWidget(optPortrait);
        orientation->addWidget(optLandscape);
        optLandscape->setChecked(true);
        layout->addWidget(fraOrientation);
    }

    options_ = new QVBoxLayout;
    layout->addLayout(options_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(this);
    General::SetTag(cmdOK, QStringLiteral("1000"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(this);
    General::SetTag(cmdCancel, QStringLiteral("1001"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connectSignals();
}

void PrintDialog::connectSignals() {
    // The activated signal comes only from a choice by the user, so filling the list in code does
    // not change the current printer.
    connect(cmbPrinters, &QComboBox::activated, this, [this] { cmbPrinters_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void PrintDialog::Form_Load() {
    setWindowTitle(General::LoadResText(captionId_));
    General::ApplyTagCaptions(this);
    General::FillPrinterList(cmbPrinters, cmdOK);
    PutButtonsLastInTabOrder();
}

// Tab goes from the printer list through the orientation and the tool's own options, as they
// were made, to OK and Cancel; the tool's options are made after the buttons.
void PrintDialog::PutButtonsLastInTabOrder() {
    // The focus chain is a ring, so the walk ends when it is back at the dialog. The last of the
    // dialog's own widgets that takes Tab, the two buttons aside, is the one OK is put after.
    QWidget* last = nullptr;
    for (QWidget* next = nextInFocusChain(); next != this; next = next->nextInFocusChain()) {
        if (next != cmdOK && next != cmdCancel && isAncestorOf(next) &&
            (next->focusPolicy() & Qt::TabFocus) != 0)
            last = next;
    }
    if (last == nullptr) return;
    setTabOrder(last, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

bool PrintDialog::PortraitSelected() const {
    // False means either that Landscape is selected or that the dialog has no orientation choice.
    return optPortrait && optPortrait->isChecked();
}

void PrintDialog::cmbPrinters_Click() {
    if (cmbPrinters->isEnabled() && cmbPrinters->currentIndex() >= 0) {
        Printers::SetCurrentDeviceName(cmbPrinters->currentText());
    }
}

void PrintDialog::cmdOK_Click() {
    // Printing comes before hiding, so an error thrown out of PrintOwner would leave the dialog
    // open.
    PrintOwner();
    hide();
    if (isModal()) done(QDialog::Accepted);
}

void PrintDialog::cmdCancel_Click() {
    hide();
    if (isModal()) done(QDialog::Rejected);
    // Comes last because it leads to the dialog's deletion; PrintDialogInstance connects it to
    // deleteLater, so the object outlives this handler.
    emit Unloaded();
}
