#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;

// A page's extent in whole points as it is shown: a quarter-turned page swaps its sides.
struct S_PageExtent {
    std::int32_t widthPt = 0;
    std::int32_t heightPt = 0;
};
// Zero for a null page; negative sides count as zero.
[[nodiscard]] S_PageExtent PageExtentOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page);

} // namespace Vantrel::QST
