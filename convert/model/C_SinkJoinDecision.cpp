/*
 * Decides whether a glyph continues the page's current item, starts a new one or is already dealt
 * with. Decide runs its tests in a fixed order: obstacles and angle, the kind of character,
 * leaders, column gutters and rules, and last the position. The gap factor worked out early on is
 * passed to the later tests, which multiply it by the item's mean glyph width to get a distance.
 * The tests mostly read the item, but Decide may grow it and the leader step may cut its text, so
 * the order matters to what later tests see.
 */
#include "convert/model/C_SinkJoinDecision.h"

#include "common/TextHelpers.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/C_SinkGlyphFacts.h"
#include "convert/model/C_SinkItemUnderGlyph.h"
#include "convert/model/C_SinkStyleRuns.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/GlyphCodes.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_SinkCaches.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

using Vantrel::Common::IsBetween;

// Characters looked at from the end of an item for a trailing leader; leaders are cut every few
// characters, so only a run of blanks can make this long.
constexpr std::int32_t kMaxLeaderScan = 200;

// The start of the run of `mark` characters (blanks between them allowed) that ends the item,
// when it holds three marks or more; -1 otherwise.
std::int32_t TrailingRunStart(const S_FixedPosSize_TextItem& item, char16_t mark) {
    // Blanks before the first mark belong to the run too: in "Total . . ." the scan stops at the
    // "l" and returns 5, so a cut there leaves "Total" with no trailing blank. Two marks give -1.
    std::int32_t marks = 0;
    std::int32_t start = -1;
    const std::int32_t stop = std::max(0, item.length - kMaxLeaderScan);
    for (std::int32_t i = item.length - 1; i >= stop; --i) {
        const char16_t c = CharacterAt(item, i);
        if (c == mark) {
            ++marks;
        } else if (!IsBlankLike(c)) {
            break;
        }
        start = i;
    }
    return marks >= 3 ? start : -1;
}

// Cuts the item's text to its first `length` characters; style runs and links keep only what
// remains of them.
void CutText(S_FixedPosSize_TextItem& item, std::int32_t length) {
    // The length must not exceed the present one. A run's last is inclusive and a link's end
    // exclusive: cutting to 5 turns a run 3 to 8 into 3 to 4, drops a run starting at 5, and moves
    // a link end of 8 to 5.
    item.length = length;
    item.text[static_cast<std::size_t>(length)] = u'\0';
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < std::clamp(item.styleRunCount, 0, item.kMaxStyleRuns); ++i) {
        S_TextItemStyleRun run = item.styleRuns[static_cast<std::size_t>(i)];
        if (run.first >= length) {
            continue;
        }
        run.last = std::min(run.last, length - 1);
        // Writing in place is sound because kept never runs ahead of i.
        item.styleRuns[static_cast<std::size_t>(kept++)] = run;
    }
    std::fill(item.styleRuns.begin() + kept, item.styleRuns.end(), S_TextItemStyleRun{});
    item.styleRunCount = kept;
    for (S_TextItemLink& link : item.links) {
        link.end = std::min(link.end, length);
    }
}

// An empty item counts as all underscores; one at the overstrike length limit does not, whatever
// it holds.
bool AllUnderscores(const S_FixedPosSize_TextItem& item) {
    if (item.length >= C_SinkItemUnderGlyph::kMaxOverstruckLength) {
        return false;
    }
    for (std::int32_t i = 0; i < item.length; ++i) {
        if (CharacterAt(item, i) != u'_') {
            return false;
        }
    }
    return true;
}

struct TurnedPoint {
    double x = 0;
    double y = 0;
};

