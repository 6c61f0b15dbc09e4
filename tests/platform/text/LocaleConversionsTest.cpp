#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "platform/base/AppError.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/VbFormat.h"

using namespace General;

namespace {

double Serial(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return DateToSerial(QDateTime(QDate(y, m, d), QTime(h, n, s), Qt::UTC));
}

}  // namespace

TEST(TextToNumber, ReadsTheLocaleNumberForms) {
    struct Row {
        const char* text;
        std::optional<double> number;
    };
    const Row rows[] = {
        {"12", 12},
        {" -3.5 ", -3.5},
        {"+4", 4},
        {"1,500", 1500},
        {"3,000,000,000", 3e9},
        {"1,234.5", 1234.5},
        {"(5)", -5},
        {"£12.50", 12.5},
        {"-£3", -3},
        {"£-3", -3},
        {"5-", -5},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {".5", 0.5},
        {"12cm", std::nullopt},
        {"12 cm", std::nullopt},
        {"12 34", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"£", std::nullopt},
        {",5", std::nullopt},
        {"5,", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"1e999", std::nullopt},
        {"1e-999", 0},
        {"abc", std::nullopt},
        {"$5", std::nullopt},
        {"50%", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.number, TextToNumber(QString::fromUtf8(row.text)));
        EXPECT_EQ(row.number.has_value(), IsNumeric(QString::fromUtf8(row.text)));
    }
}

TEST(TextToDateSerial, ReadsTheLocaleDateForms) {
    struct Row {
        const char* text;
        std::optional<double> serial;
    };
    const Row rows[] = {
        {"25/12/2004", Serial(2004, 12, 25)},
        {"25-12-2004", Serial(2004, 12, 25)},
        {"25.12.2004", Serial(2004, 12, 25)},
        {"5/3/04", Serial(2004, 3, 5)},
        {"5/3/75", Serial(1975, 3, 5)},
        {"12/25/2004", Serial(2004, 12, 25)},  // not a day-month date: the other order
        {"2004-12-25", Serial(2004, 12, 25)},
        {"25 December 2004", Serial(2004, 12, 25)},
        {"25 Dec 2004", Serial(2004, 12, 25)},
        {"25-Dec-04", Serial(2004, 12, 25)},
        {"December 25, 2004", Serial(2004, 12, 25)},
        {"Saturday, 25 December 2004", Serial(2004, 12, 25)},
        {"25 sep 2004", Serial(2004, 9, 25)},
        {"25 Sept 2004", Serial(2004, 9, 25)},
        {"Dec 2004", Serial(2004, 12, 1)},
        {"25/12/2004 14:30", Serial(2004, 12, 25, 14, 30)},
        {"25/12/2004 2:30:15 PM", Serial(2004, 12, 25, 14, 30, 15)},
        {"14:30 25/12/2004", Serial(2004, 12, 25, 14, 30)},
        {"12:30", 0.5 + 30.0 / 1440},
        {"12:00 am", 0},
        {"6 pm", 0.75},
        {"12", std::nullopt},
        {"31/02/2004", std::nullopt},
        {"25:00", std::nullopt},
        {"13:00 pm", std::nullopt},
        {"12:61", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"12cm", std::nullopt},
        {"3rd", std::nullopt},
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"25/12/2004/1", std::nullopt},
        {"Dec Jan 5", std::nullopt},
        {"1/1/10000", std::nullopt},
        {"123456/1/1", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<double> serial = TextToDateSerial(QString::fromUtf8(row.text));
        ASSERT_EQ(row.serial.has_value(), serial.has_value());
        if (serial) {
            EXPECT_NEAR(*row.serial, *serial, 1e-9);
        }
        EXPECT_EQ(row.serial.has_value(), IsDate(QString::fromUtf8(row.text)));
    }
}

TEST(TextToDateSerial, ADateWithoutYearIsInTheCurrentYear) {
    const int year = QDate::currentDate().year();
    const std::optional<double> serial = TextToDateSerial("25/12");
    ASSERT_TRUE(serial.has_value());
    EXPECT_EQ(QDate(year, 12, 25), SerialToDate(*serial).date());
    EXPECT_EQ(QDate(year, 5, 12), SerialToDate(*TextToDateSerial("12.5")).date());
}

TEST(TextToCurrency, KeepsFourDecimals) {
    EXPECT_EQ(12.5, TextToCurrency("£12.50"));
    EXPECT_EQ(1234.5679, TextToCurrency("1,234.56789"));
    EXPECT_EQ(0, TextToCurrency("0.00005"));  // halves go to the even neighbour
    EXPECT_EQ(0.0002, TextToCurrency("0.00015"));
    EXPECT_EQ(0.0002, TextToCurrency("0.00025"));
    EXPECT_EQ(-0.0002, TextToCurrency("-0.00025"));
    EXPECT_EQ(std::nullopt, TextToCurrency("ten pounds"));
    try {
        TextToCurrency("1e16");
        ADD_FAILURE() << "no overflow raised";
    } catch (const AppError& e) {
        EXPECT_EQ(RuntimeError::kOverflow, e.Number());
    }
}

TEST(LocaleConversions, FollowTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(1234.5, TextToNumber("1.234,5"));
    EXPECT_EQ(-2.5, TextToNumber("-2,50 €"));
    EXPECT_EQ(std::nullopt, TextToNumber("£2"));
    EXPECT_EQ(QDate(2004, 12, 25), SerialToDate(*TextToDateSerial("25.12.2004")).date());
    EXPECT_EQ(QDate(2004, 12, 25), SerialToDate(*TextToDateSerial("25. Dezember 2004")).date());
    QLocale::setDefault(saved);
}
