#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vantrel::Probe {

// The pages a range list names, such as "1-3,5": single pages and inclusive ranges separated by
// commas, each page once, ascending. Throws UsageError for an empty or malformed list, a
// backward range or a page outside 1 to pageCount (so "1-999999999" never expands past the
// document).
[[nodiscard]] std::vector<std::int32_t> ParsePageRange(std::string_view text,
                                                       std::int32_t pageCount);

} // namespace Vantrel::Probe
