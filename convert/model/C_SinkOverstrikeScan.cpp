/*
 * Decides what becomes of a glyph drawn over text that the page already holds. For upright glyphs
 * the scan goes from the current item back to earlier ones and stops at the first verdict other
 * than kWalkOn; the glyph may be dropped, change a character, hide the older text or need an item
 * of its own. The result also carries the earlier item found under the glyph and whether the
 * current item has been finished, both of which the start of a new item depends on. Rotated glyphs
 * have a separate scan that looks only for duplicates. The cached walks are invalidated before an
 * earlier item may be changed.
 */
#include "convert/model/C_SinkOverstrikeScan.h"

#include "convert/model/AbsorbUnderscoreRun.h"
#include "convert/model/C_SinkGlyphFacts.h"
#include "convert/model/C_SinkWalks.h"
#include "convert/model/ComposeAccentPair.h"
#include "convert/model/FinishTextItem.h"
#include "convert/model/LookBackWalk.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SplitTextItemAt.h"
#include "convert/model/TextItemArrays.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Characters examined by one walk of the rotated-duplicate scan.
constexpr std::int32_t kMaxRotatedCharacters = 5000;

bool IsVowelAccent(char16_t c) {
    return c == u'`' || c == u'\u00B4' || c == u'^' || c == u'\u02C6';
}

// Text and font change together while the character's position stays as it was. An index out of
// range, or arrays shorter than the length, leaves the item untouched.
void SetCharacter(S_FixedPosSize_TextItem& item,
                  std::int32_t index,
                  char16_t code,
                  std::int32_t fontId) {
    if (index < 0 || index >= item.length || !ArraysHoldLength(item)) {
        return;
    }
    item.text[static_cast<std::size_t>(index)] = code;
    item.fontIds[static_cast<std::size_t>(index)] = fontId;
}

// The character a glyph lands on, as the overstrike tests read it.
struct CandidateCharacter {
    char16_t character;
    float here;                 // its position
    std::int32_t characterSize; // its font size
    bool isLast;                // the item's last character
};

inline CandidateCharacter CandidateAt(const C_SinkGlyphFacts& facts,
                                      const S_FixedPosSize_TextItem& item,
                                      std::int32_t index) {
    return {CharacterAt(item, index), PositionAt(item, index), facts.SizeOfCharacter(item, index),
            index == item.length - 1};
}

// The text and the list links stay, so C_SinkNewItem can show the run again by clearing `empty`.
// Setting `closed` as well keeps StartNewItem from refilling the item in place.
void Hide(S_FixedPosSize_TextItem& item) {
    item.closed = 1;
    item.empty = 1;
}

// The horizontal distance between a glyph and an item's ink; 0 when they overlap.
float DistanceToItem(const S_FixedPosSize_TextItem& item, float x, float width) {
    // For ink from 100 to 150, a glyph at 160 is 10 away, and one at 80 with a width of 5 is 15
    // away.
    return std::max({0.0F, item.left - (x + width), x - item.inkEnd});
}

} // namespace

// The test for lying under the glyph is built from the glyph and the item current at this moment,
// so an object serves one glyph.
C_SinkOverstrikeScan::C_SinkOverstrikeScan(S_FixedPosSize_PageContent& content,
                                           C_SinkWalks& walks,
                                           const C_SinkGlyphFacts& facts)
    : content(content), walks(walks), facts(facts), underTest(facts.Glyph(), content.current) {}

