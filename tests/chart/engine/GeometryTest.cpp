/*
 * Checks how Geometry turns faces and line segments in space into whole drawing points, once in a
 * flat view that ignores depth and once in an oblique view that shifts points by it. The fixture
 * calls InitProjections before each of its tests, since the views are shared state that has to be
 * set up first. Conversion to drawing units, with its rounding and limits, is checked as well, and
 * so are two small helpers for vectors and the arc cosine, which use no fixture.
 */
#include "chart/engine/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/AppError.h"

using Geometry::Face3D;
using Geometry::FacePoints;
using Geometry::LinePoints;
using Geometry::Segment3D;

namespace {

// A float cannot hold this angle exactly, so turned faces come out a tiny fraction off; rounding
// to whole units hides that.
constexpr float kHalfPi = 1.57079632679490f;

class GeometryTest : public ::testing::Test {
  protected:
    void SetUp() override { Geometry::InitProjections(); }
};

FacePoints Corners(QPoint a, QPoint b, QPoint c, QPoint d) {
    return {a, b, c, d};
}

}  // namespace

TEST_F(GeometryTest, ViewsAfterStartUp) {
    // These two elements are the shift in x and y for one unit of depth: half of cos 30 and half
    // of sin 30 degrees. A depth of -40 thus moves a point by +17.32 and -10, from (100, 200) to
    // (117, 190). The zero in (3, 3) drops the depth itself.
    EXPECT_FLOAT_EQ(-0.4330127f, Geometry::ObliqueView()(3, 1));
    EXPECT_FLOAT_EQ(0.25f, Geometry::ObliqueView()(3, 2));
    EXPECT_EQ(0.0f, Geometry::ObliqueView()(3, 3));
    EXPECT_EQ(0.0f, Geometry::FlatView()(3, 3));
    EXPECT_EQ(1.0f, Geometry::FlatView()(4, 4));
}

