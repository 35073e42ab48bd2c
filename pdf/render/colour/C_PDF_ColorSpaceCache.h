#pragma once

#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/render/colour/C_PDF_ColorSpaceParser.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vantrel::QST {

struct ConversionOptions;

struct S_PDF_Limits;

// The document's colour spaces, each parsed once and shared by every page, image, shading and
// inline image that names it. An entry is filed under the key of the value as it stands in its
// container (S_PDF_ResourceKey): a reference by its object numbers, a direct value by its place,
// so two different direct spaces never share one entry. Colour spaces that cannot be read
// become DeviceGray; each kind of failure is reported once per cache (message 60 with its place
// insert, as a warning) and every one goes to the document's warnings; nothing ends the
// process. Spaces whose ICC profiles have the same bytes (writers embed one profile again for
// every figure) share one transform, so it is made once. The cache survives ReleaseCaches
// (entries are small and pages keep pointers to them).
// Owned by the document's caches; borrows resolver, limits and the document's copy of the
// conversion options. One thread. Throws only bad_alloc.
class C_PDF_ColorSpaceCache {
  public:
    C_PDF_ColorSpaceCache(C_PDF_ObjectResolver& resolver,
                          const S_PDF_Limits& readerLimits,
                          const S_PDF_ColourLimits& limits,
                          const ConversionOptions& options);
    C_PDF_ColorSpaceCache(const C_PDF_ColorSpaceCache&) = delete;
    C_PDF_ColorSpaceCache& operator=(const C_PDF_ColorSpaceCache&) = delete;

    // The entry for `value` (unresolved: a name, an array or a reference) found under `key`;
    // parsed and appended on first use. Null for a null value. The pointer stays valid for the
    // cache's life.
    [[nodiscard]] S_PDF_ColorSpaceEntry* FindOrAdd(const S_PDF_ResourceKey& key,
                                                   const S_PDF_Object* value);

    // A colour space of the caller's own for a resolved colour-space object; null for null.
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> ParseColorSpace(const S_PDF_Object* object);

    [[nodiscard]] std::size_t Count() const { return entries.size(); }

    // Profiles remembered for sharing; past this many, forgotten ones go first, then all.
    static constexpr std::size_t kMaxSharedProfiles = 256;

  private:
    void Report(std::u16string_view insert, std::string_view what);
    [[nodiscard]] std::shared_ptr<S_PDF_IccTransform>
    ShareProfile(std::unique_ptr<Platform::Color::IccProfile> profile);

    C_PDF_ObjectResolver& resolver;
    const S_PDF_Limits& readerLimits;
    const S_PDF_ColourLimits& limits;
    const ConversionOptions& options;
    std::unordered_map<S_PDF_ResourceKey, S_PDF_ColorSpaceEntry*, S_PDF_ResourceKeyHash> byKey;
    std::vector<std::unique_ptr<S_PDF_ColorSpaceEntry>> entries;
    std::unordered_set<std::u16string> reported;
    // By a hash of the profile's bytes; held weakly, a space of a caller's own may go first.
    std::unordered_multimap<std::size_t, std::weak_ptr<S_PDF_IccTransform>> transforms;
};

} // namespace Vantrel::QST