S_SinkOverstrike C_SinkOverstrikeScan::ScanUpright() {
    S_FixedPosSize_TextItem* const head = content.current;
    if (head == nullptr) {
        return {};
    }
    // Null means that there is no prepared list, and the whole look-back chain is walked. With a
    // list, the head is tested separately before it.
    const std::vector<S_FixedPosSize_TextItem*>* earlier = walks.ItemsMayLieUnder(*head, underTest);
    SinkVerdict verdict = SinkVerdict::kWalkOn;
    // Keeps the verdict for the result and returns true only while the walk should continue.
    const auto onItem = [&](S_FixedPosSize_TextItem& item) {
        verdict = OnItemUnderGlyph(item);
        return verdict == SinkVerdict::kWalkOn;
    };
    // The tests are made afresh on every item visited: an item hidden on the way fails them.
    const auto visit = [&](S_FixedPosSize_TextItem& item) {
        return !underTest.MayLieUnder(item) || !underTest.LiesUnder(item) || onItem(item);
    };
    // Both tests only read the item. For the head the position test comes first: a glyph that
    // continues the run stands past its last character, and that test alone turns the head away.
    if (earlier == nullptr) {
        WalkLookBack(head, visit);
    } else if (!underTest.LiesUnder(*head) || !underTest.MayLieUnder(*head) || onItem(*head)) {
        for (S_FixedPosSize_TextItem* item : *earlier) {
            if (!visit(*item)) {
                break;
            }
        }
    }
    // A walk that ended without a decision is reported as kGoOn, so kWalkOn stays internal to the
    // scan.
    return {verdict == SinkVerdict::kWalkOn ? SinkVerdict::kGoOn : verdict, under, currentFinished};
}

SinkVerdict C_SinkOverstrikeScan::OnItemUnderGlyph(S_FixedPosSize_TextItem& item) {
    const S_SinkGlyph& glyph = facts.Glyph();
    const S_FixedPosSize_TextItem* current = content.current;
    // When the current item was laid on this one on purpose, its blanks separate words of the
    // upper text and must not be dropped.
    const bool laidOnIt =
        current != nullptr && current->overlays != 0 && current->overlaid == &item;
    // On the current item a blank is dropped only if it ends clearly inside the run. With an
    // advance end of 200 and a mean width of 5 the limit is 199: a blank ending at 198 goes, one
    // ending at 199.5 does not.
    if (facts.IsBlankGlyph() && !laidOnIt &&
        (&item != current ||
         glyph.x + glyph.width < item.advanceEnd - 0.2F * item.meanGlyphWidth)) {
        return SinkVerdict::kDone; // a blank drawn over text adds nothing
    }
    if (glyph.width > 100.0F) {
        return SinkVerdict::kDone;
    }
    if (&item == current) {
        return OnCurrentItem(item);
    }
    walks.Invalidate(); // an earlier item may change from here on
    return OnEarlierItem(item);
}

SinkVerdict C_SinkOverstrikeScan::OnEarlierItem(S_FixedPosSize_TextItem& item) {
    const S_SinkGlyph& glyph = facts.Glyph();
    const std::int32_t itemSize = TruncatedSize(item.meanFontSize);
    // Text of size 80 under a glyph of size 12 is hidden, and the walk continues because another
    // item may lie under the glyph too. Size 72 under size 70 differs by only 2 and is kept.
    if (itemSize >= 71 && itemSize <= 999 && itemSize - facts.FontSize() > 2) {
        Hide(item); // a much larger text (a watermark) under the glyph gives way
        return SinkVerdict::kWalkOn;
    }
    under = &item;
    const S_FixedPosSize_TextItem* current = content.current;
    // A current item already laid on this same item can take the glyph if it is at most half a
    // mean glyph width away. An overlay on another item, or a wider distance, calls for a new
    // item.
    if (current != nullptr && current->overlays != 0 &&
        (current->overlaid != &item ||
         DistanceToItem(*current, glyph.x, glyph.width) > 0.5F * current->meanGlyphWidth)) {
        return SinkVerdict::kStartNew;
    }
    return SinkVerdict::kGoOn;
}

SinkVerdict C_SinkOverstrikeScan::OnCurrentItem(S_FixedPosSize_TextItem& item) {
    const S_SinkGlyph& glyph = facts.Glyph();
    std::int32_t index = FindCandidate(item);
    if (index >= 0) {
        // An empty result means the candidate settled nothing; the glyph is then treated as other
        // text over that same character.
        if (const std::optional<SinkVerdict> verdict = OnCandidate(item, index)) {
            return *verdict;
        }
    } else {
        // Not on one character: take the one the glyph starts over.
        index = 0;
        // With characters at 10, 20 and 30, a glyph at 25 gives index 1. A glyph left of the
        // second character gives 0.
        while (index + 1 < item.length && PositionAt(item, index + 1) <= glyph.x) {
            ++index;
        }
    }
    return OnOtherCharacter(item, index);
}

