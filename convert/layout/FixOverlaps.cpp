/*
 * Walks the result list once and compares each analysed item with the analysed item before it and,
 * if its font is large, also with the one before that. C_OverlapFixer::Fix decides for one pair
 * whether to merge the item into the other, move it sideways or leave it. The walk uses one fixer,
 * so its limit on planned moves holds for the whole page, while each FixOverlapPair call starts
 * with a full limit.
 */
#include "convert/layout/FixOverlaps.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/FlowItemExtent.h"
#include "convert/layout/ResultList.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Vantrel::QST {

namespace {

// Each planned move looks at every result item; a page of overlapping items of mixed sizes
// could otherwise cost the square of its item count. Real pages plan a handful of moves.
constexpr std::int32_t kMaxPlannedMoves = 1000;

bool IsLeftAlone(const S_FixedPosSize_TextItem& item) {
    return item.length <= 0 || item.text.empty() || item.text[0] == u'.' || item.text[0] == u'$';
}

double Centre(const S_FixedPosSize_TextItem& item) {
    return (item.top + item.baseline) / 2.0;
}

// One centre inside the other item is enough, so a small item beside a tall one counts. This
// differs from OverlapVertically, which looks at baselines: spans 80 to 100 and 95 to 115 overlap
// there, as 100 lies in the second, but not here, as the centres are 90 and 105.
bool CentresOverlap(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& b) {
    return Within(Centre(a), b.top, b.baseline) || Within(Centre(b), a.top, a.baseline);
}

bool OverlapVertically(const S_FixedPosSize_TextItem& a, const S_FixedPosSize_TextItem& b) {
    return Within(b.baseline, a.top, a.baseline) || Within(a.baseline, b.top, b.baseline);
}

class C_OverlapFixer {
  public:
    explicit C_OverlapFixer(S_FixedPosSize_PageContent& pageContent) : pageContent(pageContent) {}
    OverlapFix Fix(S_FixedPosSize_TextItem& item, S_FixedPosSize_TextItem* other, bool noMerge);

  private:
    bool Lands(const S_FixedPosSize_TextItem& item, float left, float right) const;

    S_FixedPosSize_PageContent& pageContent;
    std::int32_t movesLeft = kMaxPlannedMoves;
};

// Whether an edge of the item, moved to left..right, would fall on another analysed item of its
// line.
bool C_OverlapFixer::Lands(const S_FixedPosSize_TextItem& item, float left, float right) const {
    const S_FixedPosSize_TextItem* o = pageContent.result;
    // The item count bounds the walk, so it ends even if the list links back on itself.
    for (std::size_t n = pageContent.ItemCount(); o != nullptr && n > 0; --n, o = o->next) {
        if (o == &item || !IsAnalysedItem(*o) || !OverlapVertically(item, *o)) {
            continue;
        }
        if (Within(left, o->left - 0.5, o->right + 0.5) ||
            Within(right, o->left - 0.5, o->right + 0.5)) {
            return true;
        }
    }
    return false;
}

OverlapFix
C_OverlapFixer::Fix(S_FixedPosSize_TextItem& item, S_FixedPosSize_TextItem* other, bool noMerge) {
    if (other == nullptr || IsLeftAlone(item) || IsLeftAlone(*other)) {
        return OverlapFix::None;
    }
    const double s = std::max(item.meanFontSize, other->meanFontSize);
    const double h = std::max(item.baseline - item.top, other->baseline - other->top);
    const bool sizesDiffer = std::fabs(item.meanFontSize - other->meanFontSize) > 1.5;
    const float width = item.right - item.left;
    // Stays empty unless a move is planned. Items of nearly the same size (at most 1.5 apart) are
    // neither merged nor moved.
    std::optional<float> newLeft;
    if (item.left < other->right + 0.5F && item.left > other->left &&
        std::fabs(item.left - other->right) < s && CentresOverlap(item, *other)) {
        // The pair is merged when tops and baselines agree and the overlap is small, each within a
        // tenth of the greater height: for a height of 20, less than 2.
        if (sizesDiffer && std::fabs(item.baseline - other->baseline) < 0.1 * h &&
            std::fabs(item.top - other->top) < 0.1 * h && other->right - item.left < 0.1 * h) {
            if (noMerge) {
                return OverlapFix::None;
            }
            // The text must be merged before the item is deleted. After Merged the caller may no
            // longer use the item.
            MergeTextItems(*other, item, -1);
            DeleteResultItem(pageContent, item);
            return OverlapFix::Merged;
        }
        if (sizesDiffer) {
            // With the other item ending at 150, an item at 148 moves to 155. The gap of 5 is
            // wider than the 0.5 margin in Lands, so the other item does not block the move.
            newLeft = other->right + 5.0F;
        }
    } else if (other->left - 0.5F < item.right && item.right < other->right &&
               std::fabs(item.right - other->left) < std::min(s, 20.0) &&
               CentresOverlap(item, *other) && sizesDiffer) {
        // The item goes to the left of the other one: at 150 to 203 with the other starting at
        // 200, its width of 53 gives a new left of 142 and a right edge of 195.
        newLeft = other->left - 5.0F - width;
    }
    if (!newLeft || movesLeft <= 0) {
        return OverlapFix::None;
    }
    // A move is counted before Lands is asked, because the search through the list is the cost
    // being limited, whether or not the move is made.
    --movesLeft;
    if (Lands(item, *newLeft, *newLeft + width)) {
        return OverlapFix::None;
    }
    MoveItemSideways(item, *newLeft - item.left);
    return OverlapFix::Moved;
}

} // namespace

OverlapFix FixOverlapPair(S_FixedPosSize_PageContent& pageContent,
                          S_FixedPosSize_TextItem& item,
                          S_FixedPosSize_TextItem* other,
                          bool mergeForbidden) {
    return C_OverlapFixer(pageContent).Fix(item, other, mergeForbidden);
}

void FixOverlaps(S_FixedPosSize_PageContent& pageContent) {
    C_OverlapFixer fixer(pageContent);
    S_FixedPosSize_TextItem* q = nullptr;
    S_FixedPosSize_TextItem* r = nullptr;
    S_FixedPosSize_TextItem* p = pageContent.result;
    for (std::size_t n = pageContent.ItemCount(); p != nullptr && n > 0; --n) {
        // The next item is read first, because a merge removes p from the list.
        S_FixedPosSize_TextItem* const next = p->next;
        if (!IsAnalysedItem(*p)) {
            p = next;
            continue;
        }
        // For the first analysed item r is null, and Fix then returns None.
        if (fixer.Fix(*p, r, false) == OverlapFix::Merged) {
            p = next; // p is gone; r stays the item before the next one
            continue;
        }
        // Merging is forbidden here because r stands between q and p in the list; p therefore
        // still exists afterwards and can become r.
        if (p->meanFontSize > 20) {
            (void)fixer.Fix(*p, q, true);
        }
        // Only analysed items that were not merged away move into q and r, so skipped items do not
        // come between a pair.
        q = r;
        r = p;
        p = next;
    }
}

} // namespace Vantrel::QST
