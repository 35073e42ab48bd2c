#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/LastStatus.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {

class ImageAttributes;

// A picture of 32-bit ARGB pixels, not premultiplied, rows `stride` pixels apart (each pixel
// a native 32-bit word: blue, green, red, alpha in memory on this platform). It owns its
// pixels. Sizes are bounded (kMaxSide, kMaxPixels): a bitmap asked for beyond them, or with an
// inconsistent buffer, is made 0 x 0 with InvalidParameter. Premultiplication happens only at
// upload (Premultiplied), so what is stored is what was written. Value type, one thread.
class Bitmap {
  public:
    static constexpr int kMaxSide = 32767;              // the image surfaces' own limit
    static constexpr std::int64_t kMaxPixels = 1 << 26; // 256 MB of pixels

    Bitmap(int width, int height); // transparent black
    Bitmap(int width, int height, int stride, std::vector<Argb> pixels);

    [[nodiscard]] int GetWidth() const { return width; }
    [[nodiscard]] int GetHeight() const { return height; }
    [[nodiscard]] int GetStride() const { return stride; }
    [[nodiscard]] std::span<Argb> Pixels() { return pixels; }
    [[nodiscard]] std::span<const Argb> Pixels() const { return pixels; }
    // InvalidParameter outside the bitmap.
    Status GetPixel(int x, int y, Argb& out) const;
    Status SetPixel(int x, int y, Argb colour);
    Status RotateFlip(RotateFlipType type);
    // True when every pixel has alpha 255 (one pass over the pixels).
    [[nodiscard]] bool IsOpaque() const;
    // Tightly packed premultiplied pixels (stride = width) after the attributes' colour matrix.
    [[nodiscard]] std::vector<std::uint32_t> Premultiplied(const ImageAttributes* attributes) const;

    [[nodiscard]] Status GetLastStatus() const { return status.Take(); }

  private:
    [[nodiscard]] bool Inside(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    void MakeEmpty(Status why);

    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<Argb> pixels;
    LastStatus status;
};

} // namespace Vantrel::Platform::Gfx