// For most characters the result stays between 0.35 and 0.45 of the height; I, i and l have no
// upper cap. At height 10 and width 30 the tolerance is 4.5, but 6 for these three.
float C_SinkOverstrikeScan::DuplicateTolerance() const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const float height = glyph.height;
    const float width = glyph.width;
    if (glyph.code == u'I' || glyph.code == u'i' || glyph.code == u'l') {
        return std::max(0.35F * height, 0.2F * width);
    }
    return std::max(0.35F * height, std::min(0.45F * height, 0.2F * width));
}

// Returns the index of a matching duplicate if there is one, else the first character that passes
// the position tests, else -1. The loop therefore runs on after the first hit.
std::int32_t C_SinkOverstrikeScan::FindCandidate(const S_FixedPosSize_TextItem& item) const {
    const S_SinkGlyph& glyph = facts.Glyph();
    const std::int32_t n = item.length;
    const char16_t last = CharacterAt(item, n - 1);
    // A full stop on other text need not pass the `between` test; being within half its width of a
    // character's start is enough.
    const bool dotOnText = glyph.code == u'.' && last != u'.' && !IsBlankLike(last);
    const float x = glyph.x;
    std::int32_t first = -1;
    for (std::int32_t i = 0; i < n; ++i) {
        const float here = PositionAt(item, i);
        if (std::fabs(x - here) > glyph.width / 2.0F) {
            continue;
        }
        const float before = i == 0 ? item.left : PositionAt(item, i - 1);
        const float after = i == n - 1 ? item.inkEnd : PositionAt(item, i + 1);
        // The glyph must be nearer to this character's start than to the next one's. With starts
        // at 20 and 30 and a width of 12, a glyph at 24 belongs to the first, but one at 26 does
        // not.
        const bool between =
            x >= before && x <= after && std::fabs(x - here) < std::fabs(after - x);
        if (!between && !dotOnText) {
            continue;
        }
        // A duplicate of this very character wins over a nearer neighbour.
        if (CharacterAt(item, i) == glyph.code && std::fabs(x - here) <= DuplicateTolerance()) {
            return i;
        }
        if (first < 0) {
            first = i;
        }
    }
    return first;
}

std::optional<SinkVerdict> C_SinkOverstrikeScan::OnCandidate(S_FixedPosSize_TextItem& item,
                                                             std::int32_t index) {
    const S_SinkGlyph& glyph = facts.Glyph();
    const std::int32_t fontSize = facts.FontSize();
    const auto [character, here, characterSize, isLast] = CandidateAt(facts, item, index);
    // A small dot raised after a final full stop (a footnote or ordinal mark) is text of its own.
    if (isLast && character == u'.' && glyph.x >= here &&
        static_cast<float>(fontSize) < 0.7F * static_cast<float>(characterSize) &&
        glyph.y < item.baseline - 0.2F * static_cast<float>(characterSize)) {
        return SinkVerdict::kGoOn;
    }
    // The accent must lie within the ink of the last character. The composed letter keeps the
    // vowel's font and the item's ends do not move.
    if (isLast && IsVowelAccent(glyph.code) && here <= glyph.x &&
        glyph.x + glyph.width <= item.inkEnd) {
        if (const char16_t composed = ComposeAccentOnVowel(character, glyph.code); composed != 0) {
            SetCharacter(item, index, composed, FontIdAt(item, index));
            return SinkVerdict::kDone;
        }
    }
    const float dx = std::fabs(glyph.x - here);
    if (character == glyph.code && dx <= DuplicateTolerance()) {
        // Size 12 over size 10 counts as the same text, as does any smaller glyph, and the glyph
        // is dropped. Size 14 over 10 goes to the branch below.
        if (fontSize - characterSize <= 2) {
            SetCharacter(item, index, character, facts.FontId()); // the later drawing's font wins
            return SinkVerdict::kDone;
        }
        // Unlike Hide, this leaves `closed` alone, and StartNewItem places its glyph in the
        // current item itself when that is empty but not closed.
        item.empty = 1; // the same text again, much larger: the larger one is kept
        return SinkVerdict::kStartNew;
    }
    // Replacement needs a start within a fifth of the glyph's width, a blank underneath, or a last
    // character that the glyph overhangs. Other differing glyphs are left to OnOtherCharacter.
    if (character != glyph.code && (dx <= 0.2F * glyph.width || IsBlankLike(character) ||
                                    (isLast && glyph.x + glyph.width > item.inkEnd))) {
        return ReplaceCharacter(item, index);
    }
    return std::nullopt;
}

