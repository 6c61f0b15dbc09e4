#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

// The modal window once it is up and shown, waited for with a limit generous enough for a
// loaded machine; null when none came up.
inline QWidget* ShownModalWidget() {
    QWidget* modal = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            modal = QApplication::activeModalWidget();
            return modal != nullptr && modal->isVisible();
        },
        20000);
    return shown ? modal : nullptr;
}

// Opens a modal dialog as the user does (open clicks a button or chooses a menu item) and runs
// the user's steps in it once it is up and has the keyboard; a dialog the steps leave open is
// closed with Esc. False when no dialog of that class came up.
template <class Dialog>
bool WithModalDialog(const std::function<void()>& open, const std::function<void(Dialog*)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = ShownModalWidget();
        if (modal == nullptr) return;
        auto* dialog = qobject_cast<Dialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The frame's own activation may still be on its way on the offscreen platform.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 20000));
        ran = true;
        steps(dialog);
        if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
    });
    open();
    return ran;
}
