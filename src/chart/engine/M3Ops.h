#pragma once

#include <array>

// 4 x 4 single-precision matrices acting on row vectors (p' = p x M), translation in row 4.
// Entries and vector coordinates are addressed from 1 to 4. Every matrix built here is affine
// (column 4 is 0, 0, 0, 1), and products and transformations work on the affine part only.
// Each computed entry is worked out in double precision and stored as a single.
namespace M3Ops {

struct Matrix {
    std::array<float, 16> Entries{};

    float& operator()(int row, int col) { return Entries[(row - 1) * 4 + (col - 1)]; }
    float operator()(int row, int col) const { return Entries[(row - 1) * 4 + (col - 1)]; }
};

struct Vector {
    std::array<float, 4> Entries{};

    float& operator()(int index) { return Entries[index - 1]; }
    float operator()(int index) const { return Entries[index - 1]; }
};

// The identity, then M(3,1) = -K cos A, M(3,2) = -K sin A, M(3,3) = 0: depth becomes a shift of
// length K z along the direction A + 180 degrees.
void MatOblique(Matrix& m, float k, float a);
// The identity with M(3,3) = 0: drops the depth.
void MatFlat(Matrix& m);
void MatIdentity(Matrix& m);
// Turns y toward z.
void MatRotateX(Matrix& m, float a);
// Turns z toward x.
void MatRotateY(Matrix& m, float a);
// Turns x toward y (clockwise on a screen whose y grows downward).
void MatRotateZ(Matrix& m, float a);
// Rotation about x first, then y, then z.
void MatRotateXYZ(Matrix& m, float ax, float ay, float az);
void MatCopy(Matrix& dest, const Matrix& source);
// Out = In x M using In(1..3) only; Out(4) = 1.
void MatTransformPoint(const Vector& in, const Matrix& m, Vector& out);
// R = A x B on the affine part; R(1..3, 4) keep what R held, R(4,4) = 1. R must be a third
// matrix, never A or B.
void MatMultiply(Matrix& r, const Matrix& a, const Matrix& b);

}  // namespace M3Ops
