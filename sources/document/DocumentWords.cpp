/*
 * Cuts the text items of a page into words with boxes, then finds words by point or by rectangle.
 * WordsOfPage walks the linked items and passes each one it accepts to AddItemWords, which appends
 * to one shared list. WordAt and WordsIn need no page: they search such a list from its start and
 * answer with indexes, which hold as long as the caller keeps that same list.
 */
#include "sources/document/DocumentWords.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "convert/model/TurnedTextItems.h"
#include "platform/text/Utf.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Code units below 0x20 part words as spaces do, so control characters never reach a word's text.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\u00A0' || c == u'\t' || c < 0x20;
}

void AddItemWords(const S_FixedPosSize_TextItem& item, std::vector<S_DocumentWord>& words) {
    const std::u16string_view text = item.Text();
    // The smallest of the three lengths keeps every index inside both the text and xPositions when
    // they disagree. The caller has checked that length is positive, so the cast keeps its value.
    const std::size_t count =
        std::min({text.size(), item.xPositions.size(), static_cast<std::size_t>(item.length)});
    std::size_t i = 0;
    while (i < count) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < count && !IsBlank(text[end])) {
            ++end;
        }
        const double from = DistanceAlong(item, i);
        // For "ab cd" the first word runs from position 0 to position 2, where the blank starts;
        // the second starts at 3 and, with no character after it, ends at the run's length.
        const double to = end < count ? DistanceAlong(item, end) : RunLength(item);
        // std::max stops a box from getting a negative width when the next character starts before
        // this word does.
        words.push_back({Platform::Utf16ToUtf8(text.substr(i, end - i)),
                         TurnedRunBounds(item, from, std::max(from, to)), item.angle});
        i = end;
    }
}

bool Holds(const S_PageRect& box, S_PagePoint point) {
    return point.x >= box.left && point.x <= box.right && point.y >= box.top &&
           point.y <= box.bottom;
}

} // namespace

std::vector<S_DocumentWord> WordsOfPage(const S_FixedPosSize_PageContent& content) {
    std::vector<S_DocumentWord> words;
    std::size_t budget = content.ItemCount();
    for (const S_FixedPosSize_TextItem* item = content.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        // Hidden runs are duplicates, leaders and the like, but for turned text, which is
        // hidden from the upright flow only.
        if (item->isGraphic == 0 && item->length > 0 &&
            (item->empty == 0 || IsTurnedTextItem(*item))) {
            AddItemWords(*item, words);
        }
    }
    return words;
}

std::optional<std::size_t> WordAt(std::span<const S_DocumentWord> words, S_PagePoint point) {
    // Where boxes overlap, the lowest index wins.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (Holds(words[i].box, point)) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> WordsIn(std::span<const S_DocumentWord> words, S_PageRect rect) {
    // The overlap test below needs left <= right and top <= bottom, so corners {45, 14} and {25,
    // 12} are first sorted into {25, 12, 45, 14}.
    const S_PageRect r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                       std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const S_PageRect& b = words[i].box;
        if (b.left <= r.right && b.right >= r.left && b.top <= r.bottom && b.bottom >= r.top) {
            found.push_back(i);
        }
    }
    return found;
}

} // namespace Vantrel::QST
