/*
 * Checks how AxisScale turns a pair of data limits into an axis. One table compares complete
 * results of Calculate, including the label texts; two tests exercise the steps RoundUpScale and
 * GetDivisions alone; a sweep over many whole limits checks only the properties that a drawable
 * axis needs. The axis is 220 pixels long throughout, so the expected pixels per unit are 220
 * divided by the range the divisions cover.
 */
#include "chart/engine/AxisScale.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

namespace {

// The first four values after the name are the inputs, the rest the expected scale. The step is in
// scaled units, so a division is worth step / scaleFactor: step 3 with factor 0.1 gives 30 per
// division.
struct ScaleRow {
    const char* name;
    double minimum;
    double maximum;
    bool autoScale;
    bool decimals;
    double scaleFactor;
    int divisions;
    int step;
    // Also the index of the zero label, as the labels count from the bottom: with 5 divisions of
    // 30 below zero they run from -150 and label 5 is 0.
    int belowZero;
    double pixelsPerUnit;
    const char* labels;  // division labels from the bottom, comma-separated
};

QString Labels(const AxisScale& scale) {
    QStringList labels;
    // The end is included because n divisions have n + 1 boundaries: 5 divisions give 6 labels.
    for (int j = 0; j <= scale.Divisions; ++j) labels << scale.DivisionLabel(j);
    return labels.join(',');
}

}  // namespace

TEST(AxisScale, ScalesTheDominantLimit) {
    // For 0 to 154, factor 0.1 gives 15.4, which counts as 15: 5 divisions of 3, or 30 each in
    // data units, and 220 / 150 = 1.466667 pixels per unit. The rounding decides the size of the
    // axis: 15.4 ends at 15, whereas 15.6 goes up to 20.
    const ScaleRow rows[] = {
        {"whole numbers from 0", 0, 154, true, false, 0.1, 5, 3, 0, 1.466667, "0,30,60,90,120,150"},
        {"one division below zero", -3, 154, true, false, 0.1, 6, 3, 1, 1.222222,
         "-30,0,30,60,90,120,150"},
        {"negative data reach up to 10", -154, -3, true, false, 0.1, 6, 3, 5, 1.222222,
         "-150,-120,-90,-60,-30,0,30"},
        {"negative decimals stay below zero", -154, -3, true, true, 0.1, 5, 3, 5, 1.466667,
         "-150,-120,-90,-60,-30,0"},
        {"small whole maximum raised to 10", 0, 4, true, false, 1, 5, 2, 0, 22, "0,2,4,6,8,10"},
        {"small decimals", 0, 0.37, true, true, 100, 8, 5, 0, 550,
         "0,0.05,0.1,0.15,0.2,0.25,0.3,0.35,0.4"},
        {"positive minimum clamped to 0", 2, 7.5, true, true, 10, 8, 10, 0, 27.5,
         "0,1,2,3,4,5,6,7,8"},
        {"a tie builds on the minimum", -10, 10, true, false, 1, 10, 2, 5, 11,
         "-10,-8,-6,-4,-2,0,2,4,6,8,10"},
        {"mantissa just below the maximum", 0, 15.4, true, true, 1, 5, 3, 0, 14.666667,
         "0,3,6,9,12,15"},
        {"mantissa just above the maximum", 0, 15.6, true, true, 1, 10, 2, 0, 11,
         "0,2,4,6,8,10,12,14,16,18,20"},
        {"exact power of ten", 0, 100, true, false, 0.1, 5, 2, 0, 2.2, "0,20,40,60,80,100"},
        {"a thousand keeps ten divisions", 0, 1000, true, false, 0.1, 10, 10, 0, 0.22,
         "0,100,200,300,400,500,600,700,800,900,1000"},
        {"a million keeps ten divisions", 0, 1e6, true, false, 1e-4, 10, 10, 0, 2.2e-4,
         "0,100000,200000,300000,400000,500000,600000,700000,800000,900000,1000000"},
        {"user limits still start at 0", 20, 80, false, false, 1, 8, 10, 0, 2.75,
         "0,10,20,30,40,50,60,70,80"},
        {"all-zero decimal data", 0, 0, true, true, 10, 5, 2, 0, 220, "0,0.2,0.4,0.6,0.8,1"},
        {"user limits both 0", 0, 0, false, false, 10, 5, 2, 0, 220, "0,0.2,0.4,0.6,0.8,1"},
    };
    for (const ScaleRow& row : rows) {
        SCOPED_TRACE(row.name);
        const AxisScale scale =
            AxisScale::Calculate(row.minimum, row.maximum, row.autoScale, row.decimals, 220);
        EXPECT_DOUBLE_EQ(row.scaleFactor, scale.ScaleFactor);
        EXPECT_EQ(row.divisions, scale.Divisions);
        EXPECT_EQ(row.step, scale.DivisionStep);
        EXPECT_EQ(row.belowZero, scale.DivisionsBelowZero);
        // The tolerance is relative because the expected values run from 2.2e-4 to 550 and are
        // written with about seven digits.
        EXPECT_NEAR(row.pixelsPerUnit, scale.PixelsPerUnit, row.pixelsPerUnit * 1e-6);
        EXPECT_EQ(QString(row.labels), Labels(scale));
    }
}

