#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "platform/text/VbFormat.h"

namespace {

struct Row {
    const char* what;
    QVariant value;
    const char* format;
    const char* text;
};

void Check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " / " + row.format);
        EXPECT_EQ(QString::fromUtf8(row.text), VbFormat(row.value, QString::fromUtf8(row.format)));
    }
}

QVariant Serial(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return DateToSerial(QDateTime(QDate(y, m, d), QTime(h, n, s), Qt::UTC));
}

}  // namespace

TEST(VbFormat, NamedNumberFormats) {
    Check({
        {"general number", 1234.5, "General Number", "1234.5"},
        {"general number, big", 1e20, "General Number", "1E+20"},
        {"name in any case", 1234.5, "general number", "1234.5"},
        {"currency", 1234.5, "Currency", "£1,234.50"},
        {"currency, half away from zero", 0.125, "Currency", "£0.13"},
        {"currency, negative in the locale's form", -1234.5, "Currency", "(£1,234.50)"},
        {"fixed", 3.14159, "Fixed", "3.14"},
        {"fixed keeps a digit before the point", 0.5, "Fixed", "0.50"},
        {"fixed, negative", -1234.567, "Fixed", "-1234.57"},
        {"standard", 1234567.891, "Standard", "1,234,567.89"},
        {"percent", 0.1234, "Percent", "12.34%"},
        {"percent, whole", 1, "Percent", "100.00%"},
        {"scientific", 1234.5, "Scientific", "1.23E+03"},
        {"scientific, small", 0.00012345, "Scientific", "1.23E-04"},
        {"scientific, zero", 0, "Scientific", "0.00E+00"},
        {"scientific, rounding carries", 9.999, "Scientific", "1.00E+01"},
        {"yes/no", 3, "Yes/No", "Yes"},
        {"yes/no zero", 0, "Yes/No", "No"},
        {"true/false", -1, "True/False", "True"},
        {"true/false zero", 0, "True/False", "False"},
        {"on/off", 0.5, "On/Off", "On"},
        {"on/off zero", 0, "On/Off", "Off"},
        {"a Boolean", true, "Yes/No", "Yes"},
        {"a text that is no number stays", QStringLiteral("abc"), "Currency", "abc"},
        {"a number text", QStringLiteral("1,234.5"), "Standard", "1,234.50"},
        {"null", QVariant(), "Fixed", ""},
        {"a whole number type", qlonglong(1234567), "Standard", "1,234,567.00"},
    });
}

TEST(VbFormat, NamedDateFormats) {
    const QVariant christmas = Serial(2004, 12, 25, 14, 30, 5);
    Check({
        {"general date", christmas, "General Date", "25/12/2004 14:30:05"},
        {"general date, whole day", Serial(2004, 12, 25), "General Date", "25/12/2004"},
        {"general date, time only", 0.75, "General Date", "18:00:00"},
        {"long date", christmas, "Long Date", "Saturday, 25 December 2004"},
        {"medium date", christmas, "Medium Date", "25-Dec-04"},
        {"short date", christmas, "Short Date", "25/12/2004"},
        {"long time", christmas, "Long Time", "14:30:05"},
        {"medium time", christmas, "Medium Time", "02:30 pm"},
        {"short time", christmas, "Short Time", "14:30"},
        {"a QDate", QDate(2004, 12, 25), "Short Date", "25/12/2004"},
        {"a serial number", 38346.5, "General Date", "25/12/2004 12:00:00"},
        {"serial 0", 0, "Short Date", "30/12/1899"},
        {"before 1899: the fraction is the time", -1.25, "General Date", "29/12/1899 06:00:00"},
    });
}

