// The overstrike scans of the glyph sink: a glyph drawn on text that is already there is a
// duplicate (fake bold, text drawn twice), an accent that composes with its letter, an underscore
// that underlines, or a different text that ends the run it lands on.

#include "convert/model/AbsorbUnderscoreRun.h"
#include "convert/model/C_GlyphSink.h"
#include "convert/model/ComposeAccentPair.h"
#include "convert/model/FinishTextItem.h"
#include "convert/model/GlyphCodes.h"
#include "convert/model/LookBackWalk.h"
#include "convert/model/SplitTextItemAt.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Characters examined by one walk of the rotated-duplicate scan.
constexpr std::int32_t kMaxRotatedCharacters = 5000;

bool IsVowelAccent(char16_t c) {
    return c == u'`' || c == u'\u00B4' || c == u'^' || c == u'\u02C6';
}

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

void Hide(S_FixedPosSize_TextItem& item) {
    item.closed = 1;
    item.empty = 1;
}

// The horizontal distance between a glyph and an item's ink; 0 when they overlap.
float DistanceToItem(const S_FixedPosSize_TextItem& item, float x, float width) {
    return std::max({0.0F, item.left - (x + width), x - item.inkEnd});
}

} // namespace

C_GlyphSink::Verdict C_GlyphSink::ScanUprightOverstrike() {
    S_FixedPosSize_TextItem* const head = content.current;
    if (head == nullptr) {
        return Verdict::kGoOn;
    }
    const std::vector<S_FixedPosSize_TextItem*>* earlier = EarlierItemsAcross();
    assert(earlier == nullptr || FirstItemUnderByWalk() == FirstItemUnder(*head, *earlier));
    Verdict verdict = Verdict::kWalkOn;
    const auto onItem = [&](S_FixedPosSize_TextItem& item) {
        verdict = OnItemUnderGlyph(item);
        return verdict == Verdict::kWalkOn;
    };
    // The tests are made afresh on every item visited: an item hidden on the way fails them.
    const auto visit = [&](S_FixedPosSize_TextItem& item) {
        return !MayLieUnder(item) || !LiesUnderGlyph(item) || onItem(item);
    };
    // Both tests only read the item. For the head the position test comes first: a glyph that
    // continues the run stands past its last character, and that test alone turns the head away.
    if (earlier == nullptr) {
        WalkLookBack(head, visit);
    } else if (!LiesUnderGlyph(*head) || !MayLieUnder(*head) || onItem(*head)) {
        for (S_FixedPosSize_TextItem* item : *earlier) {
            if (!visit(*item)) {
                break;
            }
        }
    }
    return verdict == Verdict::kWalkOn ? Verdict::kGoOn : verdict;
}

C_GlyphSink::Verdict C_GlyphSink::OnItemUnderGlyph(S_FixedPosSize_TextItem& item) {
    const S_FixedPosSize_TextItem* current = content.current;
    const bool laidOnIt =
        current != nullptr && current->overlays != 0 && current->overlaid == &item;
    if (IsBlankGlyph() && !laidOnIt &&
        (&item != current ||
         glyph.x + glyph.width < item.advanceEnd - 0.2F * item.meanGlyphWidth)) {
        return Verdict::kDone; // a blank drawn over text adds nothing
    }
    if (glyph.width > 100.0F) {
        return Verdict::kDone;
    }
    if (&item == current) {
        return OnCurrentItem(item);
    }
    content.sinkWalkCache.Invalidate(); // an earlier item may change from here on
    return OnEarlierItem(item);
}

bool C_GlyphSink::MayLieUnder(const S_FixedPosSize_TextItem& item) const {
    // The band test first: it turns away the items of other lines, most of those a walk meets,
    // on the one part of the item it reads.
    if (!StandsAcrossItem(item) || item.angle != 0 || item.empty != 0 || item.isGraphic != 0 ||
        item.length <= 0 || !ArraysHoldLength(item)) {
        return false;
    }
    if (&item != content.current && !(item.meanFontSize > 2.0 && item.meanFontSize < 1000.0)) {
        return false;
    }
    return item.length < kMaxOverstruckLength;
}

bool C_GlyphSink::LiesUnderGlyph(const S_FixedPosSize_TextItem& item) const {
    return OverlapsItem(item) && !(glyph.x + glyph.width / 2.0F <= item.left);
}

bool C_GlyphSink::OverlapsItem(const S_FixedPosSize_TextItem& item) const {
    const float x = glyph.x;
    const float width = glyph.width;
    if (x < item.advanceEnd - 0.8F * std::min(item.meanGlyphWidth, width)) {
        return true;
    }
    if (&item != content.current) {
        return false;
    }
    const float lastX = PositionAt(item, item.length - 1);
    const bool insideAdvance = x + 0.6F * std::min(item.meanGlyphWidth, width) < item.advanceEnd;
    return std::fabs(x - lastX) <= 0.1F * width ||
           (insideAdvance && std::fabs(x - lastX) <= 0.2F * width);
}

