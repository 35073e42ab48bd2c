#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Vantrel::QST {

// PDF text strings (outline titles, field names and values, file names in name trees) to
// UTF-16. A leading FE FF marks UTF-16BE, FF FE UTF-16LE (written by some producers although
// the format names only big-endian) and EF BB BF UTF-8; anything else is PDFDocEncoding.
// Language escapes (U+001B ... U+001B) inside UTF-16 are dropped, an odd trailing byte of
// UTF-16 is ignored, and bytes that PDFDocEncoding leaves undefined become U+FFFD. Total: never
// throws except bad_alloc. Stateless.
[[nodiscard]] std::u16string DecodePdfTextString(std::span<const std::uint8_t> bytes);

// One byte of PDFDocEncoding as a UTF-16 unit (U+FFFD for the undefined bytes).
[[nodiscard]] char16_t PdfDocEncodingToUnicode(std::uint8_t byte);

} // namespace Vantrel::QST
