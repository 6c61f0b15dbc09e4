#pragma once

#include <QPoint>
#include <array>
#include <cstdint>

#include "chart/engine/M3Ops.h"

// Projection of the chart engine's three-dimensional shapes into drawing units: rectangular
// faces (bar faces, background walls) and line segments (grid lines in depth), through the
// oblique view of three-dimensional charts or the flat view of flat ones.
//
// Chart space: x to the right, y downward, z the depth (the back plane is negative). The
// oblique view takes (x, y, z) to (x - 0.4330127 z, y + 0.25 z); the flat view to (x, y).
namespace Geometry {

// The parallelogram O, O + U, O + U + V, O + V with O = (X, Y, Z), U = (Width, 0, 0) and
// V = (0, Height, 0) turned about x, then y, then z by the three angles (radians).
struct Face3D {
    float X = 0;
    float Y = 0;
    float Z = 0;
    float Width = 0;
    float Height = 0;
    float AngleX = 0;
    float AngleY = 0;
    float AngleZ = 0;
};

struct Segment3D {
    float X1 = 0;
    float Y1 = 0;
    float Z1 = 0;
    float X2 = 0;
    float Y2 = 0;
    float Z2 = 0;
};

// Corners 0 to 3 of a projected face (O, O + U, O + U + V, O + V); ends 0 and 1 of a segment.
using FacePoints = std::array<QPoint, 4>;
using LinePoints = std::array<QPoint, 2>;

// Projected coordinates are limited to this magnitude, so that a shape far outside the
// picture still converts to whole units without overflow.
inline constexpr double kCoordinateLimit = 1.0e7;

// Sets the two views once at start-up: the oblique view MatOblique(0.5, -pi/6) and the flat
// view MatFlat. Both are zero before it runs.
void InitProjections();
const M3Ops::Matrix& ObliqueView();
const M3Ops::Matrix& FlatView();

// A computed coordinate as a whole drawing unit: the nearest integer (half to even), limited to
// +-kCoordinateLimit; a NaN gives 0.
int32_t ToDrawingUnit(double value);

void ProjectPoint(const M3Ops::Matrix& m, const M3Ops::Vector& p, QPoint& out);
void ProjectRect(const M3Ops::Matrix& m, const Face3D& face, FacePoints& points);
void ProjectLine(const M3Ops::Matrix& m, const Segment3D& segment, LinePoints& points);
void ProjectRectFlat(const Face3D& face, FacePoints& points);
void ProjectRect3D(const Face3D& face, FacePoints& points);
void ProjectLineFlat(const Segment3D& segment, LinePoints& points);
void ProjectLine3D(const Segment3D& segment, LinePoints& points);

// P = P + K x V over coordinates 1 to 3, each sum in double precision stored as a single.
void AddScaledVector(const M3Ops::Vector& v, M3Ops::Vector& p, int32_t k);

// True when the projected face has collapsed: corners 0 and 1 share their x, or corners 0 and 2
// share their y (a face seen edge-on).
bool IsRectDegenerate(const FacePoints& points);
// True when the projected line has length.
bool IsLineVisible(const LinePoints& points);

// Inverse cosine in radians, 0 to pi. Raises AppError 5 for a value outside -1 to 1.
double ArcCos(double x);

}  // namespace Geometry
