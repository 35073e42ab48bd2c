#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Vantrel::QST {

// Far above any page count (int32), far below the int64 limit.
inline constexpr std::int64_t kMaxPageRangeNumber = 99'999'999'999;

// Reads a typed page range such as "1-3, 5" and hands each range it names, in order, to
// `apply` as (first, last); a single page n comes as (n, n). Digits build a number and blanks
// between them are skipped ("1 0" is 10); any other character ends a pending number, a hyphen
// making it the start of a range that the next number ends; the end of the text (or a NUL) ends
// the last number. A range left open at the end ("3-") names nothing. Numbers saturate at
// kMaxPageRangeNumber, so a run of digits of any length reads as a page beyond every document; a
// second hyphen ("1-3-5") ends the open range at its number and opens the next one there (1-3,
// 3-5). A range whose last page is below its first is handed on as it stands. Pure.
void ScanPageRangeText(std::string_view text,
                       const std::function<void(std::int64_t first, std::int64_t last)>& apply);

} // namespace Vantrel::QST
