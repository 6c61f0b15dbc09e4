#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/NumberText.h"

using General::GeneralNumber;
using General::ShortestRoundTrip;
using General::Str;
using General::Val;
using General::ValReadsWhole;

TEST(Val, ReadsTheLeadingNumber) {
    struct Row {
        const char* text;
        double value;
    };
    const Row rows[] = {
        {"12 34", 1234},    {"1,500", 1},        {".5", 0.5},
        {"-2.5e1", -25},    {"1D2", 100},        {"&H10", 16},
        {"&HFFFF", -1},     {"abc", 0},          {"", 0},
        {"3rd", 3},         {"1.5.3", 1.5},      {"$5", 0},
        {"&H8000", -32768}, {"&h7fff", 32767},   {"&H0FFFF", 65535},
        {"&HFFFFFFFF", -1}, {"&H00FFFF", 65535}, {"&HFFFFFF", 16777215},
        {"&O17", 15},       {"&O177777", -1},    {"&O200000", 65536},
        {"&H", 0},          {"&Hxyz", 0},        {"-&H10", -16},
        {" \t-\n 7", -7},   {"+4", 4},           {"-", 0},
        {".", 0},           {"1e", 1},           {"1e+", 1},
        {"2E-1", 0.2},      {"1d+2x", 100},      {"5.", 5},
        {"-.25", -0.25},    {"0.1", 0.1},        {"1\r2", 1},
        {"12cm", 12},       {"50%", 50},         {"1e-400", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.value, Val(QString::fromUtf8(row.text)));
    }
}

TEST(Val, StaysFiniteBeyondTheRangeOfADouble) {
    EXPECT_EQ(std::numeric_limits<double>::max(), Val("1e400"));
    EXPECT_EQ(-std::numeric_limits<double>::max(), Val("-9E99999999999999999999"));
    EXPECT_EQ(0.0, Val("0e999"));
}

TEST(ValReadsWhole, IsTrueOnlyWhenNothingFollowsTheNumber) {
    struct Row {
        const char* text;
        bool whole;
    };
    const Row rows[] = {
        {"12", true}, {" 1 2 ", true}, {"-2.5e1", true}, {"&HFF", true}, {"12cm", false},
        {"", false},  {"-", false},    {"1,5", false},   {"1e", false},  {"abc", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.whole, ValReadsWhole(QString::fromUtf8(row.text)));
    }
}

TEST(GeneralNumber, WritesFifteenSignificantDigitsAtMost) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {0, "0"},
        {-0.0, "0"},
        {12, "12"},
        {-3.5, "-3.5"},
        {0.5, "0.5"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {1e14, "100000000000000"},
        {-1e15, "-1E+15"},
        {1.5e-5, "1.5E-05"},
        {0.0001, "0.0001"},
        {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {-2.0 / 3e10, "-6.66666666666667E-11"},
        {123456.789, "123456.789"},
        {1e100, "1E+100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {9999999999999999.0, "1E+16"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(QString::fromLatin1(row.text), GeneralNumber(row.value));
    }
}

TEST(Str, PutsABlankBeforeNumbersThatAreNotNegative) {
    EXPECT_EQ(" 90", Str(90));
    EXPECT_EQ("-3", Str(-3));
    EXPECT_EQ(" 0", Str(0));
    EXPECT_EQ(" 0", Str(-0.0));
    EXPECT_EQ(" 0.5", Str(0.5));
    EXPECT_EQ("-1E-05", Str(-1e-5));
}

TEST(Str, ReadsBackWithVal) {
    const double values[] = {0.5, -3, 1e20, 1.25e-7, 12345.678, -0.001, 32767, 1e15};
    for (double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(value, Val(Str(value)));
    }
}

TEST(ShortestRoundTrip, ReadsBackExactly) {
    const double values[] = {0.1 + 0.2,
                             1.0 / 3,
                             -2.5,
                             1e-300,
                             5e-324,
                             123456789012345678.0,
                             std::numeric_limits<double>::max(),
                             0};
    for (double value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(value, Val(ShortestRoundTrip(value)));
    }
    EXPECT_EQ("0.30000000000000004", ShortestRoundTrip(0.1 + 0.2));
    EXPECT_EQ("1E+20", ShortestRoundTrip(1e20));
}
