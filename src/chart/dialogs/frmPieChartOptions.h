#pragma once

#include "chart/dialogs/ChartOptionsDialog.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;

// The pie chart's option dialog: legend, labels, percentages, starting position and colour.
class frmPieChartOptions : public ChartOptionsDialog {
    Q_OBJECT

  public:
    frmPieChartOptions();

    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkDisplayLegend = nullptr;
    QCheckBox* chkLabels = nullptr;
    QCheckBox* chkPercentages = nullptr;
    QGroupBox* Frame2 = nullptr;
    // Index i stands for a starting angle of i * 90 degrees anticlockwise from three o'clock.
    QRadioButton* optPos[4] = {};
    QButtonGroup* optPosGroup = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkUseColour = nullptr;

  signals:
    void ReadPieChartOptions();

  protected:
    void RaiseReadEvent() override { emit ReadPieChartOptions(); }
};
