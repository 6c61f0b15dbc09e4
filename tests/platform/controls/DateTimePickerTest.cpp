#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "platform/controls/DateTimePicker.h"

TEST(DateTimePicker, DisplayTextIsWhatThePickerShowsForAValue) {
    const QVariant when = QDateTime(QDate(2024, 3, 9), QTime(14, 5), Qt::UTC);
    struct Row {
        const char* format;
        const char* shown;
    };
    const Row rows[] = {
        {"dd MMM yyyy", "09 Mar 2024"},
        {"d/M/yy h:mm tt", "9/3/24 2:05 PM"},
        {"", "09/03/2024 14:05"},  // the locale's short date and time
    };
    DateTimePicker picker;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        picker.SetCustomFormat(QString::fromLatin1(row.format));
        picker.SetValue(when);
        EXPECT_EQ(DateTimePicker::DisplayText(when, QString::fromLatin1(row.format)),
                  QString::fromLatin1(row.shown));
        EXPECT_EQ(picker.Editor()->text(), QString::fromLatin1(row.shown));
    }
    EXPECT_EQ(DateTimePicker::DisplayText(QVariant(), QStringLiteral("dd MMM yyyy")), QString());
}

// A picker that loses its value while its editor has the keyboard shows its check box and greys
// the editor out: the keyboard goes to the check box, never to no control at all, whichever
// order the card window takes the two steps in.
TEST(DateTimePicker, AnEditorGreyedOutUnderTheKeyboardHandsItToTheCheckBox) {
    struct Way {
        const char* name;
        std::function<void(DateTimePicker&)> clear;
    };
    const Way ways[] = {
        {"check box shown, then the value cleared",
         [](DateTimePicker& picker) {
             picker.SetCheckBox(true);
             picker.SetValue(QVariant());
         }},
        {"value cleared, then the check box shown",
         [](DateTimePicker& picker) {
             picker.SetValue(QVariant());
             picker.SetCheckBox(true);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QWidget window;
        auto* picker = new DateTimePicker(&window);
        auto* other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(picker);
        picker->SetCheckBox(false);
        picker->SetValue(QDateTime(QDate(2026, 11, 30), QTime(0, 0), Qt::UTC));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        picker->Editor()->setFocus();
        ASSERT_TRUE(picker->Editor()->hasFocus());
        way.clear(*picker);
        EXPECT_FALSE(picker->Editor()->isEnabled());
        EXPECT_TRUE(picker->Check()->hasFocus())
            << "the keyboard is in "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->metaObject()->className()
                    : "nothing");
    }
}