SinkVerdict C_SinkOverstrikeScan::ReplaceCharacter(S_FixedPosSize_TextItem& item,
                                                   std::int32_t index) {
    const S_SinkGlyph& glyph = facts.Glyph();
    const std::int32_t fontSize = facts.FontSize();
    const auto [character, here, characterSize, isLast] = CandidateAt(facts, item, index);
    if (isLast && IsBlankLike(character) && std::abs(fontSize - characterSize) >= 3 &&
        here - glyph.x <= 0.1F * glyph.width) {
        // A blank of another size that the glyph starts on: the blank goes, the glyph follows.
        item.text[static_cast<std::size_t>(--item.length)] = u'\0';
        // The advance falls back to where the blank began, but not behind the ink. With ink ending
        // at 50 and a blank from 50 to 54, it returns to 50.
        item.advanceEnd = std::max(item.inkEnd, here);
        return SinkVerdict::kGoOn;
    }
    char16_t code = glyph.code;
    std::int32_t id = facts.FontId();
    // Composition is tried first because an accent pair is kept whatever the sizes. Failing that,
    // over a character of size 10 a glyph of size 11 replaces just the character, while one of
    // size 12 replaces the whole run.
    if (!ComposeAccentPair(character, FontIdAt(item, index), glyph.code, facts.FontId(), code,
                           id) &&
        (fontSize >= characterSize + 2 || fontSize > 49)) {
        if (glyph.code == u'_') {
            return AbsorbUnderscores(item);
        }
        Hide(item); // a larger text drawn over this one replaces it
        return SinkVerdict::kStartNew;
    }
    SetCharacter(item, index, code, id);
    // `character` is still the old one, read before the change. Ink now stands where a trailing
    // blank was, so the ink end has to catch up with the advance end.
    if (IsBlankLike(character) && item.advanceEnd - item.inkEnd > 0.2F * glyph.width) {
        item.inkEnd = item.advanceEnd;
    }
    if (isLast && glyph.x + glyph.width > item.inkEnd) {
        item.inkEnd = item.advanceEnd = glyph.x + glyph.width;
    }
    return SinkVerdict::kDone;
}

SinkVerdict C_SinkOverstrikeScan::OnOtherCharacter(S_FixedPosSize_TextItem& item,
                                                   std::int32_t index) {
    const S_SinkGlyph& glyph = facts.Glyph();
    if (glyph.code == u'_') {
        return AbsorbUnderscores(item);
    }
    if ((glyph.code == u'\u00A8' && !facts.IsSymbolFont()) ||
        (facts.IsBlankGlyph() && index == item.length - 1)) {
        return SinkVerdict::kDone;
    }
    // Another text drawn over this one: the run ends where the other text begins.
    FinishTextItem(item, content.document);
    // Passed on in the result so that FinishAndLink does not finish the item again.
    currentFinished = true;
    const float here = PositionAt(item, index);
    if (std::abs(facts.FontSize() - facts.SizeOfCharacter(item, index)) <= 2 && index > 0) {
        // A glyph starting left of the character also covers part of the one before, so the cut
        // moves back by one. With characters at 10, 20 and 30 and index 2, a glyph at 32 cuts at
        // 30 and one at 28 cuts at 20. The test `index > 0` guarantees that earlier character.
        const float cutX = glyph.x < here ? PositionAt(item, index - 1) : here;
        if (SplitTextItemAt(content, item, cutX) && item.next != nullptr) {
            S_FixedPosSize_TextItem* const rest = item.next;
            Hide(*rest);
            // The front part stays visible. The hidden rest becomes current so that the new item
            // is linked after it, keeping the list in order.
            content.current = rest;
            return SinkVerdict::kStartNew;
        }
    }
    // Reached when the sizes differ by more than 2, when the glyph lies on the first character, or
    // when the split fails: the whole run gives way.
    Hide(item);
    return SinkVerdict::kStartNew;
}