bool C_GlyphSink::StandsAcrossItem(const S_FixedPosSize_TextItem& item) const {
    const float height = glyph.height;
    const float itemHeight = item.baseline - item.top;
    return !(glyph.y - height / 2.0F >= item.baseline ||
             glyph.y - std::min(7.0F, 0.4F * height) <= item.top + itemHeight / 10.0F);
}

C_GlyphSink::Verdict C_GlyphSink::OnEarlierItem(S_FixedPosSize_TextItem& item) {
    const std::int32_t itemSize = TruncatedSize(item.meanFontSize);
    if (itemSize >= 71 && itemSize <= 999 && itemSize - fontSize > 2) {
        Hide(item); // a much larger text (a watermark) under the glyph gives way
        return Verdict::kWalkOn;
    }
    under = &item;
    const S_FixedPosSize_TextItem* current = content.current;
    if (current != nullptr && current->overlays != 0 &&
        (current->overlaid != &item ||
         DistanceToItem(*current, glyph.x, glyph.width) > 0.5F * current->meanGlyphWidth)) {
        return Verdict::kStartNew;
    }
    return Verdict::kGoOn;
}

C_GlyphSink::Verdict C_GlyphSink::OnCurrentItem(S_FixedPosSize_TextItem& item) {
    std::int32_t index = FindCandidate(item);
    if (index >= 0) {
        if (const std::optional<Verdict> verdict = OnCandidate(item, index)) {
            return *verdict;
        }
    } else {
        // Not on one character: take the one the glyph starts over.
        index = 0;
        while (index + 1 < item.length && PositionAt(item, index + 1) <= glyph.x) {
            ++index;
        }
    }
    return OnOtherCharacter(item, index);
}

float C_GlyphSink::DuplicateTolerance() const {
    const float height = glyph.height;
    const float width = glyph.width;
    if (glyph.code == u'I' || glyph.code == u'i' || glyph.code == u'l') {
        return std::max(0.35F * height, 0.2F * width);
    }
    return std::max(0.35F * height, std::min(0.45F * height, 0.2F * width));
}

