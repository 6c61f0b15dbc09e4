/*
 * Checks the conversion between Unicode text and Windows-1252 bytes, both ways. The strict pair
 * Encode and Decode is tested byte by byte and with characters that don't fit, which become
 * question marks. DecodeImported and EncodeForExport choose between Windows-1252 and UTF-8 and are
 * tested as a pair, since exported text must import unchanged.
 */
#include <gtest/gtest.h>

#include "platform/text/Cp1252.h"

TEST(Cp1252, EveryByteReadsBackUnchanged) {
    QByteArray all;
    // Takes in the five bytes to which Windows-1252 assigns no character; they too must decode to
    // something that encodes back to the same byte.
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(all, Cp1252::Encode(Cp1252::Decode(all)));
}

TEST(Cp1252, MapsTheWindowsCharacters) {
    struct Row {
        char16_t character;
        uint8_t byte;
    };
    // From 0x80 to 0x9F the code page departs from Latin-1, so those rows need a real mapping; in
    // the last four the byte equals the character's code.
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
    // The halves are added as QChar because valid UTF-8 can't carry a lone surrogate. Each gives
    // its own question mark, as they are not next to each other.
    EXPECT_EQ("a?b?c", Cp1252::Encode(QStringLiteral("a") + QChar(0xD800) + "b" + QChar(0xDC00) +
                                      "c"));  // lone halves amid text
    EXPECT_EQ("caf\xE9 \x80?\xFF", Cp1252::Encode(QStringLiteral("café €\u0416ÿ")));
}

TEST(Cp1252, ImportedTextIsUtf8WhenValid) {
    struct Row {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    // One invalid sequence sends the whole text to Windows-1252, where each byte is a character:
    // the cut-off E2 82 reads as "â‚", and the encoded surrogate ED A0 80 as "í", a no-break space
    // and "€".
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

TEST(Cp1252, CanEncodeTellsWhetherEveryCharacterHasAByte) {
    struct Row {
        const char* text;
        bool fits;
    };
    const Row rows[] = {
        {"", true},
        {"plain ASCII", true},
        {"caf\u00E9 \u00A3 \u00FF", true},  // Latin-1 above 0x9F
        {"\u20AC \u2122 \u0178", true},     // the Windows characters of 0x80-0x9F
        {"\u0141\u00F3d\u017A", false},     // "Łódź": Ł and ź are not in the code page
        {"\u0080", false},                  // a C1 control the code page gives to "€"
        {"x\U0001F600", false},             // outside the BMP
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(row.fits, Cp1252::CanEncode(text));
        // Exactly the texts that fit come back from the code page unchanged.
        EXPECT_EQ(row.fits, Cp1252::Decode(Cp1252::Encode(text)) == text);
    }
    // Stands outside the table, whose texts are UTF-8 and can't hold a lone surrogate.
    EXPECT_FALSE(Cp1252::CanEncode(QString(QChar(0xD800))));  // a lone surrogate
}

TEST(Cp1252, ExportIsWindows1252WhenItFitsElseUtf8WithAByteOrderMark) {
    struct Row {
        const char* text;
        QByteArray bytes;
    };
    // The third text has letters outside the code page and so gets the mark EF BB BF and UTF-8.
    // Its literal is split before "d" because a hex escape takes in every hex digit that follows,
    // and \xB3d would be one number.
    const Row rows[] = {
        {"a,b\r\n", QByteArray("a,b\r\n")},
        {"caf\u00E9 \u20AC", QByteArray("caf\xE9 \x80")},
        {"\u0141\u00F3d\u017A", QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3"
                                           "d\xC5\xBA")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(row.bytes, Cp1252::EncodeForExport(text));
        // The importer reads either form back to the same text.
        EXPECT_EQ(text, Cp1252::DecodeImported(Cp1252::EncodeForExport(text)));
    }
}