TEST(AxisScale, MantissaTable) {
    struct Row {
        double scaled;
        double mantissa;
        int divisions;
        int step;
    };
    // The inputs already lie between 10 and 100, so the factor must stay 1. For example 26 goes up
    // to 30 and gets 6 divisions of 5. Note that 15, 25 and 35 are kept, but 45 moves on to 50.
    const Row rows[] = {
        {10, 10, 5, 2},  {11, 15, 5, 3},  {15, 15, 5, 3},  {16, 20, 10, 2}, {25, 25, 5, 5},
        {26, 30, 6, 5},  {35, 35, 5, 7},  {40, 40, 8, 5},  {44, 45, 5, 9},  {45, 50, 10, 5},
        {51, 60, 6, 10}, {70, 70, 7, 10}, {72, 80, 8, 10}, {90, 90, 9, 10}, {91, 100, 10, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scaled);
        // RoundUpScale changes its argument in place, so it works on a copy and the row keeps the
        // input.
        double value = row.scaled;
        double factor = 0;
        AxisScale::RoundUpScale(value, factor);
        EXPECT_EQ(row.mantissa, value);
        EXPECT_EQ(1.0, factor);
        int16_t divisions = 0;
        AxisScale::GetDivisions(value, divisions);
        EXPECT_EQ(row.divisions, divisions);
        // GetDivisions gives only the count; the step follows from it, as in 45 / 5 = 9.
        EXPECT_EQ(row.step, std::nearbyint(value / divisions));
    }
}

TEST(AxisScale, RoundUpScaleTakesTheMagnitude) {
    double value = -0.0037;
    double factor = 0;
    AxisScale::RoundUpScale(value, factor);
    // The sign is dropped and 0.0037 times 1e4 is 37, which rounds up to 40. A caller that needs
    // the sign has to keep it separately.
    EXPECT_EQ(40, value);
    EXPECT_DOUBLE_EQ(1e4, factor);
}

namespace {

// A usable scale for whole limits: positive, finite, zero on a division, labels finite, the top
// reaching the maximum (less the half unit of the mantissa that its rounding may drop, as 154
// gives a top of 150) and the bottom reaching the minimum.
::testing::AssertionResult IsUsable(int minimum, int maximum, bool autoScale) {
    const AxisScale scale = AxisScale::Calculate(minimum, maximum, autoScale, false, 220);
    const double top = scale.DivisionValue(scale.Divisions);
    const double bottom = scale.DivisionValue(0);
    // Half a mantissa unit in data units. With factor 0.1 it is 5, so a top of 150 still counts as
    // reaching 154.
    const double slack = 0.5 / scale.ScaleFactor;
    // A range from 0 to 0 must pass too, hence the tests for finite values. Automatic scales must
    // also include 0 and reach at least 10, which user limits need not do.
    const bool usable = scale.Divisions > 0 && scale.PixelsPerUnit > 0 &&
                        std::isfinite(scale.PixelsPerUnit) && scale.DivisionsBelowZero >= 0 &&
                        scale.DivisionsBelowZero <= scale.Divisions && std::isfinite(top) &&
                        std::isfinite(bottom) && top >= maximum - slack &&
                        bottom <= minimum + slack && (!autoScale || (top >= 10 && bottom <= 0));
    if (usable) return ::testing::AssertionSuccess();
    // The message carries the limits because the sweep sets no trace of its own.
    return ::testing::AssertionFailure()
           << minimum << ".." << maximum << (autoScale ? " auto" : " user") << ": "
           << scale.Divisions << " divisions, " << scale.DivisionsBelowZero << " below zero, "
           << bottom << " to " << top << ", " << scale.PixelsPerUnit << " per unit";
}

}  // namespace

// Every whole minimum from -2000 to 2000 against maxima across the range, and every whole
// maximum against minima across the range.
TEST(AxisScale, SweepOfWholeLimitsGivesUsableScales) {
    for (bool autoScale : {true, false}) {
        for (int fixed = -2000; fixed <= 2000; ++fixed) {
            // Both inner loops start at fixed, so equal limits are covered, and the smaller value
            // is passed as the minimum in each. Steps of 23 keep the sweep at about 1.4 million
            // scales instead of some 16 million. The assertion ends the test at the first unusable
            // scale.
            for (int other = fixed; other <= 2000; other += 23) {
                ASSERT_TRUE(IsUsable(fixed, other, autoScale));
            }
            for (int other = fixed; other >= -2000; other -= 23) {
                ASSERT_TRUE(IsUsable(other, fixed, autoScale));
            }
        }
    }
}
