#pragma once

#include "frame/PrintDialog.h"

class QCheckBox;

// The plotter's print dialog: printer, orientation and whether the data table is printed.
class frmChartoraPrint : public PrintDialog {
    Q_OBJECT

  public:
    frmChartoraPrint();

    QCheckBox* chkPrintLegend = nullptr;  // "Print Data"

  protected:
    void PrintOwner() override;
};
