#pragma once

#include "convert/model/ImageRecordPtr.h"
#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_ResourceKey.h"

#include <functional>

namespace Vantrel::QST {

struct S_PDF_Object;

// The document-wide resource caches as the reader sees them. The renderer implements it
// (C_PDF_Global_Resources); the reader's resources dictionaries and pages reach the caches only
// through this interface, so the reader library needs nothing of the renderer. One thread.
class IPDF_ResourceCaches {
  public:
    enum class DeviceSpace : std::uint8_t { Gray, RGB, CMYK };

    virtual ~IPDF_ResourceCaches() = default;

    // The cached object for the named entry `value` of category `kind`, loaded on first use;
    // null when it cannot be built (the reason is recorded once in the document's warnings).
    // `owner` is the dictionary that names it (its resources apply to what is loaded).
    [[nodiscard]] virtual S_PDF_CachedResource* Load(PdfResourceKind kind,
                                                     const S_PDF_ResourceKey& key,
                                                     const S_PDF_Object* value,
                                                     C_PDF_Resources& owner) = 0;

    // The document's default entry of a device colour space; never null.
    [[nodiscard]] virtual S_PDF_CachedResource* DeviceColorSpace(DeviceSpace space) = 0;

    // Whether a colour-space entry holds a usable colour space.
    [[nodiscard]] virtual bool HoldsColorSpace(const S_PDF_CachedResource& entry) const = 0;

    // An image record of its own for the caller (object number, generation), read with the
    // given resources; a null record when the object is no image.
    [[nodiscard]] virtual ImageRecordPtr LoadImageCopy(std::int32_t objectNumber,
                                                       std::int32_t generation,
                                                       C_PDF_Resources* resources) = 0;

    // Drops the caches that grow with the pages when forced or when they are over their byte
    // budget; gives true when something was dropped. `releasePageResources` runs first, so no
    // resources dictionary keeps a pointer into a cache that is emptied.
    virtual bool ReleaseCaches(bool force, const std::function<void()>& releasePageResources) = 0;
};

} // namespace Vantrel::QST