// The centre of a box of width w and height h standing on (x0, y0), turned by `angle` radians.
TurnedPoint TurnedCentre(double x0, double y0, double w, double h, double angle) {
    // The corner opposite (x0, y0), with y growing downwards; the centre is the middle of that
    // diagonal. A box 10 wide and 4 high at the origin has its centre at (5, -2) unturned and at
    // (-2, -5) when turned by 90 degrees.
    const double farX = x0 + w * std::cos(angle) - h * std::sin(angle);
    const double farY = y0 - w * std::sin(angle) - h * std::cos(angle);
    return {(x0 + farX) / 2.0, (y0 + farY) / 2.0};
}

} // namespace

C_SinkJoinDecision::C_SinkJoinDecision(S_FixedPosSize_PageContent& content,
                                       S_SinkCaches& caches,
                                       const C_SinkGlyphFacts& facts)
    : content(content), caches(caches), facts(facts) {}

// The page must have a current item, as it is used without a test. Even when the verdict is to
// start a new item, the current one may have grown or lost its leader dots.
S_SinkJoin C_SinkJoinDecision::Decide() {
    const S_SinkGlyph& glyph = facts.Glyph();
    S_FixedPosSize_TextItem& item = *content.current;
    if (facts.IsUpright() && caches.walks.ItemInTheWay(item, glyph.x)) {
        return {SinkVerdict::kStartNew};
    }
    if (item.length >= item.capacity - 5) [[unlikely]] {
        item.Grow(); // room for the glyph and the blanks before it
    }
    if (AnglesDiffer(item.angle, glyph.angle)) {
        return {SinkVerdict::kStartNew};
    }
    const GapFactors factors = GapFactorsFor(item);
    const float gap = factors.gap;
    const auto decided = [&](SinkVerdict verdict) {
        return S_SinkJoin{verdict, factors.blankMultiplier, false};
    };
    if (const KindStart start = StartsByKind(item); start != KindStart::kNone) {
        return {SinkVerdict::kStartNew, factors.blankMultiplier,
                start == KindStart::kNewAfterRaisedLead};
    }
    // Comes before the gutter, rule and position tests because it may move the item's ink end,
    // which they measure from.
    if (const SinkVerdict verdict = JoinByLeaders(item, gap); verdict != SinkVerdict::kGoOn) {
        return decided(verdict);
    }
    const bool upright = facts.IsUpright();
    if (upright && glyph.followsGap != 0 && !C_SinkStyleRuns::IsShortRaisedRun(glyph, item)) {
        return decided(SinkVerdict::kStartNew); // a gutter between two columns lies before it
    }
    if (upright && IsRightOfRule(item)) {
        return decided(SinkVerdict::kStartNew);
    }
    const bool fits = glyph.angle > 0 ? FitsTurnedBaseline(item, gap) : FitsWindow(item, gap);
    if (!fits) {
        return decided(SinkVerdict::kStartNew);
    }
    // An underline laid on other text takes nothing but more underline.
    if (item.overlays != 0 && (glyph.code != u'_' || !AllUnderscores(item))) {
        return decided(SinkVerdict::kStartNew);
    }
    return decided(SinkVerdict::kGoOn);
}