TEST_F(GeometryTest, ProjectsFaces) {
    struct Row {
        const char* name;
        Face3D face;
        bool oblique;
        FacePoints expected;
        // True does not always mean that the face has no area: the face turned about z spans 20 by
        // 10 units and is still expected to be degenerate.
        bool degenerate;
    };
    // A face is given as x, y, z, width, height and its turns about x, y and z. The points run
    // from the origin along the width, then the height. For the oblique side wall the width of 130
    // turns into depth -130, which shifts x by 56.29 and y by -32.5: (80, 340) leads to (136,
    // 307.5), rounded to (136, 308).
    const Row rows[] = {
        {"flat front face",
         {100, 200, 0, 50, 30, 0, 0, 0},
         false,
         Corners({100, 200}, {150, 200}, {150, 230}, {100, 230}),
         false},
        {"oblique face behind the front plane",
         {100, 200, -40, 50, 30, 0, 0, 0},
         true,
         Corners({117, 190}, {167, 190}, {167, 220}, {117, 220}),
         false},
        {"face lying in depth, flat",
         {100, 200, 0, 50, 30, kHalfPi, 0, 0},
         false,
         Corners({100, 200}, {150, 200}, {150, 200}, {100, 200}),
         true},
        {"face lying in depth, oblique",
         {100, 200, 0, 50, 30, kHalfPi, 0, 0},
         true,
         Corners({100, 200}, {150, 200}, {137, 208}, {87, 208}),
         false},
        {"side wall turned about y, flat",
         {80, 340, 0, 130, -220, 0, kHalfPi, 0},
         false,
         Corners({80, 340}, {80, 340}, {80, 120}, {80, 120}),
         true},
        {"side wall turned about y, oblique",
         {80, 340, 0, 130, -220, 0, kHalfPi, 0},
         true,
         Corners({80, 340}, {136, 308}, {136, 88}, {80, 120}),
         false},
        {"z rotation takes part",
         {0, 0, 0, 10, 20, 0, 0, kHalfPi},
         false,
         Corners({0, 0}, {0, 10}, {-20, 10}, {-20, 0}),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FacePoints points;
        if (row.oblique) {
            Geometry::ProjectRect3D(row.face, points);
        } else {
            Geometry::ProjectRectFlat(row.face, points);
        }
        EXPECT_EQ(row.expected, points);
        EXPECT_EQ(row.degenerate, Geometry::IsRectDegenerate(points));
    }
}

TEST_F(GeometryTest, ProjectsSegments) {
    struct Row {
        const char* name;
        Segment3D segment;
        bool oblique;
        LinePoints expected;
        bool visible;
    };
    // A segment along the depth shrinks to one point in the flat view and so is not visible. In
    // the oblique view the same segment ends at (136.29, 263.5), rounded to (136, 264).
    const Row rows[] = {
        {"ends coincide", {5, 5, 0, 5, 5, 0}, true, {QPoint{5, 5}, QPoint{5, 5}}, false},
        {"along depth, flat",
         {80, 296, 0, 80, 296, -130},
         false,
         {QPoint{80, 296}, QPoint{80, 296}},
         false},
        {"along depth, oblique",
         {80, 296, 0, 80, 296, -130},
         true,
         {QPoint{80, 296}, QPoint{136, 264}},
         true},
        {"across the back wall",
         {380, 296, -130, 80, 296, -130},
         false,
         {QPoint{380, 296}, QPoint{80, 296}},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinePoints points;
        if (row.oblique) {
            Geometry::ProjectLine3D(row.segment, points);
        } else {
            Geometry::ProjectLineFlat(row.segment, points);
        }
        EXPECT_EQ(row.expected, points);
        EXPECT_EQ(row.visible, Geometry::IsLineVisible(points));
    }
}

TEST_F(GeometryTest, ConversionRoundsHalfToEvenAndStaysInRange) {
    struct Row {
        double in;
        int32_t out;
    };
    // Halves go to the even neighbour: 12.5 down to 12, 13.5 up to 14. Values beyond the limit are
    // held at it, because converting a double that does not fit an int32_t is undefined in C++.
    // NaN compares false with everything, so it needs its own result, 0.
    const Row rows[] = {
        {12.5, 12},
        {13.5, 14},
        {-2.5, -2},
        {1e12, static_cast<int32_t>(Geometry::kCoordinateLimit)},
        {-1e12, -static_cast<int32_t>(Geometry::kCoordinateLimit)},
        {std::numeric_limits<double>::infinity(), static_cast<int32_t>(Geometry::kCoordinateLimit)},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(row.out, Geometry::ToDrawingUnit(row.in));
    }
}

TEST_F(GeometryTest, FarFacesAreLimitedNotOverflowed) {
    FacePoints points;
    // The height is close to the largest float. The near corner must stay exact while the far one
    // stops at the negative limit.
    Geometry::ProjectRectFlat({80, 340, 0, 40, -3e38f, 0, 0, 0}, points);
    EXPECT_EQ(340, points[0].y());
    EXPECT_EQ(-static_cast<int32_t>(Geometry::kCoordinateLimit), points[2].y());
}

TEST(Geometry, AddScaledVectorWorksOnTheFirstThreeCoordinates) {
    M3Ops::Vector v;
    v(1) = 1;
    v(2) = 2;
    v(3) = 3;
    v(4) = 4;
    M3Ops::Vector p;
    p(1) = 10;
    p(2) = 20;
    p(3) = 30;
    p(4) = 9;
    // The sum is written into p: 10 - 2 * 1 = 8. The fourth element keeps its 9; including it
    // would have given 1.
    Geometry::AddScaledVector(v, p, -2);
    EXPECT_EQ(8.0f, p(1));
    EXPECT_EQ(16.0f, p(2));
    EXPECT_EQ(24.0f, p(3));
    EXPECT_EQ(9.0f, p(4));
}

TEST(Geometry, ArcCosValues) {
    struct Row {
        double x;
        double expected;
    };
    const Row rows[] = {
        {1, 0}, {-1, 3.14159265358979}, {0, M_PI / 2}, {0.5, M_PI / 3}, {-0.5, 2 * M_PI / 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_NEAR(row.expected, Geometry::ArcCos(row.x), 1e-12);
    }
}

TEST(Geometry, ArcCosOutsideItsDomainRaisesInvalidCall) {
    // A value only just outside, such as -1.0000001, is refused as well, so a caller whose
    // quotient may overshoot through rounding has to limit it first. NaN must also raise the
    // error, although it is neither below -1 nor above 1.
    for (double x : {1.5, -1.0000001, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(x);
        try {
            Geometry::ArcCos(x);
            // Unlike FAIL, this does not leave the test, so the remaining values are still tried.
            ADD_FAILURE() << "no error raised";
        } catch (const AppError& error) {
            EXPECT_EQ(RuntimeError::kInvalidProcedureCall, error.Number());
        }
    }
}
