#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <cstddef>

namespace Vantrel::QST {

// Whether an item's three arrays hold its `length` characters and the terminating zero. Every
// routine that indexes an item by its length checks this first: items are patched by many passes,
// and a length that outgrew its arrays must not be read past.
[[nodiscard]] inline bool ArraysHoldLength(const S_FixedPosSize_TextItem& item) {
    if (item.length < 0) {
        return false;
    }
    const auto n = static_cast<std::size_t>(item.length);
    return item.text.size() > n && item.fontIds.size() >= n && item.xPositions.size() >= n;
}

// Cuts `length` down to what the arrays hold (leaving room for the terminating zero); a
// negative length becomes 0.
inline void ClampLengthToArrays(S_FixedPosSize_TextItem& item) {
    std::size_t n = item.length > 0 ? static_cast<std::size_t>(item.length) : 0;
    n = std::min({n, item.text.empty() ? 0 : item.text.size() - 1, item.fontIds.size(),
                  item.xPositions.size()});
    item.length = static_cast<std::int32_t>(n);
}

} // namespace Vantrel::QST
