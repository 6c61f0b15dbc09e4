#pragma once

#include "frame/PrintDialog.h"

class QCheckBox;

// The sheet's print dialog: printer, orientation, grid lines, graphs and the formula listing.
class frmGridoraPrint : public PrintDialog {
    Q_OBJECT

  public:
    frmGridoraPrint();

    QCheckBox* chkPrintGridLines = nullptr;
    QCheckBox* chkPrintGraph = nullptr;  // enabled by the sheet when it has a graph
    QCheckBox* chkPrintFormula = nullptr;

  protected:
    void PrintOwner() override;
};
