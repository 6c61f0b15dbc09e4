#pragma once

#include <QObject>

// Keeps an Alt+key that no menu, button or label takes from typing its character: on X11, Qt's
// text fields and grids take the text of such a key, so that a menu key meant for a menu the
// window lacks (Alt+V where there is no View menu) would land in a card, a cell or a title.
// Keys with AltGr (which Qt reports without the Alt modifier) or with Ctrl, keys without Alt,
// and the keys of an open menu or of the menu bar's keyboard mode pass as they are. Watches the
// whole program for as long as it lives.
class UnclaimedAltKeys : public QObject {
  public:
    explicit UnclaimedAltKeys(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
