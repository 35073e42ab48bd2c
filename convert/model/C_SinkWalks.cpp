/*
 * Answers two questions for each glyph from kept lists: which earlier items may lie under it, and
 * whether one stands between it and the start of its run. Each list is stored with the values it
 * was built from; a call with equal values gets the list back, and any other call refills it.
 * Tests that depend on the glyph's x are left out of the lists and made on each call. The stored
 * values do not cover the listed items' own fields, so a change to those shows only after
 * Invalidate. The ByWalk helpers recompute the answers inside assert alone.
 */
#include "convert/model/C_SinkWalks.h"

#include "common/TextHelpers.h"
#include "convert/model/C_SinkItemUnderGlyph.h"
#include "convert/model/LookBackWalk.h"

#include <algorithm>
#include <cassert>

namespace Vantrel::QST {

namespace {

using Vantrel::Common::IsBetween;

// The full walks that the kept lists stand in for; builds with assertions compare the answers.

// The first item along lookBack from `head` that lies under the glyph.
[[maybe_unused]] S_FixedPosSize_TextItem* FirstItemUnderByWalk(S_FixedPosSize_TextItem& head,
                                                               const C_SinkItemUnderGlyph& test) {
    S_FixedPosSize_TextItem* found = nullptr;
    WalkLookBack(&head, [&](S_FixedPosSize_TextItem& item) {
        if (test.MayLieUnder(item) && test.LiesUnder(item)) {
            found = &item;
            return false;
        }
        return true;
    });
    return found;
}

// The same answer from the head and a kept list.
[[maybe_unused]] S_FixedPosSize_TextItem*
FirstItemUnder(S_FixedPosSize_TextItem& head,
               const std::vector<S_FixedPosSize_TextItem*>& earlier,
               const C_SinkItemUnderGlyph& test) {
    // The list leaves the head out, so it is tested here first, which keeps the order of the full
    // walk.
    if (test.MayLieUnder(head) && test.LiesUnder(head)) {
        return &head;
    }
    const auto found = std::find_if(earlier.begin(), earlier.end(), [&](const auto* item) {
        return test.MayLieUnder(*item) && test.LiesUnder(*item);
    });
    return found != earlier.end() ? *found : nullptr;
}

// For an item with top 90 and baseline 100 the band runs from 91 to 100, so an item whose middle
// is at 95 is in it and one at 85 is not. The item that this one is laid on is left out, since it
// shares the place by intent.
bool IsInTheBand(const S_FixedPosSize_TextItem& other, const S_FixedPosSize_TextItem& item) {
    const S_FixedPosSize_TextItem* laidOn = item.overlays != 0 ? item.overlaid : nullptr;
    const float bandTop = item.top + 0.1F * (item.baseline - item.top);
    // The band test first, as in MayLieUnder: most items of a walk lie on other lines.
    return IsBetween((other.top + other.baseline) / 2.0F, item.baseline, bandTop) &&
           &other != &item && &other != laidOn && other.empty == 0;
}

[[maybe_unused]] bool ItemInTheWayByWalk(const S_FixedPosSize_TextItem& item, float glyphX) {
    std::int32_t visited = 0;
    // Rejected items count towards the bound too. It must equal the bound in ItemsInTheBand, or
    // the two answers could differ on a long page; it also ends a chain that loops.
    for (const S_FixedPosSize_TextItem* other = item.prev;
         other != nullptr && visited < C_SinkWalks::kMaxWalkItems; other = other->prev, ++visited) {
        if (IsInTheBand(*other, item) && IsBetween(other->left, glyphX, item.left)) {
            return true;
        }
    }
    return false;
}

} // namespace

const std::vector<S_FixedPosSize_TextItem*>*
C_SinkWalks::ItemsMayLieUnder(S_FixedPosSize_TextItem& head, const C_SinkItemUnderGlyph& test) {
    // The floats are compared exactly, so the smallest shift in baseline or height rebuilds the
    // list.
    if (underValid && underHead == &head && underY == test.Baseline() &&
        underHeight == test.Height()) {
        assert(FirstItemUnderByWalk(head, test) == FirstItemUnder(head, underCandidates, test));
        return &underCandidates;
    }
    // Validity is dropped before the refill and restored only at the end, so the early return for
    // a looping chain leaves no half-filled list for the next call to use.
    underValid = false;
    underCandidates.clear();
    // A chain that comes back to the head is walked in full instead.
    bool backToHead = false;
    bool first = true;
    // The walk begins with the head itself. That first visit is skipped, so meeting the head again
    // can only mean a loop.
    WalkLookBack(&head, [&](S_FixedPosSize_TextItem& item) {
        if (first) {
            first = false;
            return true;
        }
        if (&item == &head) {
            backToHead = true;
            return false;
        }
        if (test.MayLieUnder(item)) {
            underCandidates.push_back(&item);
        }
        return true;
    });
    if (backToHead) {
        return nullptr;
    }
    underHead = &head;
    underY = test.Baseline();
    underHeight = test.Height();
    underValid = true;
    assert(FirstItemUnderByWalk(head, test) == FirstItemUnder(head, underCandidates, test));
    return &underCandidates;
}

// For a run starting at 100 and a glyph at 150, a band item with its left edge at 130 is in the
// way; one at 170 is not.
bool C_SinkWalks::ItemInTheWay(const S_FixedPosSize_TextItem& item, float glyphX) {
    const std::vector<const S_FixedPosSize_TextItem*>& band = ItemsInTheBand(item);
    const bool inTheWay = std::any_of(band.begin(), band.end(), [&](const auto* other) {
        return IsBetween(other->left, glyphX, item.left);
    });
    assert(inTheWay == ItemInTheWayByWalk(item, glyphX));
    return inTheWay;
}

const std::vector<const S_FixedPosSize_TextItem*>&
C_SinkWalks::ItemsInTheBand(const S_FixedPosSize_TextItem& item) {
    const S_FixedPosSize_TextItem* laidOn = item.overlays != 0 ? item.overlaid : nullptr;
    // The item laid on is compared as well, because IsInTheBand leaves it out and a new one
    // changes the list. The run's left edge is not compared, as ItemInTheWay tests it afresh.
    if (wayValid && wayItem == &item && wayLaidOn == laidOn && wayTop == item.top &&
        wayBaseline == item.baseline) {
        return wayCandidates;
    }
    wayCandidates.clear();
    std::int32_t visited = 0;
    for (const S_FixedPosSize_TextItem* other = item.prev;
         other != nullptr && visited < kMaxWalkItems; other = other->prev, ++visited) {
        if (IsInTheBand(*other, item)) {
            wayCandidates.push_back(other);
        }
    }
    wayItem = &item;
    wayLaidOn = laidOn;
    wayTop = item.top;
    wayBaseline = item.baseline;
    wayValid = true;
    return wayCandidates;
}

} // namespace Vantrel::QST
