#pragma once

#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Vantrel::QST {

// The part every annotation record shares: the annotation's resolved dictionary (null when
// it could not be read; consumers skip such records) and the object number and generation of
// the reference that led to it (-1 for a direct dictionary). Type, Subtype, Contents, P, Rect,
// NM, M, F, BS, Border, AP, AS, C, A, AA, StructParent and OC are looked up on demand.
struct S_PDF_Annotation {
    std::unique_ptr<S_PDF_Object> dictionary;
    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;

    // `element` is the array element (a reference or a direct dictionary) and `resolved` what
    // it resolved to; a resolved value that is no dictionary leaves the record empty.
    [[nodiscard]] static S_PDF_Annotation From(const S_PDF_Object& element,
                                               std::unique_ptr<S_PDF_Object> resolved);

    [[nodiscard]] bool IsEmpty() const { return dictionary == nullptr; }
    [[nodiscard]] const S_PDF_Object* Value(std::string_view key) const {
        return dictionary ? dictionary->Lookup(key) : nullptr;
    }
    // The Subtype name ("Link", "Widget", ...); empty when absent.
    [[nodiscard]] std::string_view Subtype() const;
    [[nodiscard]] bool Is(std::int32_t number, std::int32_t gen) const {
        return objectNumber >= 0 && objectNumber == number && generation == gen;
    }
};

} // namespace Vantrel::QST
