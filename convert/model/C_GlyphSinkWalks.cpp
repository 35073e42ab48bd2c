// The glyph sink's walks over earlier items, and the lists of them it keeps from one glyph to the
// next (S_SinkWalkCache.h): made by one walk, then tested for each glyph of the run in place of
// walking the page's items again.

#include "common/TextHelpers.h"
#include "convert/model/C_GlyphSink.h"
#include "convert/model/LookBackWalk.h"

#include <algorithm>

namespace Vantrel::QST {

using Vantrel::Common::IsBetween;

const std::vector<S_FixedPosSize_TextItem*>* C_GlyphSink::EarlierItemsAcross() {
    S_SinkWalkCache& cache = content.sinkWalkCache;
    S_FixedPosSize_TextItem* const head = content.current;
    if (cache.underValid && cache.underHead == head && cache.underY == glyph.y &&
        cache.underHeight == glyph.height) {
        return &cache.underCandidates;
    }
    cache.underValid = false;
    cache.underCandidates.clear();
    // The head is tested afresh for every glyph, as it is the item that changes; a chain that
    // comes back to it is walked in full instead.
    bool backToHead = false;
    bool first = true;
    WalkLookBack(head, [&](S_FixedPosSize_TextItem& item) {
        if (first) {
            first = false;
            return true;
        }
        if (&item == head) {
            backToHead = true;
            return false;
        }
        if (MayLieUnder(item)) {
            cache.underCandidates.push_back(&item);
        }
        return true;
    });
    if (backToHead) {
        return nullptr;
    }
    cache.underHead = head;
    cache.underY = glyph.y;
    cache.underHeight = glyph.height;
    cache.underValid = true;
    return &cache.underCandidates;
}

S_FixedPosSize_TextItem*
C_GlyphSink::FirstItemUnder(S_FixedPosSize_TextItem& head,
                            const std::vector<S_FixedPosSize_TextItem*>& earlier) const {
    if (MayLieUnder(head) && LiesUnderGlyph(head)) {
        return &head;
    }
    const auto found = std::find_if(earlier.begin(), earlier.end(), [&](const auto* item) {
        return MayLieUnder(*item) && LiesUnderGlyph(*item);
    });
    return found != earlier.end() ? *found : nullptr;
}

S_FixedPosSize_TextItem* C_GlyphSink::FirstItemUnderByWalk() const {
    S_FixedPosSize_TextItem* found = nullptr;
    WalkLookBack(content.current, [&](S_FixedPosSize_TextItem& item) {
        if (MayLieUnder(item) && LiesUnderGlyph(item)) {
            found = &item;
            return false;
        }
        return true;
    });
    return found;
}

bool C_GlyphSink::IsInTheBand(const S_FixedPosSize_TextItem& other,
                              const S_FixedPosSize_TextItem& item) const {
    const S_FixedPosSize_TextItem* laidOn = item.overlays != 0 ? item.overlaid : nullptr;
    const float bandTop = item.top + 0.1F * (item.baseline - item.top);
    // The band test first, as in MayLieUnder: most items of a walk lie on other lines.
    return IsBetween((other.top + other.baseline) / 2.0F, item.baseline, bandTop) &&
           &other != &item && &other != laidOn && other.empty == 0;
}

const std::vector<const S_FixedPosSize_TextItem*>& C_GlyphSink::ItemsInTheBand() {
    S_SinkWalkCache& cache = content.sinkWalkCache;
    const S_FixedPosSize_TextItem& item = *content.current;
    const S_FixedPosSize_TextItem* laidOn = item.overlays != 0 ? item.overlaid : nullptr;
    if (cache.wayValid && cache.wayItem == &item && cache.wayLaidOn == laidOn &&
        cache.wayTop == item.top && cache.wayBaseline == item.baseline) {
        return cache.wayCandidates;
    }
    cache.wayCandidates.clear();
    std::int32_t visited = 0;
    for (const S_FixedPosSize_TextItem* other = item.prev;
         other != nullptr && visited < kMaxWalkItems; other = other->prev, ++visited) {
        if (IsInTheBand(*other, item)) {
            cache.wayCandidates.push_back(other);
        }
    }
    cache.wayItem = &item;
    cache.wayLaidOn = laidOn;
    cache.wayTop = item.top;
    cache.wayBaseline = item.baseline;
    cache.wayValid = true;
    return cache.wayCandidates;
}

bool C_GlyphSink::ItemInTheWayByWalk() const {
    const S_FixedPosSize_TextItem& item = *content.current;
    std::int32_t visited = 0;
    for (const S_FixedPosSize_TextItem* other = item.prev;
         other != nullptr && visited < kMaxWalkItems; other = other->prev, ++visited) {
        if (IsInTheBand(*other, item) && IsBetween(other->left, glyph.x, item.left)) {
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::QST
