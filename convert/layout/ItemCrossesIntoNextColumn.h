#pragma once

#include <cstdint>

namespace Vantrel::QST {

struct ConversionOptions;
class S_FixedPosSize_TextItem;

// Whether an item that starts in the column between the lines at `leftLine` and `crossedLine`
// (page units) and crosses the second belongs to the next column: a word when its part left of
// the line is smaller than both the gap before it and its part right of the line; a number when
// more than a font size of it lies right of the line.
[[nodiscard]] bool ItemCrossesIntoNextColumn(const S_FixedPosSize_TextItem& item,
                                             std::int64_t leftLine,
                                             std::int64_t crossedLine,
                                             const ConversionOptions& options);

} // namespace Vantrel::QST
