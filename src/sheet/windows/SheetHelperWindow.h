#pragma once

#include <QPointer>
#include <QWidget>
#include <initializer_list>

class KeyboardHandOver;
class QLabel;
class QLayout;
class QPushButton;
class frmGridora;

// What the sheet's small helper windows (Create Formula, Copy Cell) share: a fixed-size tool
// window of its sheet with a boxed instruction label on top and OK and Cancel at the bottom.
// Loading sets the caption and the tagged captions; unloading hides the window and releases
// the sheet's toolbar button that opened it. Showing the window gives it the keyboard; Esc in it
// works as Cancel and Enter as OK.
class SheetHelperWindow : public QWidget {
    Q_OBJECT

  public:
    QLabel* lblInstructions = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Loads the window when it is not loaded, then shows it, with the keyboard on its first
    // control (KeyboardTarget) when asked.
    void ShowWindow(bool takeKeyboard = true);
    // Activates the window with the keyboard on control, also for keys typed before the window
    // system has made it the active window.
    void TakeKeyboard(QWidget* control);
    void Unload();
    bool Loaded() const { return loaded_; }

    virtual void cmdOK_Click() = 0;
    void cmdCancel_Click();

  protected:
    SheetHelperWindow(frmGridora* owner, int widthTwips, int heightTwips, int titleResId,
                      int toolbarButton);

    // Creates OK and Cancel (after the window's own controls, so that they come last in the
    // tab order) and lays out the instructions, the given rows and the closing buttons.
    void LayOut(std::initializer_list<QLayout*> rows);
    // What loading does beyond the caption and the tagged captions.
    virtual void Form_Load() = 0;
    // The control that has the keyboard when the window is shown.
    virtual QWidget* KeyboardTarget() = 0;
    // Where the window's frame opens (global top-left): centred on the owner's window.
    virtual QPoint OpeningPosition() const;
    frmGridora* Owner() const { return owner_; }

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Load();
    void Form_Unload();

    QPointer<frmGridora> owner_;
    int titleResId_;
    int toolbarButton_;
    bool loaded_ = false;
    KeyboardHandOver* handOver_ = nullptr;
};
