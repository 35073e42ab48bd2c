#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {

class Matrix;

// Point types of a path, as the drawing code reads them back: the low bits give the kind of
// point, kPathClose marks the last point of a closed figure.
inline constexpr std::uint8_t kPathStart = 0;
inline constexpr std::uint8_t kPathLine = 1;
inline constexpr std::uint8_t kPathBezier = 3;
inline constexpr std::uint8_t kPathTypeMask = 0x07;
inline constexpr std::uint8_t kPathClose = 0x80;

// Receives a path figure by figure; used by the layer's back ends to replay a path.
class PathSink {
  public:
    virtual ~PathSink() = default;
    virtual void MoveTo(PointF p) = 0;
    virtual void LineTo(PointF p) = 0;
    virtual void CurveTo(PointF c1, PointF c2, PointF end) = 0;
    virtual void Close() = 0;
};

// A path of figures made of lines and cubic Bezier curves, in the coordinates its points were
// given in (the world space of whoever paints it), with its fill mode (Alternate when made).
// Adding to an open figure connects the new points to its last point. Value type, one thread;
// failures follow the last-status rule.
class GraphicsPath {
  public:
    explicit GraphicsPath(FillMode mode = FillMode::Alternate) : fillMode(mode) {}
    // A path from points and types as GetPathPoints/GetPathTypes give them. InvalidParameter
    // (and an empty path) when the sizes differ, the first type is not a start, or a Bezier
    // lacks its three points.
    GraphicsPath(std::span<const PointF> points,
                 std::span<const std::uint8_t> types,
                 FillMode mode = FillMode::Alternate);

    void StartFigure() { newFigure = true; }
    void CloseFigure();
    void Reset();
    Status AddLine(PointF from, PointF to);
    Status AddLines(std::span<const PointF> points);
    Status AddBezier(PointF start, PointF c1, PointF c2, PointF end);
    // A new closed figure: (x, y), (x + w, y), (x + w, y + h), (x, y + h).
    Status AddRectangle(RectF rect);

    void SetFillMode(FillMode mode) { fillMode = mode; }
    [[nodiscard]] FillMode GetFillMode() const { return fillMode; }
    [[nodiscard]] int GetPointCount() const { return static_cast<int>(points.size()); }
    [[nodiscard]] std::span<const PointF> GetPathPoints() const { return points; }
    [[nodiscard]] std::span<const std::uint8_t> GetPathTypes() const { return types; }
    // InvalidParameter when the path is empty.
    Status GetLastPoint(PointF& out) const;

    void Transform(const Matrix& matrix);
    // Transforms by the matrix (when given) and replaces every curve by lines that stay within
    // `flatness` of it, in the transformed units.
    Status Flatten(const Matrix* matrix = nullptr, float flatness = 0.25f);
    // The box of the flattened path, transformed by the matrix when given; an empty path gives
    // an empty box at the origin.
    [[nodiscard]] RectF GetBounds(const Matrix* matrix = nullptr) const;
    // The box of every point, curves' control points included: it holds the path, without
    // the flattening GetBounds does.
    [[nodiscard]] RectF GetPointBounds(const Matrix* matrix = nullptr) const;
    // True when every figure is closed (and there is at least one).
    [[nodiscard]] bool AllFiguresClosed() const;

    void Walk(PathSink& sink) const;
    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }

  private:
    void Append(PointF p, std::uint8_t type);
    // No curves: every point starts a figure or ends a line.
    [[nodiscard]] bool OnlyLines() const;
    bool JoinOrStart(PointF first);

    std::vector<PointF> points;
    std::vector<std::uint8_t> types;
    FillMode fillMode;
    bool newFigure = true;
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
