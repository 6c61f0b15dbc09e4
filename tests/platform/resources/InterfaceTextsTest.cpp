/*
 * Checks that interface texts are found by number, and that a list of menu actions takes its
 * captions from consecutive numbers.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "platform/resources/InterfaceTexts.h"

using General::LoadResText;

TEST(LoadResText, GivesTheTableText) {
    struct Row {
        int id;
        const char* text;
    };
    const Row rows[] = {
        {412, "&Repair Database..."},
        {1008, "- Untitled:"},
        {430, "About "},
        {451, "An unknown error occured: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(QString::fromUtf8(row.text), LoadResText(row.id));
    }
}

TEST(LoadResText, MissingIdGivesError) {
    // A number without a text gives this visible word, not an empty string, and a negative number
    // is treated alike.
    EXPECT_EQ(QStringLiteral("ERROR"), LoadResText(100));
    EXPECT_EQ(QStringLiteral("ERROR"), LoadResText(-1));
}

TEST(LoadMenuCaptions, NumbersItemsFromTheBaseIdAndMakesSeparators) {
    QAction items[4];
    // The actions take texts 401 to 404 in list order; the third, 403, makes a separator.
    General::LoadMenuCaptions({&items[0], &items[1], &items[2], &items[3]}, 401);
    EXPECT_EQ(QStringLiteral("&New..."), items[0].text());
    EXPECT_EQ(QStringLiteral("&Open..."), items[1].text());
    EXPECT_TRUE(items[2].isSeparator());
    // Some styles draw a separator's text in the menu: the "-" must not be kept as text.
    EXPECT_EQ(QString(), items[2].text());
    EXPECT_EQ(QStringLiteral("E&xit"), items[3].text());
}
