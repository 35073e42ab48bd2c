#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

// Every walk along lookBack looks for runs drawn shortly before the one at hand (on its line, or
// under it); a thousand steps reach far beyond a line of runs. The chain is patched by splits,
// merges and deletions and a hostile page can make it as long as the page has items, so the cap
// also bounds a cycle.
inline constexpr int kMaxLookBackSteps = 1000;

// Visits `from` and the items before it along lookBack, nearest first, until visit(item) returns
// false, the chain ends or kMaxLookBackSteps items were visited.
template <typename Visit> void WalkLookBack(S_FixedPosSize_TextItem* from, Visit visit) {
    S_FixedPosSize_TextItem* item = from;
    for (int step = 0; item != nullptr && step < kMaxLookBackSteps; ++step) {
        if (!visit(*item)) {
            return;
        }
        item = item->lookBack;
    }
}

} // namespace Vantrel::QST
