#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {

enum class SurfaceKind { Pixels, CaptureOnly };
enum class RasterOp { Whiteness, Blackness, DstInvert };

// The target a Graphics draws on: a device-sized surface of one of two kinds.
// Pixels: a width x height buffer of premultiplied ARGB words (opaque black at first), bounded
// by kMaxSide and kMaxPixels. CaptureOnly: the same device size with no pixel buffer at all;
// transforms, clips and regions work on it and painting does nothing, so a conversion drawing
// at 20 units per point never holds a page of pixels. A context must outlive the Graphics made
// on it and must not move while one exists. One thread.
class DeviceContext {
  public:
    static constexpr int kMaxSide = 32767;              // the image surfaces' own limit
    static constexpr std::int64_t kMaxPixels = 1 << 27; // 512 MB of pixels

    // nullopt when a side is not positive or the buffer would pass the bounds.
    [[nodiscard]] static std::optional<DeviceContext> CreatePixels(int width, int height);
    // Sides below 0 count as 0.
    [[nodiscard]] static DeviceContext CreateCaptureOnly(int width, int height);

    [[nodiscard]] SurfaceKind Kind() const { return kind; }
    [[nodiscard]] int Width() const { return width; }
    [[nodiscard]] int Height() const { return height; }
    [[nodiscard]] Rect Bounds() const { return {0, 0, width, height}; }
    [[nodiscard]] std::size_t PixelBufferBytes() const {
        return pixels.size() * sizeof(std::uint32_t);
    }
    // Row-major, stride = width; empty for a capture-only context.
    [[nodiscard]] std::span<std::uint32_t> PremultipliedPixels() { return pixels; }
    [[nodiscard]] std::span<const std::uint32_t> PremultipliedPixels() const { return pixels; }
    // The pixels moved out, for a caller that makes its picture from them in place; the context
    // keeps its size and becomes capture-only.
    [[nodiscard]] std::vector<std::uint32_t> TakePremultipliedPixels();
    // The pixel as ARGB, not premultiplied; 0 outside or without pixels.
    [[nodiscard]] Argb GetPixel(int x, int y) const;

    // The rectangle (cut to the device) becomes white, black, or its colours inverted; the
    // clip of any Graphics does not apply. Capture-only: nothing happens.
    Status PatBlt(int x, int y, int w, int h, RasterOp op);
    Status InvertRect(Rect r) { return PatBlt(r.x, r.y, r.width, r.height, RasterOp::DstInvert); }
    // Writes the pixels as a PNG (PngEncoder: RGB when opaque, else RGBA) through a temporary
    // file beside the target.
    // WrongState for a capture-only context, GenericError when writing fails.
    [[nodiscard]] Status WritePng(const std::filesystem::path& file) const;

  private:
    DeviceContext(SurfaceKind k, int w, int h) : kind(k), width(w), height(h) {}

    SurfaceKind kind;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

} // namespace Vantrel::Platform::Gfx
