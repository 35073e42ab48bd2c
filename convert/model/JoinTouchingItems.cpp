/*
 * Sorts neighbouring text items of a line by their left edge, then joins pairs that touch, editing
 * the page's linked list in place. Ordering runs first because the join measures an item only
 * against its direct successor. Both passes keep next and prev consistent, while lookBack is a
 * second back link that the ordering pass mends only as long as it has matched the list order. A
 * merged item is deleted through the page, so a pointer to it held elsewhere goes stale.
 */
#include "convert/model/JoinTouchingItems.h"

#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Accepts null, so the walks can pass a next pointer without checking for the list's end.
bool HasText(const S_FixedPosSize_TextItem* item) {
    return item != nullptr && item->length > 0 && item->isGraphic == 0;
}

bool SameLine(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& b) {
    return std::fabs(a.baseline - b.baseline) < 1.0F &&
           std::fabs(a.meanFontSize - b.meanFontSize) < 1.0;
}

// Swaps r and the item after it, p; q is the item before r (null at the head).
void SwapWithNext(S_FixedPosSize_PageContent& page,
                  S_FixedPosSize_TextItem* q,
                  S_FixedPosSize_TextItem* r,
                  bool lookBackInStep) {
    // Must not be null: OrderLines swaps only after HasText has accepted the item after r.
    S_FixedPosSize_TextItem* const p = r->next;
    S_FixedPosSize_TextItem* const after = p->next;
    (q != nullptr ? q->next : page.items) = p;
    p->next = r;
    r->next = after;
    p->prev = q;
    r->prev = p;
    if (after != nullptr) {
        after->prev = r;
    }
    if (lookBackInStep) {
        p->lookBack = r->lookBack;
        r->lookBack = p;
        if (after != nullptr) {
            after->lookBack = r;
        }
    }
}

void OrderLines(S_FixedPosSize_PageContent& page) {
    if (page.items == nullptr) {
        return;
    }
    // Turns false for good at the first visited item whose lookBack is not its predecessor; later
    // swaps then mend only next and prev, and the walk no longer steps back.
    bool lookBackInStep = true;
    S_FixedPosSize_TextItem* q = page.items;
    S_FixedPosSize_TextItem* r = q->next;
    while (r != nullptr) {
        lookBackInStep = lookBackInStep && r->lookBack == q;
        S_FixedPosSize_TextItem* const p = r->next;
        // The strict comparison leaves items with equal left edges in their order, and since each
        // swap removes one inversion, stepping back comes to an end.
        if (HasText(p) && HasText(r) && SameLine(*p, *r) && p->left < r->left) {
            SwapWithNext(page, q, r, lookBackInStep);
            if (lookBackInStep && q != nullptr && std::fabs(q->baseline - p->baseline) < 1.0F) {
                // p may belong further left still: compare it with q next.
                r = q;
                q = q->prev;
                continue;
            }
            // r now follows p: compare it with its new neighbour.
            q = p;
            continue;
        }
        q = r;
        r = p;
    }
}

bool OverlapsVertically(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& b) {
    // Taking the smaller and larger value makes the test work whichever way y runs. Spans 90 to
    // 100 and 97 to 107 share 3 units and overlap; a share of exactly 2 does not count.
    const float aTop = std::min(a.top, a.baseline);
    const float aBottom = std::max(a.top, a.baseline);
    const float bTop = std::min(b.top, b.baseline);
    const float bBottom = std::max(b.top, b.baseline);
    return std::min(aBottom, bBottom) - std::max(aTop, bTop) > 2.0F;
}

void MoveRight(S_FixedPosSize_TextItem& item, float by) {
    item.left += by;
    item.right += by;
    item.inkEnd += by;
    item.advanceEnd += by;
    // Bounded by the array as well, since length may exceed the positions held.
    const auto n = std::min(static_cast<std::size_t>(item.length), item.xPositions.size());
    std::for_each(item.xPositions.begin(), item.xPositions.begin() + static_cast<std::ptrdiff_t>(n),
                  [by](float& x) { x += by; });
}

// Moves an item that overlaps its left neighbour just clear of it, unless the move would run it
// into the item after it.
void ClearOverlap(S_FixedPosSize_TextItem& item, float overlap) {
    const float by = overlap + 0.01F;
    const S_FixedPosSize_TextItem* const after = item.next;
    // When this holds the item stays where it is, and JoinLines merges it with its overlap.
    if (after != nullptr && OverlapsVertically(item, *after) && after->left < item.right + by &&
        after->right > item.left + by) {
        return;
    }
    MoveRight(item, by);
}

void JoinLines(S_FixedPosSize_PageContent& page) {
    S_FixedPosSize_TextItem* p2 = page.items != nullptr ? page.items->next : nullptr;
    while (p2 != nullptr) {
        S_FixedPosSize_TextItem* const p3 = p2->next;
        if (!HasText(p2) || !HasText(p3) || !SameLine(*p2, *p3)) {
            p2 = p3;
            continue;
        }
        // Negative for an overlap: a right edge at 110 and a left edge at 109.7 give -0.3, so the
        // item moves by 0.31 to 110.01.
        const float gap = p3->left - p2->right;
        if (gap <= -0.4F || gap >= 0.4F) {
            p2 = p3;
            continue;
        }
        if (gap < 0.0F) {
            ClearOverlap(*p3, -gap);
        }
        MergeTextItems(*p2, *p3, -1);
        S_FixedPosSize_TextItem* const after = p3->next;
        p2->next = after;
        if (after != nullptr) {
            after->prev = after->lookBack = p2;
        }
        // Comes last, once the merge has read p3 and no neighbour links to it.
        page.DeleteTextItem(p3);
        // Goes on behind the merged pair, so touching a, b, c, d become ab and cd, not one item.
        p2 = after;
    }
}

} // namespace

void JoinTouchingItems(S_FixedPosSize_PageContent& pageContent) {
    OrderLines(pageContent);
    JoinLines(pageContent);
}

} // namespace Vantrel::QST
