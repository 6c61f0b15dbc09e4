#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>

#include "cards/model/CardReport.h"

class frmRecordia;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

// The Create Report dialog: one for the program, shown modally by the card window that last set
// itself as FormOwner. The user chooses the layout of a report (label or table) and the items
// to write, and OK reads every card of the owner's card set, in its order, into a report or a
// comma-separated export that the report display window then shows. The cards are read through
// a second recordset, so the card shown stays as it is.
//
// Each showing starts afresh (label layout, every item ticked): closing the dialog unloads it,
// and the next ExportType loads it again.
class frmRecordiaReport : public QDialog {
    Q_OBJECT

  public:
    explicit frmRecordiaReport(QWidget* parent = nullptr);
    ~frmRecordiaReport() override;

    void SetFormOwner(frmRecordia* owner) { formOwner_ = owner; }
    // 0 report, 1 comma-separated export (which hides the layout choice); loads the dialog
    // when it is not loaded, then fills the item list. Set after FormOwner.
    void SetExportType(int32_t exportType);
    bool LabelLayout() const { return labelLayout_; }

    QGroupBox* fmeLayout = nullptr;
    QRadioButton* optLayout[2] = {};
    QListWidget* lstFields = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void optLayout_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    void done(int result) override;

  private:
    void CreateControls();
    void connectSignals();
    void Form_Load();
    void FillFieldList();
    // Reads the owner's cards into the report or export and gives it to the display.
    void MakeText(frmRecordia& owner, const CardReport::ItemList& list);
    // The list as it stands: its items' texts and ticks.
    CardReport::ItemList Items() const;
    // The ordinal positions of the fields of the field items (find view), in list order.
    std::vector<int> ItemFields() const;

    QPointer<frmRecordia> formOwner_;
    int32_t viewKind_ = CardReport::kCardView;
    bool labelLayout_ = true;
    int32_t exportType_ = CardReport::kReport;
    bool loaded_ = false;
};
