// Appending a glyph to the current item: blanks for a word gap, the character itself, the
// item's box, and the runs of raised and lowered characters.

#include "convert/model/C_GlyphSink.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/GlyphCodes.h"
#include "convert/model/NumberRecognition.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Puts one glyph at the end of the current text item. AppendToCurrent leads: it plans the style
// run while the item still ends in the character before the glyph, turns the gap into blanks,
// stores the glyph, applies the plan at the index it got and then widens the item's box. The steps
// share the item, the glyph, blankMultiplier and content.firstGap, so their order matters. Gaps
// are judged against ReferenceWidth, and y grows down the page.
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
        S_TextItemStyleRun& run = item.styleRuns[static_cast<std::size_t>(i)];
        // With index 1, a run {0, 1} becomes {0, 2}, while a run {0, 0} stays as it is.
        run.first += run.first >= index ? 1 : 0;
        run.last += run.last >= index ? 1 : 0;
    }
    for (S_TextItemLink& link : item.links) {
        link.start += link.start > index ? 1 : 0; // links count from 1
        link.end += link.end > index ? 1 : 0;
    }
}

} // namespace

// Needs a current item: content.current is dereferenced without a test.
void C_GlyphSink::AppendToCurrent() {
    S_FixedPosSize_TextItem& item = *content.current;
    if (item.length <= kMaxRaisedLeadLength) {
        MarkRaisedLead(item); // tested here too: most items are longer, and a call costs more
    }
    // Planned before any blank goes in, because the plan compares the glyph with the item's last
    // character, which must still be a real neighbour.
    const StyleRunPlan plan = PlanStyleRun(item);
    if (options.bForceSpaces && IsUpright() && glyph.ocrWord == 0) {
        const float referenceWidth = ReferenceWidth(item);
        const float gap = std::max(0.0F, glyph.x - item.advanceEnd);
        if ((item.length <= 2 && gap < 0.01F) ||
            (content.firstGap > -0.01F && content.firstGap < 0.01F)) {
            blankMultiplier /= 2.0F; // letters set tight: a smaller gap already parts words
        }
        TrackFirstGap(item, gap, referenceWidth);
        InsertBlanks(item, gap, referenceWidth);
    }
    const bool blank = IsBlankGlyph();
    // A rotated run keeps its positions as if laid out flat, so after its first character x is
    // counted on from the previous one, not read from the page.
    const float x =
        !IsUpright() && item.length > 0 ? PositionAt(item, item.length - 1) + glyph.width : glyph.x;
    const std::int32_t index =
        StoreCharacter(item, glyph.code, fontId, x, glyph.width, glyph.height, !blank);
    // Nothing was stored, so the run, the box and the ends must not take the glyph in.
    if (index < 0) {
        return;
    }
    ApplyStyleRun(item, plan, index);
    if (!blank && g_bDetectLinks && IsUpright()) {
        content.TrackLinkAnnotation(glyph.x + glyph.width / 2.0F, glyph.y - glyph.height / 2.0F);
    }
    // A blank moves only advanceEnd; inkEnd stays at the last visible character, and the next gap
    // is measured from advanceEnd.
    item.advanceEnd = std::max(x + glyph.width, item.inkEnd);
    if (!blank) {
        item.inkEnd = item.advanceEnd;
    }
    if (IsUpright()) {
        item.left = std::min(item.left, glyph.x);
        // A lowered character must not pull the baseline down, or later glyphs on the true
        // baseline would look raised.
        if (plan.action == StyleRunPlan::Action::kNone) {
            item.baseline = std::max(item.baseline, glyph.y);
        }
        item.top = std::min(item.top, glyph.y - glyph.height);
    }
    if (under != nullptr) {
        item.overlays = 1;
        item.overlaid = under;
    }
}

