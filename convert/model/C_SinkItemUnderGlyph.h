#pragma once

#include "convert/model/C_GlyphSinkCharacters.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/S_SinkGlyph.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Vantrel::QST {

// Whether an item lies under an upright glyph, for the overstrike scan and for the walks that
// keep its candidates (C_SinkWalks): MayLieUnder holds the tests that depend on the glyph's
// baseline and height alone, LiesUnder the ones that also read its x and width. Both only read
// the item. Inline, as the scan makes them on every item it visits for every glyph. Borrows the
// glyph and the page's current item for one glyph; one thread.
class C_SinkItemUnderGlyph {
  public:
    // Items with this many characters or more are never taken for overstruck text.
    static constexpr std::int32_t kMaxOverstruckLength = 1000;

    C_SinkItemUnderGlyph(const S_SinkGlyph& glyph, const S_FixedPosSize_TextItem* current)
        : glyph(glyph), current(current) {}

    [[nodiscard]] float Baseline() const { return glyph.y; }
    [[nodiscard]] float Height() const { return glyph.height; }

    [[nodiscard]] bool MayLieUnder(const S_FixedPosSize_TextItem& item) const {
        // The band test first: it turns away the items of other lines, most of those a walk
        // meets, on the one part of the item it reads.
        if (!StandsAcross(item) || item.angle != 0 || item.empty != 0 || item.isGraphic != 0 ||
            item.length <= 0 || !ArraysHoldLength(item)) {
            return false;
        }
        if (&item != current && !(item.meanFontSize > 2.0 && item.meanFontSize < 1000.0)) {
            return false;
        }
        return item.length < kMaxOverstruckLength;
    }

    [[nodiscard]] bool LiesUnder(const S_FixedPosSize_TextItem& item) const {
        return Overlaps(item) && !(glyph.x + glyph.width / 2.0F <= item.left);
    }

  private:
    [[nodiscard]] bool Overlaps(const S_FixedPosSize_TextItem& item) const {
        const float x = glyph.x;
        const float width = glyph.width;
        if (x < item.advanceEnd - 0.8F * std::min(item.meanGlyphWidth, width)) {
            return true;
        }
        if (&item != current) {
            return false;
        }
        const float lastX = PositionAt(item, item.length - 1);
        const bool insideAdvance =
            x + 0.6F * std::min(item.meanGlyphWidth, width) < item.advanceEnd;
        return std::fabs(x - lastX) <= 0.1F * width ||
               (insideAdvance && std::fabs(x - lastX) <= 0.2F * width);
    }

    [[nodiscard]] bool StandsAcross(const S_FixedPosSize_TextItem& item) const {
        const float height = glyph.height;
        const float itemHeight = item.baseline - item.top;
        return !(glyph.y - height / 2.0F >= item.baseline ||
                 glyph.y - std::min(7.0F, 0.4F * height) <= item.top + itemHeight / 10.0F);
    }

    const S_SinkGlyph& glyph;
    const S_FixedPosSize_TextItem* const current;
};

} // namespace Vantrel::QST