TEST(VbFormat, NumberPatterns) {
    Check({
        {"fixed places", 3.14159, "0.00", "3.14"},
        {"half away from zero", 2.5, "0", "3"},
        {"half away from zero, negative", -2.5, "0", "-3"},
        {"decimal half as the runtime sees it", 2.675, "0.00", "2.68"},
        {"leading zeros", 7, "000", "007"},
        {"optional places", 1.5, "#0.##", "1.5"},
        {"no bare point", 12, "#0.##", "12"},
        {"fraction of a whole at four places", 1.00001, "0.####", "1"},
        {"four places", 1.0 / 3, "0.####", "0.3333"},
        {"# alone shows no zero", 0.5, "#.##", ".5"},
        {"thousands", 1234567, "#,##0", "1,234,567"},
        {"thousands, small", 12, "#,##0", "12"},
        {"thousands and places", -1234.5, "#,##0.00", "-1,234.50"},
        {"scaling by a thousand", 1234567, "#,##0,", "1,235"},
        {"scaling by a million", 1234567, "0,,.0", "1.2"},
        {"grouping and scaling", 1234567890, "#,##0,,", "1,235"},
        {"percent", 0.5, "0%", "50%"},
        {"percent, unit pattern", 0.5, "#0.##%", "50%"},
        {"percent with places", 0.12345, "0.0%", "12.3%"},
        {"unit suffix", 12, "#0.##cm", "12cm"},
        {"unit suffix with places", 1.5, "#0.##cm", "1.5cm"},
        {"short unit suffix", 12, "0cm", "12cm"},
        {"letters that are date tokens are text here", 5, "0 days", "5 days"},
        {"quoted literal", 5, "0 \"kg\"", "5 kg"},
        {"escaped literal", 5, "0\\#", "5#"},
        {"literal prefix", 5, "$0.00", "$5.00"},
        {"sign before literals", -5, "$0.00", "-$5.00"},
        {"literals between places", 1234, "00-00", "12-34"},
        {"extra digits go left", 123456, "00", "123456"},
        {"scientific pattern", 123456, "0.0E+0", "1.2E+5"},
        {"scientific, E- hides plus", 123456, "0.00E-00", "1.23E05"},
        {"scientific, negative exponent", 0.000123, "0.00e-00", "1.23e-04"},
        {"scientific, two whole places", 123456, "00.0E+00", "12.3E+04"},
        {"places without a whole part", 12.5, ".00", "12.50"},
        {"string that is a number", QStringLiteral("3.14159"), "0.00", "3.14"},
        {"string that is no number", QStringLiteral("abc"), "0.00", "abc"},
        {"a date as a number", QDate(2004, 12, 25), "0", "38346"},
        {"Boolean true is -1", true, "0", "-1"},
    });
}

TEST(VbFormat, Sections) {
    const char* two = "0.00;(0.00)";
    const char* three = "#,##0;-#,##0;\"zero\"";
    const char* four = "0;neg 0;\\Z\\e\\r\\o;\"none\"";
    Check({
        {"positive, two sections", 5, two, "5.00"},
        {"negative takes its own section without sign", -5, two, "(5.00)"},
        {"zero in the first of two", 0, two, "0.00"},
        {"three: positive", 1234, three, "1,234"},
        {"three: negative", -1234, three, "-1,234"},
        {"three: zero", 0, three, "zero"},
        {"three: a small value is not zero", 0.001, three, "0"},
        {"four: negative", -3, four, "neg 3"},
        {"four: zero", 0, four, "Zero"},
        {"four: null", QVariant(), four, "none"},
        {"empty negative section falls back to the first, with sign", -5, "0.0;;\"z\"", "-5.0"},
        {"empty zero section falls back to the first", 0, "0.0;-0.0;", "0.0"},
        {"quoted semicolon is no section", 5, "0\";\"0", "0;5"},
    });
}

TEST(VbFormat, DatePatterns) {
    const QVariant christmas = Serial(2004, 12, 25, 14, 5, 9);
    Check({
        {"numeric day, month, year", christmas, "d/m/yy", "25/12/04"},
        {"padded", Serial(2004, 3, 5), "dd/mm/yyyy", "05/03/2004"},
        {"names", christmas, "dddd d mmmm yyyy", "Saturday 25 December 2004"},
        {"short names", christmas, "ddd dd mmm", "Sat 25 Dec"},
        {"card date format, any letter case", christmas, "dd MMM yyyy", "25 Dec 2004"},
        {"card time format: mm after HH is minutes", christmas, "HH:mm", "14:05"},
        {"card date and time", christmas, "dd MMM yyyy HH:mm", "25 Dec 2004 14:05"},
        {"minutes and seconds", christmas, "h:nn:ss", "14:05:09"},
        {"unpadded", Serial(2004, 3, 5, 7, 8, 9), "h:n:s d-m-y", "7:8:9 5-3-65"},
        {"AM/PM", christmas, "hh:nn AM/PM", "02:05 PM"},
        {"am/pm in lower case", Serial(2004, 1, 1, 0, 30), "h:nn am/pm", "12:30 am"},
        {"A/P", christmas, "h A/P", "2 P"},
        {"quarter", christmas, "q", "4"},
        {"day of year", Serial(2004, 2, 1), "y", "32"},
        {"weekday number from Sunday", christmas, "w", "7"},
        {"ddddd and ttttt", christmas, "ddddd ttttt", "25/12/2004 14:05:09"},
        {"c", christmas, "c", "25/12/2004 14:05:09"},
        {"quoted text", christmas, "\"on\" dddd", "on Saturday"},
        {"weekday name by day number", 2, "dddd", "Monday"},
        {"month name by day number", 30.0 * 5, "mmmm", "May"},
        {"SQL date literal form", christmas, "m-d-yy", "12-25-04"},
        {"a date text", QStringLiteral("25/12/2004"), "yyyy-mm-dd", "2004-12-25"},
    });
}

