#pragma once

#include <QDialog>

class QAction;
class QActionGroup;
class QLabel;
class QToolBar;
class LimitedLineEdit;

// A small modal tool window over one graph: its type, the 3-D look, the option dialog and the
// title. Every action is reported through the window's signals; the graph changes itself.
class frmGraphTools : public QDialog {
    Q_OBJECT

  public:
    frmGraphTools();

    QToolBar* Toolbar = nullptr;
    // Buttons by their index, 1 to 7; Buttons[6] is the separator and Buttons[0] is unused.
    QAction* Buttons[8] = {};
    QActionGroup* TypeGroup = nullptr;
    QLabel* lblGraphTitle = nullptr;
    LimitedLineEdit* txtGraphTitle = nullptr;

    void Toolbar_ButtonClick(int index);
    void txtGraphTitle_KeyPress(int keyAscii);
    // The window asked to close: from the title bar the closing is cancelled, the window hidden
    // and the title reported; any other closing (the program ending) goes ahead silently.
    void Form_QueryUnload(bool& cancel, bool fromTitleBar);
    // Esc closes the window as its close box does, reporting the title.
    void reject() override;

  signals:
    void GraphTypeChanged(int graphType);
    void Make3D(bool on);
    void ShowOptions();
    void GraphTitleChanged(const QString& title);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void connectSignals();
};