// The underscore is used up as an underline of the existing text, so it is not stored as a
// character and the glyph counts as done.
SinkVerdict C_SinkOverstrikeScan::AbsorbUnderscores(S_FixedPosSize_TextItem& item) {
    const S_SinkGlyph& glyph = facts.Glyph();
    walks.Invalidate(); // the run may reach back over earlier items
    AbsorbUnderscoreRun(&item, u'_', glyph.x, glyph.y);
    content.underscoreRun = 1;
    return SinkVerdict::kDone;
}

bool C_SinkOverstrikeScan::DropsRotatedDuplicate() {
    const S_SinkGlyph& glyph = facts.Glyph();
    const S_FixedPosSize_TextItem* current = content.current;
    // Shared by all items of the walk, not granted to each. Once it is used up the walk ends and
    // the glyph is kept.
    std::int32_t budget = kMaxRotatedCharacters;
    bool dropped = false;
    WalkLookBack(content.current, [&](S_FixedPosSize_TextItem& item) {
        const float itemHeight = item.baseline - item.top;
        // Apart from the current item, only items that are both closed and empty, the state Hide
        // leaves, are compared. Returning true passes over an item and continues the walk.
        if ((&item != current && (item.closed == 0 || item.empty == 0)) || item.isGraphic != 0 ||
            AnglesDiffer(item.angle, glyph.angle) || std::fabs(itemHeight - glyph.height) > 1.0F ||
            item.length >= C_SinkItemUnderGlyph::kMaxOverstruckLength || !ArraysHoldLength(item)) {
            return true;
        }
        dropped = MatchesRotatedCharacter(item, budget);
        return !dropped && budget > 0;
    });
    return dropped;
}

bool C_SinkOverstrikeScan::MatchesRotatedCharacter(S_FixedPosSize_TextItem& item,
                                                   std::int32_t& budget) {
    const S_SinkGlyph& glyph = facts.Glyph();
    // Nothing of the item lies farther from its origin than its ends.
    const float reach =
        std::max(std::fabs(item.inkEnd - item.left), std::fabs(item.advanceEnd - item.left));
    const float tolerance = 0.1F * (item.baseline - item.top);
    // A match may be off by the tolerance on both axes, about 1.41 times it along the diagonal.
    // The slack of twice the tolerance therefore rejects no possible match.
    if (std::hypot(glyph.x - item.left, glyph.y - item.baseline) > reach + 2.0F * tolerance) {
        return false;
    }
    const double angle = glyph.angle * 3.1416 / 180.0;
    for (std::int32_t i = 0; i < item.length && budget > 0; ++i, --budget) {
        if (CharacterAt(item, i) != glyph.code) {
            continue;
        }
        // Positions are stored as if the line were level, so each is turned about the item's left
        // end on the baseline. With left 100, baseline 500 and an angle of 90 degrees, a position
        // of 130 lands at about (100, 470); the sine is subtracted because y grows downwards.
        const double along = PositionAt(item, i) - item.left;
        const double placeX = item.left + along * std::cos(angle);
        const double placeY = item.baseline - along * std::sin(angle);
        if (std::fabs(placeX - glyph.x) <= tolerance && std::fabs(placeY - glyph.y) <= tolerance) {
            SetCharacter(item, i, glyph.code, facts.FontId()); // the later drawing's font wins
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::QST
