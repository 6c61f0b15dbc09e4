#pragma once

#include <QDialog>
#include <QPointer>

class LimitedLineEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class frmRecordia;

// The Find Card dialog: one for the program, shown modally for the card window that last set
// itself as FormOwner. Find Next looks for the typed text in the cards' names or free texts
// (the card window's FindCard) and keeps the dialog open, so that each further click finds the
// next card; Cancel closes it. Every showing starts afresh: an empty text, Card Name chosen.
class frmFindCard : public QDialog {
    Q_OBJECT

  public:
    explicit frmFindCard(QWidget* parent = nullptr);
    ~frmFindCard() override;

    // The card window that searches; set before each showing.
    void SetFormOwner(frmRecordia* owner) { owner_ = owner; }

    QLabel* Label1 = nullptr;
    LimitedLineEdit* txtSearchString = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optCard = nullptr;
    QRadioButton* optFreeText = nullptr;
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdCancel = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void Form_Load();
    void cmdFindNext_Click();

    QPointer<frmRecordia> owner_;
};
