#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class frmChartora;
class LimitedLineEdit;

// How many data series (1 to 4) the plotter's graph has and what they are called. Reads the
// owner's graph when it loads and writes it on OK only; shown modally and gone after each use.
class frmEditDataSeries : public QDialog {
    Q_OBJECT

  public:
    // Loads from the owner's graph at once.
    explicit frmEditDataSeries(frmChartora* owner);

    QLabel* Label1 = nullptr;
    QLabel* lblNoDataSeries = nullptr;
    QSpinBox* udnDataSeries = nullptr;
    LimitedLineEdit* txtDataSeries[4] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void udnDataSeries_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

  private:
    void Form_Load();
    void EnableSeriesBoxes();
    int Count() const;

    QPointer<frmChartora> formOwner_;
};
