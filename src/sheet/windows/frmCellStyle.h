#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class frmGridora;

// The Cell Style dialog: background colour and lock of the selected cells. With the whole
// sheet selected the colour becomes the grid's own background and every cell follows it.
class frmCellStyle : public QDialog {
    Q_OBJECT

  public:
    explicit frmCellStyle(QWidget* parent = nullptr);

    QLabel* lblCellColour = nullptr;
    QFrame* shpCell = nullptr;
    QPushButton* cmdColour = nullptr;
    QCheckBox* chkLockCells = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

    // Takes the swatch colour and the lock from the owner's current cell.
    void SetFormOwner(frmGridora* owner);

    int32_t SwatchColour() const { return swatchColour_; }
    void SetSwatchColour(int32_t colour);

    void ApplyCellStyle();
    void cmdColour_Click();
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

  private:
    void Form_Load();

    QPointer<frmGridora> owner_;
    int32_t swatchColour_ = 0x00FFFFFF;
};
