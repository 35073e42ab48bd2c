#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Vantrel::Platform::Fonts {

// Reads a whole font file. Throws FontError when the file cannot be opened or read, is empty,
// or is larger than maxBytes (the size is checked before anything is allocated).
[[nodiscard]] std::vector<std::uint8_t> ReadFontFile(const std::filesystem::path& file,
                                                     std::size_t maxBytes);

} // namespace Vantrel::Platform::Fonts
