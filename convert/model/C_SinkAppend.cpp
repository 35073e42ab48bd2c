/*
 * Adds one glyph to the page's current text item and decides from the gap before it whether blanks
 * belong in between. AppendToCurrent first plans the glyph's style, then estimates a reference
 * width, lets TrackFirstGap and InsertBlanks act on the gap, stores the character and finally
 * widens the item's extents. The page content carries the gap after an item's first letter from
 * one call to the next, because that gap can be judged only once the following one is known. A
 * current item must exist before the call.
 */
#include "convert/model/C_SinkAppend.h"

#include "convert/model/C_SinkGlyphFacts.h"
#include "convert/model/C_SinkStyleRuns.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/GlyphCodes.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vantrel::QST {

namespace {

bool IsMonospaceFace(std::u16string_view face) {
    return face.find(u"Console") != std::u16string_view::npos ||
           face.find(u"Courier") != std::u16string_view::npos;
}

bool ReadsAsDigit(char16_t code) {
    std::array<char16_t, 1> text{code};
    return ClassifyNumberText(0, text, 1, true, NumberConventions{}) == 1;
}

// Moves the characters from `index` on one place right: style runs and links follow them.
void ShiftMarkupFrom(S_FixedPosSize_TextItem& item, std::int32_t index) {
    for (std::int32_t i = 0; i < std::clamp(item.styleRunCount, 0, item.kMaxStyleRuns); ++i) {
        // With index 1, a run 0 to 1 becomes 0 to 2 and a run 1 to 1 becomes 2 to 2: a run
        // reaching across the new place grows, one starting there moves.
        S_TextItemStyleRun& run = item.styleRuns[static_cast<std::size_t>(i)];
        run.first += run.first >= index ? 1 : 0;
        run.last += run.last >= index ? 1 : 0;
    }
    for (S_TextItemLink& link : item.links) {
        link.start += link.start > index ? 1 : 0; // links count from 1
        link.end += link.end > index ? 1 : 0;
    }
}

} // namespace

C_SinkAppend::C_SinkAppend(S_FixedPosSize_PageContent& content, const C_SinkGlyphFacts& facts)
    : content(content), facts(facts) {}

void C_SinkAppend::AppendToCurrent(float blankMultiplier, S_FixedPosSize_TextItem* under) {
    const S_SinkGlyph& glyph = facts.Glyph();
    S_FixedPosSize_TextItem& item = *content.current;
    // The length is tested here too: most items are longer, and a call costs more.
    if (item.length <= C_SinkStyleRuns::kMaxRaisedLeadLength) {
        C_SinkStyleRuns(facts).MarkRaisedLead(item);
    }
    // Planned on the item before blanks or the new character change it; Apply follows once the
    // character's index is known.
    const C_SinkStyleRuns::Plan plan = C_SinkStyleRuns(facts).PlanFor(item);
    const bool upright = facts.IsUpright();
    if (facts.Options().bForceSpaces && upright && glyph.ocrWord == 0) {
        const float referenceWidth = ReferenceWidth(item);
        const float gap = std::max(0.0F, glyph.x - item.advanceEnd);
        if ((item.length <= 2 && gap < 0.01F) ||
            (content.firstGap > -0.01F && content.firstGap < 0.01F)) {
            blankMultiplier /= 2.0F; // letters set tight: a smaller gap already parts words
        }
        // This order matters: InsertBlanks reads the firstGap and advanceEnd that TrackFirstGap
        // leaves.
        TrackFirstGap(item, gap, referenceWidth, blankMultiplier);
        InsertBlanks(item, gap, referenceWidth, blankMultiplier);
    }
    const bool blank = facts.IsBlankGlyph();
    // Turned text does not advance along x, so its characters get made-up positions: after one at
    // 100, a glyph 5 wide goes to 105.
    const float x =
        !upright && item.length > 0 ? PositionAt(item, item.length - 1) + glyph.width : glyph.x;
    const std::int32_t index =
        StoreCharacter(item, glyph.code, facts.FontId(), x, glyph.width, glyph.height, !blank);
    // A negative index means nothing was stored, so style runs and extents stay as they are;
    // blanks inserted above remain.
    if (index < 0) {
        return;
    }
    C_SinkStyleRuns(facts).Apply(item, plan, index);
    if (!blank && g_bDetectLinks) {
        content.TrackLinkAnnotationAt(glyph);
    }
    // A blank moves advanceEnd but not inkEnd. The maximum keeps a glyph that steps back from
    // shortening the item: with inkEnd 50, one at 40 and 6 wide leaves 50.
    item.advanceEnd = std::max(x + glyph.width, item.inkEnd);
    if (!blank) {
        item.inkEnd = item.advanceEnd;
    }
    if (upright) {
        item.left = std::min(item.left, glyph.x);
        // A glyph with a style action must not shift the line's baseline.
        if (plan.action == C_SinkStyleRuns::Plan::Action::kNone) {
            item.baseline = std::max(item.baseline, glyph.y);
        }
        item.top = std::min(item.top, glyph.y - glyph.height);
    }
    if (under != nullptr) {
        item.overlays = 1;
        item.overlaid = under;
    }
}