TEST(VbFormat, WeekArguments) {
    struct WeekRow {
        const char* what;
        QDate date;
        const char* format;
        int firstDay;
        int firstWeek;
        const char* text;
    };
    const WeekRow rows[] = {
        {"Saturday from Sunday", QDate(2004, 12, 25), "w", 1, 1, "7"},
        {"Saturday from Monday", QDate(2004, 12, 25), "w", 2, 1, "6"},
        {"1 January is week 1", QDate(2005, 1, 1), "ww", 1, 1, "1"},
        {"week of 1 January, Sunday weeks", QDate(2005, 1, 2), "ww", 1, 1, "2"},
        {"first four-day week, Monday weeks", QDate(2005, 1, 1), "ww", 2, 2, "53"},
        {"first four-day week, Monday weeks: 3 January", QDate(2005, 1, 3), "ww", 2, 2, "1"},
        {"first full week", QDate(2005, 1, 9), "ww", 1, 3, "2"},
        {"first full week: before it", QDate(2005, 1, 1), "ww", 1, 3, "52"},
    };
    for (const WeekRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(QString::fromUtf8(row.text),
                  VbFormat(row.date, row.format, row.firstDay, row.firstWeek));
    }
}

TEST(VbFormat, EmptyFormatGivesTheGeneralForm) {
    Check({
        {"whole", 12, "", "12"},
        {"fraction", -3.5, "", "-3.5"},
        {"big", 1e20, "", "1E+20"},
        {"Boolean", false, "", "False"},
        {"text stays", QStringLiteral("12.50"), "", "12.50"},
        {"date", QDateTime(QDate(2004, 12, 25), QTime(9, 0), Qt::UTC), "", "25/12/2004 09:00:00"},
        {"null", QVariant(), "", ""},
    });
}

TEST(VbFormat, TextPatterns) {
    Check({
        {"places fill from the right", QStringLiteral("abc"), "@@@@@", "  abc"},
        {"& places leave nothing", QStringLiteral("abc"), "&&&&&", "abc"},
        {"upper case", QStringLiteral("abc"), ">@@@", "ABC"},
        {"literals", QStringLiteral("1234"), "@@-@@", "12-34"},
        {"extra characters go first", QStringLiteral("abcdef"), "@@@", "abcdef"},
        {"left to right", QStringLiteral("ab"), "!@@@@", "ab  "},
    });
}

TEST(DateSerial, RoundTripsAndCountsFrom1899) {
    struct SerialRow {
        QDateTime dateTime;
        double serial;
    };
    const SerialRow rows[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC), 0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0), Qt::UTC), 2.5},
        {QDateTime(QDate(2004, 12, 25), QTime(6, 0), Qt::UTC), 38346.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC), -1.25},
    };
    for (const SerialRow& row : rows) {
        SCOPED_TRACE(row.serial);
        EXPECT_EQ(row.serial, DateToSerial(row.dateTime));
        EXPECT_EQ(row.dateTime, SerialToDate(row.serial));
    }
    EXPECT_FALSE(SerialToDate(1e9).isValid());
    EXPECT_EQ("1000000000", VbFormat(1e9, "dd/mm/yyyy"));  // beyond the calendar
}

TEST(VbFormat, FollowsTheLocaleSeparators) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ("1.234,50", VbFormat(1234.5, "#,##0.00"));
    EXPECT_EQ("-3,5", VbFormat(-3.5));
    EXPECT_EQ("25.12.04", VbFormat(QDate(2004, 12, 25), "dd/mm/yy"));
    EXPECT_EQ("12,5 %", VbFormat(0.125, "0.0 %"));
    QLocale::setDefault(saved);
}

// A format read once gives for every number what VbFormat gives, in the locale it was read for.
TEST(VbNumberFormat, GivesWhatVbFormatGives) {
    const char* formats[] = {
        "",
        "General Number",
        "Currency",
        "Fixed",
        "Standard",
        "Percent",
        "Scientific",
        "Yes/No",
        "True/False",
        "On/Off",
        "Short Date",
        "Long Time",
        "Medium Date",
        "0",
        "0.00",
        "#,##0.00",
        "0.####",
        "#0.##cm",
        "0.00E+00",
        "##0.0e-0",
        "0%",
        "#,##0,",
        "\"$\"#,##0.00;(\"$\"#,##0.00)",
        "0.0;-0.0;\"zero\"",
        "0;;",
        ";",
        "0;(0);\"-\";\"null\"",
        "dd/mm/yy",
        "hh:mm",
        "yyyy-mm-dd hh:nn:ss",
        "@",
        "\\a0.0\\b",
        "000-00",
        "#.#",
        ".##",
    };
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             2.675,
                             1234567.891,
                             -0.125,
                             1e15,
                             123456789012345.0,
                             -999999999999999.0,
                             1e20,
                             1.5e-5,
                             45000.75,
                             0.1 + 0.2,
                             1e-300,
                             -1e300};
    const auto check = [&] {
        for (const char* format : formats) {
            const VbNumberFormat read{QString::fromUtf8(format)};
            for (const double value : values) {
                SCOPED_TRACE(std::string(format) + " / " + std::to_string(value));
                EXPECT_EQ(VbFormat(value, QString::fromUtf8(format)), read.Format(value));
            }
        }
    };
    check();
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    check();
    QLocale::setDefault(saved);
}
