#pragma once

#include "tests/fixtures/PdfBuilder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// How the fuzz targets that need a document read their input: a list of parts separated by
// the line "endobj". Each part becomes one object of a PdfBuilder file: "ENTRIES\nstream\nDATA"
// a stream with those dictionary entries (without "<<" and ">>") and that data, with its
// /Length filled in; any other part the body of an object as it stands. So a seed reads as the
// objects it makes, and the fuzzer can change a stream's data without keeping /Length right.
namespace Vantrel::Fuzz {

inline constexpr std::string_view kPartSeparator = "\nendobj\n";
inline constexpr std::string_view kStreamKeyword = "\nstream\n";

// At most `maxParts` parts; the last one holds the rest of the input.
[[nodiscard]] inline std::vector<std::string_view> SplitParts(std::span<const std::uint8_t> bytes,
                                                              std::size_t maxParts) {
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const std::size_t at = rest.find(kPartSeparator);
        if (at == std::string_view::npos) {
            break;
        }
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kPartSeparator.size());
    }
    parts.push_back(rest);
    return parts;
}

// Adds the part as the builder's next object and gives its number.
inline int AddPart(Testing::PdfBuilder& builder, std::string_view part) {
    const std::size_t at = part.find(kStreamKeyword);
    if (at == std::string_view::npos) {
        return builder.AddObject(std::string(part));
    }
    return builder.AddStream(part.substr(0, at), part.substr(at + kStreamKeyword.size()));
}

} // namespace Vantrel::Fuzz
