#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"

#include <array>
#include <span>

namespace Vantrel::Platform::Gfx {

// A 2-D affine transform (a, b, c, d, e, f) mapping (x, y) to (a x + c y + e, b x + d y + f),
// kept as 32-bit floats like the drawing code's own records, so a transform read back and set
// again is restored bit for bit. Prepend applies the other matrix first (other x this), Append
// applies it last. Value type, one thread; failures follow the last-status rule.
class Matrix {
  public:
    Matrix() = default;
    Matrix(float a, float b, float c, float d, float e, float f) : m{a, b, c, d, e, f} {}

    [[nodiscard]] std::array<float, 6> GetElements() const { return m; }
    void SetElements(float a, float b, float c, float d, float e, float f) {
        m = {a, b, c, d, e, f};
    }

    Status Multiply(const Matrix& other, MatrixOrder order = MatrixOrder::Prepend);
    Status Translate(float dx, float dy, MatrixOrder order = MatrixOrder::Prepend);
    Status Scale(float sx, float sy, MatrixOrder order = MatrixOrder::Prepend);
    // Degrees, clockwise on a y-down device.
    Status Rotate(float degrees, MatrixOrder order = MatrixOrder::Prepend);
    // InvalidParameter (matrix unchanged) when the matrix cannot be inverted.
    Status Invert();

    [[nodiscard]] bool IsInvertible() const;
    [[nodiscard]] bool IsIdentity() const { return m == std::array<float, 6>{1, 0, 0, 1, 0, 0}; }
    [[nodiscard]] PointF Transform(PointF p) const;
    void TransformPoints(std::span<PointF> points) const;
    // Moves vectors: the translation is not applied.
    void TransformVectors(std::span<PointF> vectors) const;

    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }
    friend bool operator==(const Matrix& l, const Matrix& r) { return l.m == r.m; }

  private:
    std::array<float, 6> m{1, 0, 0, 1, 0, 0};
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
