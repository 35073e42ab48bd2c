/*
 * Turns a flattened path into pixel rectangles by letting cairo fill a one-bit mask and reading
 * the set bits back. The window is worked through in horizontal bands that reuse one surface and
 * one context. Each mask row is cut into spans, and a row equal to the one above it only makes the
 * rectangles above taller. If the mask surface cannot be created, the result is empty.
 */
#include "platform/gfx/PathRasteriser.h"

#include "platform/gfx/CairoHandles.h"
#include "platform/gfx/GraphicsPath.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

namespace Vantrel::Platform::Gfx {

namespace {

// Every point that does not start a figure is drawn as a line end, which is why curves have to be
// flattened beforehand.
void TracePolygons(cairo_t* cr, const GraphicsPath& path) {
    auto points = path.GetPathPoints();
    auto types = path.GetPathTypes();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if ((types[i] & kPathTypeMask) == kPathStart) {
            Cairo().moveTo(cr, points[i].x, points[i].y);
        } else {
            Cairo().lineTo(cr, points[i].x, points[i].y);
        }
        if ((types[i] & kPathClose) != 0) {
            Cairo().closePath(cr);
        }
    }
}

// Appends one mask row as spans. cairo packs A1 pixels into native 32-bit words, the first
// pixel in the least significant bit on little-endian hosts; whole empty or full words are
// skipped at once so large masks stay cheap to read.
bool Bit(const std::uint32_t* words, int x) {
    // Pixel 37, for example, is in word 1 at shift 5.
    const std::uint32_t w = words[x >> 5];
    const int shift = x & 31;
    if constexpr (std::endian::native == std::endian::little) {
        return ((w >> shift) & 1u) != 0;
    } else {
        return ((w >> (31 - shift)) & 1u) != 0;
    }
}

// Returns the first position at or after x whose bit differs from value, or width if there is
// none.
int SkipWhile(const std::uint32_t* words, int x, int width, bool value) {
    const std::uint32_t whole = value ? ~0u : 0u;
    while (x < width) {
        // The whole-word test needs an aligned x and 32 pixels left inside the row, so padding
        // bits past the width never count as pixels.
        if ((x & 31) == 0 && x + 32 <= width && words[x >> 5] == whole) {
            x += 32;
        } else if (Bit(words, x) == value) {
            ++x;
        } else {
            break;
        }
    }
    return x;
}

void AppendRow(const std::uint8_t* row, int width, int x0, int y, std::vector<Rect>& out) {
    const auto* words = reinterpret_cast<const std::uint32_t*>(row);
    int x = 0;
    while (x < width) {
        // For the row 00111000 the first skip stops at 2 and the second at 5, giving a span of
        // width 3 at x0 + 2.
        const int start = SkipWhile(words, x, width, false);
        x = SkipWhile(words, start, width, true);
        // Both skips reach the width when only clear pixels remain, and then there is no span to
        // add.
        if (x > start) {
            out.push_back({x0 + start, y, x - start, 1});
        }
    }
}

// Merges the row just added into the previous one when both hold the same spans.
bool MergeRow(std::vector<Rect>& out, std::size_t prevStart, std::size_t rowStart) {
    const std::size_t prevCount = rowStart - prevStart;
    if (prevCount == 0 || out.size() - rowStart != prevCount) {
        return false;
    }
    // All spans are compared before any is changed, so a mismatch leaves both rows as they were.
    for (std::size_t i = 0; i < prevCount; ++i) {
        const Rect& a = out[prevStart + i];
        const Rect& b = out[rowStart + i];
        if (a.x != b.x || a.width != b.width || a.y + a.height != b.y) {
            return false;
        }
    }
    for (std::size_t i = 0; i < prevCount; ++i) {
        ++out[prevStart + i].height;
    }
    out.resize(rowStart);
    return true;
}

} // namespace

std::vector<Rect> RasterisePath(const GraphicsPath& path, Rect window) {
    std::vector<Rect> out;
    window.width = std::min(window.width, kMaxRasterSide);
    window.height = std::min(window.height, kMaxRasterSide);
    // Past this check the width and height are positive, so the stride is not zero and the clamp
    // below has a valid range.
    if (window.width <= 0 || window.height <= 0 || path.GetPointCount() < 3) {
        return out;
    }
    const int stride = Cairo().formatStrideForWidth(CAIRO_FORMAT_A1, window.width);
    // At the full width of 1 << 18 pixels a row takes 32768 bytes, so a band holds 32 rows.
    const int bandRows = std::clamp(kBandBytes / stride, 1, window.height);
    Surface band(Cairo().imageSurfaceCreate(CAIRO_FORMAT_A1, window.width, bandRows));
    if (Cairo().surfaceStatus(band.get()) != CAIRO_STATUS_SUCCESS) {
        return out;
    }
    Context cr(Cairo().create(band.get()));
    Cairo().setAntialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    Cairo().setFillRule(cr.get(), path.GetFillMode() == FillMode::Winding
                                      ? CAIRO_FILL_RULE_WINDING
                                      : CAIRO_FILL_RULE_EVEN_ODD);
    // Kept across bands, so a rectangle can go on growing over a band border.
    std::size_t prevStart = 0;
    for (int top = 0; top < window.height; top += bandRows) {
        // The surface still holds the previous band's mask and has to be cleared before the next
        // fill.
        Cairo().setOperator(cr.get(), CAIRO_OPERATOR_CLEAR);
        Cairo().paint(cr.get());
        Cairo().setOperator(cr.get(), CAIRO_OPERATOR_OVER);
        // translate adds to the current matrix, so without this reset the band offsets would pile
        // up.
        Cairo().identityMatrix(cr.get());
        Cairo().translate(cr.get(), -window.x, -(static_cast<double>(window.y) + top));
        TracePolygons(cr.get(), path);
        // Filling also clears cairo's current path, so the next band traces into an empty one.
        Cairo().fill(cr.get());
        // cairo requires a flush before the pixels are read directly.
        Cairo().surfaceFlush(band.get());
        const std::uint8_t* data = Cairo().imageSurfaceGetData(band.get());
        const int rows = std::min(bandRows, window.height - top);
        for (int r = 0; r < rows; ++r) {
            const std::size_t rowStart = out.size();
            AppendRow(data + static_cast<std::size_t>(r) * stride, window.width, window.x,
                      window.y + top + r, out);
            if (!MergeRow(out, prevStart, rowStart)) {
                prevStart = rowStart; // an empty row leaves nothing to merge with
            }
        }
    }
    return out;
}

} // namespace Vantrel::Platform::Gfx
