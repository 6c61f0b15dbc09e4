#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "cards/model/CountGrouping.h"
#include "platform/jet/Field.h"

class CountOwner;
class LimitedLineEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The count options dialog: one for the program, shown modally by the card window that last
// set itself as FormOwner. The user picks the field to count and whether to group its values:
// numbers and amounts into equal ranges (frame 0), dates by weekday, month or equal spans of
// years (frame 1). The dialog reads the field's smallest and largest value from the card file
// and proposes the start, size and decimals for the number of groups chosen, or works out the
// number of groups from a start and size the user types. OK and Apply hand over through the
// owner's ReadCountOptions.
//
// The proposal depends on the data and the number of groups alone (CountGrouping::Propose):
// the boxes only show it, so the order in which they change never alters it.
class frmCountOptions : public QDialog {
    Q_OBJECT

  public:
    explicit frmCountOptions(QWidget* parent = nullptr);
    ~frmCountOptions() override;

    // Decimals of the group labels.
    int32_t NumberOfDecimalPlaces() const { return bounds_.NumberOfDecimalPlaces; }
    void SetFormOwner(CountOwner* owner) { formOwner_ = owner; }
    // The selected date option: 0 weekday, 1 month, 2 year; -1 when none is.
    int32_t DateGroup() const;
    // The lower bound of the first group and the width of each.
    double MinValue() const { return bounds_.MinValue; }
    double SizeOfInterval() const { return bounds_.SizeOfInterval; }
    // The frame in use: 1 for a field stored as dates, 0 otherwise.
    int FrameInUse() const { return frame_; }

    QLabel* lblWhich = nullptr;
    QComboBox* cmbFieldList = nullptr;
    QCheckBox* chkGroupItems = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;
    QGroupBox* fmeNumbers = nullptr;
    QGroupBox* fmeDates = nullptr;
    QRadioButton* optGroupDate[3] = {};
    // Element 0 in the numbers frame, element 1 in the dates frame.
    QLabel* lblGroups[2] = {};
    QLabel* lblNoOfGroups[2] = {};
    QSpinBox* UpDown[2] = {};
    QCheckBox* chkSetValues[2] = {};
    LimitedLineEdit* txtMinValue[2] = {};
    QLabel* lblSizeOfIntervals[2] = {};
    LimitedLineEdit* txtSizeOfIntervals[2] = {};

    // Handlers.
    void cmbFieldList_Click();
    void chkGroupItems_Click();
    void chkSetValues_Click(int i);
    void optGroupDate_Click();
    void UpDown_Change(int i);
    void txtValues_Change(int i);
    void cmdOK_Click();
    void cmdApply_Click();
    void cmdCancel_Click();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void CreateFrame(int i, QGroupBox* frame);
    void connectSignals();
    void Form_Load();
    void Form_Activate();
    // The field of the selected row; nothing when no row is selected.
    std::optional<jet::Field> GetSelectedField() const;
    // The pattern the boxes show numbers in: the field's display format, none for dates and
    // for the years of the dates frame.
    QString GetFieldFormatString() const;
    void UpdateRange();
    void RecalcGroups();
    // The manual boxes' numbers: as shown (amounts and grouped numbers too), else the number
    // they begin with.
    static double BoxNumber(const QString& text);
    // False, after telling the user, when the typed size cannot make groups.
    bool CheckTypedSize();
    void SetInnerHeight(int twips);
    void LeaveGroupingOut();

    CountOwner* formOwner_ = nullptr;
    CountGrouping::Bounds bounds_;
    double dataMin_ = 0;
    double dataMax_ = 0;
    int frame_ = 0;
    bool loaded_ = false;
};
