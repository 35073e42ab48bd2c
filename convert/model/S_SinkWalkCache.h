#pragma once

#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// What the glyph sink's two walks over earlier items found for the run being written, kept from
// one glyph to the next. Every glyph walks the page's earlier items twice: along lookBack for
// text lying under it (the overstrike scan) and along prev for an item standing between it and
// the start of the current run. For running text the answer is the same for every glyph of a run,
// and the walks cost more than everything else the sink does; so each walk keeps the earlier
// items that pass its tests that do not depend on the glyph's x, and the next glyph of the same
// run tests only those.
//
// The lists stay right only while no item but the current one changes and no item is made or
// freed: the sink keeps them only across glyphs that did nothing but join the current item (every
// other outcome invalidates them) and the page content invalidates them whenever it makes, adopts,
// frees, merges or replaces items. Each list also records the facts it was made for (the current
// item, the glyph's baseline and height, the run's band) and is rebuilt when they differ. Owned by
// the page content; one thread.
struct S_SinkWalkCache {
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

    void Invalidate() {
        underValid = false;
        wayValid = false;
    }
};

} // namespace Vantrel::QST
