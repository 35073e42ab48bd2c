#pragma once

#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// The cached records of fonts, graphics-state dictionaries, shadings and patterns in the form
// the caches read them now: the kind and the dictionary, kept for the drawing that interprets
// them. Owned by the document's caches. One thread.

// In the global namespace because the page model names it there.
struct S_FixedPosSize_Font : Vantrel::QST::S_PDF_CachedResource {
    [[nodiscard]] Vantrel::QST::C_PDF_Resources* NestedResources() override {
        return type3Resources.get();
    }

    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::string subtype;  // "Type1", "TrueType", "Type0", "Type3", ...
    std::string baseFont; // as named, or the substitute's name
    bool substituted = false;
    std::unique_ptr<Vantrel::QST::S_PDF_Object> dictionary;
    std::unique_ptr<Vantrel::QST::C_PDF_Resources> type3Resources;
};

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
