#include "platform/controls/DropDownLetters.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include "platform/controls/WidgetFunctions.h"

DropDownLetters::DropDownLetters(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

// The window's shortcuts are looked up after the focus has let the key go (ShortcutOverride),
// and only in the window of the open pop-up; once the list has closed, they are the window's
// own again.
bool DropDownLetters::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    if (!General::IsAltLetterKey(*static_cast<QKeyEvent*>(event))) return false;
    QWidget* popup = QApplication::activePopupWidget();
    auto* list = popup != nullptr ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
    if (list != nullptr) list->hidePopup();
    return false;
}
