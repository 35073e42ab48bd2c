/*
 * Stores straight ARGB pixels and hands out premultiplied copies. Both constructors either set
 * size, stride and buffer together or go through MakeEmpty, so a refused bitmap is 0 x 0 and its
 * pixel accesses fail the Inside test. Rows are reached as y * stride + x; pixels between width
 * and stride are padding, which the loops skip and RotateFlip drops.
 */
#include "platform/gfx/Bitmap.h"

#include "platform/gfx/ImageAttributes.h"

#include <algorithm>

namespace Vantrel::Platform::Gfx {

namespace {

bool SizeAllowed(int width, int height) {
    return width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
           std::int64_t{width} * height <= Bitmap::kMaxPixels;
}

// Adding 127 before dividing by 255 rounds to nearest: at alpha 128, red 255 gives (32640 + 127) /
// 255 = 128 and green 64 gives 8319 / 255 = 32.
std::uint32_t Premultiply(Argb c) {
    const std::uint32_t a = AlphaOf(c);
    auto scale = [a](std::uint32_t v) { return (v * a + 127) / 255; };
    return (a << 24) | (scale(RedOf(c)) << 16) | (scale(GreenOf(c)) << 8) | scale(BlueOf(c));
}

} // namespace

Bitmap::Bitmap(int w, int h) {
    if (!SizeAllowed(w, h)) {
        MakeEmpty(Status::InvalidParameter);
        return;
    }
    width = w;
    height = h;
    stride = w;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
}

Bitmap::Bitmap(int w, int h, int rowStride, std::vector<Argb> buffer) {
    // The buffer must hold the last row's padding too: 4 x 2 with stride 8 needs 16 pixels.
    const bool fits =
        SizeAllowed(w, h) && rowStride >= w && rowStride <= kMaxSide + 4 &&
        buffer.size() >= static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(h);
    if (!fits) {
        MakeEmpty(Status::InvalidParameter);
        return;
    }
    width = w;
    height = h;
    stride = rowStride;
    pixels = std::move(buffer);
}

void Bitmap::MakeEmpty(Status why) {
    width = height = stride = 0;
    pixels.clear();
    status.Keep(why);
}

Status Bitmap::GetPixel(int x, int y, Argb& out) const {
    if (!Inside(x, y)) {
        return status.Keep(Status::InvalidParameter);
    }
    out = pixels[static_cast<std::size_t>(y) * stride + x];
    return Status::Ok;
}

Status Bitmap::SetPixel(int x, int y, Argb colour) {
    if (!Inside(x, y)) {
        return status.Keep(Status::InvalidParameter);
    }
    pixels[static_cast<std::size_t>(y) * stride + x] = colour;
    return Status::Ok;
}

// Walks the destination and looks up the source pixel for each position. One turn of a 3 x 2
// bitmap gives 2 x 3, and destination (1, 0) reads source (0, 2 - 1 - 1) = (0, 0), so the top-left
// pixel lands top right.
Status Bitmap::RotateFlip(RotateFlipType type) {
    const int t = static_cast<int>(type);
    if (t < 0 || t > 7) {
        return status.Keep(Status::InvalidParameter);
    }
    const int turns = t & 3; // clockwise quarter turns, then a horizontal flip for 4 to 7
    const bool flipX = t >= 4;
    const int newW = turns % 2 == 0 ? width : height;
    const int newH = turns % 2 == 0 ? height : width;
    std::vector<Argb> out(static_cast<std::size_t>(newW) * static_cast<std::size_t>(newH));
    for (int y = 0; y < newH; ++y) {
        for (int x = 0; x < newW; ++x) {
            // Mirroring the destination column before the turn is traced back makes the flip act
            // on the already turned picture.
            const int dx = flipX ? newW - 1 - x : x;
            int sx = dx, sy = y;
            if (turns == 1) {
                sx = y;
                sy = height - 1 - dx;
            } else if (turns == 2) {
                sx = width - 1 - dx;
                sy = height - 1 - y;
            } else if (turns == 3) {
                sx = width - 1 - y;
                sy = dx;
            }
            out[static_cast<std::size_t>(y) * newW + x] =
                pixels[static_cast<std::size_t>(sy) * stride + sx];
        }
    }
    width = newW;
    height = newH;
    stride = newW;
    // Spans taken from Pixels() before this point no longer refer to the bitmap's pixels.
    pixels = std::move(out);
    return Status::Ok;
}

bool Bitmap::IsOpaque() const {
    for (int y = 0; y < height; ++y) {
        const std::span<const Argb> row = std::span(pixels).subspan(
            static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
            static_cast<std::size_t>(width));
        // Alpha is the top byte, so the comparison holds exactly for alpha 255. A 0 x 0 bitmap has
        // no rows and counts as opaque.
        if (!std::all_of(row.begin(), row.end(), [](Argb p) { return p >= 0xFF000000U; })) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint32_t> Bitmap::Premultiplied(const ImageAttributes* attributes) const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Argb p = pixels[static_cast<std::size_t>(y) * stride + x];
            if (attributes != nullptr) {
                // The matrix gets straight colour and may change alpha, so it has to run before
                // Premultiply.
                p = attributes->Apply(p);
            }
            out[static_cast<std::size_t>(y) * width + x] = Premultiply(p);
        }
    }
    return out;
}

} // namespace Vantrel::Platform::Gfx
