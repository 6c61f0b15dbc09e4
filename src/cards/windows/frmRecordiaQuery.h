#pragma once

#include <QDialog>
#include <vector>

#include "cards/model/QueryBuilder.h"

class DateTimePicker;
class frmRecordia;
class LimitedLineEdit;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QueryOwner;

// The Create Query dialog: builds a query of one condition, or two joined by AND or OR, names
// it and hands it to its card window, which adds it to its queries and applies it at once. In
// the picture and card views a condition is a keyword the card carries (chosen by its key
// picture or its text); in the find view it compares a user field with a typed or picked
// value. A prompt tells the user the next step and the query shows in words as it grows.
//
// A new dialog is made for each opening, modal over the frame; the name it proposes counts
// on over the program's run (QueryNames). The query itself lives in a QueryBuilder.
class frmRecordiaQuery : public QDialog {
    Q_OBJECT

  public:
    explicit frmRecordiaQuery(QWidget* parent = nullptr);
    ~frmRecordiaQuery() override;

    // The card window served; set before the dialog is shown.
    void SetFormOwner(QueryOwner* owner) { owner_ = owner; }
    // The same for the card window itself, as its window factory hands it over.
    void SetFormOwner(frmRecordia* window);

    // Controls ---------------------------------------------------------------------------------
    QLabel* lblInstructions = nullptr;
    QLabel* lblQueryName = nullptr;
    LimitedLineEdit* txtQuery = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbFieldList = nullptr;
    QGroupBox* fraFields = nullptr;
    QLabel* lblLabel[3] = {};
    QComboBox* cmbCriteria = nullptr;
    QComboBox* cmbSearchString = nullptr;
    DateTimePicker* DTPicker = nullptr;
    QGroupBox* fraKeywords = nullptr;
    QGroupBox* fraKeyPictures = nullptr;
    QLabel* picKeyPicture = nullptr;
    QLabel* Label6 = nullptr;
    // Element 0 in the keywords frame (card view), 1 in the key-pictures frame (picture view).
    QComboBox* cmbKeywords[2] = {};
    QPushButton* cmdAND = nullptr;
    QPushButton* cmdOR = nullptr;
    QPushButton* cmdCreate = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblQuery = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void CreateControls();
    void connectSignals();

    void Form_Load();
    void FillKeywordCombo(QComboBox* list);
    void ResetCriterion(QueryBuilder::Conjunction conjunction);
    // Buttons, prompt, the query in words and the value controls, from the query.
    void ShowQueryState();
    void ShowKeyPicture(const QString& keyword);
    // What the visible value control holds: the typed text, or the picked date and time.
    QVariant ShownValue() const;

    void cmbFieldList_Click(int index);
    void cmbCriteria_Click(int index);
    void cmbSearchString_Change();
    void DTPicker_Change();
    void cmbKeywords_Click(int element);
    void cmdAND_Click();
    void cmdOR_Click();
    void cmdCreate_Click();

    QueryOwner* owner_ = nullptr;
    bool loaded_ = false;
    QueryBuilder query_;
    std::vector<QueryField> fields_;  // of the field list, by row
};
