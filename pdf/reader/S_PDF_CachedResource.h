#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_PDF_Resources;

// The kinds of named resources, in the order a resources dictionary lists them.
enum class PdfResourceKind : std::uint8_t {
    Font,
    XObject,
    ColorSpace,
    ExtGState,
    Shading,
    Pattern,
};

// Base of every object the document-wide caches hand to a resources dictionary (fonts, image
// and form records, colour-space entries, graphics-state dictionaries, shadings, patterns).
// The reader only stores and finds them; the renderer knows the concrete types and casts back
// by the entry's kind. Owned by the cache that made it. One thread.
struct S_PDF_CachedResource {
    S_PDF_CachedResource() = default;
    virtual ~S_PDF_CachedResource() = default;
    S_PDF_CachedResource(const S_PDF_CachedResource&) = delete;
    S_PDF_CachedResource& operator=(const S_PDF_CachedResource&) = delete;

    // The object's own resources (form XObjects, Type 3 fonts), searched for names that the
    // dictionary holding it lacks; null when it has none.
    [[nodiscard]] virtual C_PDF_Resources* NestedResources() { return nullptr; }
};

} // namespace Vantrel::QST
