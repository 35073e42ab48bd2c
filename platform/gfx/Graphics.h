#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/Region.h"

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

// The clip of a Graphics as it stands, in device pixels, with what was worked out about it
// (its box, whether it is one rectangle, its device rectangles). A caller that saves and puts
// back clips of its own (a PDF "q" and "Q") keeps this: putting it back transforms nothing and
// works nothing out again. Default: the infinite clip. Copies share what they hold.
class ClipState {
  public:
    ClipState();

  private:
    friend class Graphics;
    struct Facts;
    Region device;
    std::shared_ptr<Facts> facts;
};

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
    // The box around the clip in world units (InvalidParameter under a singular transform).
    // Worked out once per clip and transform, however often it is asked.
    Status GetClipBounds(RectF& out) const;
    // The box around the clip in device pixels, worked out once per clip.
    [[nodiscard]] RectF GetClipDeviceBounds() const;
    // The clip covers one device rectangle or none: decided from its shape where it is built
    // of rectangles (a rectangle, an axis-aligned rectangular path, their intersections),
    // otherwise from its device rectangles; once per clip.
    [[nodiscard]] bool ClipIsOneRectangle() const;
    // The clip as it stands, to be put back with SetClipState.
    [[nodiscard]] ClipState GetClipState() const;
    void SetClipState(const ClipState& clip);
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
    // Paints `colour` through an 8-bit coverage mask (`width` x `rows` bytes, row after row)
    // into the parallelogram given by its upper-left, upper-right and lower-left corners in
    // world units; each byte scales the colour's alpha. Sampled nearest, so a mask made at the
    // device's own size lands pixel for pixel, and the colour is never spread into a bitmap of
    // its own: the text's glyphs are painted so.
    Status FillMask(Argb colour,
                    std::span<const std::uint8_t> coverage,
                    int width,
                    int rows,
                    std::span<const PointF, 3> destination);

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
    void ClipChanged();
    Status Paint(const Brush& brush, const GraphicsPath* path, const Region* region);

    std::unique_ptr<Impl> impl;
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
