#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/S_SinkGlyph.h"

#include <cstdint>

namespace Vantrel::QST {

class C_SinkGlyphFacts;

// The runs of raised and lowered characters (style runs) that the glyph sink marks in an upright
// item: a smaller glyph set off the item's baseline opens a run or extends the one its
// predecessor ended, and a footnote mark or raised initial before larger text becomes a raised
// run once the larger glyph comes. Plans are made before the glyph is stored (they read the item
// as it was) and applied to the index it was stored at. Borrows the glyph's facts for one glyph;
// one thread.
class C_SinkStyleRuns {
  public:
    // A footnote mark or raised initial that larger text follows is this short at most.
    static constexpr std::int32_t kMaxRaisedLeadLength = 4;

    // What the glyph does to the item's runs.
    struct Plan {
        enum class Action { kNone, kOpen, kExtend };
        Action action = Action::kNone;
        std::int32_t kind = 0; // of an opened run: 1 raised, -1 lowered
    };

    explicit C_SinkStyleRuns(const C_SinkGlyphFacts& facts) : facts(facts) {}

    [[nodiscard]] Plan PlanFor(const S_FixedPosSize_TextItem& item) const;
    void Apply(S_FixedPosSize_TextItem& item, const Plan& plan, std::int32_t index) const;
    // Marks the item's characters of its last size as a raised run when the item is a short
    // raised run before the larger glyph (IsShortRaisedRun).
    void MarkRaisedLead(S_FixedPosSize_TextItem& item) const;

    // Whether the item is a short run set above the glyph's baseline and smaller than it.
    [[nodiscard]] static bool IsShortRaisedRun(const S_SinkGlyph& glyph,
                                               const S_FixedPosSize_TextItem& item) {
        const float itemHeight = item.baseline - item.top;
        return item.length <= kMaxRaisedLeadLength && glyph.y > item.baseline + 0.3F * itemHeight &&
               glyph.height * 0.87F > itemHeight && glyph.y - glyph.height < item.baseline;
    }

  private:
    [[nodiscard]] bool MayMark(const S_FixedPosSize_TextItem& item) const;

    const C_SinkGlyphFacts& facts;
};

} // namespace Vantrel::QST
