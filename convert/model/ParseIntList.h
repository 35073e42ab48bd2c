#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Vantrel::QST {

// Reads up to `count` blank-separated decimal integers from the front of `text` into `values`
// (never more than it holds). `count` becomes the number read: reading stops at the first empty
// word, so two blanks in a row end the list. A word that is not a number reads as its leading
// digits (0 when none); values beyond int32 saturate. Always true.
bool ParseIntList(std::u16string_view text, std::int32_t& count, std::span<std::int32_t> values);

} // namespace Vantrel::QST
