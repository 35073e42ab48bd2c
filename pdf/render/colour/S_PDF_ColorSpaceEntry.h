#pragma once

#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/colour/S_PDF_ColorSpace.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantrel::QST {

// One entry of the document's colour-space cache (and each of the three device defaults): the
// parsed colour space, the resolved colour-space object it came from, and a one-pixel memo for
// image samples, so that runs of equal samples cost one comparison. Owned by the cache (or the
// document's caches, for the defaults); handed to resources dictionaries as a cached resource.
// One thread. Never throws.
struct S_PDF_ColorSpaceEntry : S_PDF_CachedResource {
    // An entry of its own for a device space (type code kDeviceGray, kDeviceRGB, kDeviceCMYK).
    [[nodiscard]] static std::unique_ptr<S_PDF_ColorSpaceEntry> MakeDevice(std::int32_t typeCode);

    // One image sample of up to four components, each `bitCode` bits (1, 2, 4 scaled up to 8;
    // others taken as they stand). For Indexed spaces c1 is the index. Gives red, green, blue.
    [[nodiscard]] std::array<std::uint8_t, 3>
    ToRGB8(std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, std::uint8_t c4, int bitCode);

    // The packed colour CS and cs set and a new graphics state starts with.
    [[nodiscard]] std::uint32_t InitialColor();

    [[nodiscard]] std::int32_t TypeCode() const { return colorSpace->typeCode; }
    [[nodiscard]] int Components() const { return colorSpace->ComponentCount(); }

    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    std::unique_ptr<S_PDF_Object> colorSpaceObject; // resolved copy; null for device entries
    std::unique_ptr<S_PDF_ColorSpace> colorSpace;   // never null

  private:
    [[nodiscard]] std::array<std::uint8_t, 3> Convert(const std::array<std::uint8_t, 4>& sample);

    struct Memo {
        bool valid = false;
        std::array<std::uint8_t, 4> input{};
        int bitCode = 0;
        std::array<std::uint8_t, 3> output{};
    };
    Memo memo;
};

} // namespace Vantrel::QST
