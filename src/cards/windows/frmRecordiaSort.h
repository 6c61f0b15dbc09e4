#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class frmRecordia;

// The Sort dialog: one for the program, shown modally for the card window that last set
// itself as FormOwner. The user picks the field that orders the cards (the card name or a
// user field) and the direction; OK hands them to the card window, which opens its cards again
// in that order and shows the first. Every showing starts afresh on Card Name, ascending,
// whatever order the window has.
class frmRecordiaSort : public QDialog {
    Q_OBJECT

  public:
    explicit frmRecordiaSort(QWidget* parent = nullptr);
    ~frmRecordiaSort() override;

    // The card window to be sorted; set before each showing.
    void SetFormOwner(frmRecordia* owner) { owner_ = owner; }

    QLabel* lblFieldToSort = nullptr;
    // "Card Name" with item data 0, then the user fields with their ordinal positions.
    QComboBox* cmbFieldList = nullptr;
    QRadioButton* optOrder[2] = {};  // 0 ascending, 1 descending
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void Form_Load();
    void cmdOK_Click();
    // Sets the order and opens the owner's cards in it; the order goes back to what it was
    // when they cannot be opened so.
    void ApplyOrder();

    QPointer<frmRecordia> owner_;
};
