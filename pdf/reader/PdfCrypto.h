#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace Vantrel::QST::PdfCrypto {

// The two primitives the standard security handler needs, from Nettle; nothing cryptographic
// is written here. Pure functions, any thread.

using Md5Digest = std::array<std::uint8_t, 16>;

// MD5 over the concatenation of the given parts.
[[nodiscard]] Md5Digest Md5(std::initializer_list<std::span<const std::uint8_t>> parts);

// RC4 with `key` (1 to 256 bytes) over `data`, in place.
void Rc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

// Overwrites secrets in a way the compiler may not remove.
void Wipe(std::span<std::uint8_t> secret) noexcept;

} // namespace Vantrel::QST::PdfCrypto
