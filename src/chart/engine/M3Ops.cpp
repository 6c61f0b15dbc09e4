/*
 * Builds projection and rotation matrices, multiplies them and applies them to points. The
 * single-axis and projection builders start from MatIdentity and then overwrite the few entries
 * that differ, so they discard whatever the matrix held. MatRotateXYZ chains the single-axis
 * builders through MatMultiply, which needs a separate result matrix, hence its two temporaries.
 * Sines, cosines and sums stay in double until Single stores them, so an entry is rounded to
 * single once per operation.
 */
#include "chart/engine/M3Ops.h"

#include <cassert>
#include <cmath>

namespace M3Ops {

namespace {

float Single(double value) {
    return static_cast<float>(value);
}

}  // namespace

void MatIdentity(Matrix& m) {
    m.Entries.fill(0.0f);
    m(1, 1) = m(2, 2) = m(3, 3) = m(4, 4) = 1.0f;
}

// With k = 0.5 and a = 0 the point (0, 0, 10) lands on (-5, 0, 0): the depth moves x by -k * z and
// then vanishes.
void MatOblique(Matrix& m, float k, float a) {
    MatIdentity(m);
    m(3, 1) = Single(-static_cast<double>(k) * std::cos(static_cast<double>(a)));
    m(3, 2) = Single(-static_cast<double>(k) * std::sin(static_cast<double>(a)));
    m(3, 3) = 0.0f;
}

void MatFlat(Matrix& m) {
    MatIdentity(m);
    m(3, 3) = 0.0f;
}

void MatRotateX(Matrix& m, float a) {
    const double c = std::cos(static_cast<double>(a));
    const double s = std::sin(static_cast<double>(a));
    MatIdentity(m);
    m(2, 2) = m(3, 3) = Single(c);
    m(2, 3) = Single(s);
    m(3, 2) = Single(-s);
}

void MatRotateY(Matrix& m, float a) {
    const double c = std::cos(static_cast<double>(a));
    const double s = std::sin(static_cast<double>(a));
    MatIdentity(m);
    m(1, 1) = m(3, 3) = Single(c);
    m(3, 1) = Single(s);
    m(1, 3) = Single(-s);
}

// At a quarter turn c is 0 and s is 1, so row 1 becomes (0, 1, 0) and the point (1, 0, 0) moves to
// (0, 1, 0).
void MatRotateZ(Matrix& m, float a) {
    const double c = std::cos(static_cast<double>(a));
    const double s = std::sin(static_cast<double>(a));
    MatIdentity(m);
    m(1, 1) = m(2, 2) = Single(c);
    m(1, 2) = Single(s);
    m(2, 1) = Single(-s);
}

void MatRotateXYZ(Matrix& m, float ax, float ay, float az) {
    // A single turn needs no product: composing with the identity changes no entry, and the
    // product leaves column 4 of the upper rows as m held it.
    const int turns = (ax != 0) + (ay != 0) + (az != 0);
    if (turns <= 1) {
        const float kept[3] = {m(1, 4), m(2, 4), m(3, 4)};
        if (ay != 0) {
            MatRotateY(m, ay);
        } else if (az != 0) {
            MatRotateZ(m, az);
        } else {
            // Also taken when no angle is set; a zero turn about x yields the identity.
            MatRotateX(m, ax);
        }
        for (int row = 1; row <= 3; ++row) m(row, 4) = kept[row - 1];
        return;
    }
    Matrix first;
    Matrix second;
    MatRotateX(first, ax);
    MatRotateY(second, ay);
    MatMultiply(m, first, second);
    // The x-y product has to leave m before the z turn, because MatMultiply may not read the
    // matrix it writes.
    MatCopy(first, m);
    MatRotateZ(second, az);
    MatMultiply(m, first, second);
}

void MatCopy(Matrix& dest, const Matrix& source) {
    dest.Entries = source.Entries;
}

void MatTransformPoint(const Vector& in, const Matrix& m, Vector& out) {
    // The coordinates are read before out is written, so in and out may be the same vector.
    const double x = in(1);
    const double y = in(2);
    const double z = in(3);
    out(1) = Single(x * m(1, 1) + y * m(2, 1) + z * m(3, 1) + m(4, 1));
    out(2) = Single(x * m(1, 2) + y * m(2, 2) + z * m(3, 2) + m(4, 2));
    out(3) = Single(x * m(1, 3) + y * m(2, 3) + z * m(3, 3) + m(4, 3));
    out(4) = 1.0f;
}

namespace {

// One entry of the 3 x 3 product: row i of A times column j of B, in double precision.
double RowTimesColumn(const Matrix& a, const Matrix& b, int i, int j) {
    return static_cast<double>(a(i, 1)) * b(1, j) + static_cast<double>(a(i, 2)) * b(2, j) +
           static_cast<double>(a(i, 3)) * b(3, j);
}

}  // namespace

void MatMultiply(Matrix& r, const Matrix& a, const Matrix& b) {
    assert(&r != &a && &r != &b);
    r(1, 1) = Single(RowTimesColumn(a, b, 1, 1));
    r(1, 2) = Single(RowTimesColumn(a, b, 1, 2));
    r(1, 3) = Single(RowTimesColumn(a, b, 1, 3));
    r(2, 1) = Single(RowTimesColumn(a, b, 2, 1));
    r(2, 2) = Single(RowTimesColumn(a, b, 2, 2));
    r(2, 3) = Single(RowTimesColumn(a, b, 2, 3));
    r(3, 1) = Single(RowTimesColumn(a, b, 3, 1));
    r(3, 2) = Single(RowTimesColumn(a, b, 3, 2));
    r(3, 3) = Single(RowTimesColumn(a, b, 3, 3));
    // The translation of A is turned by B's upper rows and then B's own translation is added, as
    // the fourth coordinate of that row counts as 1.
    r(4, 1) = Single(RowTimesColumn(a, b, 4, 1) + b(4, 1));
    r(4, 2) = Single(RowTimesColumn(a, b, 4, 2) + b(4, 2));
    r(4, 3) = Single(RowTimesColumn(a, b, 4, 3) + b(4, 3));
    r(4, 4) = 1.0f;
}

}  // namespace M3Ops