std::int32_t C_GlyphSink::FindCandidate(const S_FixedPosSize_TextItem& item) const {
    const std::int32_t n = item.length;
    const char16_t last = CharacterAt(item, n - 1);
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

std::optional<C_GlyphSink::Verdict> C_GlyphSink::OnCandidate(S_FixedPosSize_TextItem& item,
                                                             std::int32_t index) {
    const char16_t character = CharacterAt(item, index);
    const float here = PositionAt(item, index);
    const std::int32_t characterSize = SizeOfCharacter(item, index);
    const bool isLast = index == item.length - 1;
    // A small dot raised after a final full stop (a footnote or ordinal mark) is text of its own.
    if (isLast && character == u'.' && glyph.x >= here &&
        static_cast<float>(fontSize) < 0.7F * static_cast<float>(characterSize) &&
        glyph.y < item.baseline - 0.2F * static_cast<float>(characterSize)) {
        return Verdict::kGoOn;
    }
    if (isLast && IsVowelAccent(glyph.code) && here <= glyph.x &&
        glyph.x + glyph.width <= item.inkEnd) {
        if (const char16_t composed = ComposeAccentOnVowel(character, glyph.code); composed != 0) {
            SetCharacter(item, index, composed, FontIdAt(item, index));
            return Verdict::kDone;
        }
    }
    const float dx = std::fabs(glyph.x - here);
    if (character == glyph.code && dx <= DuplicateTolerance()) {
        if (fontSize - characterSize <= 2) {
            SetCharacter(item, index, character, fontId); // the later drawing's font wins
            return Verdict::kDone;
        }
        item.empty = 1; // the same text again, much larger: the larger one is kept
        return Verdict::kStartNew;
    }
    if (character != glyph.code && (dx <= 0.2F * glyph.width || IsBlankLike(character) ||
                                    (isLast && glyph.x + glyph.width > item.inkEnd))) {
        return ReplaceCharacter(item, index);
    }
    return std::nullopt;
}

C_GlyphSink::Verdict C_GlyphSink::ReplaceCharacter(S_FixedPosSize_TextItem& item,
                                                   std::int32_t index) {
    const char16_t character = CharacterAt(item, index);
    const float here = PositionAt(item, index);
    const std::int32_t characterSize = SizeOfCharacter(item, index);
    const bool isLast = index == item.length - 1;
    if (isLast && IsBlankLike(character) && std::abs(fontSize - characterSize) >= 3 &&
        here - glyph.x <= 0.1F * glyph.width) {
        // A blank of another size that the glyph starts on: the blank goes, the glyph follows.
        item.text[static_cast<std::size_t>(--item.length)] = u'\0';
        item.advanceEnd = std::max(item.inkEnd, here);
        return Verdict::kGoOn;
    }
    char16_t code = glyph.code;
    std::int32_t id = fontId;
    if (!ComposeAccentPair(character, FontIdAt(item, index), glyph.code, fontId, code, id) &&
        (fontSize >= characterSize + 2 || fontSize > 49)) {
        if (glyph.code == u'_') {
            content.sinkWalkCache.Invalidate(); // the run may reach back over earlier items
            AbsorbUnderscoreRun(&item, u'_', glyph.x, glyph.y);
            content.underscoreRun = 1;
            return Verdict::kDone;
        }
        Hide(item); // a larger text drawn over this one replaces it
        return Verdict::kStartNew;
    }
    SetCharacter(item, index, code, id);
    if (IsBlankLike(character) && item.advanceEnd - item.inkEnd > 0.2F * glyph.width) {
        item.inkEnd = item.advanceEnd;
    }
    if (isLast && glyph.x + glyph.width > item.inkEnd) {
        item.inkEnd = item.advanceEnd = glyph.x + glyph.width;
    }
    return Verdict::kDone;
}

C_GlyphSink::Verdict C_GlyphSink::OnOtherCharacter(S_FixedPosSize_TextItem& item,
                                                   std::int32_t index) {
    if (glyph.code == u'_') {
        content.sinkWalkCache.Invalidate(); // the run may reach back over earlier items
        AbsorbUnderscoreRun(&item, u'_', glyph.x, glyph.y);
        content.underscoreRun = 1;
        return Verdict::kDone;
    }
    if ((glyph.code == u'\u00A8' && !symbolFont) || (IsBlankGlyph() && index == item.length - 1)) {
        return Verdict::kDone;
    }
    // Another text drawn over this one: the run ends where the other text begins.
    FinishTextItem(item, content.document);
    currentFinished = true;
    const float here = PositionAt(item, index);
    if (std::abs(fontSize - SizeOfCharacter(item, index)) <= 2 && index > 0) {
        const float cutX = glyph.x < here ? PositionAt(item, index - 1) : here;
        if (SplitTextItemAt(content, item, cutX) && item.next != nullptr) {
            S_FixedPosSize_TextItem* const rest = item.next;
            Hide(*rest);
            content.current = rest;
            return Verdict::kStartNew;
        }
    }
    Hide(item);
    return Verdict::kStartNew;
}

bool C_GlyphSink::DropsRotatedDuplicate() {
    const S_FixedPosSize_TextItem* current = content.current;
    std::int32_t budget = kMaxRotatedCharacters;
    bool dropped = false;
    WalkLookBack(content.current, [&](S_FixedPosSize_TextItem& item) {
        const float itemHeight = item.baseline - item.top;
        if ((&item != current && (item.closed == 0 || item.empty == 0)) || item.isGraphic != 0 ||
            AnglesDiffer(item.angle, glyph.angle) || std::fabs(itemHeight - glyph.height) > 1.0F ||
            item.length >= kMaxOverstruckLength || !ArraysHoldLength(item)) {
            return true;
        }
        dropped = MatchesRotatedCharacter(item, budget);
        return !dropped && budget > 0;
    });
    return dropped;
}

bool C_GlyphSink::MatchesRotatedCharacter(S_FixedPosSize_TextItem& item, std::int32_t& budget) {
    // Nothing of the item lies farther from its origin than its ends.
    const float reach =
        std::max(std::fabs(item.inkEnd - item.left), std::fabs(item.advanceEnd - item.left));
    const float tolerance = 0.1F * (item.baseline - item.top);
    if (std::hypot(glyph.x - item.left, glyph.y - item.baseline) > reach + 2.0F * tolerance) {
        return false;
    }
    const double angle = glyph.angle * 3.1416 / 180.0;
    for (std::int32_t i = 0; i < item.length && budget > 0; ++i, --budget) {
        if (CharacterAt(item, i) != glyph.code) {
            continue;
        }
        const double along = PositionAt(item, i) - item.left;
        const double placeX = item.left + along * std::cos(angle);
        const double placeY = item.baseline - along * std::sin(angle);
        if (std::fabs(placeX - glyph.x) <= tolerance && std::fabs(placeY - glyph.y) <= tolerance) {
            SetCharacter(item, i, glyph.code, fontId); // the later drawing's font wins
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::QST
