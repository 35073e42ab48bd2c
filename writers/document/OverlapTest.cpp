/*
 * Walks a linked list once and tests each item against its direct successor only, so overlaps
 * between items further apart do not count.
 */
#include "writers/document/OverlapTest.h"

#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

namespace {

bool CentreInside(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& box) {
    const double x = (a.left + a.right) / 2.0;
    const double y = (a.top + a.baseline) / 2.0;
    // An item with no width or height holds no centre, since nothing lies strictly between equal
    // edges.
    return x > box.left && x < box.right && y > box.top && y < box.baseline;
}

} // namespace

std::int32_t CountOverlappingPairs(const S_FixedPosSize_TextItem* first, std::size_t budget) {
    std::int32_t pairs = 0;
    // Each step costs one unit of budget, which also ends the walk on a list whose links form a
    // ring.
    for (const S_FixedPosSize_TextItem* a = first; a != nullptr && a->next != nullptr && budget > 0;
         a = a->next, --budget) {
        const S_FixedPosSize_TextItem& b = *a->next;
        if (CentreInside(*a, b) || CentreInside(b, *a)) {
            ++pairs;
        }
    }
    return pairs;
}

} // namespace Vantrel::QST
