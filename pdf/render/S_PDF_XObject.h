#pragma once

#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/S_PDF_Operator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantrel::QST {

struct S_PDF_ColorSpaceEntry;

// The record of an image or form XObject, or of an inline image. Cached records belong to the
// document's XObject cache; an inline image belongs to its operator. Image bytes and a form's
// operator list are filled on first use (C_PDF_XObjectCache::Use), not when a resources
// dictionary lists the record, and may be dropped again when the cache is over its budget.
// One thread.
struct S_PDF_XObject : Vantrel::QST::S_PDF_CachedResource {
    enum class Kind : std::uint8_t { Other, Image, Form };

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
    // Inline images: the filters and their parameters, as written.
    std::unique_ptr<Vantrel::QST::S_PDF_Object> filter;
    std::unique_ptr<Vantrel::QST::S_PDF_Object> decodeParms;
    std::uint64_t lastUse = 0; // the cache's use counter when last drawn
};

// The deleting function handed out with image records (ImageRecordPtr).
void DeleteImageRecord(S_PDF_XObject* record);

} // namespace Vantrel::QST
