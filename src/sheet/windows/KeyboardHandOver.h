#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Gives the keyboard to a widget of a window that has just been shown. The window is activated
// and the widget focused; until the window system has made that window the active one, the keys
// it still delivers to the program's other windows (typed before the new window took the focus)
// go to the widget instead, in the order typed. A mouse press, the widget's window becoming
// active or being hidden ends the hand-over.
class KeyboardHandOver : public QObject {
  public:
    explicit KeyboardHandOver(QWidget* target);

    void Start();
    void Stop();
    bool Active() const { return active_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> target_;
    bool active_ = false;
};
