/*
 * Checks small helpers for widgets: selecting a list entry by its text, finding the checked option
 * in a group, and measuring text.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFont>
#include <QListWidget>
#include <QRadioButton>

#include "platform/WidgetFunctions.h"

using namespace General;

TEST(SelectListItem, SelectsTheFirstExactEntryOnly) {
    QComboBox combo;
    combo.addItems({"Red", "Blue", "Blue"});
    QListWidget list;
    list.addItems({"Red", "Blue", "Blue"});
    struct Row {
        const char* value;
        int index;
    };
    // The order matters: "blue" follows a successful "Red", so -1 shows that a failed search
    // clears the earlier selection. Letter case counts, and of the two "Blue" entries the first
    // wins.
    const Row rows[] = {{"Blue", 1}, {"Red", 0}, {"blue", -1}, {"", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        SelectListItem(&combo, row.value);
        SelectListItem(&list, row.value);
        EXPECT_EQ(row.index, combo.currentIndex());
        EXPECT_EQ(row.index, list.currentRow());
        EXPECT_EQ(row.index < 0 ? 0 : 1, list.selectedItems().size());
    }
}

TEST(SelectedOptionIndex, GivesTheFirstCheckedOption) {
    QRadioButton a, b, c;
    // Without auto-exclusion two buttons can be checked together, which the last step needs.
    a.setAutoExclusive(false);
    b.setAutoExclusive(false);
    c.setAutoExclusive(false);
    const QList<QAbstractButton*> options = {&a, &b, &c};
    EXPECT_EQ(-1, SelectedOptionIndex(options));
    c.setChecked(true);
    EXPECT_EQ(2, SelectedOptionIndex(options));
    b.setChecked(true);
    EXPECT_EQ(1, SelectedOptionIndex(options));
}

TEST(TextExtentWidth, GrowsWithTheText) {
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    EXPECT_EQ(0, TextExtentWidth(font, ""));
    const int32_t one = TextExtentWidth(font, "MMMM");
    EXPECT_GT(one, 0);
    // Twice the letters give twice the width; the 1 allows for rounding.
    EXPECT_NEAR(2 * one, TextExtentWidth(font, "MMMMMMMM"), 1);
}
