/*
 * Holds a premultiplied pixel buffer, or none for a capture-only context, and works on it. An
 * empty buffer is the mark the methods go by: GetPixel then returns 0, PatBlt accepts a valid size
 * without painting, and WritePng reports WrongState. TakePremultipliedPixels moves a context into
 * that state but leaves its size as it was.
 */
#include "platform/gfx/DeviceContext.h"

#include "platform/gfx/PngEncoder.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Vantrel::Platform::Gfx {

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Adding a / 2 rounds to nearest: 0x80802000 has alpha 128, so red is (32640 + 64) / 128 = 255 and
// green (8160 + 64) / 128 = 64, giving 0x80FF4000. The cap at 255 covers a channel that exceeds
// its alpha.
Argb Unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0) {
        return 0;
    }
    auto un = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
    return MakeArgb(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(un((p >> 16) & 0xFF)),
                    static_cast<std::uint8_t>(un((p >> 8) & 0xFF)),
                    static_cast<std::uint8_t>(un(p & 0xFF)));
}

std::uint32_t Invert(std::uint32_t p) {
    // Colours are inverted within their alpha so premultiplied words stay valid.
    const std::uint32_t a = p >> 24;
    // Needs channels no larger than alpha, or the subtraction wraps and spills into other bytes.
    // 0x80802000 becomes 0x80006080, and a second inversion restores it.
    const std::uint32_t r = a - ((p >> 16) & 0xFF), g = a - ((p >> 8) & 0xFF), b = a - (p & 0xFF);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

std::optional<DeviceContext> DeviceContext::CreatePixels(int w, int h) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || std::int64_t{w} * h > kMaxPixels) {
        return std::nullopt;
    }
    DeviceContext dc(SurfaceKind::Pixels, w, h);
    dc.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kOpaqueBlack);
    return dc;
}

DeviceContext DeviceContext::CreateCaptureOnly(int w, int h) {
    return DeviceContext(SurfaceKind::CaptureOnly, std::max(w, 0), std::max(h, 0));
}

std::vector<std::uint32_t> DeviceContext::TakePremultipliedPixels() {
    kind = SurfaceKind::CaptureOnly;
    return std::exchange(pixels, {});
}

Argb DeviceContext::GetPixel(int x, int y) const {
    if (pixels.empty() || x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return Unpremultiply(pixels[static_cast<std::size_t>(y) * width + x]);
}

Status DeviceContext::PatBlt(int x, int y, int w, int h, RasterOp op) {
    if (w < 0 || h < 0) {
        return Status::InvalidParameter;
    }
    if (pixels.empty()) {
        return Status::Ok;
    }
    // Clips in long, which on 64-bit Linux holds x + w without overflow. On a surface 100 wide, x
    // = -10 with w = 30 paints columns 0 to 19; a rectangle wholly outside leaves the loops
    // nothing to do.
    const long x0 = std::max(0L, long{x}), y0 = std::max(0L, long{y});
    const long x1 = std::min(long{width}, long{x} + w), y1 = std::min(long{height}, long{y} + h);
    for (long row = y0; row < y1; ++row) {
        auto* line = pixels.data() + row * width;
        for (long col = x0; col < x1; ++col) {
            line[col] = op == RasterOp::Whiteness   ? kOpaqueWhite
                        : op == RasterOp::Blackness ? kOpaqueBlack
                                                    : Invert(line[col]);
        }
    }
    return Status::Ok;
}

Status DeviceContext::WritePng(const std::filesystem::path& file) const {
    if (pixels.empty()) {
        return Status::WrongState;
    }
    // The temporary file lies beside the target, so the rename stays within one directory and
    // replaces an old file in one step, with no half-written PNG under the final name.
    std::string temp = file.string() + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return Status::GenericError;
    }
    close(fd);
    std::error_code ec;
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        written = out && WritePremultipliedPng(pixels, width, height, out);
        // Buffered bytes may first fail to reach the file at the close, so success is judged after
        // it.
        out.close();
        written = written && !out.fail();
    }
    if (!written) {
        std::filesystem::remove(temp, ec);
        return Status::GenericError;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Status::GenericError;
    }
    return Status::Ok;
}

} // namespace Vantrel::Platform::Gfx
