#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace Vantrel::Platform::PdfEdit {

// The pages of a list text: page numbers and ranges "a-b" separated by commas, no blanks
// ("1,3-5,2" gives 1 3 4 5 2; "5-3" gives 5 4 3). nullopt when the text is empty, holds
// anything else, names a page outside 1..pageCount, or would list more than `maxPages`
// pages (a bound that does not come from the text). Pure.
[[nodiscard]] std::optional<std::vector<int>>
ParsePageListText(std::u16string_view text, int pageCount, std::size_t maxPages);

} // namespace Vantrel::Platform::PdfEdit