C_SinkJoinDecision::GapFactors
C_SinkJoinDecision::GapFactorsFor(const S_FixedPosSize_TextItem& item) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    S_SinkGapBase& base = caches.gapBase;
    const std::int32_t factorDx = facts.Options().DEFAULT_CONVERSION_FACTOR_DX;
    const double scale = content.scale[0];
    // The product is kept in the page caches and worked out again only when the option or the
    // scale changes. A factor of 125 at scale 1 gives 1.25, which is also the fallback for a
    // product that is not finite.
    if (!base.valid || factorDx != base.factorDx || scale != base.scale) {
        const double factor = factorDx * scale / 100.0;
        base.gapFactor =
            std::isfinite(factor) ? static_cast<float>(std::clamp(factor, 0.0, 1.0e6)) : 1.25F;
        base.factorDx = factorDx;
        base.scale = scale;
        base.valid = true;
    }
    GapFactors factors{base.gapFactor, 3.5F};
    const char16_t last = CharacterAt(item, item.length - 1);
    const char16_t code = glyph.code;
    const bool wordLike =
        IsLetterCode(code) || code == u'&' || code == u'"' || code == u'\'' || IsBlankLike(code) ||
        (code == u'.' && (glyph.nextCode == u'.' || IsBlankLike(glyph.nextCode) || last == u'.'));
    // After a digit, or before a glyph that is not word-like, the narrow base gap stays, so
    // neighbouring number columns are not run together.
    if (IsDigitCode(last) || !wordLike) {
        return factors;
    }
    // Between words the gap is wider than between the digits of a table's columns.
    if (!facts.IsSymbolFont()) {
        factors.gap *= 2.8F;
    }
    // Reached only when the last character is no digit, as in a number with a trailing minus. A
    // base of 1.25 becomes 3.5 for words and 2.8 for such a number.
    if (facts.ReadsAsNumber(item, true)) {
        factors.gap *= 0.8F;
        factors.blankMultiplier = 2.8F;
    }
    return factors;
}

// A glyph must start right of this point, slightly inside the item's left edge: left 100, factor
// 1.25 and mean width 6 give 100.75.
float C_SinkJoinDecision::MinX(const S_FixedPosSize_TextItem& item, float gapFactor) const {
    return item.left + 0.1F * gapFactor * item.meanGlyphWidth;
}

// With ink end 150, factor 1.25 and mean width 6 the limit is 157.5. If a blank moves the advance
// end to 154, a dot at 160 is measured from 154 and gets 161.5; a dot at 152 gets its own x plus
// the gap, so the limit cannot refuse it.
float C_SinkJoinDecision::LimitX(const S_FixedPosSize_TextItem& item, float gapFactor) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const float gap = gapFactor * item.meanGlyphWidth;
    if (glyph.code != u'.' || item.advanceEnd <= item.inkEnd) {
        return item.inkEnd + gap;
    }
    // A dot after a blank is measured from the blank's end rather than from the ink.
    const float end = std::min(item.inkEnd + item.meanGlyphWidth, item.advanceEnd);
    return end < glyph.x ? end + gap : glyph.x + gap;
}

C_SinkJoinDecision::KindStart
C_SinkJoinDecision::StartsByKind(const S_FixedPosSize_TextItem& item) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const std::int32_t n = item.length;
    const char16_t last = CharacterAt(item, n - 1);
    // A bracket right after a complete number opens the next amount. The number test stands last
    // as it is the costliest of the three.
    if (glyph.code == u'(' && (IsDigitCode(last) || last == u')') &&
        facts.ReadsAsNumber(item, true)) {
        return facts.IsUpright() ? KindStart::kNewAfterRaisedLead : KindStart::kNew;
    }
    // Looks back over at most four blanks for the end of an amount. With five, the character
    // reached is still a blank and the symbol does not split the item.
    if (CurrencySymbolKind(glyph.code) > 0) {
        std::int32_t i = n - 1;
        for (std::int32_t blanks = 0; blanks < 4 && i >= 0 && IsBlankLike(CharacterAt(item, i));
             ++blanks) {
            --i;
        }
        const char16_t before = CharacterAt(item, i);
        if (i >= 0 && (IsDigitCode(before) || before == u')')) {
            return KindStart::kNew;
        }
    }
    // A much smaller glyph after large text (a caption under a heading) starts its own run.
    const std::int32_t fontSize = facts.FontSize();
    // The smaller the glyph, the larger the ratio needed: at size 10 the last character must be
    // above 20, at size 7 above 21. Sizes of 3 or less, including 0 for no entry, never split
    // here.
    const float size = static_cast<float>(fontSize);
    const float factor = fontSize > 9 ? 2.0F : fontSize > 7 ? 2.5F : fontSize > 3 ? 3.0F : 0.0F;
    return factor > 0.0F && n > 0 &&
                   static_cast<float>(facts.SizeOfCharacter(item, n - 1)) > factor * size
               ? KindStart::kNew
               : KindStart::kNone;
}