float C_SinkAppend::ReferenceWidth(const S_FixedPosSize_TextItem& item) const {
    const float mean = item.meanGlyphWidth;
    float width = mean;
    const auto previousSize = static_cast<float>(facts.SizeOfCharacter(item, item.length - 1));
    // The size counts only when plausible against the mean width: with mean 5, size 10 gives 6,
    // while size 30 leaves 5.
    if (previousSize > 0.8F * mean && previousSize < 5.0F * mean) {
        width = 0.6F * previousSize;
    }
    if (item.length > 1 && IsBlankLike(CharacterAt(item, item.length - 1))) {
        const float trailing = item.advanceEnd - PositionAt(item, item.length - 1);
        if (trailing > 0.2F * width && trailing < width) {
            width = trailing; // the font's own blank says how wide a word gap is
        }
    }
    return width;
}

void C_SinkAppend::TrackFirstGap(S_FixedPosSize_TextItem& item,
                                 float gap,
                                 float referenceWidth,
                                 float blankMultiplier) {
    const S_SinkGlyph& glyph = facts.Glyph();
    const float firstGap = content.firstGap;
    if (content.firstGapValid != 0 && gap < firstGap) {
        // The gap after the first letter was much wider than the letters' spacing: a word gap.
        const bool wordGap =
            ((gap * 0.33F + 1.0F) * referenceWidth * blankMultiplier) / 12.5F < firstGap &&
            gap < 0.1F * referenceWidth && item.length == 2 && item.text.size() > 3 &&
            item.fontIds.size() > 2 && item.xPositions.size() > 2;
        // With reference width 6 and multiplier 5, a first gap of 3 gets no blank at the second
        // letter, where InsertBlanks asks for 4.78. If the third letter follows at 0.3, the bar
        // here is only 2.64, so the blank is added late. The size checks cover the slots written
        // below.
        if (wordGap) {
            const float x0 = item.xPositions[0];
            const float x1 = item.xPositions[1];
            // The second letter moves to slot 2 before the blank overwrites slot 1.
            item.text[2] = item.text[1];
            item.fontIds[2] = item.fontIds[1];
            item.xPositions[2] = x1;
            item.text[1] = u' ';
            // The cap keeps the blank to the right of the first letter: for letters at 10 and 20
            // and a gap of 9 it goes to 12, not 11.
            item.xPositions[1] = x1 - std::min(firstGap, 0.8F * (x1 - x0));
            item.text[3] = u'\0';
            item.length = 3;
            ShiftMarkupFrom(item, 1);
            // The end now lies past the incoming glyph's start, so InsertBlanks adds no second
            // blank for it.
            item.inkEnd = item.advanceEnd = std::max(item.inkEnd, glyph.x + glyph.width);
        }
        content.firstGapValid = 0;
        content.firstGap = gap;
    } else if (item.length == 1) {
        content.firstGap = gap;
        content.firstGapValid = 1;
    } else {
        content.firstGapValid = 0;
    }
}

void C_SinkAppend::InsertBlanks(S_FixedPosSize_TextItem& item,
                                float gap,
                                float referenceWidth,
                                float blankMultiplier) {
    const S_SinkGlyph& glyph = facts.Glyph();
    const float w0 = referenceWidth;
    const float m = blankMultiplier;
    const float advanceEnd = item.advanceEnd;
    float threshold = advanceEnd + (m * w0) / 12.5F;
    if (item.length > 0 && content.firstGap > 0.1F * w0) {
        // A wide first gap suggests spaced-out letters, so a blank needs more room: with w0 6 and
        // m 5 the distance rises from 2.4 to 4.78.
        threshold = advanceEnd + m * (std::max(3.0F * w0, content.firstGap) * 0.33F + w0) / 12.5F;
    }
    const float x = glyph.x;
    if (item.length <= 0 || x <= std::max(advanceEnd + 0.15F * w0, threshold)) {
        return;
    }
    // Digit groups of one number are often set apart; they are not words.
    if (!facts.Options().bForceSpacesForNumbers && x <= advanceEnd + 0.8F * w0 &&
        ReadsAsDigit(glyph.code) && facts.ReadsAsNumber(item, true)) {
        return;
    }
    const bool endsInBlank = IsBlankLike(CharacterAt(item, item.length - 1));
    double count = endsInBlank && x <= std::max(advanceEnd + 0.6F * w0, threshold) ? 0.0 : 1.0;
    if (w0 > 1.0F) {
        const double perBlank = IsMonospaceFace(facts.FaceName()) ? 1.0 : 1.25;
        // One more blank for each further stretch of width. With w0 6, advanceEnd 100 and
        // threshold 102.4, a glyph at 113 gives 1 + 2 = 3 blanks, or 2 in a monospace face.
        count += std::floor((x - threshold) * perBlank / w0);
    }
    // Clamped before the cast, since converting a double beyond the integer's range is undefined.
    const auto n = static_cast<std::int32_t>(std::clamp(count, 0.0, 1.0e6));
    for (std::int32_t k = 1; k <= n; ++k) {
        // The arrays were grown before the join; blanks never take the last places.
        if (item.length >= item.capacity - 2) {
            break;
        }
        // Spreads the blanks evenly from the old end: a gap of 13 with three blanks puts them at
        // 100, 104.33 and 108.67.
        const float blankX = advanceEnd + gap * static_cast<float>(k - 1) / static_cast<float>(n);
        StoreCharacter(item, u' ', facts.FontId(), blankX, 0.0F, item.lastGlyphHeight, false);
    }
}

} // namespace Vantrel::QST
