/*
 * Turns faces and segments in chart space into whole drawing units. Points go through
 * ProjectPoint, which applies a view matrix, drops the depth and limits and rounds what is left.
 * The flat and 3D wrappers differ only in the shared view they pass, so InitProjections has to run
 * before them. IsRectDegenerate and IsLineVisible judge the rounded points, so a shape much
 * smaller than one unit can count as collapsed.
 */
#include "chart/engine/Geometry.h"

#include <cmath>

#include "platform/base/AppError.h"
#include "platform/text/SharedFunctions.h"

namespace Geometry {

namespace {

// The pi of the chart engine, as its pie sectors and views use it.
constexpr double kPi = 3.14159265358979;

struct Views {
    M3Ops::Matrix Oblique;
    M3Ops::Matrix Flat;
};

Views& ProjectionViews() {
    static Views views;
    return views;
}

M3Ops::Vector Point3(float x, float y, float z) {
    M3Ops::Vector v;
    v(1) = x;
    v(2) = y;
    v(3) = z;
    return v;
}

}  // namespace

void InitProjections() {
    Views& views = ProjectionViews();
    // Half the depth at 30 degrees gives the two depth factors: 0.5 x cos = 0.4330127 and 0.5 x
    // sin = 0.25.
    M3Ops::MatOblique(views.Oblique, 0.5f, static_cast<float>(-kPi / 6));
    M3Ops::MatFlat(views.Flat);
}

const M3Ops::Matrix& ObliqueView() {
    return ProjectionViews().Oblique;
}

const M3Ops::Matrix& FlatView() {
    return ProjectionViews().Flat;
}

int32_t ToDrawingUnit(double value) {
    // NaN is tested first because it fails both comparisons below and would reach NearestInt
    // unlimited.
    if (std::isnan(value)) return 0;
    if (value > kCoordinateLimit) value = kCoordinateLimit;
    if (value < -kCoordinateLimit) value = -kCoordinateLimit;
    return General::NearestInt(value);
}

void ProjectPoint(const M3Ops::Matrix& m, const M3Ops::Vector& p, QPoint& out) {
    M3Ops::Vector projected;
    M3Ops::MatTransformPoint(p, m, projected);
    out = QPoint(ToDrawingUnit(projected(1)), ToDrawingUnit(projected(2)));
}

void ProjectRect(const M3Ops::Matrix& m, const Face3D& face, FacePoints& points) {
    // An unturned face (most bar faces) keeps its edges as they are: the rotation would be the
    // identity exactly, so it is skipped.
    M3Ops::Vector u = Point3(face.Width, 0, 0);
    M3Ops::Vector v = Point3(0, face.Height, 0);
    if (face.AngleX != 0 || face.AngleY != 0 || face.AngleZ != 0) {
        M3Ops::Matrix rotation;
        M3Ops::MatRotateXYZ(rotation, face.AngleX, face.AngleY, face.AngleZ);
        M3Ops::MatTransformPoint(Point3(face.Width, 0, 0), rotation, u);
        M3Ops::MatTransformPoint(Point3(0, face.Height, 0), rotation, v);
    }

    // One point walks round the outline by +U, +V and -U, so the order of the steps fixes the
    // corner numbers. In the flat view, an unturned 30 by 40 face at (10, 20) gives (10, 20), (40,
    // 20), (40, 60), (10, 60).
    M3Ops::Vector p = Point3(face.X, face.Y, face.Z);
    ProjectPoint(m, p, points[0]);
    AddScaledVector(u, p, 1);
    ProjectPoint(m, p, points[1]);
    AddScaledVector(v, p, 1);
    ProjectPoint(m, p, points[2]);
    AddScaledVector(u, p, -1);
    ProjectPoint(m, p, points[3]);
}

void ProjectLine(const M3Ops::Matrix& m, const Segment3D& segment, LinePoints& points) {
    ProjectPoint(m, Point3(segment.X1, segment.Y1, segment.Z1), points[0]);
    ProjectPoint(m, Point3(segment.X2, segment.Y2, segment.Z2), points[1]);
}

void ProjectRectFlat(const Face3D& face, FacePoints& points) {
    ProjectRect(FlatView(), face, points);
}

void ProjectRect3D(const Face3D& face, FacePoints& points) {
    ProjectRect(ObliqueView(), face, points);
}

void ProjectLineFlat(const Segment3D& segment, LinePoints& points) {
    ProjectLine(FlatView(), segment, points);
}

void ProjectLine3D(const Segment3D& segment, LinePoints& points) {
    ProjectLine(ObliqueView(), segment, points);
}

void AddScaledVector(const M3Ops::Vector& v, M3Ops::Vector& p, int32_t k) {
    for (int i = 1; i <= 3; ++i) {
        p(i) = static_cast<float>(static_cast<double>(p(i)) + static_cast<double>(k) * v(i));
    }
}

// The corners are whole units, so a difference below 0.1 means equal.
bool IsRectDegenerate(const FacePoints& points) {
    return std::abs(points[0].x() - points[1].x()) < 0.1 ||
           std::abs(points[0].y() - points[2].y()) < 0.1;
}

bool IsLineVisible(const LinePoints& points) {
    return std::abs(points[0].x() - points[1].x()) > 0.1 ||
           std::abs(points[0].y() - points[1].y()) > 0.1;
}

double ArcCos(double x) {
    const double square = 1.0 - x * x;
    // Written as a negated test so that NaN raises the error too.
    if (!(square >= 0.0)) {
        throw AppError(RuntimeError::kInvalidProcedureCall, "Invalid procedure call or argument",
                       "ArcCos");
    }
    const double t = std::sqrt(square);
    // Near 1 and -1 the division by t would break down, so the end values are returned directly.
    // Otherwise x = 0.5 gives t = 0.8660 and -0.5236 + 1.5708 = 1.0472.
    if (std::abs(t) < 1e-7) return x > 0 ? 0.0 : kPi;
    return std::atan(-x / t) + 2.0 * std::atan(1.0);
}

}  // namespace Geometry
