/*
 * Decides from a glyph's size and its distance from the baseline whether it belongs to a raised or
 * lowered run, and writes that run into the item's styleRuns. PlanFor only reads the item; its
 * plan then goes to Apply with the index the glyph was stored at. MarkRaisedLead works backwards
 * instead: the larger glyph that arrives turns characters already stored into a run. Both planning
 * and marking pass MayMark first.
 */
#include "convert/model/C_SinkStyleRuns.h"

#include "convert/model/C_SinkGlyphFacts.h"
#include "convert/model/GlyphCodes.h"

namespace Vantrel::QST {

C_SinkStyleRuns::Plan C_SinkStyleRuns::PlanFor(const S_FixedPosSize_TextItem& item) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    if (!MayMark(item)) {
        return {};
    }
    const std::int32_t n = item.length;
    const std::int32_t fontSize = facts.FontSize();
    const float itemHeight = item.baseline - item.top;
    // With an item 10 high the limit is 9.3, so size 9 goes on and size 10 stops here. The negated
    // comparison also stops on a NaN height.
    if (!(static_cast<float>(fontSize) < 0.93F * itemHeight)) {
        return {}; // not smaller than the item's text
    }
    const std::int32_t previousSize = facts.SizeOfCharacter(item, n - 1);
    // y grows downwards. With the baseline at 100 and a previous size of 12, a glyph counts as
    // offset below 101 or above 97.
    const bool offset = glyph.y > item.baseline + 1.0F ||
                        glyph.y < item.baseline - 0.25F * static_cast<float>(previousSize);
    if (!offset) {
        return {};
    }
    const std::int32_t runs = item.styleRunCount;
    // A run that reaches the last character can only grow, and only by a glyph of the same size;
    // another size stays unmarked.
    if (runs > 0 && item.styleRuns[static_cast<std::size_t>(runs - 1)].last == n - 1) {
        if (fontSize == previousSize) {
            return {Plan::Action::kExtend, 0};
        }
        return {};
    }
    return {Plan::Action::kOpen, glyph.y <= item.baseline + 1.0F ? 1 : -1};
}

// True implies at least one character, so the callers may read character n - 1.
bool C_SinkStyleRuns::MayMark(const S_FixedPosSize_TextItem& item) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    if (!facts.IsUpright() || item.empty != 0 || !facts.HasFontTable() || facts.FontSize() < 1 ||
        item.styleRunCount < 0 || item.styleRunCount >= item.kMaxStyleRuns) {
        return false;
    }
    if (item.length >= 2) {
        return true;
    }
    // With inkEnd at 50 and a glyph 6 wide, x must lie from 49.95 up to, but not including, 53.
    return item.length == 1 && !IsDigitCode(glyph.code) && glyph.x >= item.inkEnd - 0.05F &&
           glyph.x < item.inkEnd + 0.5F * glyph.width;
}

void C_SinkStyleRuns::Apply(S_FixedPosSize_TextItem& item,
                            const Plan& plan,
                            std::int32_t index) const {
    const std::int32_t runs = item.styleRunCount;
    if (plan.action == Plan::Action::kExtend && runs > 0 && runs <= item.kMaxStyleRuns) {
        item.styleRuns[static_cast<std::size_t>(runs - 1)].last = index;
    } else if (plan.action == Plan::Action::kOpen && runs >= 0 && runs < item.kMaxStyleRuns) {
        item.styleRuns[static_cast<std::size_t>(runs)] = {index, index, plan.kind};
        item.styleRunCount = runs + 1;
    }
}

void C_SinkStyleRuns::MarkRaisedLead(S_FixedPosSize_TextItem& item) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    // The length first: a short raised run has at most four characters, and most items have more.
    if (item.length > kMaxRaisedLeadLength || item.styleRunCount != 0 || !MayMark(item) ||
        !IsShortRaisedRun(glyph, item)) {
        return;
    }
    const std::int32_t n = item.length;
    const std::int32_t lastSize = facts.SizeOfCharacter(item, n - 1);
    if (facts.FontSize() <= lastSize) {
        return;
    }
    // A footnote mark or raised initial before larger text: its characters form a raised run.
    std::int32_t first = n - 1;
    // Sizes 12, 7, 7 give the run 1 to 2, and the leading 12 stays outside it.
    while (first > 0 && facts.SizeOfCharacter(item, first - 1) == lastSize) {
        --first;
    }
    item.styleRuns[0] = {first, n - 1, 1};
    item.styleRunCount = 1;
}

} // namespace Vantrel::QST
