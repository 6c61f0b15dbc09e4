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

// Alt is kept from typing only on the platforms where it never types; macOS's Option key (Alt
// to Qt) types "@", "é" or "€", which the filter must let through there.
TEST(UnclaimedAlt, IsInstalledOnlyWhereAltNeverTypes) {
    struct Row {
        const char* platform;
        bool installed;
    };
    const Row rows[] = {
        {"xcb", true},         {"wayland", true},  {"wayland-egl", true}, {"offscreen", true},
        {"cocoa", false},      {"windows", false}, {"ios", false},        {"android", false},
        {"waylandish", false}, {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.platform);
        const QString platform = QString::fromLatin1(row.platform);
        EXPECT_EQ(row.installed, UnclaimedAltKeys::AltNeverTypesOn(platform));
        QWidget window;
        const UnclaimedAltKeys* filter =
            UnclaimedAltKeys::InstallWhereAltNeverTypes(&window, platform);
        EXPECT_EQ(row.installed, filter != nullptr);
        auto* box = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(box);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_2, QStringLiteral("@"), Qt::AltModifier);
        EXPECT_EQ(row.installed ? QString() : QStringLiteral("@"), box->text());
    }
}
