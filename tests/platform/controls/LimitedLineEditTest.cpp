/*
 * Checks that a LimitedLineEdit applies its length limit, key filter and read-only state however
 * text reaches it. PutIn sends a text by one of the routes in Route: keys, paste by key or menu,
 * drop, or input method. Tests loop over kRoutes with the same expected result and use NameOf to
 * say in a failure which route was taken. The LimitedBox fixture supplies a box limited to 8
 * characters in a shown, active window, which focus and key input rely on.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>

#include "platform/controls/LimitedLineEdit.h"

namespace {

// The ways a user puts text into a box, each ending with the text at the end of what is there.
enum class Route { Typed, PastedByKey, PastedFromMenu, Dropped, Composed };

const char* NameOf(Route route) {
    switch (route) {
        case Route::Typed:
            return "typed";
        case Route::PastedByKey:
            return "pasted by key";
        case Route::PastedFromMenu:
            return "pasted from the menu";
        case Route::Dropped:
            return "dropped";
        case Route::Composed:
            return "composed";
    }
    return "";
}

// Returns nothing because ASSERT_NE can be used just in a void function. A failed assertion ends
// this call but not the test that made it.
void PutIn(LimitedLineEdit& box, Route route, const QString& text) {
    box.setFocus();
    // Moves the cursor to the end without selecting, so the new text is added rather than
    // replacing a selection.
    box.end(false);
    switch (route) {
        case Route::Typed:
            QTest::keyClicks(&box, text);
            break;
        case Route::PastedByKey:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Route::PastedFromMenu: {
            QApplication::clipboard()->setText(text);
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    box.mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(&box, &event);
            // The menu is looked up right after the event is sent, which relies on the box opening
            // it without waiting for it to close.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // A read-only box offers no Paste.
            if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
                paste->trigger();
            }
            // Closed even when nothing was pasted, so that a later lookup does not find this menu
            // still open.
            menu->close();
            break;
        }
        case Route::Dropped: {
            QMimeData data;
            data.setText(text);
            // Two pixels in from the right edge, past the end of the short texts used here, so the
            // drop lands after the last character.
            const QPointF end(box.width() - 2, box.height() / 2.0);
            // A drag has to enter the widget before it can be dropped, so both events are sent in
            // that order with the same data.
            QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&box, &enter);
            QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&box, &drop);
            break;
        }
        case Route::Composed: {
            QInputMethodEvent event;
            // A commit string without any composing text before it is how an input method hands
            // over finished text.
            event.setCommitString(text);
            QApplication::sendEvent(&box, &event);
            break;
        }
    }
}

// A new route must be added here as well as to the enum, or the loops in the tests will pass it
// by.
constexpr Route kRoutes[] = {Route::Typed, Route::PastedByKey, Route::PastedFromMenu,
                             Route::Dropped, Route::Composed};

class LimitedBox : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(300, 60);
        // The limit of 8 is what the expected texts below are built on. The window is the box's
        // parent and deletes it, so the fixture does not.
        box = new LimitedLineEdit(8, &window);
        box->setGeometry(10, 10, 280, 30);
        window.show();
        // Key input and focus go to the active window, and the wait below makes sure it is on
        // screen before a test starts.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    LimitedLineEdit* box = nullptr;
};

}  // namespace

TEST_F(LimitedBox, TheLimitHoldsWhateverWayTheTextComesIn) {
    for (const Route route : kRoutes) {
        SCOPED_TRACE(NameOf(route));
        // Six of the 8 places are taken, so two of the three new characters fit and "Z" is cut.
        box->setText(QStringLiteral("abcdef"));
        PutIn(*box, route, QStringLiteral("XYZ"));
        EXPECT_EQ(box->text(), QStringLiteral("abcdefXY")) << "cut to the room left";
        PutIn(*box, route, QStringLiteral("Q"));
        EXPECT_EQ(box->text(), QStringLiteral("abcdefXY")) << "a full box takes nothing";
    }
    // Text the program sets is kept whole, and a selection makes room as it is replaced.
    box->setText(QStringLiteral("0123456789"));
    EXPECT_EQ(box->text(), QStringLiteral("0123456789"));
    // Replacing 4 of the 10 characters leaves 6, so "a" and "b" bring the text to exactly 8,
    // although it was over the limit before.
    box->setSelection(0, 4);
    QTest::keyClicks(box, QStringLiteral("ab"));
    EXPECT_EQ(box->text(), QStringLiteral("ab456789"));
}

TEST_F(LimitedBox, TheKeyFilterDecidesEachCharacterWhateverWayItComesIn) {
    // Digits pass, a comma becomes a point, everything else is refused.
    box->SetKeyFilter([](char16_t c) -> char16_t {
        if (c == u',') return u'.';
        return c >= u'0' && c <= u'9' ? c : 0;
    });
    for (const Route route : kRoutes) {
        SCOPED_TRACE(NameOf(route));
        box->clear();
        PutIn(*box, route, QStringLiteral("1a,5 e3"));
        EXPECT_EQ(box->text(), QStringLiteral("1.53"));
        PutIn(*box, route, QStringLiteral("xyz"));
        EXPECT_EQ(box->text(), QStringLiteral("1.53")) << "refused altogether";
        // Typed characters arrive one at a time, so there is no text with several lines to cut.
        if (route == Route::Typed) continue;
        // Only the first line of a text with line breaks comes in.
        PutIn(*box, route, QStringLiteral("7\r\n8"));
        EXPECT_EQ(box->text(), QStringLiteral("1.537"));
    }
}

// The box is at its limit of 8 and the filter lets through nothing but "1". Select all, Backspace
// and undo must still work, so neither check may swallow keys that do not insert a character.
TEST_F(LimitedBox, CommandKeysStillWorkInAFilteredOrFullBox) {
    box->SetKeyFilter([](char16_t c) -> char16_t { return c == u'1' ? c : 0; });
    box->setText(QStringLiteral("11111111"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("11111111"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("11111111")) << "undo";
}

// The program can still set the text of a read-only box, which gives each route a fresh "ab" to
// leave unchanged. For the menu route, a missing Paste entry counts as refusing.
TEST_F(LimitedBox, AReadOnlyBoxTakesNothing) {
    box->setReadOnly(true);
    for (const Route route : kRoutes) {
        SCOPED_TRACE(NameOf(route));
        box->setText(QStringLiteral("ab"));
        PutIn(*box, route, QStringLiteral("cd"));
        EXPECT_EQ(box->text(), QStringLiteral("ab"));
    }
}
