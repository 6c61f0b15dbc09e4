#pragma once

#include <QPointer>

#include "cards/windows/CardPrintout.h"
#include "frame/PrintDialog.h"

class frmRecordia;
class LimitedLineEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

// The card window's print dialog: the printer, and the cards to print, either the card shown
// or a range of card numbers. OK hands the range to the owner's PrintCards; the dialog keeps
// its printer, choice and range while it stays loaded, and each showing fills the range boxes
// again from the choice.
class frmRecordiaPrint : public PrintDialog {
    Q_OBJECT

  public:
    explicit frmRecordiaPrint(QWidget* parent = nullptr);
    ~frmRecordiaPrint() override;

    void SetFormOwner(frmRecordia* owner);
    // What the dialog asks for, as the boxes hold it.
    CardPrintRange Range() const;

    QGroupBox* fmeRange = nullptr;
    QRadioButton* optRange[2] = {};  // 0 the current card, 1 a selection
    QLabel* lblRange[2] = {};        // "From:", "To:"
    LimitedLineEdit* txtRange[2] = {};

    void UpdateRangeControls();

  protected:
    void PrintOwner() override;
    void showEvent(QShowEvent* event) override;

  private:
    QPointer<frmRecordia> owner_;
};
