#pragma once

#include "pdf/reader/S_PDF_Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;

// A dictionary entry's value followed through its reference: a direct value stays borrowed
// from its container (no copy), a reference is resolved into a node this record owns. A value
// that is absent, or resolves to null (a missing object), leaves `value` null, so callers test
// one pointer. Moving the record keeps `value` valid. One thread; throws only bad_alloc.
struct S_PDF_ResolvedValue {
    std::unique_ptr<S_PDF_Object> owned;
    const S_PDF_Object* value = nullptr;

    [[nodiscard]] static S_PDF_ResolvedValue Of(const S_PDF_Object* value,
                                                C_PDF_ObjectResolver& resolver);
    // Takes over a node that was resolved already (null and null-typed nodes give nothing).
    [[nodiscard]] static S_PDF_ResolvedValue Adopt(std::unique_ptr<S_PDF_Object> node);

    [[nodiscard]] bool Is(PdfType kind) const { return value != nullptr && value->Is(kind); }
    [[nodiscard]] bool IsDictionary() const {
        return Is(PdfType::Dictionary) || Is(PdfType::Stream);
    }
    [[nodiscard]] const S_PDF_Object* Lookup(std::string_view key) const {
        return IsDictionary() ? value->Lookup(key) : nullptr;
    }
    // Element `index` of an array (borrowed, not resolved); null past the end or for other kinds.
    [[nodiscard]] const S_PDF_Object* Element(std::size_t index) const;
};

// The whole-number value of a number or of a reference to one; empty for anything else.
[[nodiscard]] std::optional<std::int64_t> ReadInteger(const S_PDF_Object* value,
                                                      C_PDF_ObjectResolver& resolver);

// A number (or a reference to one) as a double; `fallback` for anything else.
[[nodiscard]] double
ReadNumber(const S_PDF_Object* value, C_PDF_ObjectResolver& resolver, double fallback = 0.0);

// Object number and generation of a reference as one key, for the visited sets of tree walks.
[[nodiscard]] inline std::uint64_t ReferenceKey(const S_PDF_Object& reference) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(reference.objectNumber)) << 32) |
           static_cast<std::uint32_t>(reference.generation);
}

} // namespace Vantrel::QST