SinkVerdict C_SinkJoinDecision::JoinByLeaders(S_FixedPosSize_TextItem& item,
                                              float gapFactor) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    if (glyph.code == u'.') {
        const std::int32_t start = TrailingRunStart(item, u'.');
        if (start >= 0 && !facts.IsUpright()) {
            return SinkVerdict::kStartNew;
        }
        // Done once per item, as leaderEnd is set from then on. The old ink end must be saved
        // before it is moved back, and the cut position read while the character at start is still
        // part of the text.
        if (start >= 0 && item.leaderEnd <= 0.0F) {
            // The dots so far were a leader: cut them and remember where they ended.
            item.leaderEnd = item.inkEnd;
            const float cutX = PositionAt(item, start);
            CutText(item, start);
            item.inkEnd = item.advanceEnd = cutX;
        }
    }
    if (glyph.code == u'*' && TrailingRunStart(item, u'*') >= 0) {
        return SinkVerdict::kStartNew;
    }
    if (item.leaderEnd > 0.0F) {
        return JoinAfterLeader(item, gapFactor);
    }
    return SinkVerdict::kGoOn;
}

// After a leader only dots and blanks can continue the item. Another glyph starting over the
// leader's stretch ends with kDone, and one beyond it starts a new item. Following "Total . . .",
// the fourth dot triggers the cut, then meets the "l" as last character and starts a new item.
SinkVerdict C_SinkJoinDecision::JoinAfterLeader(const S_FixedPosSize_TextItem& item,
                                                float gapFactor) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const float mid = glyph.y - glyph.height / 4.0F;
    const bool dotOrBlank = glyph.code == u'.' || facts.IsBlankGlyph();
    if (!dotOrBlank) {
        const float reach = item.leaderEnd + gapFactor * item.meanGlyphWidth;
        const bool onLeader = glyph.x > MinX(item, gapFactor) && glyph.x < reach &&
                              mid > item.top && mid < item.baseline;
        return onLeader ? SinkVerdict::kDone : SinkVerdict::kStartNew;
    }
    const bool continues = std::fabs(glyph.y - item.baseline) <= 1.0F &&
                           glyph.x - item.inkEnd < 0.99999F * item.meanGlyphWidth &&
                           !IsLetterCode(glyph.code) &&
                           !IsLetterCode(CharacterAt(item, item.length - 1));
    return continues ? SinkVerdict::kGoOn : SinkVerdict::kStartNew;
}

bool C_SinkJoinDecision::IsRightOfRule(const S_FixedPosSize_TextItem& item) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const C_Minimal_4_Conversion_PageTreeNode_or_Page* page = content.page;
    const S_CapturedRuleTables* rules = page != nullptr ? page->RuleTables() : nullptr;
    if (rules == nullptr) {
        return false;
    }
    const double x = glyph.x;
    const double top = glyph.y - glyph.height;
    const double mid = glyph.y - glyph.height / 2.0;
    // The rule must stand in the space between the item's ink and the glyph; one exactly at the
    // glyph's x still counts.
    const auto between = [&](double ruleX) { return ruleX > item.inkEnd && ruleX <= x; };
    const std::int32_t longCount = std::clamp(page->vRuleCount, 0, S_CapturedRuleTables::kMaxRules);
    for (std::int32_t i = 0; i < longCount; ++i) {
        const S_CapturedVRule& rule = rules->vRules[static_cast<std::size_t>(i)];
        if (between(rule.x) && IsBetween(mid, rule.top, rule.bottom)) {
            return true;
        }
    }
    const std::int32_t shortCount =
        std::clamp(page->shortVRuleCount, 0, S_CapturedRuleTables::kMaxRules);
    for (std::int32_t i = 0; i < shortCount; ++i) {
        const S_CapturedVRule& rule = rules->shortVRules[static_cast<std::size_t>(i)];
        // A short rule has to span nearly the whole glyph, not just its middle. For a glyph on
        // baseline 100 with height 10, it must reach up to 92 or higher and down to 99 or lower;
        // min and max allow its ends in either order.
        if (between(rule.x) && std::min(rule.top, rule.bottom) <= top + 2.0 &&
            std::max(rule.top, rule.bottom) >= glyph.y - 1.0) {
            return true;
        }
    }
    return false;
}

