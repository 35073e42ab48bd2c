/*
 * Keeps a 2D affine transform as six floats, with points as row vectors: x' = m0*x + m2*y + m4 and
 * y' = m1*x + m3*y + m5. Translate, Scale and Rotate each build a small matrix and pass it to
 * Multiply. Multiply and Invert work out the whole result first and store it only when every
 * element is finite, so a failed call leaves the old transform in place.
 */
#include "platform/gfx/Matrix.h"

#include <cmath>
#include <numbers>

namespace Vantrel::Platform::Gfx {

namespace {

using Elements = std::array<float, 6>;

// first then second: the matrix product is computed in double and rounded once.
Elements Compose(const Elements& first, const Elements& second) {
    const double a1 = first[0], b1 = first[1], c1 = first[2], d1 = first[3], e1 = first[4],
                 f1 = first[5];
    const double a2 = second[0], b2 = second[1], c2 = second[2], d2 = second[3], e2 = second[4],
                 f2 = second[5];
    return {static_cast<float>(a1 * a2 + b1 * c2),      static_cast<float>(a1 * b2 + b1 * d2),
            static_cast<float>(c1 * a2 + d1 * c2),      static_cast<float>(c1 * b2 + d1 * d2),
            static_cast<float>(e1 * a2 + f1 * c2 + e2), static_cast<float>(e1 * b2 + f1 * d2 + f2)};
}

bool AllFinite(const Elements& e) {
    for (float v : e) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

} // namespace

Status Matrix::Multiply(const Matrix& other, MatrixOrder order) {
    // Prepend applies other before the current transform, Append after it. With a current scale of
    // 2, translating by 10 sends x = 1 to 22 when prepended and to 12 when appended.
    Elements product = order == MatrixOrder::Prepend ? Compose(other.m, m) : Compose(m, other.m);
    if (!AllFinite(product)) {
        return status.Keep(Status::InvalidParameter);
    }
    m = product;
    return Status::Ok;
}

Status Matrix::Translate(float dx, float dy, MatrixOrder order) {
    return Multiply(Matrix(1, 0, 0, 1, dx, dy), order);
}

Status Matrix::Scale(float sx, float sy, MatrixOrder order) {
    return Multiply(Matrix(sx, 0, 0, sy, 0, 0), order);
}

Status Matrix::Rotate(float degrees, MatrixOrder order) {
    const double rad = degrees * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(rad));
    const auto s = static_cast<float>(std::sin(rad));
    // Positive angles turn the x axis towards the y axis: 90 degrees takes (1, 0) to about (0, 1).
    return Multiply(Matrix(c, s, -s, c, 0, 0), order);
}

bool Matrix::IsInvertible() const {
    // Widening to double before multiplying keeps products of large or tiny floats from
    // overflowing or vanishing. A scale of 0 gives det 0.
    const double det = double{m[0]} * m[3] - double{m[1]} * m[2];
    return std::isfinite(det) && det != 0.0 && AllFinite(m);
}

Status Matrix::Invert() {
    if (!IsInvertible()) {
        return status.Keep(Status::InvalidParameter);
    }
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5];
    const double det = a * d - b * c;
    Elements inv{static_cast<float>(d / det),
                 static_cast<float>(-b / det),
                 static_cast<float>(-c / det),
                 static_cast<float>(a / det),
                 static_cast<float>((c * f - d * e) / det),
                 static_cast<float>((b * e - a * f) / det)};
    // A nonzero det isn't enough: an x scale of 1e-40 inverts to 1e40, which is beyond float.
    if (!AllFinite(inv)) {
        return status.Keep(Status::InvalidParameter);
    }
    m = inv;
    return Status::Ok;
}

PointF Matrix::Transform(PointF p) const {
    const double x = p.x, y = p.y;
    return {static_cast<float>(m[0] * x + m[2] * y + m[4]),
            static_cast<float>(m[1] * x + m[3] * y + m[5])};
}

void Matrix::TransformPoints(std::span<PointF> points) const {
    for (PointF& p : points) {
        p = Transform(p);
    }
}

void Matrix::TransformVectors(std::span<PointF> vectors) const {
    for (PointF& v : vectors) {
        const double x = v.x, y = v.y;
        // Vectors are directions or distances, so the offsets m[4] and m[5] are left out.
        v = {static_cast<float>(m[0] * x + m[2] * y), static_cast<float>(m[1] * x + m[3] * y)};
    }
}

} // namespace Vantrel::Platform::Gfx
