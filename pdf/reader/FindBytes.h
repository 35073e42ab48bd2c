#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace Vantrel::QST {

// Where `word` (not empty) first occurs in `bytes` at or after `from`; the size of `bytes` when
// it does not, or when `from` lies past the end. The reader searches whole file bodies and stream
// bodies for keywords this way, so it takes the C library's word-at-a-time search.
[[nodiscard]] inline std::size_t
FindBytes(std::span<const std::uint8_t> bytes, std::size_t from, std::string_view word) {
    if (from >= bytes.size()) {
        return bytes.size();
    }
    const std::span<const std::uint8_t> rest = bytes.subspan(from);
    const void* found = memmem(rest.data(), rest.size(), word.data(), word.size());
    return found == nullptr
               ? bytes.size()
               : static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
}

} // namespace Vantrel::QST
