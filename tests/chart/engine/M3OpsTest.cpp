/*
 * Checks the 4 by 4 matrix helpers against results worked out by hand. The expected values show
 * the convention: a point is a row multiplied from the left, so a translation sits in row 4, and
 * in a product the first factor acts first. Each helper fills a matrix passed as an output
 * argument, which is then applied with MatTransformPoint or read entry by entry. Indices in
 * parentheses run from 1, while Entries holds the same values counted from 0.
 */
#include "chart/engine/M3Ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using M3Ops::Matrix;
using M3Ops::Vector;

namespace {

constexpr float kHalfPi = 1.57079632679490f;

Vector Vec(float x, float y, float z, float w = 0) {
    Vector v;
    v(1) = x;
    v(2) = y;
    v(3) = z;
    v(4) = w;
    return v;
}

// The trace names the component that differs. A tolerance of 0 demands exact equality.
void ExpectNear(const Vector& expected, const Vector& actual, float tolerance) {
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(expected(i), actual(i), tolerance);
    }
}

}  // namespace

// The incoming fourth component, 7, must have no influence: the result carries 1 there whatever
// the input held.
TEST(M3Ops, IdentityKeepsThePointAndSetsTheHomogeneousCoordinate) {
    Matrix identity;
    M3Ops::MatIdentity(identity);
    Vector out;
    M3Ops::MatTransformPoint(Vec(1, 2, 3, 7), identity, out);
    ExpectNear(Vec(1, 2, 3, 1), out, 0);
}

