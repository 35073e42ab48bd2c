#pragma once

#include "platform/fonts/FontFileBytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Vantrel::Platform::Fonts {

// Reads a whole font file. Throws FontError when the file cannot be opened or read, is empty,
// or is larger than maxBytes (the size is checked before anything is allocated).
[[nodiscard]] std::vector<std::uint8_t> ReadFontFile(const std::filesystem::path& file,
                                                     std::size_t maxBytes);

// The bytes of a whole installed font file, mapped when only the superuser can change the file
// (owned by root, writable by no group or other users), else read as ReadFontFile reads them.
// Packages install fonts that way and replace them by renaming a new file into place, which
// leaves a mapped old file whole; a font a user owns may be rewritten in place by a font editor
// while a document is open, and a mapped file cut short would end the process (SIGBUS) on the
// next touch of a lost page. Throws FontError as ReadFontFile does.
[[nodiscard]] FontFileBytes OpenFontFile(const std::filesystem::path& file, std::size_t maxBytes);

} // namespace Vantrel::Platform::Fonts