float C_GlyphSink::ReferenceWidth(const S_FixedPosSize_TextItem& item) const {
    const float mean = item.meanGlyphWidth;
    float width = mean;
    const auto previousSize = static_cast<float>(SizeOfCharacter(item, item.length - 1));
    // For a mean of 5 and a previous size of 10, the width is 6; a size outside 4 to 25 leaves the
    // mean.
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

// The first gap can be judged only once the second is known, so a blank missed after the first
// letter is put in one glyph late. Runs before InsertBlanks, which reads the firstGap left here.
void C_GlyphSink::TrackFirstGap(S_FixedPosSize_TextItem& item, float gap, float referenceWidth) {
    const float firstGap = content.firstGap;
    if (content.firstGapValid != 0 && gap < firstGap) {
        // The gap after the first letter was much wider than the letters' spacing: a word gap.
        const bool wordGap =
            ((gap * 0.33F + 1.0F) * referenceWidth * blankMultiplier) / 12.5F < firstGap &&
            gap < 0.1F * referenceWidth && item.length == 2 && item.text.size() > 3 &&
            item.fontIds.size() > 2 && item.xPositions.size() > 2;
        // With a reference width of 6, a multiplier of 5 and a gap of 0.3, the limit is about
        // 2.64, so a first gap of 3 becomes a blank.
        if (wordGap) {
            const float x0 = item.xPositions[0];
            const float x1 = item.xPositions[1];
            item.text[2] = item.text[1];
            item.fontIds[2] = item.fontIds[1];
            item.xPositions[2] = x1;
            item.text[1] = u' ';
            // The cap keeps the blank to the right of the first letter's start: letters at 10 and
            // 19 with a first gap of 3 put it at 16.
            item.xPositions[1] = x1 - std::min(firstGap, 0.8F * (x1 - x0));
            item.text[3] = u'\0';
            item.length = 3;
            ShiftMarkupFrom(item, 1);
            // The end now lies past the glyph's start, so the InsertBlanks call that follows adds
            // no second blank.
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

void C_GlyphSink::InsertBlanks(S_FixedPosSize_TextItem& item, float gap, float referenceWidth) {
    const float w0 = referenceWidth;
    const float m = blankMultiplier;
    const float advanceEnd = item.advanceEnd;
    float threshold = advanceEnd + (m * w0) / 12.5F;
    if (item.length > 0 && content.firstGap > 0.1F * w0) {
        // Widely spaced letters need a wider gap to part words: for w0 = 6 and m = 5 the limit
        // rises from 2.4 to about 4.8.
        threshold = advanceEnd + m * (std::max(3.0F * w0, content.firstGap) * 0.33F + w0) / 12.5F;
    }
    const float x = glyph.x;
    if (item.length <= 0 || x <= std::max(advanceEnd + 0.15F * w0, threshold)) {
        return;
    }
    // Digit groups of one number are often set apart; they are not words.
    if (!options.bForceSpacesForNumbers && x <= advanceEnd + 0.8F * w0 &&
        ReadsAsDigit(glyph.code) && ReadsAsNumber(item, true)) {
        return;
    }
    const bool endsInBlank = IsBlankLike(CharacterAt(item, item.length - 1));
    double count = endsInBlank && x <= std::max(advanceEnd + 0.6F * w0, threshold) ? 0.0 : 1.0;
    if (w0 > 1.0F) {
        const double perBlank = IsMonospaceFace(faceName) ? 1.0 : 1.25;
        // x is past the threshold here, so this never lowers the count. With w0 = 6, a threshold
        // 2.4 past the end and a gap of 14, it adds 2 to make 3 blanks, or 1 to make 2 in a
        // monospace face.
        count += std::floor((x - threshold) * perBlank / w0);
    }
    // Clamped before the cast, so that a huge gap cannot overflow the integer.
    const auto n = static_cast<std::int32_t>(std::clamp(count, 0.0, 1.0e6));
    for (std::int32_t k = 1; k <= n; ++k) {
        // The arrays were grown before the join; blanks never take the last places.
        if (item.length >= item.capacity - 2) {
            break;
        }
        // Spreads the blanks evenly from the old end: three in a gap of 14 start at 0, 4.67 and
        // 9.33.
        const float blankX = advanceEnd + gap * static_cast<float>(k - 1) / static_cast<float>(n);
        StoreCharacter(item, u' ', fontId, blankX, 0.0F, item.lastGlyphHeight, false);
    }
}

C_GlyphSink::StyleRunPlan C_GlyphSink::PlanStyleRun(const S_FixedPosSize_TextItem& item) const {
    if (!MayMarkStyleRuns(item)) {
        return {};
    }
    const std::int32_t n = item.length;
    const float itemHeight = item.baseline - item.top;
    if (!(static_cast<float>(fontSize) < 0.93F * itemHeight)) {
        return {}; // not smaller than the item's text
    }
    const std::int32_t previousSize = SizeOfCharacter(item, n - 1);
    // With a baseline of 100 and a previous size of 12, y = 102 is lowered, 96 is raised and 98 is
    // neither.
    const bool offset = glyph.y > item.baseline + 1.0F ||
                        glyph.y < item.baseline - 0.25F * static_cast<float>(previousSize);
    if (!offset) {
        return {};
    }
    const std::int32_t runs = item.styleRunCount;
    if (runs > 0 && item.styleRuns[static_cast<std::size_t>(runs - 1)].last == n - 1) {
        if (fontSize == previousSize) {
            // The kind is not read when a run is extended.
            return {StyleRunPlan::Action::kExtend, 0};
        }
        return {};
    }
    return {StyleRunPlan::Action::kOpen, glyph.y <= item.baseline + 1.0F ? 1 : -1};
}

bool C_GlyphSink::MayMarkStyleRuns(const S_FixedPosSize_TextItem& item) const {
    if (!IsUpright() || item.empty != 0 || fonts == nullptr || fontSize < 1 ||
        item.styleRunCount < 0 || item.styleRunCount >= item.kMaxStyleRuns) {
        return false;
    }
    if (item.length >= 2) {
        return true;
    }
    // After a single character the glyph must follow closely and not be a digit: with inkEnd 20
    // and width 6, x must lie from 19.95 to just under 23.
    return item.length == 1 && !IsDigitCode(glyph.code) && glyph.x >= item.inkEnd - 0.05F &&
           glyph.x < item.inkEnd + 0.5F * glyph.width;
}

void C_GlyphSink::ApplyStyleRun(S_FixedPosSize_TextItem& item,
                                const StyleRunPlan& plan,
                                std::int32_t index) const {
    const std::int32_t runs = item.styleRunCount;
    if (plan.action == StyleRunPlan::Action::kExtend && runs > 0 && runs <= item.kMaxStyleRuns) {
        // Blanks inserted since the plan fall inside the run: {3, 4} with a blank at 5 and the
        // glyph at 6 becomes {3, 6}.
        item.styleRuns[static_cast<std::size_t>(runs - 1)].last = index;
    } else if (plan.action == StyleRunPlan::Action::kOpen && runs >= 0 &&
               runs < item.kMaxStyleRuns) {
        item.styleRuns[static_cast<std::size_t>(runs)] = {index, index, plan.kind};
        item.styleRunCount = runs + 1;
    }
}

void C_GlyphSink::MarkRaisedLead(S_FixedPosSize_TextItem& item) const {
    // The length first: a short raised run has at most four characters, and most items have more.
    if (item.length > kMaxRaisedLeadLength || item.styleRunCount != 0 || !MayMarkStyleRuns(item) ||
        !IsShortRaisedRun(item)) {
        return;
    }
    const std::int32_t n = item.length;
    const std::int32_t lastSize = SizeOfCharacter(item, n - 1);
    if (fontSize <= lastSize) {
        return;
    }
    // A footnote mark or raised initial before larger text: its characters form a raised run.
    std::int32_t first = n - 1;
    // Sizes 7 and 7 before a glyph of size 12 give first = 0 and the run {0, 1}.
    while (first > 0 && SizeOfCharacter(item, first - 1) == lastSize) {
        --first;
    }
    // The run ends at the last character, so PlanStyleRun, called next, finds a run there of
    // another size and plans nothing for this glyph.
    item.styleRuns[0] = {first, n - 1, 1};
    item.styleRunCount = 1;
}

} // namespace Vantrel::QST