bool C_SinkJoinDecision::FitsWindow(const S_FixedPosSize_TextItem& item, float gapFactor) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const float x = glyph.x;
    const float width = glyph.width;
    const float height = glyph.height;
    const float itemHeight = item.baseline - item.top;
    const float mid = glyph.y - height / 4.0F;
    const float minX = MinX(item, gapFactor);
    const bool raisedRun = C_SinkStyleRuns::IsShortRaisedRun(glyph, item);
    if (x > minX && x < LimitX(item, gapFactor)) {
        // The glyph is judged by a point a quarter of its height above its baseline. In an item
        // from 90 to 100, a glyph of height 10 passes with a baseline above 92.5 and below 102.5.
        if (mid > item.top && mid < item.baseline) {
            return true;
        }
        // Off the line, only a glyph close to the ink end may join: for width 6 and ink end 150, x
        // must lie between 147 and 157.8.
        if (!(x > item.inkEnd - 0.5F * width && x < item.inkEnd + 1.3F * width)) {
            return false;
        }
        // For an item of height 10 on baseline 100, a lowered glyph stands between 100 and 104.4
        // and is between 5 and 9.3 high.
        const bool lowered = glyph.y > item.baseline &&
                             glyph.y < item.baseline + 0.44F * itemHeight &&
                             height > 0.5F * itemHeight && height < 0.93F * itemHeight;
        return lowered || raisedRun;
    }
    // The text a footnote mark or raised initial belongs to may follow a little farther off.
    const float reach =
        item.inkEnd + 1.3F * gapFactor * std::max(0.35F * itemHeight, item.meanGlyphWidth);
    // Here the item is the small raised text and the glyph the larger text after it. With item
    // height 7, mean width 4 and factor 1.25, the glyph may start up to 6.5 past the ink end
    // instead of 5, if its height is between 8.4 and 10.5.
    return raisedRun && x > minX && height > 1.2F * itemHeight && height < 1.5F * itemHeight &&
           x < reach;
}

bool C_SinkJoinDecision::FitsTurnedBaseline(const S_FixedPosSize_TextItem& item,
                                            float gapFactor) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const double distance = std::hypot(glyph.x - item.left, glyph.y - item.baseline);
    // The limits are x positions, so the item's left is taken off to compare them as lengths with
    // the straight distance from its start. The negated form also refuses a distance that is not a
    // number.
    if (!(distance > MinX(item, gapFactor) - item.left &&
          distance < LimitX(item, gapFactor) - item.left)) {
        return false;
    }
    const double angle = glyph.angle * 3.14159265 / 180.0;
    const double itemHeight = item.baseline - item.top;
    const TurnedPoint itemCentre = TurnedCentre(
        item.left, item.baseline, std::fabs(item.inkEnd - item.left), itemHeight, angle);
    const TurnedPoint glyphCentre =
        TurnedCentre(glyph.x, glyph.y, glyph.width, glyph.height, angle);
    // Keeps only the part of the centres' offset that lies square to the baseline. At 90 degrees
    // just the x difference counts, so for an item 10 high the centres must be less than 5 apart
    // in x.
    const double across = std::fabs((glyphCentre.x - itemCentre.x) * std::sin(angle) +
                                    (glyphCentre.y - itemCentre.y) * std::cos(angle));
    return across < itemHeight / 2.0;
}

} // namespace Vantrel::QST
