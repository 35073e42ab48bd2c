#pragma once

#include "platform/files/MappedFile.h"

#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace Vantrel::Platform::Fonts {

// The bytes of one font file: either read into memory (a font program taken from a document, a
// file a user may rewrite) or mapped (an installed file only the system changes; OpenFontFile).
// FreeType reads a face from these very bytes, so they must outlive every face opened from them.
// Moves, no copies; immutable once made, and may be read from any thread.
class FontFileBytes {
  public:
    explicit FontFileBytes(std::vector<std::uint8_t> bytes) : storage(std::move(bytes)) {}
    explicit FontFileBytes(Files::MappedFile mapping) : storage(std::move(mapping)) {}

    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept {
        if (const auto* mapping = std::get_if<Files::MappedFile>(&storage)) {
            return mapping->Bytes();
        }
        return std::get<std::vector<std::uint8_t>>(storage);
    }
    [[nodiscard]] bool Mapped() const noexcept {
        return std::holds_alternative<Files::MappedFile>(storage);
    }

  private:
    std::variant<std::vector<std::uint8_t>, Files::MappedFile> storage;
};

} // namespace Vantrel::Platform::Fonts
