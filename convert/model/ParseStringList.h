#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// Reads up to `count` blank-separated words from the front of `text` into `strings` (never more
// than it holds); repeated blanks between words are skipped. `count` becomes the number read.
// Always true.
bool ParseStringList(std::u16string_view text,
                     std::int32_t& count,
                     std::span<std::u16string> strings);

} // namespace Vantrel::QST
