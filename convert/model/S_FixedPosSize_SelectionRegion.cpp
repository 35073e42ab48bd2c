#include "convert/model/S_FixedPosSize_SelectionRegion.h"

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

bool S_FixedPosSize_SelectionRegion::Contains(const S_FixedPosSize_SelectionRegion& other) const {
    return other.left >= left && other.right <= right && other.upper <= upper &&
           other.lower >= lower;
}

void S_FixedPosSize_SelectionRegion::Blank() {
    upper = lower = left = right = kUnsetLimit;
    blanked = 1;
}

bool S_FixedPosSize_SelectionRegion::TakesItem(const S_FixedPosSize_TextItem& item) const {
    if (wholePage != 0) {
        return true;
    }
    // Limits come from the view and from template files: a zero or broken factor would turn
    // them into infinities and NaNs that match at random.
    if (!(factor > 0) || !std::isfinite(factor) || !std::isfinite(upper) || !std::isfinite(lower) ||
        !std::isfinite(left) || !std::isfinite(right)) {
        return false;
    }
    const double itemLeft = std::min(item.left, item.right);
    const double itemRight = std::max(item.left, item.right);
    const double itemTop = std::min(item.top, item.baseline);
    const double itemBottom = std::max(item.top, item.baseline);
    return itemTop < upper / factor && itemBottom > lower / factor && itemLeft < right / factor &&
           left / factor < itemRight;
}

} // namespace Vantrel::QST