TEST(M3Ops, TransformsUnitVectors) {
    struct Row {
        const char* name;
        std::function<void(Matrix&)> build;
        Vector in;
        Vector expected;
    };
    // The composite rows are chosen so that the order shows. With x first, (0, 1, 0) goes to (0,
    // 0, 1) and then to (1, 0, 0); with y first it would end at (0, 0, 1).
    const Row rows[] = {
        {"x rotation turns y toward z", [](Matrix& m) { M3Ops::MatRotateX(m, kHalfPi); },
         Vec(0, 1, 0), Vec(0, 0, 1, 1)},
        {"y rotation turns z toward x", [](Matrix& m) { M3Ops::MatRotateY(m, kHalfPi); },
         Vec(0, 0, 1), Vec(1, 0, 0, 1)},
        {"z rotation turns x toward y", [](Matrix& m) { M3Ops::MatRotateZ(m, kHalfPi); },
         Vec(1, 0, 0), Vec(0, 1, 0, 1)},
        {"x rotation comes first in the composite",
         [](Matrix& m) { M3Ops::MatRotateXYZ(m, kHalfPi, kHalfPi, 0); }, Vec(0, 1, 0),
         Vec(1, 0, 0, 1)},
        {"z rotation comes last in the composite",
         [](Matrix& m) { M3Ops::MatRotateXYZ(m, 0, kHalfPi, kHalfPi); }, Vec(0, 0, 1),
         Vec(0, 1, 0, 1)},
        {"oblique view shifts depth up and right",
         [](Matrix& m) { M3Ops::MatOblique(m, 0.5f, static_cast<float>(-M_PI / 6)); },
         Vec(0, 0, -40), Vec(17.3205f, -10, 0, 1)},
        {"flat view drops depth", [](Matrix& m) { M3Ops::MatFlat(m); }, Vec(3, 4, 5),
         Vec(3, 4, 0, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Matrix m;
        row.build(m);
        Vector out;
        M3Ops::MatTransformPoint(row.in, m, out);
        ExpectNear(row.expected, out, 1e-4f);
    }
}

// Row 3 says where depth goes: -0.5 * cos(-30°) = -0.433 to x and -0.5 * sin(-30°) = 0.25 to y. A
// depth of -40 therefore moves a point by (17.32, -10).
TEST(M3Ops, ObliqueMatrixEntries) {
    Matrix m;
    M3Ops::MatOblique(m, 0.5f, static_cast<float>(-3.14159265358979 / 6));
    EXPECT_FLOAT_EQ(-0.4330127f, m(3, 1));
    EXPECT_FLOAT_EQ(0.25f, m(3, 2));
    EXPECT_EQ(0.0f, m(3, 3));
    EXPECT_EQ(1.0f, m(1, 1));
    EXPECT_EQ(1.0f, m(2, 2));
    EXPECT_EQ(1.0f, m(4, 4));
}

TEST(M3Ops, MultiplyTurnsTheTranslationWithThePoint) {
    Matrix translated;
    M3Ops::MatIdentity(translated);
    translated(4, 1) = 5;
    translated(4, 2) = 6;
    translated(4, 3) = 7;
    Matrix turn;
    M3Ops::MatRotateZ(turn, kHalfPi);
    Matrix product;
    // The translation acts first and is then turned, so its (5, 6) becomes (-6, 5). With the
    // factors swapped it would stay (5, 6).
    M3Ops::MatMultiply(product, translated, turn);
    EXPECT_NEAR(-6, product(4, 1), 1e-5);
    EXPECT_NEAR(5, product(4, 2), 1e-5);
    EXPECT_NEAR(7, product(4, 3), 1e-5);
    EXPECT_EQ(1.0f, product(4, 4));
}

TEST(M3Ops, MultiplyLeavesColumnFourOfTheUpperRowsUntouched) {
    Matrix a;
    Matrix b;
    M3Ops::MatIdentity(a);
    M3Ops::MatIdentity(b);
    Matrix r;
    // Marker values show which entries the product writes: 99 is replaced by 1, the other three
    // survive.
    r(1, 4) = 11;
    r(2, 4) = 12;
    r(3, 4) = 13;
    r(4, 4) = 99;
    M3Ops::MatMultiply(r, a, b);
    EXPECT_EQ(11.0f, r(1, 4));
    EXPECT_EQ(12.0f, r(2, 4));
    EXPECT_EQ(13.0f, r(3, 4));
    EXPECT_EQ(1.0f, r(4, 4));
    EXPECT_EQ(1.0f, r(2, 2));
}

TEST(M3Ops, CopyTakesAllSixteenEntries) {
    Matrix source;
    for (int i = 0; i < 16; ++i) source.Entries[i] = static_cast<float>(i + 1);
    Matrix dest;
    M3Ops::MatCopy(dest, source);
    EXPECT_EQ(source.Entries, dest.Entries);
    // Entries run row by row, so (2, 3) is index 1 * 4 + 2 = 6, which holds 7.
    EXPECT_EQ(7.0f, dest(2, 3));
}

// The composite is the product of the three turns, worked out step by step, whichever angles
// are zero.
TEST(M3Ops, CompositeEqualsTheProductOfItsTurns) {
    struct Row {
        float ax, ay, az;
    };
    const Row rows[] = {{kHalfPi, 0, 0}, {0, kHalfPi, 0},     {0, 0, -kHalfPi},
                        {0, 0, 0},       {0.3f, -0.7f, 1.1f}, {-kHalfPi, 0, 0.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.ax << " " << row.ay << " " << row.az);
        Matrix x, y, z, xy, expected;
        M3Ops::MatRotateX(x, row.ax);
        M3Ops::MatRotateY(y, row.ay);
        M3Ops::MatRotateZ(z, row.az);
        M3Ops::MatMultiply(xy, x, y);
        M3Ops::MatMultiply(expected, xy, z);
        Matrix actual;
        actual(1, 4) = 3;  // left as it was, as the product leaves it
        expected(1, 4) = 3;
        M3Ops::MatRotateXYZ(actual, row.ax, row.ay, row.az);
        for (int i = 0; i < 16; ++i) {
            // This comparison is relative, so even the tiny cosines left by quarter turns must
            // agree closely.
            EXPECT_FLOAT_EQ(expected.Entries[i], actual.Entries[i]) << i;
        }
    }
}
