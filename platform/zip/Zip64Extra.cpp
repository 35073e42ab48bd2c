/*
 * Counts the fields that hold the 0xFFFFFFFF marker, walks the records of the extra area until the
 * ZIP64 one, and fills those fields from its consecutive 8-byte values.
 */
#include "platform/zip/Zip64Extra.h"

#include <array>

namespace Vantrel::Platform::Zip {

namespace {

constexpr std::uint64_t kFromExtra = 0xFFFFFFFFU;
constexpr std::uint16_t kZip64Header = 0x0001;

std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

} // namespace

bool ApplyZip64Extra(std::span<const std::uint8_t> extra, Zip64Fields& fields) {
    const std::array<std::uint64_t*, 3> order{&fields.uncompressedSize, &fields.compressedSize,
                                              &fields.localHeaderOffset};
    std::size_t wanted = 0;
    for (const std::uint64_t* field : order) {
        wanted += *field == kFromExtra ? 1 : 0;
    }
    if (wanted == 0) {
        return false;
    }
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        const auto header = static_cast<std::uint16_t>(LittleEndian(extra.subspan(at, 2)));
        const auto size = static_cast<std::size_t>(LittleEndian(extra.subspan(at + 2, 2)));
        // A record whose stated size runs past the area ends the search, which keeps the reads
        // below inside `extra`.
        if (at + 4 + size > extra.size()) {
            return false;
        }
        if (header == kZip64Header) {
            // Checked before the first write, so a failure changes no field: three marked fields
            // need 24 bytes, and a 16-byte record is refused.
            if (size < 8 * wanted) {
                return false;
            }
            std::size_t read = at + 4;
            for (std::uint64_t* field : order) {
                // An unmarked field uses up no bytes: with only the offset marked, the first value
                // is the offset.
                if (*field == kFromExtra) {
                    *field = LittleEndian(extra.subspan(read, 8));
                    read += 8;
                }
            }
            return true;
        }
        at += 4 + size;
    }
    return false;
}

} // namespace Vantrel::Platform::Zip
