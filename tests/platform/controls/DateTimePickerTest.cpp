#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>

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

// A part of the date being typed, however the typing ends (the box's value read for a save, the
// keyboard leaving the box, Enter), is read as the box then shows it: a part as it stands where
// it can (a day; a two-digit year in the century of the date held, as Qt reads it), a four-digit
// year typed with one or two digits as 1930 to 2029, any other part given up for what it was.
TEST(DateTimePicker, APartBeingTypedIsReadAsTheBoxThenShowsIt) {
    struct Row {
        const char* format;
        QDate held;
        QDateTimeEdit::Section part;
        const char* typed;
        QDate read;
        const char* shown;
    };
    const QDate held(2026, 11, 30);
    const Row rows[] = {
        {"dd MMM yyyy", held, QDateTimeEdit::YearSection, "99", QDate(1999, 11, 30), "30 Nov 1999"},
        {"dd MMM yyyy", held, QDateTimeEdit::YearSection, "30", QDate(1930, 11, 30), "30 Nov 1930"},
        {"dd MMM yyyy", held, QDateTimeEdit::YearSection, "29", QDate(2029, 11, 30), "30 Nov 2029"},
        {"dd MMM yyyy", held, QDateTimeEdit::YearSection, "5", QDate(2005, 11, 30), "30 Nov 2005"},
        {"dd MMM yyyy", QDate(2150, 6, 1), QDateTimeEdit::YearSection, "99", QDate(1999, 6, 1),
         "01 Jun 1999"},
        {"dd MMM yyyy", QDate(2024, 2, 29), QDateTimeEdit::YearSection, "25", QDate(2025, 2, 28),
         "28 Feb 2025"},
        {"dd MMM yyyy", held, QDateTimeEdit::YearSection, "199", held, "30 Nov 2026"},
        {"dd MMM yyyy", held, QDateTimeEdit::DaySection, "3", QDate(2026, 11, 3), "03 Nov 2026"},
        {"dd MMM yyyy", held, QDateTimeEdit::MonthSection, "J", held, "30 Nov 2026"},
        {"dd/MM/yy", held, QDateTimeEdit::YearSection, "9", QDate(2009, 11, 30), "30/11/09"},
    };
    enum class Ending { Settle, FocusOut, Enter };
    for (const Ending ending : {Ending::Settle, Ending::FocusOut, Ending::Enter}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.format) + ", typed " + row.typed + ", ending " +
                         std::to_string(static_cast<int>(ending)));
            QWidget window;
            auto* picker = new DateTimePicker(&window);
            auto* other = new QLineEdit(&window);
            other->move(0, 40);
            picker->resize(200, 25);
            picker->SetCustomFormat(QString::fromLatin1(row.format));
            picker->SetValue(QDateTime(row.held, QTime(0, 0), Qt::UTC));
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QDateTimeEdit* editor = picker->Editor();
            editor->setFocus(Qt::TabFocusReason);
            editor->setSelectedSection(row.part);
            int changes = 0;
            QObject::connect(picker, &DateTimePicker::Change, [&] { ++changes; });
            QTest::keyClicks(editor, QString::fromLatin1(row.typed));
            switch (ending) {
                case Ending::Settle:
                    picker->Settle();
                    break;
                case Ending::FocusOut:
                    other->setFocus(Qt::TabFocusReason);
                    break;
                case Ending::Enter:
                    QTest::keyClick(editor, Qt::Key_Return);
                    break;
            }
            EXPECT_EQ(picker->Value().toDateTime().date(), row.read);
            EXPECT_EQ(editor->text(), QString::fromLatin1(row.shown));
            if (row.read != row.held) {
                EXPECT_GT(changes, 0) << "a date that moved is a change";
            } else if (ending != Ending::Enter) {
                // Qt's Enter tells of the date also when it stays.
                EXPECT_EQ(changes, 0);
            }
        }
    }
}
