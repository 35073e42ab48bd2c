#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"
#include "platform/gfx/Matrix.h"

#include <memory>
#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {

class Bitmap;
class Brush;
class DeviceContext;
class GraphicsPath;
class ImageAttributes;
class Pen;
class Region;

// A token from Graphics::Save; 0 is never given out.
using GraphicsState = unsigned;

// Drawing on a device context: a world transform from world units to device pixels, a clip
// kept in device pixels (infinite at first), and the painting calls. On a capture-only context
// everything but painting works the same and painting does nothing. Clips are aliased: a
// device pixel is inside when its centre is. Every call returns its status and failures follow
// the last-status rule, so drawing goes on after one. The context must outlive the Graphics.
// One thread.
class Graphics {
  public:
    // Clips that grow deeper than this are folded into their device rectangles (the part
    // outside the device is dropped then), so long pages of clips stay cheap.
    static constexpr int kClipFoldDepth = 24;

    explicit Graphics(DeviceContext& dc);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status SetSmoothingMode(SmoothingMode mode);
    [[nodiscard]] SmoothingMode GetSmoothingMode() const;
    Status SetInterpolationMode(InterpolationMode mode);
    [[nodiscard]] InterpolationMode GetInterpolationMode() const;
    Status SetCompositingMode(CompositingMode mode);
    [[nodiscard]] CompositingMode GetCompositingMode() const;

    Status SetTransform(const Matrix& matrix);
    [[nodiscard]] Matrix GetTransform() const;
    // Prepend: the matrix acts first, in the current world space.
    Status MultiplyTransform(const Matrix& matrix, MatrixOrder order = MatrixOrder::Prepend);
    Status ResetTransform();

    // The region, rectangle or path is given in world units and combined with the clip.
    Status SetClip(const Region& region, CombineMode mode = CombineMode::Replace);
    Status SetClip(RectF rect, CombineMode mode = CombineMode::Replace);
    Status SetClip(const GraphicsPath& path, CombineMode mode = CombineMode::Replace);
    Status ResetClip();
    // The clip in world units (InvalidParameter, out untouched, under a singular transform).
    Status GetClip(Region& out) const;
    Status GetClipBounds(RectF& out) const;
    // No device pixel of the device is inside the clip.
    [[nodiscard]] bool IsClipEmpty() const;

    Status FillPath(const Brush& brush, const GraphicsPath& path);
    Status FillRegion(const Brush& brush, const Region& region);
    Status FillRectangle(const Brush& brush, RectF rect);
    Status DrawPath(const Pen& pen, const GraphicsPath& path);
    // The source rectangle (bitmap pixels) is drawn into the destination rectangle, or the
    // parallelogram given by its upper-left, upper-right and lower-left corners, in world units.
    Status DrawImage(const Bitmap& bitmap,
                     RectF destination,
                     RectF sourcePixels,
                     const ImageAttributes* attributes = nullptr);
    Status DrawImage(const Bitmap& bitmap,
                     std::span<const PointF, 3> destination,
                     RectF sourcePixels,
                     const ImageAttributes* attributes = nullptr);

    // Saves transform, clip and modes; Restore goes back to that point and forgets every later
    // save. An unknown token gives InvalidParameter and changes nothing.
    [[nodiscard]] GraphicsState Save();
    Status Restore(GraphicsState state);

    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }

    // False on a capture-only context, where every painting call does nothing: a caller may
    // then skip making what it would paint.
    [[nodiscard]] bool Paints() const;

  private:
    struct Impl;
    Status CombineClip(Region deviceRegion, CombineMode mode);
    Status Paint(const Brush& brush, const GraphicsPath* path, const Region* region);

    std::unique_ptr<Impl> impl;
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
