#pragma once

#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/S_PDF_Operator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantrel::Platform::Gfx {
class Bitmap;
}

namespace Vantrel::QST {

struct S_PDF_ColorSpaceEntry;

// The record of an image or form XObject, or of an inline image. Cached records belong to the
// document's XObject cache; an inline image belongs to its operator. Image bytes and a form's
// operator list are filled on first use (C_PDF_XObjectCache::Use), not when a resources
// dictionary lists the record, and may be dropped again when the cache is over its budget.
// An image may also carry its masks (a soft mask or a stencil, records of their own read with
// it) and the bitmap last made of it, which the cache counts in its byte budget like the bytes.
// One thread.
struct S_PDF_XObject : Vantrel::QST::S_PDF_CachedResource {
    enum class Kind : std::uint8_t { Other, Image, Form };
    // What `decoded` holds for an image: its samples, or (Jpeg) nothing, the dictionary's stored
    // bytes being a baseline or progressive JPEG that the image decoder reads itself.
    enum class Encoding : std::uint8_t { Samples, Jpeg };

    S_PDF_XObject();
    ~S_PDF_XObject() override;

    [[nodiscard]] Vantrel::QST::C_PDF_Resources* NestedResources() override { return resources; }

    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    Kind kind = Kind::Other;
    Vantrel::QST::C_PDF_Resources* resources = nullptr; // the form's own, or the lister's
    std::unique_ptr<Vantrel::QST::C_PDF_Resources> ownedResources;
    std::unique_ptr<Vantrel::QST::S_PDF_Object> dictionary; // the stream, as resolved
    // Decoded image bytes, or a form's content; length -1 while not decoded.
    std::vector<std::uint8_t> decoded;
    std::int64_t length = -1;
    std::vector<Vantrel::QST::S_PDF_Operator> operators; // forms, once parsed
    bool operatorsParsed = false;
    std::array<double, 4> bbox{-1.0, -1.0, -1.0, -1.0};
    std::array<double, 6> matrix{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    Vantrel::QST::S_PDF_ColorSpaceEntry* colorSpace = nullptr; // owned by the caches
    std::int32_t width = -1;
    std::int32_t height = -1;
    std::int32_t bitsPerComponent = -1;
    std::uint8_t decodeInverted = 0;
    std::uint8_t imageMask = 0;
    std::uint8_t interpolate = 0;
    Encoding encoding = Encoding::Samples;
    std::vector<double> decode;                 // the Decode array as given; empty for the default
    std::vector<std::int32_t> colourKey;        // a Mask array: minimum and maximum per component
    std::unique_ptr<S_PDF_XObject> softMask;    // SMask: its gray samples are the alpha
    std::unique_ptr<S_PDF_XObject> stencilMask; // Mask stream: where it paints the image shows
    std::uint8_t maskLevel = 0;     // 1 for the mask of an image (its own masks are not read)
    std::int32_t reducedWidth = -1; // written by CreateBitmapFromImageRecord
    std::int32_t reducedHeight = -1;
    // The bitmap last made for drawing and the request it answers (ImageBitmapKey).
    std::unique_ptr<Vantrel::Platform::Gfx::Bitmap> bitmap;
    std::uint64_t bitmapKey = 0;
    // Inline images: the filters and their parameters, as written.
    std::unique_ptr<Vantrel::QST::S_PDF_Object> filter;
    std::unique_ptr<Vantrel::QST::S_PDF_Object> decodeParms;
    std::uint64_t lastUse = 0; // the cache's use counter when last drawn
};

// The deleting function handed out with image records (ImageRecordPtr).
void DeleteImageRecord(S_PDF_XObject* record);

} // namespace Vantrel::QST
