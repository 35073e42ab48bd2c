#pragma once

#include "pdf/reader/IPDF_ResourceCaches.h"
#include "pdf/reader/S_PDF_CachedResource.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
struct S_PDF_Object;

// The resolved form of one Resources dictionary (a page, a page-tree node, a form XObject, a
// tiling pattern or a Type 3 font): every named font, XObject, colour space, graphics-state
// dictionary, shading and pattern, fetched through the document-wide caches when it is built,
// in that order and in dictionary order within each. The objects belong to the caches; this
// object only lists them. A name found nowhere is recorded once in the document's warnings and
// gives null: the caller substitutes (a default font, DeviceGray) and goes on. One thread;
// throws only bad_alloc.
class C_PDF_Resources {
  public:
    struct S_NamedEntry {
        std::string name;
        PdfResourceKind kind = PdfResourceKind::Font;
        S_PDF_CachedResource* object = nullptr; // owned by its cache
    };

    // `value` is the Resources value (reference or dictionary, may be null); `place` names where
    // it stands when it is direct (for example "P12.0" for the page object 12 0), so that direct
    // entries get keys of their own. `caches` may be null: the dictionary then lists nothing.
    C_PDF_Resources(const S_PDF_Object* value,
                    C_PDF_ObjectResolver& resolver,
                    IPDF_ResourceCaches* caches,
                    std::string_view place);
    C_PDF_Resources(const C_PDF_Resources&) = delete;
    C_PDF_Resources& operator=(const C_PDF_Resources&) = delete;

    // The object a content stream names. In colour-space context the device names (DeviceGray
    // or G, DeviceRGB or RGB, DeviceCMYK or CMYK, and Pattern) give the default entries before
    // the list is searched, and an unknown colour space gives DeviceGray. Otherwise the first
    // entry of that name (only XObjects with xobjectsOnly); then, unless noNestedSearch, the
    // resources of listed forms and Type 3 fonts. Null when found nowhere (recorded once).
    [[nodiscard]] S_PDF_CachedResource* Find(std::string_view name,
                                             bool colorSpaceContext = false,
                                             bool noNestedSearch = false,
                                             bool xobjectsOnly = false);

    [[nodiscard]] const std::vector<S_NamedEntry>& Entries() const { return entries; }
    [[nodiscard]] IPDF_ResourceCaches* Caches() const { return caches; }
    [[nodiscard]] C_PDF_ObjectResolver& Resolver() const { return resolver; }

  private:
    void LoadCategory(const S_PDF_Object& dictionary,
                      std::string_view key,
                      PdfResourceKind kind,
                      std::string_view place);
    void LoadEntry(PdfResourceKind kind,
                   const S_PDF_Object* value,
                   std::string_view name,
                   std::string_view container);
    [[nodiscard]] S_PDF_CachedResource* FindColorSpace(std::string_view name);
    [[nodiscard]] S_PDF_CachedResource* FindListed(std::string_view name, bool xobjectsOnly) const;
    [[nodiscard]] S_PDF_CachedResource* FindNested(std::string_view name) const;

    C_PDF_ObjectResolver& resolver;
    IPDF_ResourceCaches* caches;
    std::vector<S_NamedEntry> entries;
};

} // namespace Vantrel::QST
