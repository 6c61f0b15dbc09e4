#pragma once

#include "chart/dialogs/ChartOptionsDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class LimitedLineEdit;

// The option dialog of line graphs and scattergrams: legend, x and y limits, the point mark,
// best-fit line, correlation and colours.
class frmLineGraphOptions : public ChartOptionsDialog {
    Q_OBJECT

  public:
    frmLineGraphOptions();

    QCheckBox* chkDisplayLegend = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* chkAutoScale = nullptr;
    QLabel* Label[5] = {};
    LimitedLineEdit* txtMinXValue = nullptr;
    LimitedLineEdit* txtMaxXValue = nullptr;
    LimitedLineEdit* txtMinYValue = nullptr;
    LimitedLineEdit* txtMaxYValue = nullptr;
    QGroupBox* freType = nullptr;
    // Picture buttons; index = point type (0 cross, 1 single point, 2 circle, 3 none), shown
    // from left to right as 3, 0, 1, 2.
    QToolButton* optDotType[4] = {};
    QButtonGroup* optDotTypeGroup = nullptr;
    QCheckBox* chkLineOfBestFit = nullptr;
    QCheckBox* chkCorrelation = nullptr;
    QGroupBox* Frame3 = nullptr;
    QCheckBox* chkUseColour = nullptr;
    QComboBox* cbo3DBack = nullptr;

    void chkAutoScale_Click();
    bool ValidateOptions() override;

    // The 16 by 16 picture of a point mark.
    static QIcon PointTypePicture(int pointType);

  signals:
    void ReadLineGraphOptions();

  protected:
    void RaiseReadEvent() override { emit ReadLineGraphOptions(); }
};
