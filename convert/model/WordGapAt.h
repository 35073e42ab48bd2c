#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// The blank run at or next to the glyph under x (page units). On a blank: the run's length, x
// unchanged. Otherwise the count of blanks after the glyph, with x moved into that gap, or the
// negated count of blanks before it, with x moved to the left; 0 when x lies outside the item.
std::int32_t WordGapAt(const S_FixedPosSize_TextItem& item, float& x);

} // namespace Vantrel::QST
