#pragma once

#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/fonts/S_FixedPosSize_Font.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The cached records of graphics-state dictionaries, shadings and patterns in the form the
// caches read them now: the kind and the dictionary, kept for the drawing that interprets them
// (fonts are the font manager's S_FixedPosSize_Font). Owned by the document's caches. One thread.

namespace Vantrel::QST {

struct S_PDF_ExtGState : S_PDF_CachedResource {
    std::unique_ptr<S_PDF_Object> dictionary;
};

struct S_PDF_ColorSpaceEntry;

struct C_PDF_Shading : S_PDF_CachedResource {
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::int32_t shadingType = -1;
    S_PDF_ColorSpaceEntry* colorSpace = nullptr;
    std::unique_ptr<S_PDF_Object> dictionary;
};

struct C_PDF_Pattern : S_PDF_CachedResource {
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::int32_t patternType = -1;
    std::array<double, 6> matrix{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    std::unique_ptr<S_PDF_Object> dictionary;
};

} // namespace Vantrel::QST
