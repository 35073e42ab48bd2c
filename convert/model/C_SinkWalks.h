#pragma once

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_SinkItemUnderGlyph;
class S_FixedPosSize_TextItem;

// The glyph sink's two walks over earlier items, and what they found for the run being written,
// kept from one glyph to the next. Every glyph walks the page's earlier items twice: along
// lookBack for text lying under it (the overstrike scan) and along prev for an item standing
// between it and the start of the current run. For running text the answer is the same for
// every glyph of a run, and the walks cost more than everything else the sink does; so each walk
// keeps the earlier items that pass its tests that do not depend on the glyph's x, and the next
// glyph of the same run tests only those. Builds with assertions check every answer against a
// full walk.
//
// The lists stay right only while no item but the current one changes and no item is made or
// freed: the sink keeps them only across glyphs that did nothing but join the current item
// (every other outcome invalidates them) and the page content invalidates them whenever it
// makes, adopts, frees, merges or replaces items. Each list also records the facts it was made
// for (the current item, the glyph's baseline and height, the run's band) and is rebuilt when
// they differ. The walks are bounded: a hostile page can make tens of thousands of items, and
// the overlaps they look for lie among the recent ones. Owned by the page content (through
// S_SinkCaches); the items are borrowed. One thread.
class C_SinkWalks {
  public:
    // Items visited by one walk over earlier items along the page's list (items in the way,
    // links to repair), as the walks along lookBack are bounded (LookBackWalk.h).
    static constexpr std::int32_t kMaxWalkItems = 1000;

    // The items after `head` along lookBack, within the walk's bound, that may lie under the
    // glyph (C_SinkItemUnderGlyph::MayLieUnder), nearest first; null when the chain comes back
    // to the head, which the caller then walks in full. The head itself is left to the caller:
    // it is the item that changes, and is tested afresh for every glyph.
    [[nodiscard]] const std::vector<S_FixedPosSize_TextItem*>*
    ItemsMayLieUnder(S_FixedPosSize_TextItem& head, const C_SinkItemUnderGlyph& test);
    // Whether an item drawn before `item` (the current one) along prev, within the walk's
    // bound, lies in the run's band with its left edge between the glyph's x and the run's left.
    [[nodiscard]] bool ItemInTheWay(const S_FixedPosSize_TextItem& item, float glyphX);

    void Invalidate() {
        underValid = false;
        wayValid = false;
    }

  private:
    [[nodiscard]] const std::vector<const S_FixedPosSize_TextItem*>&
    ItemsInTheBand(const S_FixedPosSize_TextItem& item);

    // The overstrike scan: the items after `underHead` along lookBack, within the walk's bound,
    // that may lie under a glyph standing at `underY` with height `underHeight`, nearest first.
    const S_FixedPosSize_TextItem* underHead = nullptr;
    float underY = 0.0F;
    float underHeight = 0.0F;
    bool underValid = false;
    std::vector<S_FixedPosSize_TextItem*> underCandidates;

    // The items-in-the-way test: the items before `wayItem` along prev, within the walk's bound,
    // whose middle lies in the band of the run (`wayTop`, `wayBaseline`) and that the run is not
    // laid on (`wayLaidOn`).
    const S_FixedPosSize_TextItem* wayItem = nullptr;
    const S_FixedPosSize_TextItem* wayLaidOn = nullptr;
    float wayTop = 0.0F;
    float wayBaseline = 0.0F;
    bool wayValid = false;
    std::vector<const S_FixedPosSize_TextItem*> wayCandidates;
};

} // namespace Vantrel::QST
