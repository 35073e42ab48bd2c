#include "platform/image/JpegEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <turbojpeg.h>
#include <vector>

namespace Vantrel::Platform::Image {

namespace {

struct TurboJpegDestroy {
    void operator()(void* handle) const noexcept { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegDestroy>;

struct TurboJpegFree {
    void operator()(unsigned char* buffer) const noexcept { tjFree(buffer); }
};
using TurboJpegBuffer = std::unique_ptr<unsigned char, TurboJpegFree>;

// From this quality on, colour keeps every pixel: halved chroma blurs coloured edges that a
// picture of that quality is asked to keep.
constexpr int kFullChromaQuality = 90;

// The pixels as B, G, R, X bytes in rows of the bitmap's width, each composited on white.
std::vector<std::uint8_t> OpaquePixels(const Gfx::Bitmap& bitmap) {
    const auto width = static_cast<std::size_t>(bitmap.GetWidth());
    const auto height = static_cast<std::size_t>(bitmap.GetHeight());
    const auto stride = static_cast<std::size_t>(bitmap.GetStride());
    const std::span<const Gfx::Argb> pixels = bitmap.Pixels();
    std::vector<std::uint8_t> out(width * height * 4);
    std::size_t at = 0;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const Gfx::Argb p = pixels[y * stride + x];
            const std::uint32_t a = p >> 24;
            const auto on = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>((c * a + 255U * (255U - a) + 127U) / 255U);
            };
            out[at++] = on(p & 0xFFU);
            out[at++] = on((p >> 8) & 0xFFU);
            out[at++] = on((p >> 16) & 0xFFU);
            out[at++] = 255;
        }
    }
    return out;
}

// Whether every pixel is opaque: such a bitmap is encoded from its own rows, as they are.
bool AllOpaque(const Gfx::Bitmap& bitmap) {
    const auto width = static_cast<std::size_t>(bitmap.GetWidth());
    const auto stride = static_cast<std::size_t>(bitmap.GetStride());
    const std::span<const Gfx::Argb> pixels = bitmap.Pixels();
    for (std::size_t y = 0; y < static_cast<std::size_t>(bitmap.GetHeight()); ++y) {
        const std::span<const Gfx::Argb> row = pixels.subspan(y * stride, width);
        if (!std::all_of(row.begin(), row.end(), [](Gfx::Argb p) { return (p >> 24) == 0xFFU; })) {
            return false;
        }
    }
    return true;
}

// Sets the JFIF header's density to `dpi` dots per inch: the header libjpeg-turbo writes
// first, "JFIF" at byte 6, the units at 13 and the two densities at 14 and 16 (big-endian).
void SetJfifDensity(std::string& bytes, double dpi) {
    constexpr std::size_t kUnits = 13;
    if (!(dpi > 0.0) || bytes.size() < kUnits + 5 ||
        bytes.compare(6, 5, std::string("JFIF\0", 5)) != 0) {
        return;
    }
    const auto density = static_cast<std::uint16_t>(std::clamp(std::lround(dpi), 1L, 65535L));
    bytes[kUnits] = 1;
    for (const std::size_t at : {kUnits + 1, kUnits + 3}) {
        bytes[at] = static_cast<char>(density >> 8);
        bytes[at + 1] = static_cast<char>(density & 0xFFU);
    }
}

} // namespace

bool EncodeColourJpeg(const Gfx::Bitmap& bitmap, int quality, double dpi, std::string& bytes) {
    bytes.clear();
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const TurboJpegHandle handle(tjInitCompress());
    if (!handle) {
        return false;
    }
    quality = std::clamp(quality, 1, 100);
    // An opaque bitmap's pixels are B, G, R, A bytes already (composited on white they stay as
    // they are): no copy of the picture is made for it.
    std::vector<std::uint8_t> composited;
    const unsigned char* rows = nullptr;
    int pitch = width * 4;
    if (AllOpaque(bitmap) && bitmap.GetStride() >= width) {
        rows = reinterpret_cast<const unsigned char*>(bitmap.Pixels().data());
        pitch = bitmap.GetStride() * 4;
    } else {
        composited = OpaquePixels(bitmap);
        rows = composited.data();
    }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int result =
        tjCompress2(handle.get(), rows, width, pitch, height, TJPF_BGRX, &out, &size,
                    quality >= kFullChromaQuality ? TJSAMP_444 : TJSAMP_420, quality, 0);
    const TurboJpegBuffer owned(out);
    if (result != 0 || out == nullptr || size == 0) {
        return false;
    }
    bytes.assign(reinterpret_cast<const char*>(out), size);
    SetJfifDensity(bytes, dpi);
    return true;
}

} // namespace Vantrel::Platform::Image
