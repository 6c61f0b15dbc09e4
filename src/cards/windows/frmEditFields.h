#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "platform/jet/Field.h"

class frmRecordia;
class LimitedLineEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// The edit-fields palette of design work, one for the program: four drag sources from which
// new fields are dragged onto a card window in design mode, and the label, kind, format and
// choices of the field selected there, written straight into that window's field properties.
// It serves the card window given as CurrentDatabase; closing it raises EndEditing, on which
// the card windows in design mode leave it.
class frmEditFields : public QWidget {
    Q_OBJECT

  public:
    // owner: the frame (or, without one, the card window); the palette stands over it.
    explicit frmEditFields(QWidget* owner = nullptr);
    ~frmEditFields() override;

    // Attaches the palette to a card window, or to none (which forgets the edited field), and
    // shows its selection.
    void SetCurrentDatabase(frmRecordia* window);
    frmRecordia* CurrentDatabase() const { return currentDatabase_; }
    // Shows the kind, format, label and choices of the attached window's selected field, or
    // clears them.
    void RefreshControls();

    // Controls, as the window lays them out.
    QGroupBox* Frame[2] = {};
    QLabel* lblLabel[8] = {};
    QLabel* lblNewField = nullptr;
    QCheckBox* chkNewField = nullptr;
    QToolButton* cmdNewURL = nullptr;
    QToolButton* cmdNewResource = nullptr;
    LimitedLineEdit* txtFieldLabel = nullptr;
    QComboBox* cmbFieldType = nullptr;
    QComboBox* cmbFormatString = nullptr;
    QListWidget* lstFieldChoices = nullptr;
    LimitedLineEdit* txtAddChoice = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdClose = nullptr;

  signals:
    // The user or the program closed the palette.
    void EndEditing();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateControls();
    void ConnectSignals();
    void Form_Load();
    // The field being edited; nothing without a window or a selection.
    std::optional<jet::Field> EditedField() const;
    // Stores what the user typed into the label and format boxes and has not stored yet.
    void StorePending();

    void cmbFieldType_Click();
    void StoreFormat();
    void txtFieldLabel_Change(const QString& text);
    void StoreLabel();
    void AddChoice();
    void RemoveChoice();
    void SaveChoices();
    void RefreshFormat();

    QPointer<frmRecordia> currentDatabase_;
    std::optional<jet::Field> editedField_;
    int32_t fieldType_ = 0;
    bool refreshing_ = false;
};
