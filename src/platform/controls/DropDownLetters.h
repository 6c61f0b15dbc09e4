#pragma once

#include <QObject>

// Lets an underlined letter reach its window while a drop-down list of that window is open (the
// user clicked into it): the list closes and the letter acts as it does with the list closed.
// Qt gives an open list the keyboard, as a menu has it, so that the window's letters waited
// until the list was closed. Watches the whole program for as long as it lives.
class DropDownLetters : public QObject {
  public:
    explicit DropDownLetters(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
