#include <gtest/gtest.h>

#include <QStringList>

#include "platform/text/DelimitedTextReader.h"

namespace {

// Each record with the line it begins on, as "line: field|field".
QStringList Records(const QString& text, std::optional<QChar> separator) {
    DelimitedTextReader reader(text, separator);
    QStringList records;
    while (!reader.AtEnd()) {
        const QStringList fields = reader.Next();
        records << QStringLiteral("%1: %2").arg(reader.Line()).arg(fields.join(u'|'));
    }
    return records;
}

}  // namespace

TEST(DelimitedTextReader, TellsTheLineEachRecordBeginsOn) {
    const struct {
        const char* name;
        QString text;
        QStringList records;
    } rows[] = {
        {"CR LF", "a,b\r\nc\r\nd", {"1: a|b", "2: c", "3: d"}},
        {"LF and CR alike", "a\nb\rc", {"1: a", "2: b", "3: c"}},
        {"an empty line", "a\r\n\r\nb", {"1: a", "2: ", "3: b"}},
        {"a quoted line break counts", "\"x\r\ny\",z\r\nw", {"1: x\r\ny|z", "3: w"}},
        {"a quoted LF alone", "\"x\ny\nz\"\nw", {"1: x\ny\nz", "4: w"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Records(row.text, QChar(u',')), row.records);
    }
}

TEST(DelimitedTextReader, WithoutASeparatorEachRecordIsOneField) {
    EXPECT_EQ(Records(QStringLiteral("a,b\r\n\"c,d\""), std::nullopt),
              (QStringList{"1: a,b", "2: c,d"}));
}

TEST(DelimitedTextReader, ReadsAgainFromTheStartAndWithAnotherSeparator) {
    DelimitedTextReader reader(QStringLiteral("a;b,c\r\nd;e"), QChar(u','));
    EXPECT_EQ(reader.Next(), (QStringList{"a;b", "c"}));
    reader.Rewind();
    EXPECT_EQ(reader.Line(), 0);
    reader.SetSeparator(QChar(u';'));
    EXPECT_EQ(reader.Next(), (QStringList{"a", "b,c"}));
    EXPECT_EQ(reader.Next(), (QStringList{"d", "e"}));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Next(), QStringList());
}
