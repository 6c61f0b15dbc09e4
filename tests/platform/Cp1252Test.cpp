/*
 * Checks the conversion between Unicode text and Windows-1252 bytes in both directions, and the
 * import that first tries UTF-8. Tables pair bytes with the expected text, so a new case is one
 * more row.
 */
#include <gtest/gtest.h>

#include "platform/Cp1252.h"

TEST(Cp1252, EveryByteReadsBackUnchanged) {
    QByteArray all;
    // All 256 values take part, including those to which Windows-1252 gives no character, such as
    // 0x81; they too must survive the round trip.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(all, Cp1252::Encode(Cp1252::Decode(all)));
}

TEST(Cp1252, MapsTheWindowsCharacters) {
    struct Row {
        char16_t character;
        uint8_t byte;
    };
    const Row rows[] = {
        {u'€', 0x80}, {u'‚', 0x82}, {u'…', 0x85}, {u'‘', 0x91}, {u'’', 0x92},
        {u'“', 0x93}, {u'–', 0x96}, {u'—', 0x97}, {u'™', 0x99}, {u'Ÿ', 0x9F},
        {u'£', 0xA3}, {u'é', 0xE9}, {u'ÿ', 0xFF}, {u'A', 0x41},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.byte);
        const QString text(QChar(row.character));
        EXPECT_EQ(QByteArray(1, static_cast<char>(row.byte)), Cp1252::Encode(text));
        EXPECT_EQ(text, Cp1252::Decode(QByteArray(1, static_cast<char>(row.byte))));
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ("a?b", Cp1252::Encode(QString::fromUtf8("a\u0416b")));      // Cyrillic
    EXPECT_EQ("x?y", Cp1252::Encode(QString::fromUtf8("x\U0001F600y")));  // one per character
    EXPECT_EQ("?", Cp1252::Encode(QString(QChar(0xD800))));               // lone surrogate
}

TEST(Cp1252, ImportedTextIsUtf8WhenValid) {
    struct Row {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // One bad sequence turns the whole text over to Windows-1252. In "ab\xE2\x82" the last two
    // bytes begin a three-byte character whose third byte is absent, so they are read singly as
    // "â" and "‚".
    const Row rows[] = {
        {"valid UTF-8", QByteArray("caf\xC3\xA9"), QString::fromUtf8("café")},
        {"BOM dropped", QByteArray("\xEF\xBB\xBFx,y"), QStringLiteral("x,y")},
        {"Windows-1252", QByteArray("caf\xE9 \x80"), QString::fromUtf8("café €")},
        {"overlong form is not UTF-8", QByteArray("\xC0\xAF"), QString::fromUtf8("À¯")},
        {"truncated sequence", QByteArray("ab\xE2\x82"), QString::fromUtf8("abâ‚")},
        {"encoded surrogate", QByteArray("\xED\xA0\x80"), QString::fromUtf8("í\u00A0€")},
        {"plain ASCII", QByteArray("1,2\r\n"), QStringLiteral("1,2\r\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.text, Cp1252::DecodeImported(row.bytes));
    }
}
