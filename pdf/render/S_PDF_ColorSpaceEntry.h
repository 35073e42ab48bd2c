#pragma once

#include "pdf/reader/S_PDF_CachedResource.h"

#include <cstdint>
#include <string>

namespace Vantrel::QST {

// A colour space as the caches keep it: its family and component count, enough to size image
// rows and to pick a conversion. The three device entries of a document are made with it too.
// Owned by the document's caches. One thread.
struct S_PDF_ColorSpaceEntry : S_PDF_CachedResource {
    // Type codes of the device spaces, as the product numbers them.
    static constexpr std::int32_t kDeviceRGB = 20;
    static constexpr std::int32_t kDeviceCMYK = 21;
    static constexpr std::int32_t kDeviceGray = 22;
    static constexpr std::int32_t kOther = 0;

    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::int32_t typeCode = kOther;
    std::int32_t components = 1;
    std::string family;           // "DeviceRGB", "ICCBased", "Indexed", ...
    bool holdsColorSpace = false; // false: a stand-in for a space that could not be read
};

} // namespace Vantrel::QST
