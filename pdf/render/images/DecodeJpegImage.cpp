/*
 * Decodes a JPEG in memory through TurboJPEG: the header gives the size and colour space, these
 * settle the output format and scale, and only then is the sample buffer allocated and filled.
 * Every refusal leaves the output empty, and its dimensions are set last, once there are samples
 * to describe.
 */
#include "pdf/render/images/DecodeJpegImage.h"

#include <memory>
#include <turbojpeg.h>

namespace Vantrel::QST {

namespace {

struct TurboJpegDestroy {
    void operator()(void* handle) const noexcept { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegDestroy>;

// The output format for the components asked for, or -1 when the JPEG cannot give them.
int PixelFormatFor(int components, int jpegColourspace) {
    // YCCK is CMYK in a luma-chroma encoding, so both count as four-component sources.
    const bool cmyk = jpegColourspace == TJCS_CMYK || jpegColourspace == TJCS_YCCK;
    switch (components) {
    case 1:
        return cmyk ? -1 : TJPF_GRAY;
    case 3:
        return cmyk ? -1 : TJPF_RGB;
    case 4:
        return cmyk ? TJPF_CMYK : -1;
    default:
        return -1;
    }
}

// The decoder's own scaling factor 1/denominator, when it offers it.
bool FindScale(int denominator, tjscalingfactor& out) {
    int count = 0;
    // The table belongs to the library and must not be freed; it is null on error, which the loop
    // condition catches.
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; factors != nullptr && i < count; ++i) {
        if (factors[i].num == 1 && factors[i].denom == denominator) {
            out = factors[i];
            return true;
        }
    }
    return false;
}

} // namespace

bool DecodeJpegImage(std::span<const std::uint8_t> data,
                     int components,
                     int scaleDenominator,
                     std::size_t capBytes,
                     S_JpegImage& out) {
    out = {};
    // The size is later cast to unsigned long, which has only 32 bits on Windows; a larger size
    // would be cut there.
    if (data.empty() || data.size() > 0xFFFFFFFFU) {
        return false;
    }
    const TurboJpegHandle handle(tjInitDecompress());
    if (!handle) {
        return false;
    }
    const auto size = static_cast<unsigned long>(data.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourspace = 0;
    if (tjDecompressHeader3(handle.get(), data.data(), size, &width, &height, &subsampling,
                            &colourspace) != 0 ||
        width <= 0 || height <= 0) {
        return false;
    }
    const int format = PixelFormatFor(components, colourspace);
    if (format < 0) {
        return false;
    }
    tjscalingfactor scale{1, 1};
    if (scaleDenominator > 1 && !FindScale(scaleDenominator, scale)) {
        scale = {1, 1};
    }
    // TJSCALED rounds up, as the decoder does: 101 pixels at 1/8 become 13, not 12.
    const int scaledWidth = TJSCALED(width, scale);
    const int scaledHeight = TJSCALED(height, scale);
    // Widened before multiplying, since the product can pass the range of int, and checked against
    // the cap before any sample memory is allocated.
    const std::uint64_t bytes = std::uint64_t(scaledWidth) * std::uint64_t(scaledHeight) *
                                static_cast<std::uint64_t>(components);
    if (bytes > capBytes) {
        return false;
    }
    out.samples.assign(static_cast<std::size_t>(bytes), 0);
    // The row pitch is exactly the width times the components, so rows carry no padding.
    if (tjDecompress2(handle.get(), data.data(), size, out.samples.data(), scaledWidth,
                      scaledWidth * components, scaledHeight, format, 0) != 0) {
        // A warning (a cut stream, a bad marker) leaves the rows decoded before it.
        if (tjGetErrorCode(handle.get()) != TJERR_WARNING) {
            out = {};
            return false;
        }
        out.damaged = true;
    }
    out.width = scaledWidth;
    out.height = scaledHeight;
    out.components = components;
    return true;
}

} // namespace Vantrel::QST
