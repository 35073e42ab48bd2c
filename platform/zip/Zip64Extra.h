#pragma once

#include <cstdint>
#include <span>

namespace Vantrel::Platform::Zip {

// The central-directory fields a ZIP64 extra field (header 0x0001) may stand in for: each one
// the directory gives as 0xFFFFFFFF is read, in this order, from the extra field.
struct Zip64Fields {
    std::uint64_t uncompressedSize = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t localHeaderOffset = 0;
};

// Replaces the fields of `fields` that hold 0xFFFFFFFF with their values from the ZIP64 field of
// a central-directory extra area. True when the area holds a ZIP64 field that gives every such
// field; false (fields untouched) when none needs it, or when the field is missing or too
// short. Pure; throws nothing.
[[nodiscard]] bool ApplyZip64Extra(std::span<const std::uint8_t> extra, Zip64Fields& fields);

} // namespace Vantrel::Platform::Zip
