// Keys typed into a shown window's text box: an Alt key that nothing takes types nothing, while
// AltGr's characters and keys without Alt type as before. (The program's own run on X11 shows
// the menus' and buttons' Alt keys at work beside it.)
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "platform/controls/UnclaimedAltKeys.h"

TEST(UnclaimedAlt, OnlyAltKeysThatNothingTakesTypeNothing) {
    QWidget window;
    const UnclaimedAltKeys filter(&window);
    auto* box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* typed;
    };
    const Row rows[] = {
        {Qt::Key_Q, Qt::AltModifier, "q", ""},
        {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, "Q", ""},
        {Qt::Key_7, Qt::AltModifier, "7", ""},
        {Qt::Key_Space, Qt::AltModifier, " ", ""},
        {Qt::Key_Q, Qt::NoModifier, "q", "q"},
        {Qt::Key_Q, Qt::ShiftModifier, "Q", "Q"},
        // AltGr as X11 reports it, and as Ctrl+Alt of keyboards that have no AltGr key.
        {Qt::Key_At, Qt::GroupSwitchModifier, "@", "@"},
        {Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", "@"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        box->clear();
        QTest::sendKeyEvent(QTest::Click, box, row.key, QString::fromLatin1(row.text),
                            row.modifiers);
        EXPECT_EQ(QString::fromLatin1(row.typed), box->text());
    }
}
