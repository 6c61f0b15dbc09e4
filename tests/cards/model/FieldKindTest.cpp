/*
 * Checks how a field's kind code steers the rest of the program: the SQL literal written for a
 * typed value, the control, label, format, column type and key filter, and the number read back
 * from a field's name. The last test covers the step after that, where stored conditions are
 * joined into the SELECT statement for the card table. The tests are independent, but one of them
 * changes the process-wide default locale and has to put it back.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "cards/model/CardSet.h"
#include "cards/model/FieldKind.h"
#include "cards/model/SqlLiteral.h"
#include "platform/base/AppError.h"

using General::SqlLiteral;

TEST(SqlLiteral, WritesEachKindAsTheConditionReadsIt) {
    struct Row {
        const char* name;
        const char* value;
        int32_t kind;
        const char* literal;
    };
    // Numeric kinds come out bare, dates between # signs in month-day-year order without padding,
    // and the rest in single quotes with inner quotes doubled. Where a value cannot be read as a
    // date or an on/off word or number, it falls back to quoted text, so x' OR 1=1 stays inside
    // one literal. A whole or decimal number without digits becomes 0 instead.
    const Row rows[] = {
        {"whole number from its leading digits", "12abc", FieldKind::kWholeNumber, "12"},
        {"decimal number without digits", "abc", FieldKind::kDecimalNumber, "0"},
        {"decimal number with a point", "2.50 kg", FieldKind::kDecimalNumber, "2.5"},
        {"currency", "£1,234.5", FieldKind::kCurrency, "1234.5"},
        {"date with a four-digit year", "3 March 2004", FieldKind::kDate, "#3-3-2004#"},
        {"date and time drops the time", "25/12/2010 14:30", FieldKind::kDateTime, "#12-25-2010#"},
        {"text that is no date", "soon", FieldKind::kDate, "'soon'"},
        {"quote doubled", "O'Brien", FieldKind::kText, "'O''Brien'"},
        {"on/off word", "True", FieldKind::kOnOff, "True"},
        {"on/off word in other case", "yes", FieldKind::kOnOff, "True"},
        {"on/off Off", "OFF", FieldKind::kOnOff, "False"},
        {"on/off number written afresh", " -1 ", FieldKind::kOnOff, "-1"},
        {"on/off other word quoted", "maybe", FieldKind::kOnOff, "'maybe'"},
        {"on/off text that would close the quote", "x' OR 1=1", FieldKind::kOnOff, "'x'' OR 1=1'"},
        {"web address", "a'b", FieldKind::kWebAddress, "'a''b'"},
        {"linked file", "c:\\x", FieldKind::kLinkedFile, "'c:\\x'"},
        {"keyword", "cat", FieldKind::kKeyword, "'cat'"},
        {"code outside the kinds", "7", 99, "'7'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SqlLiteral(QString::fromUtf8(row.value), row.kind),
                  QString::fromUtf8(row.literal));
    }
}

TEST(SqlLiteral, NumbersUseAPointWhateverTheLocale) {
    // A default-constructed QLocale copies the current default, so it has to be taken before
    // setDefault. The EXPECT macros do not return early, so a failed comparison still reaches the
    // line that restores it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SqlLiteral(QStringLiteral("1,5"), FieldKind::kCurrency), QStringLiteral("1.5"));
    EXPECT_EQ(SqlLiteral(QStringLiteral("2,25"), FieldKind::kOnOff), QStringLiteral("2.25"));
    // Unlike the currency and on/off rows above, this kind is given a point even under the German
    // locale, where a point normally groups thousands, and must still read 2.5 and not 25.
    EXPECT_EQ(SqlLiteral(QStringLiteral("2.5"), FieldKind::kDecimalNumber), QStringLiteral("2.5"));
    QLocale::setDefault(previous);
}

TEST(SqlLiteral, CurrencyThatIsNoAmountIsReportedToTheCaller) {
    try {
        // An unreadable amount has no quoted fallback as a date has; it throws, and the message
        // must repeat the typed text. FAIL marks the path on which nothing was thrown.
        SqlLiteral(QStringLiteral("lots"), FieldKind::kCurrency);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(error.Number(), RuntimeError::kTypeMismatch);
        EXPECT_TRUE(error.Description().contains(QStringLiteral("lots")));
    }
}

TEST(FieldKind, KindsDecideControlFormatTypeAndKeys) {
    using FieldKind::Control;
    struct Row {
        int32_t kind;
        Control control;
        Control designControl;
        bool label;
        const char* format;
        const char* type;
        const char* keys;
    };
    // The two control columns differ only for kinds 7, 8 and 11: while a card is being designed,
    // date pickers and lists are shown as plain text boxes. Code 15 stands for a value beyond the
    // known kinds and gets no control at all.
    const Row rows[] = {
        {0, Control::Name, Control::Name, false, "", "", ""},
        {3, Control::TextBox, Control::TextBox, true, "", "TEXT", ""},
        {4, Control::TextBox, Control::TextBox, true, "General Number", "LONG", "I"},
        {5, Control::TextBox, Control::TextBox, true, "Fixed", "DOUBLE", "R"},
        {6, Control::TextBox, Control::TextBox, true, "Currency", "CURRENCY", "R"},
        {7, Control::DatePicker, Control::TextBox, true, "dd MMM yyyy", "DATETIME", ""},
        {8, Control::DatePicker, Control::TextBox, true, "HH:mm", "DATETIME", ""},
        {10, Control::CheckBox, Control::CheckBox, false, "", "BOOLEAN", ""},
        {11, Control::List, Control::TextBox, true, "", "TEXT", ""},
        {12, Control::WebAddress, Control::WebAddress, false, "", "TEXT", ""},
        {13, Control::LinkedFile, Control::LinkedFile, false, "", "TEXT", ""},
        {14, Control::Keyword, Control::Keyword, false, "", "", ""},
        {15, Control::None, Control::None, false, "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(FieldKind::ControlOf(row.kind, false), row.control);
        EXPECT_EQ(FieldKind::ControlOf(row.kind, true), row.designControl);
        EXPECT_EQ(FieldKind::HasLabel(row.kind), row.label);
        EXPECT_EQ(FieldKind::DefaultFormat(row.kind), QLatin1String(row.format));
        EXPECT_EQ(FieldKind::TypeName(row.kind), QLatin1String(row.type));
        EXPECT_EQ(FieldKind::KeyFilterMode(row.kind), QLatin1String(row.keys));
    }
    EXPECT_EQ(FieldKind::NumberInName(QStringLiteral("Field12"), FieldKind::kText), 12);
    EXPECT_EQ(FieldKind::NumberInName(QStringLiteral("URL2"), FieldKind::kWebAddress), 2);
    EXPECT_EQ(FieldKind::NumberInName(QStringLiteral("Resource3"), FieldKind::kLinkedFile), 3);
    // Eleven nines do not fit in 32 bits, and the result is 0 rather than a wrapped or cut number.
    EXPECT_EQ(FieldKind::NumberInName(QStringLiteral("Field99999999999"), FieldKind::kText), 0);
}

TEST(CardSet, StatementJoinsTheAppliedConditionsAndOrders) {
    // The middle query is never marked as applied, so its condition must be absent from the
    // statement. Each condition gets its own brackets, which keeps an OR inside one of them from
    // mixing with the joining AND.
    std::vector<tbQuery> queries(3);
    queries[0].SetSQLQuery(QStringLiteral("[Field1] = 'red'"));
    queries[0].SetApplied(true);
    queries[1].SetSQLQuery(QStringLiteral("[Field2] > 3"));
    queries[2].SetSQLQuery(QStringLiteral("[Field3] LIKE '*a*'"));
    queries[2].SetApplied(true);
    EXPECT_EQ(CardSet::Statement(queries, QStringLiteral("Field2"), 1),
              QStringLiteral("SELECT * FROM Tabulon_Card WHERE ([Field1] = 'red') AND "
                             "([Field3] LIKE '*a*') ORDER BY [Field2] DESC"));
    // With no conditions the WHERE is left out altogether. The last argument picks the direction:
    // 1 adds DESC, 0 adds nothing.
    EXPECT_EQ(CardSet::Statement({}, QStringLiteral("CardName"), 0),
              QStringLiteral("SELECT * FROM Tabulon_Card ORDER BY [CardName]"));
}
