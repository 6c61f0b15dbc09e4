#include <gtest/gtest.h>

#include <QDateTimeEdit>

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
