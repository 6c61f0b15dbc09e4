#include "platform/controls/UnclaimedAltKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

#include "platform/controls/WidgetFunctions.h"

UnclaimedAltKeys::UnclaimedAltKeys(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool UnclaimedAltKeys::AltNeverTypesOn(const QString& platformName) {
    return platformName == QLatin1String("xcb") || platformName == QLatin1String("offscreen") ||
           platformName == QLatin1String("wayland") ||
           platformName.startsWith(QLatin1String("wayland-"));
}

UnclaimedAltKeys* UnclaimedAltKeys::InstallWhereAltNeverTypes(QObject* parent,
                                                              const QString& platformName) {
    return AltNeverTypesOn(platformName) ? new UnclaimedAltKeys(parent) : nullptr;
}

// A key press reaches the focus widget only once every shortcut, menu keys included, has let
// it go; what is left of an Alt+key then only types.
bool UnclaimedAltKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (!General::IsAltLetterKey(*static_cast<QKeyEvent*>(event))) return false;
    // An open menu chooses its items by their letters, with Alt or without; so does the menu
    // bar while it has the keyboard.
    if (QApplication::activePopupWidget() != nullptr || qobject_cast<QMenuBar*>(watched)) {
        return false;
    }
    event->accept();
    return true;
}
