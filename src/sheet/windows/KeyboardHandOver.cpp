/*
 * Catches key events on their way to other windows and sends copies to the target widget. Start
 * installs the filter on the whole application only if the target's window is not active at once;
 * Stop, called from outside or by the filter itself, removes it.
 */
#include "sheet/windows/KeyboardHandOver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyboardHandOver::KeyboardHandOver(QWidget* target) : QObject(target), target_(target) {}

void KeyboardHandOver::Start() {
    if (target_ == nullptr) return;
    QWidget* window = target_->window();
    window->activateWindow();
    target_->setFocus(Qt::ActiveWindowFocusReason);
    if (window->isActiveWindow()) return;
    if (!active_) qApp->installEventFilter(this);
    active_ = true;
}

void KeyboardHandOver::Stop() {
    if (!active_) return;
    active_ = false;
    qApp->removeEventFilter(this);
}

bool KeyboardHandOver::eventFilter(QObject* watched, QEvent* event) {
    if (target_ == nullptr) {
        Stop();
        return false;
    }
    QWidget* window = target_->window();
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Key events for objects that are not widgets pass, as do those already bound for the
            // target's window.
            if (widget == nullptr || widget->window() == window) return false;
            const auto* key = static_cast<QKeyEvent*>(event);
            // The override query is withheld from the other window but not copied; only presses
            // and releases are passed on.
            if (event->type() == QEvent::ShortcutOverride) return true;
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(),
                           key->isAutoRepeat(), static_cast<ushort>(key->count()));
            // The copy runs through this filter too, and passes because the target lies in its own
            // window.
            QCoreApplication::sendEvent(target_, &copy);
            return true;
        }
        case QEvent::WindowActivate:
            if (watched == window) Stop();
            return false;
        case QEvent::Hide:
            if (watched == window) Stop();
            return false;
        case QEvent::MouseButtonPress:
            Stop();
            return false;
        default:
            return false;
    }
}
