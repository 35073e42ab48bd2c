/*
 * Answers, for the flow grouping's scan, whether an item breaks with the text around it. The
 * predicates share IsBlockBreak as the basic test and differ in which pair of items they hand to
 * it and which row or size conditions they set first. Neighbours are found by walking the linked
 * result list past items that are not analysed. Nothing here changes an item or a block.
 */
#include "convert/layout/FlowBreakTests.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/IsBlockBreak.h"
#include "convert/layout/S_FlowBlock.h"

#include <cmath>

namespace Vantrel::QST {

namespace {

// How many list items a look for a neighbour passes over: pictures and unselected items lie
// between analysed ones only now and then.
constexpr int kMaxNeighbourWalk = 1000;
// Counts analysed items, whereas kMaxNeighbourWalk counts list items of either kind.
constexpr int kLookAround = 4;
// The size difference that the line histogram already takes for a change of type (points).
constexpr double kSameSize = 1.5;

const S_FixedPosSize_TextItem* AnalysedAfter(const S_FixedPosSize_TextItem& item) {
    const S_FixedPosSize_TextItem* next = item.next;
    for (int n = 0; next != nullptr && n < kMaxNeighbourWalk; ++n, next = next->next) {
        if (IsAnalysedItem(*next)) {
            return next;
        }
    }
    return nullptr;
}

} // namespace

// The limit applies to each call: if none of the 1000 list items before this one is analysed, the
// result is null, just as at the start of the list.
const S_FixedPosSize_TextItem* AnalysedBefore(const S_FixedPosSize_TextItem& item) {
    const S_FixedPosSize_TextItem* prev = item.prev;
    for (int n = 0; prev != nullptr && n < kMaxNeighbourWalk; ++n, prev = prev->prev) {
        if (IsAnalysedItem(*prev)) {
            return prev;
        }
    }
    return nullptr;
}

bool BreaksWithPrevious(const S_FixedPosSize_TextItem& t, const S_FixedPosSize_TextItem& p) {
    if (IsBlockBreak(t, p)) {
        return true;
    }
    // The size must exceed 1.5 times p's: beside a 10-point p, a 15-point item stops here and a
    // 16-point one goes on.
    if (t.row != p.row || !(t.meanFontSize > 1.5 * p.meanFontSize)) {
        return false;
    }
    const S_FixedPosSize_TextItem* before = AnalysedBefore(p);
    // Rows are not compared in this loop, so the look back can reach items in rows above p's.
    for (int n = 0; before != nullptr && n < kLookAround; ++n, before = AnalysedBefore(*before)) {
        if (IsBlockBreak(t, *before)) {
            return true;
        }
    }
    return false;
}

bool BreaksWithItemBeforePrevious(const S_FixedPosSize_TextItem& t,
                                  const S_FixedPosSize_TextItem& p) {
    const S_FixedPosSize_TextItem* before = AnalysedBefore(p);
    return before != nullptr && before->row == p.row && IsBlockBreak(t, *before);
}

bool NextItemsBreakWith(const S_FixedPosSize_TextItem& t, const S_FixedPosSize_TextItem& p) {
    const S_FixedPosSize_TextItem* next = AnalysedAfter(t);
    for (int n = 0; next != nullptr && n < kLookAround; ++n, next = AnalysedAfter(*next)) {
        // The later items are compared with p, not with t, so a break further on is noticed even
        // when t itself fits.
        if (IsBlockBreak(*next, p)) {
            return true;
        }
    }
    return false;
}

bool IsFirstRowHeading(const S_FlowBlock& block, const S_FixedPosSize_TextItem& t) {
    if (t.row != block.firstRow || block.rowFirst == nullptr || t.length <= 1 || t.text.empty() ||
        t.text[0] == u'-') {
        return false;
    }
    // Against a 10-point first item, 12.5 points is not enough but 13 is.
    if (!(t.meanFontSize > 1.25 * block.rowFirst->meanFontSize)) {
        return false;
    }
    // Without an item before the block there is nothing to lead into t, so the size alone decides.
    return block.beforeBlock == nullptr || IsBlockBreak(t, *block.beforeBlock);
}

bool IsNeighbourLineBreak(const S_FixedPosSize_TextItem& t, const S_FixedPosSize_TextItem& other) {
    return other.row < t.row && std::abs(t.meanFontSize - other.meanFontSize) <= kSameSize &&
           IsBlockBreak(t, other);
}

} // namespace Vantrel::QST
