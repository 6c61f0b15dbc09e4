#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/AppError.h"
#include "platform/text/SharedFunctions.h"

using namespace General;

TEST(Nearest, RoundsHalfToEven) {
    struct Row {
        double in;
        double out;
    };
    const Row rows[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4, 2}, {-0.5, -0.0}, {1e300, 1e300}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(row.out, Nearest(row.in));
    }
}

TEST(NearestInt, SaturatesAndNeverRaises) {
    EXPECT_EQ(2, NearestInt(2.5));
    EXPECT_EQ(-4, NearestInt(-3.5));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), NearestInt(3e9));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), NearestInt(-3e9));
    EXPECT_EQ(0, NearestInt(std::nan("")));
}

TEST(MinMax, GiveTheSecondArgumentOnATie) {
    const double plusZero = 0.0;
    const double minusZero = -0.0;
    EXPECT_TRUE(std::signbit(Min(plusZero, minusZero)));
    EXPECT_FALSE(std::signbit(Min(minusZero, plusZero)));
    EXPECT_TRUE(std::signbit(Max(plusZero, minusZero)));
    EXPECT_EQ(1, Min(1, 2));
    EXPECT_EQ(2, Max(1, 2));
}

TEST(Log10, IsTheRatioOfNaturalLogarithms) {
    EXPECT_EQ(std::log(1000.0) / std::log(10.0), Log10(1000));
    EXPECT_EQ(0, Log10(1));
    for (double x : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(x);
        try {
            Log10(x);
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& e) {
            EXPECT_EQ(RuntimeError::kInvalidProcedureCall, e.Number());
        }
    }
}

TEST(BoolText, OnlyTheTrueValueAndTheWordTrueCount) {
    EXPECT_EQ("True", BoolToStr(-1));
    EXPECT_EQ("False", BoolToStr(1));
    EXPECT_EQ("False", BoolToStr(0));
    EXPECT_TRUE(StrToBool("TRUE"));
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_FALSE(StrToBool(" true"));
    EXPECT_FALSE(StrToBool("-1"));
    EXPECT_FALSE(StrToBool(""));
}

TEST(FileTitle, DropsFolderAndExtension) {
    struct Row {
        const char* path;
        const char* title;
    };
    const Row rows[] = {
        {"C:\\Data\\Plan.tbh", "Plan"},
        {"Plan.tbh", "Plan"},
        {"/home/ann/graphs/Rain fall.tbh", "Rain fall"},
        {"/home/ann/My.Data\\Week 1.tbg", "Week 1"},
        {"x", ""},
        {"", ""},
        {"C:\\Data\\ab", "ab"},  // shorter than an extension: kept whole
        {"/tmp/abcd", ""},       // exactly four characters: all dropped
        {"/tmp/", ""},
        {"Report.txt.tbr", "Report.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(QString::fromUtf8(row.title), FileTitle(QString::fromUtf8(row.path)));
    }
}

TEST(FilterKey, KeepsTheKeysOfEachMode) {
    struct Row {
        char key;
        int16_t n, i, r;  // result in modes "N", "I", "R"
    };
    const Row rows[] = {
        {'5', '5', '5', '5'}, {'0', '0', '0', '0'}, {'9', '9', '9', '9'}, {'-', 0, '-', '-'},
        {'.', 0, 0, '.'},     {'a', 0, 0, 0},       {',', 0, 0, 0},       {'+', 0, 0, 0},
        {13, 13, 13, 13},     {8, 8, 8, 8},         {' ', 0, 0, 0},       {'E', 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.key));
        EXPECT_EQ(row.n, FilterKey(row.key, "N"));
        EXPECT_EQ(row.i, FilterKey(row.key, "I"));
        EXPECT_EQ(row.r, FilterKey(row.key, "R"));
    }
    EXPECT_EQ('.', FilterKey('.', "n"));  // modes compare exactly: "n" is a real-number mode
}

TEST(FitPictureRect, ScalesDownNeverUpAndCentres) {
    struct Row {
        const char* what;
        int32_t srcW, srcH, boxW, boxH, cx, cy;
        QRect rect;
    };
    const Row rows[] = {
        {"wide picture scaled down", 400, 200, 100, 100, 50, 50, QRect(0, 25, 100, 50)},
        {"small picture kept", 40, 20, 100, 100, 50, 50, QRect(30, 40, 40, 20)},
        {"zero width", 0, 20, 100, 100, 50, 50, QRect(50, 50, 0, 0)},
        {"tall picture", 100, 400, 200, 200, 0, 0, QRect(-25, -100, 50, 200)},
        {"odd size: halves to even", 3, 3, 100, 100, 0, 0, QRect(-2, -2, 3, 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.rect, FitPictureRect(row.srcW, row.srcH, row.boxW, row.boxH, row.cx, row.cy));
    }
}

TEST(SplitCommaList, TrimsItemsAndKeepsEmptyOnes) {
    struct Row {
        const char* text;
        QStringList items;
        const char* rest;  // the caller's text afterwards
    };
    const Row rows[] = {
        {" red , green,blue ", {"red", "green", "blue"}, "blue"},
        {"a,,b", {"a", "", "b"}, "b"},
        {"a, b,", {"a", "b"}, ""},
        {",a", {"", "a"}, "a"},
        {"", {}, ""},
        {"  ", {}, "  "},
        {" only ", {"only"}, " only "},
        {"\ttab ,x", {"\ttab", "x"}, "x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(row.items, SplitCommaList(text));
        EXPECT_EQ(QString::fromUtf8(row.rest), text);
    }
}

TEST(Pause, RecorderTakesTheWaitsOfRetryLoops) {
    ScopedPauseRecorder outer;
    {
        ScopedPauseRecorder inner;
        Pause(2);
        Pause(2);
        EXPECT_EQ((std::vector<int32_t>{2, 2}), inner.Pauses());
    }
    Pause(5);
    EXPECT_EQ((std::vector<int32_t>{5}), outer.Pauses());
}
