/*
 * Exposes the bar dialog's controls as public members, so that outside code fills and reads them
 * directly; the read signal carries no values and only says that they may be taken.
 */
#pragma once

#include "chart/dialogs/ChartOptionsDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class LimitedLineEdit;

// The bar chart's option dialog: legend, axis limits, bar type and colours.
class frmBarChartOptions : public ChartOptionsDialog {
    Q_OBJECT

  public:
    frmBarChartOptions();

    QCheckBox* chkDisplayLegend = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkAutoScale = nullptr;
    QLabel* Label1 = nullptr;
    LimitedLineEdit* txtMinValue = nullptr;
    QLabel* Label2 = nullptr;
    LimitedLineEdit* txtMaxValue = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optBarType[3] = {};
    // Button ids 0 to 2 match the indexes of optBarType; no checked button gives -1.
    QButtonGroup* optBarTypeGroup = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkUseColour = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cboHistColour = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cbo3DBack = nullptr;

    void chkAutoScale_Click();
    bool ValidateOptions() override;

  signals:
    void ReadBarChartOptions();

  protected:
    // Called by the base class after ValidateOptions() has accepted the input.
    void RaiseReadEvent() override { emit ReadBarChartOptions(); }
};
