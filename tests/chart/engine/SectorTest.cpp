/*
 * Checks how pie slices are recorded by reading back the display list, and how the arc builder
 * splits a sweep into Bezier segments. For the recorded slices, OnCircle turns angles into end
 * points, RecordSector records one slice and a small rectangle, and ItemsOf pulls out the curves
 * or fills to compare. Walls are expected before the top face, so the last curve is the top.
 * Angles run anticlockwise while y grows downwards, which puts 180 to 360 degrees in the lower
 * half, where a tilted pie shows its wall.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chart/engine/MetaFile.h"
#include "chart/engine/MetaFileTestSupport.h"
#include "platform/base/AppError.h"
#include "platform/resources/Colours.h"

using MetaFileTesting::ItemsOf;

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int32_t kCentre = 200;
constexpr int32_t kSliceColour = 0x00C08040;

// The point at `degrees` anticlockwise from three o'clock on the circle of radius 120 about the
// centre, in whole units.
QPoint OnCircle(double degrees) {
    const double a = degrees * kPi / 180;
    return QPoint(int(std::lround(kCentre + 120 * std::cos(a))),
                  int(std::lround(kCentre - 120 * std::sin(a))));
}

// The end points lie on the untilted circle even when elevation is not zero; squashing them is
// left to SectorMF. The trailing rectangle adds one path and one fill, so expected counts are one
// above the number of faces.
MetaFileHandle RecordSector(QPoint from, QPoint to, int32_t elevation, bool wholePie = false) {
    MetaFile mf;
    mf.OpenMF(0);
    mf.SetPenStyle(0);
    mf.SetBrushColour(kSliceColour);
    mf.SectorMF(kCentre, kCentre, from.x(), from.y(), to.x(), to.y(), elevation, 0, wholePie);
    mf.RectMF(0, 0, 1, 1);  // shows the brush in force afterwards
    mf.CloseMF();
    return mf.hMF();
}

// Evaluates the cubic in floating point, so the only rounding is that of the four given points. At
// t = 1/3 their weights are 8/27, 12/27, 6/27 and 1/27.
QPointF BezierAt(const QPoint& p0, const QPoint& c1, const QPoint& c2, const QPoint& p3, double t) {
    const double u = 1 - t;
    return u * u * u * QPointF(p0) + 3 * u * u * t * QPointF(c1) + 3 * u * t * t * QPointF(c2) +
           t * t * t * QPointF(p3);
}

// Checks that every curved segment of an arc path passes through the ellipse (radius 120,
// vertical factor k, centre moved down by drop) at a third and two thirds of its length, to
// within the rounding of its control points.
void ExpectSegmentsOnEllipse(const std::vector<QPoint>& path, size_t firstSegment, size_t segments,
                             double k, int32_t drop) {
    for (size_t s = 0; s < segments; ++s) {
        // Neighbouring segments share an end point, so each adds three points and starts at i - 1.
        // This needs firstSegment to be at least 1: with 4, the first curve uses points 3 to 6 and
        // the second 6 to 9.
        const size_t i = firstSegment + 3 * s;
        for (double t : {1.0 / 3, 2.0 / 3}) {
            const QPointF p = BezierAt(path[i - 1], path[i], path[i + 1], path[i + 2], t);
            // Dividing by the two radii maps the ellipse to the unit circle, so the distance
            // should be 1. The tolerance of 0.02 is about 2.4 units across at radius 120.
            const double dx = (p.x() - kCentre) / 120;
            const double dy = (p.y() - kCentre - drop) / (120 * k);
            EXPECT_NEAR(1.0, std::hypot(dx, dy), 0.02) << "segment " << s << " at " << t;
        }
    }
}

}  // namespace

TEST(Sector, PathsOfTypicalSlices) {
    struct Row {
        const char* name;
        double fromDegrees, toDegrees;
        int32_t elevation;
        bool wholePie;
        size_t topPoints;           // points of the top face's PolyBezier
        // In recording order, and empty when no wall shows. The sweep from 300 round to 240 is
        // below the centre from 300 to 360 and again from 180 to 240, hence two separate walls.
        std::vector<size_t> walls;  // points of each wall's PolyBezier
    };
    const Row rows[] = {
        {"flat quarter: one segment", 0, 90, 0, false, 10, {}},
        {"tilted quarter above the centre: no wall", 0, 90, 45, false, 10, {}},
        {"nine to six o'clock: one wall segment", 180, 270, 45, false, 10, {10}},
        {"crossing three o'clock", 350, 10, 45, false, 10, {10}},
        {"more than three quarters: the whole buffer", 10, 5, 0, false, 19, {}},
        {"whole flat pie", 0, 0, 0, true, 13, {}},
        {"whole tilted pie from three o'clock", 0, 0, 45, true, 13, {13}},
        {"sweep through both lower halves: two walls", 300, 240, 45, false, 19, {10, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MetaFileHandle picture = RecordSector(
            OnCircle(row.fromDegrees), OnCircle(row.toDegrees), row.elevation, row.wholePie);
        const auto curves = ItemsOf(*picture, DisplayOp::PolyBezier);
        // Must stop the test on a mismatch, because the lines below index the walls and take the
        // last curve as the top.
        ASSERT_EQ(row.walls.size() + 1, curves.size());
        for (size_t w = 0; w < row.walls.size(); ++w)
            EXPECT_EQ(row.walls[w], curves[w].Points.size());
        const std::vector<QPoint>& top = curves.back().Points;
        EXPECT_EQ(row.topPoints, top.size());
        // Each path is filled once and leaves nothing behind.
        EXPECT_EQ(curves.size() + 1, ItemsOf(*picture, DisplayOp::StrokeAndFillPath).size());

        const double k = std::cos(row.elevation * kPi / 180);
        // A slice opens with the straight edge from centre to rim written as a curve, so its arc
        // starts at index 4. A whole pie has no such edges, only a starting point at index 0.
        const size_t firstSegment = row.wholePie ? 1 : 4;
        // A slice also ends with three points leading back to the centre. So 10 points give (10 -
        // 4 - 3) / 3 = 1 segment, 19 give 4, and a whole pie's 13 give (13 - 1) / 3 = 4.
        const size_t segments = (top.size() - firstSegment - (row.wholePie ? 0 : 3)) / 3;
        ExpectSegmentsOnEllipse(top, firstSegment, segments, k, 0);
        if (!row.wholePie) {
            EXPECT_EQ(QPoint(kCentre, kCentre), top.front());
            EXPECT_EQ(QPoint(kCentre, kCentre), top.back());
        }
    }
}

TEST(Sector, TiltedWallHangsFortyTwoUnitsBelowTheRim) {
    const MetaFileHandle picture = RecordSector(OnCircle(180), OnCircle(270), 45);
    const auto curves = ItemsOf(*picture, DisplayOp::PolyBezier);
    ASSERT_EQ(2u, curves.size());
    const std::vector<QPoint>& wall = curves[0].Points;
    ASSERT_EQ(10u, wall.size());
    // Down the left side at nine o'clock, along the lower rim, up the right side.
    EXPECT_EQ(QPoint(80, 200), wall[0]);
    // The last control point of a straight side coincides with its end, so two neighbouring
    // entries are equal.
    EXPECT_EQ(QPoint(80, 242), wall[2]);
    EXPECT_EQ(QPoint(80, 242), wall[3]);
    // Comes to 200 + 42 + 85 = 327: the drop is added after the squashing and is not scaled by it.
    const int32_t rimBottom = 200 + 42 + int32_t(std::lround(120 * std::cos(kPi / 4)));
    EXPECT_EQ(QPoint(200, rimBottom), wall[6]);
    EXPECT_EQ(wall[6], wall[7]);
    EXPECT_EQ(QPoint(200, rimBottom - 42), wall[8]);
    ExpectSegmentsOnEllipse(wall, 4, 1, std::cos(kPi / 4), 42);

    // The top face is squashed: its lowest point is 120 x 0.7071 below the centre.
    const std::vector<QPoint>& top = curves[1].Points;
    EXPECT_EQ(QPoint(200, 285), top[6]);
}

TEST(Sector, WallIsDarkerAndTheBrushComesBack) {
    const MetaFileHandle picture = RecordSector(OnCircle(180), OnCircle(270), 45);
    const auto fills = ItemsOf(*picture, DisplayOp::StrokeAndFillPath);
    ASSERT_EQ(3u, fills.size());
    const DisplayList& list = picture->List();
    // Fills come in the order wall, top face, rectangle. The rectangle shows that the darker brush
    // does not leak into later drawing.
    EXPECT_EQ(General::ShadeColour(kSliceColour, -40), list.BrushOf(fills[0].Brush).Colour);
    EXPECT_EQ(kSliceColour, list.BrushOf(fills[1].Brush).Colour);
    EXPECT_EQ(kSliceColour, list.BrushOf(fills[2].Brush).Colour);
}

// Equal ends could mean an empty slice or a full turn, and only the wholePie flag tells them
// apart.
TEST(Sector, CoincidingEndsDrawNothingUnlessItIsTheWholePie) {
    const MetaFileHandle picture = RecordSector(OnCircle(30), OnCircle(30), 45, false);
    EXPECT_TRUE(ItemsOf(*picture, DisplayOp::PolyBezier).empty());
    EXPECT_EQ(1u, ItemsOf(*picture, DisplayOp::BeginPath).size());  // the rectangle's only
}

TEST(Sector, EndOnTheCentreIsAnError) {
    MetaFile mf;
    mf.OpenMF(0);
    try {
        // The first end equals the centre, so it gives no direction to take an angle from. The
        // empty picture afterwards shows that the error comes before any path is begun.
        mf.SectorMF(10, 10, 10, 10, 20, 10, 0, 0);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(11, e.Number());
    }
    mf.CloseMF();
    EXPECT_TRUE(ItemsOf(*mf.hMF(), DisplayOp::BeginPath).empty());
}

TEST(Sector, ArcSegmentCountFollowsTheSweep) {
    struct Row {
        const char* name;
        double sweep;
        // The index after the last point written. Starting at 1 with one segment per quarter turn
        // or part of one, 3.2 radians needs three segments and gives 1 + 3 x 3 = 10.
        int32_t next;
    };
    const Row rows[] = {
        {"exactly a quarter turn", 3.14159265358979 / 2, 4},
        {"just over a quarter turn", 3.14159265358979 / 2 + 0.001, 7},
        {"half a turn", 3.14159265358979, 7},
        {"just over half a turn", 3.2, 10},
        {"three quarters", 9.42477796076937 / 2, 10},
        {"a whole turn", 6.28318530717958, 13},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MetaFile mf;
        const int32_t next = MetaFileTestPeer::BuildArcBeziers(mf, 0, 0, 100, 0, row.sweep, 1, 1);
        EXPECT_EQ(row.next, next);
        const auto& buffer = MetaFileTestPeer::Buffer(mf);
        const double end = row.sweep;
        // The last point written must be the exact end of the sweep, with the sine negated because
        // y grows downwards.
        EXPECT_EQ(
            QPoint(int(std::lround(100 * std::cos(end))), int(std::lround(-100 * std::sin(end)))),
            buffer[next - 1]);
    }
}
