/*
 * Decides from two items' rows, edges and type sizes whether they belong apart. The note mark test
 * runs first, because a raised mark could otherwise meet the conditions of a side-by-side break.
 * Since y grows downward, the overlap of two lines is the baseline of the one above minus the top
 * of the one below.
 */
#include "convert/layout/IsBlockBreak.h"

#include "convert/layout/FlowItemExtent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

namespace {

// How far two lines may overlap vertically before they count as standing side by side: the
// smaller the type, the less.
double OverlapLimit(double a, double b) {
    if (a < 8.3 && b < 8.3) {
        return 1.5;
    }
    if (a < 10.3 && b < 10.3) {
        return 2.0;
    }
    if (a < 14.3 && b < 14.3) {
        return 2.5;
    }
    return 5.0;
}

bool IsNoteMark(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& other) {
    const double a = item.meanFontSize;
    const double b = other.meanFontSize;
    // With sizes 10 and 7, baselines 100 and 95 and the item's top at 90, the mark reaches 5 into
    // the line (over 2.1) and is raised by 5 (over 3).
    return item.row == other.row + 1 && item.left - other.right < a && 0.6 * a <= b &&
           b <= 0.8 * a && other.baseline - item.top > 0.3 * b &&
           item.baseline - other.baseline > 0.3 * a && other.length <= 3;
}

} // namespace

bool IsBlockBreak(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& other) {
    const double a = item.meanFontSize;
    const double b = other.meanFontSize;
    if (IsNoteMark(item, other)) {
        return false;
    }
    const bool sideBySide = other.right < item.left + 0.5F || other.left > item.right + 0.5F;
    if (other.row < item.row && other.baseline - item.top > OverlapLimit(a, b) && sideBySide) {
        return true;
    }
    if (b > 2 * a && (Within(item.baseline, other.top, other.baseline) ||
                      Within(item.top, other.top, other.baseline))) {
        return true;
    }
    if (2 * b < a) {
        // The tenth trimmed off keeps small lines at the large item's very edge from counting:
        // with size 30 and top 80, a baseline counts from about 83 down.
        return Within(other.baseline, item.top + 0.1 * a, item.baseline) ||
               Within(other.top, item.top, item.baseline - 0.1 * a);
    }
    return false;
}

} // namespace Vantrel::QST
