#pragma once

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_SinkGlyphFacts.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_SinkCaches.h"
#include "convert/model/S_SinkGlyph.h"

#include <cmath>

namespace Vantrel::QST {

// The work of placing one glyph or picture into a page content (the page content's AddGlyph):
// made by Place for one call over the page content, its caches and the glyph. Its own steps come
// first: glyphs that cannot be placed are dropped before it is made, it makes the glyph's facts
// (C_SinkGlyphFacts: the glyph with its code and width corrected, its font-table entry), splits
// ligatures into their letters and drops glyphs that a later drawing covers. The facts then go to
// the later steps, each a class of its own, and each step's result decides the next: the overstrike
// scan (C_SinkOverstrikeScan), the join decision (C_SinkJoinDecision), appending to the current
// item (C_SinkAppend) or a new item (C_SinkNewItem). Everything that outlives the call lives in the
// page content, its items and its caches. Private to the page content's AddGlyph. One thread.
class C_GlyphSink {
  public:
    // Places one glyph or picture of the page content; see the page content's AddGlyph. Inline
    // down to the call of the steps, so that the glyph a caller makes is made in place in the
    // facts.
    static void
    Place(S_FixedPosSize_PageContent& content, S_SinkCaches& caches, const S_SinkGlyph& glyph) {
        // The outcomes marked unlikely are rare in drawn text; kept out of the common path, they
        // leave the compiler room to inline the small tests of the steps, which every glyph runs.
        // A glyph dropped here changes no item: the walks kept for the current run stay right.
        if (IsDroppedEarly(content, glyph)) [[unlikely]] {
            return;
        }
        C_GlyphSink sink(content, caches, glyph);
        if (!sink.RunSteps()) {
            caches.walks.Invalidate();
        }
    }

    C_GlyphSink(const C_GlyphSink&) = delete;
    C_GlyphSink& operator=(const C_GlyphSink&) = delete;

  private:
    // Makes the glyph's facts: Place calls it only for a glyph it does not drop at once.
    C_GlyphSink(S_FixedPosSize_PageContent& content, S_SinkCaches& caches, const S_SinkGlyph& glyph)
        : content(content), caches(caches),
          facts(glyph,
                content.document != nullptr ? content.document->fontTable.get() : nullptr,
                content.document != nullptr ? content.document->options : g_conversionOptions,
                caches.fontMemo,
                caches.numberMark) {}

    // Glyphs without a finite box, too small to read or (text) without an advance. A glyph that
    // may start a run clears the page's first gap.
    [[nodiscard]] static bool IsDroppedEarly(S_FixedPosSize_PageContent& content,
                                             const S_SinkGlyph& glyph) {
        if (!std::isfinite(glyph.x) || !std::isfinite(glyph.y) || !std::isfinite(glyph.width) ||
            !std::isfinite(glyph.height)) {
            return true;
        }
        if (glyph.height < 1.0F && !g_bDxfConversion) {
            return true;
        }
        if (content.current == nullptr || content.current->length <= 1) {
            content.firstGapValid = 0;
            content.firstGap = -1.0F;
        }
        return glyph.graphic == 0 && glyph.width <= 0.0F;
    }
    // The steps; each gives whether the walks kept in the caches stay right for the next glyph:
    // they do when the glyph only joined the current item (or was dropped) and touched no other.
    [[nodiscard]] bool RunSteps();
    [[nodiscard]] bool RunTextSteps();

    [[nodiscard]] bool SplitsLigature();
    [[nodiscard]] bool IsCoveredLater() const;
    [[nodiscard]] bool IsUnderOpaqueRegion(float centreX, float centreY) const;
    [[nodiscard]] bool IsUnderPicture(float centreX, float centreY) const;

    S_FixedPosSize_PageContent& content;
    S_SinkCaches& caches;
    const C_SinkGlyphFacts facts;
};

} // namespace Vantrel::QST
