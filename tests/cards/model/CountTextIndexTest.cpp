/*
 * Checks the index that gives each text a number, counting from 0 in the order of adding. Add
 * returns the number and whether the text is new, and Find returns the number or -1. Both ignore
 * letter case, so either may be given any spelling.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "cards/model/CountTextIndex.h"

TEST(CountTextIndex, TextsDifferingOnlyInLetterCaseHaveOneNumber) {
    struct Row {
        const char* name;
        const char* added;
        const char* looked;
    };
    const Row rows[] = {
        {"ASCII letters", "Red", "rED"},
        {"letters beyond ASCII", "Été", "éTÉ"},
        {"Greek final sigma", "ΣΟΦΟΣ", "σοφος"},
        {"beyond the first 65,536 characters", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountTextIndex index;
        // This text takes number 0, so the 1 expected below cannot be a default value.
        EXPECT_EQ(index.Add(QStringLiteral("other")), std::make_pair(0, true));
        EXPECT_EQ(index.Add(QString::fromUtf8(row.added)), std::make_pair(1, true));
        EXPECT_EQ(index.Find(QString::fromUtf8(row.looked)), 1);
        EXPECT_EQ(index.Add(QString::fromUtf8(row.looked)), std::make_pair(1, false));
        EXPECT_EQ(index.Size(), 2u);
    }
}

TEST(CountTextIndex, DifferentTextsStayApartAndTextsNeverAddedAreNotFound) {
    CountTextIndex index;
    EXPECT_EQ(index.Find(QStringLiteral("anything")), -1) << "an index never cleared";
    index.Add(QStringLiteral("Zoe"));
    EXPECT_EQ(index.Add(QString::fromUtf8("Zoë")), std::make_pair(1, true));
    EXPECT_EQ(index.Find(QStringLiteral("zo")), -1);
    EXPECT_EQ(index.Find(QStringLiteral("zoe ")), -1);
    // An empty text that was never added is not found either, and must not be mistaken for an
    // unused place.
    EXPECT_EQ(index.Find(QString()), -1);
    index.Clear();
    EXPECT_EQ(index.Find(QStringLiteral("zoe")), -1);
    EXPECT_EQ(index.Add(QString::fromUtf8("ZOË")), std::make_pair(0, true)) << "numbered afresh";
}

// Many texts, added to an index made small and to one made large at once: every text keeps
// the number it was given as the table grows, and every case variant finds it.
TEST(CountTextIndex, EveryTextKeepsItsNumberAsTheIndexGrows) {
    // Clear takes the expected number of texts: 0 makes the index grow on the way, 50000 is more
    // than the 20000 added.
    for (const size_t expected : {size_t{0}, size_t{50000}}) {
        SCOPED_TRACE(expected);
        CountTextIndex index;
        index.Clear(expected);
        QStringList texts;
        // 7919 and 20000 have no common factor, so the remainders run through every number once
        // and no text repeats.
        for (int i = 0; i < 20000; ++i) texts << QStringLiteral("Pupil %1").arg((i * 7919) % 20000);
        for (int i = 0; i < texts.size(); ++i)
            ASSERT_EQ(index.Add(texts[i]), std::make_pair(i, true));
        for (int i = 0; i < texts.size(); ++i) {
            ASSERT_EQ(index.Find(texts[i].toUpper()), i);
            ASSERT_EQ(index.Add(texts[i].toLower()), std::make_pair(i, false));
        }
        EXPECT_EQ(index.Size(), 20000u);
    }
}
