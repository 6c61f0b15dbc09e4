#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class frmGridora;

// The Number Format dialog: a list of named formats, or a pattern typed in its place, applied
// to the selected cells or, with the whole sheet selected, as the sheet's default.
class frmNumberFormat : public QDialog {
    Q_OBJECT

  public:
    explicit frmNumberFormat(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLabel* lblInstructions = nullptr;
    QComboBox* cmbNumberFormat = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    void SetFormOwner(frmGridora* owner);

    void ApplyNumberFormat();
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

  private:
    void Form_Load();

    QPointer<frmGridora> owner_;
};
