#pragma once

#include <QObject>
#include <QString>

// Keeps an Alt+key that no menu, button or label takes from typing its character: on X11, Qt's
// text fields and grids take the text of such a key, so that a menu key meant for a menu the
// window lacks (Alt+V where there is no View menu) would land in a card, a cell or a title.
// Keys with AltGr (which Qt reports without the Alt modifier) or with Ctrl, keys without Alt,
// and the keys of an open menu or of the menu bar's keyboard mode pass as they are. Watches the
// whole program for as long as it lives.
class UnclaimedAltKeys : public QObject {
  public:
    explicit UnclaimedAltKeys(QObject* parent);

    // Whether Alt never types a character on the Qt platform of that name: X11 ("xcb"), Wayland
    // ("wayland", "wayland-egl", ...) and the offscreen platform, whose keys come from the
    // program's tests as X11 gives them. Elsewhere Alt may type (macOS's Option key types "@",
    // "é" or "€" on common layouts), and no Alt key may be kept from typing.
    static bool AltNeverTypesOn(const QString& platformName);

    // The filter, watching the whole program, where Alt never types on that platform; nullptr
    // elsewhere.
    static UnclaimedAltKeys* InstallWhereAltNeverTypes(QObject* parent,
                                                       const QString& platformName);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
