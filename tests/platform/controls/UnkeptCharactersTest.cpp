/*
 * Checks the question asked before text is saved with characters that Windows-1252 can't hold. A
 * scoped responder stands in for the user: it records each box and supplies the answer, so the
 * tests can read the wording and see how the answer becomes the returned bool.
 */
#include <gtest/gtest.h>

#include "platform/controls/MessageBox.h"
#include "platform/controls/UnkeptCharacters.h"

TEST(UnkeptCharacters, AsksNamingThePlaceTheCharacterAndTheText) {
    struct Row {
        const char* what;
        const char* text;
        const char* character;
        const char* quoted;
    };
    // In the first text both U+0141 and U+017A are outside the code page, and the box names the
    // first. In the second, QString stores U+1F600 as two units, which must be quoted together.
    const Row rows[] = {
        {"short text quoted whole", "\u0141\u00F3d\u017A", "\u0141", "\u0141\u00F3d\u017A"},
        {"a pair of surrogates is one character", "ab\U0001F600c", "\U0001F600", "ab\U0001F600c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MessageBox::ScopedResponder boxes;
        EXPECT_TRUE(Cp1252::AskToSaveUnkept(nullptr, QStringLiteral("Cell B2"),
                                            QString::fromUtf8(row.text)));
        ASSERT_EQ(1u, boxes.Boxes().size());
        const MessageBox::Shown& box = boxes.Boxes()[0];
        EXPECT_EQ(MessageBox::kYesNo | MessageBox::kExclamation, box.style);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Cell B2 ")));
        EXPECT_TRUE(box.text.contains(
            QStringLiteral("\u201C%1\u201D in \u201C%2\u201D")
                .arg(QString::fromUtf8(row.character), QString::fromUtf8(row.quoted))))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("\"?\"")));
    }
}

TEST(UnkeptCharacters, ALongTextIsQuotedByItsStartUpToTheCharacter) {
    MessageBox::ScopedResponder boxes;
    const QString text =
        QString(70, QLatin1Char('a')) + QChar(0x0416) + QString(70, QLatin1Char('b'));
    Cp1252::AskToSaveUnkept(nullptr, QStringLiteral("The title"), text);
    ASSERT_EQ(1u, boxes.Boxes().size());
    const QString& shown = boxes.Boxes()[0].text;
    // The odd character is at index 70, so left(71) ends with it; nine more letters make 80
    // characters before the ellipsis.
    EXPECT_TRUE(shown.contains(text.left(71) + QStringLiteral("bbbbbbbbb\u2026")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(text));
}

TEST(UnkeptCharacters, OnlyYesSaves) {
    // Each answer gets its own responder, which lasts for one turn of the loop.
    for (const int answer : {int{MessageBox::kYes}, int{MessageBox::kNo}}) {
        MessageBox::ScopedResponder boxes([answer](const MessageBox::Shown&) { return answer; });
        EXPECT_EQ(
            answer == MessageBox::kYes,
            Cp1252::AskToSaveUnkept(nullptr, QStringLiteral("Cell A1"), QString(QChar(0x0141))));
    }
}
