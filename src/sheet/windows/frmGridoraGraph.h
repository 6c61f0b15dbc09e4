#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class frmGridora;

// The Make Graph dialog: the label and value columns, whether the first row labels the axes,
// and counting mode with its number of groups. OK makes the graph in the owner sheet.
class frmGridoraGraph : public QDialog {
    Q_OBJECT

  public:
    explicit frmGridoraGraph(QWidget* parent = nullptr);

    std::array<QLabel*, 2> lblDataColumn{};
    std::array<QLabel*, 2> lblColumn{};  // letter of the chosen column
    std::array<QSpinBox*, 2> UpDown{};   // column numbers 1 to 26
    QCheckBox* chkLabels = nullptr;
    QGroupBox* Counting = nullptr;
    QCheckBox* chkCount = nullptr;
    QLabel* lblGroups = nullptr;
    QLabel* lblNoOfGroups = nullptr;
    QSpinBox* UpDownGroups = nullptr;  // bound to lblNoOfGroups, 1 to 10
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void SetFormOwner(frmGridora* owner);

    void UpDown_Change(int index);
    void chkCount_Click();
    void UpdateCountingControls();
    void cmdOK_Click();
    void cmdCancel_Click();

  private:
    void Form_Load();
    void connectSignals();

    QPointer<frmGridora> owner_;
};
