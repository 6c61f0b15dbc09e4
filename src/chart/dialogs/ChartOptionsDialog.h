#pragma once

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QPushButton;

// What the three chart option dialogs share: the caption "Options", the OK, Cancel and Apply
// buttons (OK the default, Cancel on Escape), and their rules. OK and Apply raise the dialog's
// one event when its typed values may be taken; OK then hides the dialog. Cancel, Escape and
// the title bar's close hide it without raising anything.
class ChartOptionsDialog : public QDialog {
    Q_OBJECT

  public:
    QPushButton* command_OK = nullptr;
    QPushButton* command_Cancel = nullptr;
    QPushButton* command_Apply = nullptr;

    void command_OK_Click();
    void command_Cancel_Click();
    void command_Apply_Click();

  protected:
    ChartOptionsDialog();

    // The grid the derived dialog lays its controls into, above the buttons.
    QGridLayout* Body() const { return body_; }

    // Captions from the controls' Tags; derived dialogs call it when their controls exist.
    void Form_Load();

    // True when the typed values may be taken (the pie dialog has nothing to check).
    virtual bool ValidateOptions() { return true; }
    // Raises the dialog's own event.
    virtual void RaiseReadEvent() = 0;

    void closeEvent(QCloseEvent* event) override;

  private:
    QGridLayout* body_ = nullptr;
};

// Helpers for the option groups the dialogs use.
namespace OptionGroup {

// Checks button index of the group; with an index no button stands for, none is checked.
void Select(QButtonGroup* group, int index);
// The index of the checked button, -1 when none is.
int Selected(const QButtonGroup* group);

}  // namespace OptionGroup
