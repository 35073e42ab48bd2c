#pragma once

#include "platform/gfx/Bitmap.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantrel::QST {

struct S_PDF_XObject;

struct S_PDF_Limits;

// What a bitmap is asked for.
struct S_ImageBitmapRequest {
    // x, y, width, height as fractions of the reduced image, y from the top row; null for all.
    const std::array<float, 4>* visiblePart = nullptr;
    // Reduce even below the size at which every image is reduced (6,600 pixels on a side).
    bool reduce = false;
    // The paint of an image mask (ARGB; its alpha is not used) and whether its unpainted pixels
    // are opaque white (else fully transparent).
    Platform::Gfx::Argb maskColour = 0xFF000000U;
    bool opaqueBackground = false;
    // The device pixels the whole image covers across and down, 0 when not known: an image
    // at least twice as fine as that is averaged down to it in whole blocks first.
    std::int64_t deviceWidth = 0;
    std::int64_t deviceHeight = 0;
};

// The reduced size of an image for a request, and a key that is equal for two requests that
// give the same bitmap (the cache of drawn bitmaps compares it).
struct S_ImageReduction {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t key = 0;
};
[[nodiscard]] S_ImageReduction ImageReductionFor(const S_PDF_XObject& record,
                                                 const S_ImageBitmapRequest& request);

// Why a bitmap was not made.
enum class ImageBitmapFailure : std::uint8_t {
    None,
    BadSize,     // Width or Height 0 or less, or more pixels than the limits allow
    NoColours,   // a colour space or bit depth the conversion has no colours for
    JpegFailed,  // the JPEG data could not be decoded (the caller may decode it another way)
    OutOfMemory, // the pixels could not be allocated
};

// Turns a decoded image record into a 32-bit ARGB bitmap of the visible part's size: samples
// unpacked and converted (C_PDF_ImagePixelConverter), the image averaged down in whole blocks
// when it is large or the request asks for it, the soft mask (its gray samples) or the
// stencil mask of the record made the bitmap's alpha, a colour key made transparent. Writes
// the reduced size into the record. Rows missing at the end of the data repeat the last
// complete row, so a cut image keeps its size. Null, with the reason in `failure`, when no
// bitmap can be made; a mask that cannot be read leaves the image opaque.
[[nodiscard]] std::unique_ptr<Platform::Gfx::Bitmap>
CreateBitmapFromImageRecord(S_PDF_XObject& record,
                            const S_ImageBitmapRequest& request,
                            const S_PDF_Limits& limits,
                            ImageBitmapFailure* failure = nullptr);

} // namespace Vantrel::QST
