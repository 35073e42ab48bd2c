#pragma once

#include "convert/layout/TruncatedCoordinate.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>

namespace Vantrel::QST {

// An item's horizontal extent as the flow grouping places it, twips: from its left edge to the
// greater of its right edge and the end of a leader cut from it.
struct S_FlowExtent {
    std::int64_t x = 0;
    std::int64_t right = 0;
};

[[nodiscard]] inline S_FlowExtent FlowExtentOf(const S_FixedPosSize_TextItem& item) {
    return {Twips(item.left), Twips(std::max(item.right, item.leaderEnd))};
}

// Whether v lies within [low, high].
[[nodiscard]] inline bool Within(double v, double low, double high) {
    return low <= v && v <= high;
}

// Moves an item sideways by dx page units: its edges and glyph positions, not its ink and
// advance ends (the glyph sink's measures of what was drawn).
inline void MoveItemSideways(S_FixedPosSize_TextItem& item, float dx) {
    item.left += dx;
    item.right += dx;
    const auto n =
        std::min(static_cast<std::size_t>(std::max(item.length, 0)), item.xPositions.size());
    for (std::size_t k = 0; k < n; ++k) {
        item.xPositions[k] += dx;
    }
}

} // namespace Vantrel::QST
