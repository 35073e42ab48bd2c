#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"

#include <memory>
#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {

class Graphics;
class GraphicsPath;
class Matrix;

// An area of the plane built from rectangles and paths with the combine modes, kept as the
// combination itself in its own coordinates and turned into device pixels only when asked
// (scans, emptiness), so transforming a region loses nothing. Device pixels belong to the
// region when their centres do. The infinite region spans kInfiniteOrigin..+kInfiniteSize in
// both axes, like the drawing code's original library. Copies share their immutable parts.
// One thread; failures follow the last-status rule.
class Region {
  public:
    static constexpr float kInfiniteOrigin = -4194304.0f;
    static constexpr float kInfiniteSize = 8388608.0f;
    // Combinations deeper than this are refused with ValueOverflow (the region unchanged);
    // the clip of a Graphics is folded into rectangles long before.
    static constexpr int kMaxDepth = 200;

    Region(); // infinite
    explicit Region(RectF rect);
    explicit Region(const GraphicsPath& path);
    // The union of disjoint device rectangles, such as GetRegionScans gives.
    [[nodiscard]] static Region FromScans(std::span<const Rect> scans);

    void MakeInfinite();
    void MakeEmpty();
    Status Combine(const Region& other, CombineMode mode);
    Status Combine(RectF rect, CombineMode mode);
    Status Combine(const GraphicsPath& path, CombineMode mode);
    Status Transform(const Matrix& matrix);

    // A box around the region in its own coordinates (tight for rectangles and their
    // intersections, never smaller than the region); empty regions give (0, 0, 0, 0).
    [[nodiscard]] RectF GetBounds() const;
    [[nodiscard]] bool IsInfinite() const;
    // Built so that it covers one rectangle of its own coordinates or none, whatever its
    // size: empty, infinite, a rectangle, a path of one figure with four corners and edges
    // along the axes, and intersections of these. Decided from the shape alone, without
    // rasterising; false says nothing about the region's pixels.
    [[nodiscard]] bool IsRectangular() const;
    // No device pixel of the region under the Graphics' world transform.
    [[nodiscard]] bool IsEmpty(const Graphics& graphics) const;
    [[nodiscard]] bool IsEmpty(const Matrix& toDevice) const;
    // The region under `toDevice` as device rectangles in y-x banded order, as few as the
    // banding allows: one for a rectangle, one per distinct row span for a circle. Paths are
    // rasterised only inside `window` (default: the region's own device box, capped at
    // +-2^22 pixels); memory stays bounded by the band size of PathRasteriser.
    [[nodiscard]] std::vector<Rect> GetRegionScans(const Matrix& toDevice) const;
    [[nodiscard]] std::vector<Rect> GetRegionScans(const Matrix& toDevice, Rect window) const;
    [[nodiscard]] int GetRegionScansCount(const Matrix& toDevice) const;
    [[nodiscard]] int Depth() const;

    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }

    struct Node;

  private:
    explicit Region(std::shared_ptr<const Node> node) : root(std::move(node)) {}
    Status CombineNode(std::shared_ptr<const Node> other, CombineMode mode);

    std::shared_ptr<const Node> root;
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
