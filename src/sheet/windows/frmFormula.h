#pragma once

#include <array>

#include "sheet/windows/SheetHelperWindow.h"

class QLineEdit;

// The Create Formula window: a small tool window of its sheet in which a formula is built from
// operator and function buttons and clicks on cells, then handed to the sheet's editor.
// Loading starts a fresh formula ("="); unloading hides the window and releases the sheet's
// toolbar button.
class frmFormula : public SheetHelperWindow {
    Q_OBJECT

  public:
    explicit frmFormula(frmGridora* owner);

    std::array<QPushButton*, 2> cmdFunction{};
    std::array<QPushButton*, 4> cmdOperand{};
    QLabel* Label1 = nullptr;
    QLineEdit* txtFormula = nullptr;

    // A cell click is to be inserted into the formula.
    bool WaitingForCell = false;

    // A cell of the sheet was clicked (its name, such as A1).
    void Cell_Click(const QString& name);
    void cmdOperand_Click(int index);
    void cmdFunction_Click(int index);
    void cmdOK_Click() override;
    // Typed characters (their codes); a refused one is set to 0.
    void txtFormula_KeyPress(int& keyAscii);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_Load() override;
    QWidget* KeyboardTarget() override;

  private:
    void EnableOperands(bool enable);
    void MoveCaretToEnd();
    void InsertFormulaText(const QString& text);
};
