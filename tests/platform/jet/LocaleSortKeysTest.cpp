#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/jet/LocaleSortKeys.h"

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Texts whose order differs from locale to locale, or between a code-unit comparison and a
// collator: letter case, accents, letters some languages sort after z, punctuation and
// spaces, digits, the sharp s, the Turkic i's, Greek sigmas, characters beyond the first 65,536
// (one with a case pair), lone surrogates, one before a character of the last block and a text that
// begins another.
QStringList Texts() {
    QStringList texts;
    for (const char* text : {"apple",
                             "Apple",
                             "APPLE",
                             "apples",
                             "Banana",
                             "banana",
                             "cherry",
                             "écarlate",
                             "Ecarlate",
                             "eagle",
                             "fish",
                             "Zebra",
                             "zoe",
                             "Zoë",
                             "ærø",
                             "Ärger",
                             "ar",
                             "öl",
                             "Oel",
                             "ol",
                             "zz",
                             "a-b",
                             "ab",
                             "a b",
                             "a_b",
                             "9",
                             "10",
                             "Straße",
                             "strasse",
                             "STRASSE",
                             "İstanbul",
                             "istanbul",
                             "ıspanak",
                             "ΣΟΦΟΣ",
                             "σοφος",
                             "σοφοσ",
                             "\xF0\x90\x90\x80",
                             "\xF0\x90\x90\xA8",
                             "\xF0\x9D\x90\x80",
                             "\xEF\xBC\xA1",
                             "a",
                             "A",
                             "e\xCC\x81",
                             "\xC3\xA9"})
        texts << QString::fromUtf8(text);
    texts << QString(QChar(0xD801)) << QString(QChar(0xDC00)) + QStringLiteral("x")
          << QString(QChar(0xD801)) + QChar(0xFF21);
    return texts;
}

}  // namespace

// Keys compare as the locale's collator, letter case ignored, compares the texts: the oracle
// is QCollator::compare itself, for every pair of texts, in the C locale and in others.
TEST(LocaleSortKeys, KeysCompareAsTheLocalesCollatorComparesTheTexts) {
    const QStringList texts = Texts();
    for (const QLocale& locale :
         {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom),
          QLocale(QLocale::Swedish, QLocale::Sweden), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::Turkish, QLocale::Turkey), QLocale(QLocale::Greek, QLocale::Greece)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QCollator collator{locale};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const jet::LocaleSortKeys sortKeys(locale);
        std::vector<std::string> keys;
        for (const QString& text : texts) {
            std::string key;
            sortKeys.AppendKey(text, key);
            keys.push_back(key);
        }
        for (qsizetype a = 0; a < texts.size(); ++a) {
            for (qsizetype b = 0; b < texts.size(); ++b) {
                ASSERT_EQ(Sign(keys[size_t(a)].compare(keys[size_t(b)])),
                          Sign(collator.compare(texts[a], texts[b])))
                    << texts[a].toStdString() << " against " << texts[b].toStdString();
            }
        }
    }
}

TEST(LocaleSortKeys, KeysAppendToTheBlockAndALongTextGetsItsWholeKey) {
    const jet::LocaleSortKeys sortKeys(QLocale(QLocale::English, QLocale::UnitedKingdom));
    std::string block;
    sortKeys.AppendKey(QStringLiteral("pear"), block);
    const size_t pear = block.size();
    // Far longer than the room first tried for it.
    const QString longText = QString::fromUtf8("\xE1\xBA\xA0").repeated(5000) + QStringLiteral("b");
    const QString shorter = QString::fromUtf8("\xE1\xBA\xA0").repeated(5000) + QStringLiteral("a");
    sortKeys.AppendKey(longText, block);
    std::string alone;
    sortKeys.AppendKey(longText, alone);
    EXPECT_EQ(block.substr(0, pear), [&] {
        std::string key;
        sortKeys.AppendKey(QStringLiteral("pear"), key);
        return key;
    }());
    EXPECT_EQ(block.substr(pear), alone);
    std::string before;
    sortKeys.AppendKey(shorter, before);
    EXPECT_LT(before, alone) << "the texts differ only at their ends";
}
