#include "convert/model/LogicalLineOrder.h"

#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/TextItemArrays.h"
#include "convert/model/UnlinkTextItem.h"
#include "platform/text/Bidi.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

namespace {

using Item = S_FixedPosSize_TextItem;
using Platform::LineDirection;
using Platform::S_LogicalPlace;

bool IsLineText(const Item& item) {
    return item.empty == 0 && item.isGraphic == 0 && item.angle == 0 && item.length > 0 &&
           ArraysHoldLength(item);
}

// A hidden item between two words of a line does not end the line.
bool IsHidden(const Item& item) {
    return item.empty != 0 && item.isGraphic == 0;
}

// Strong left-to-right characters less strong right-to-left ones.
std::int64_t StrongBalance(std::u16string_view text) {
    std::int64_t balance = 0;
    for (const char16_t c : text) {
        balance += Platform::StrongDirection(c);
    }
    return balance;
}

// A paragraph starts with a strong character of its own direction: a left-to-right line with
// its first strong character at the left end, a right-to-left one at the right end. When both
// ends, or neither, fit one direction, most strong characters decide, and on a tie the page's.
LineDirection DirectionOf(std::u16string_view visual, LineDirection pageDirection) {
    const auto strong = [](char16_t c) { return Platform::StrongDirection(c) != 0; };
    const auto first = std::find_if(visual.begin(), visual.end(), strong);
    const auto last = std::find_if(visual.rbegin(), visual.rend(), strong);
    const bool leftStartsLine = first != visual.end() && Platform::StrongDirection(*first) > 0;
    const bool rightStartsLine = last != visual.rend() && Platform::StrongDirection(*last) < 0;
    if (leftStartsLine != rightStartsLine) {
        return leftStartsLine ? LineDirection::LeftToRight : LineDirection::RightToLeft;
    }
    const std::int64_t balance = StrongBalance(visual);
    if (balance != 0) {
        return balance > 0 ? LineDirection::LeftToRight : LineDirection::RightToLeft;
    }
    return pageDirection;
}

// The items of the line that begins with `first` (a line text item), up to and including its
// last line text item, in list order; the item count bounds the walk.
std::vector<Item*> LineFrom(Item* first, std::size_t budget) {
    std::vector<Item*> line{first};
    std::size_t lastText = 0;
    for (Item* item = first->next; item != nullptr && budget > 0; item = item->next, --budget) {
        if (IsLineText(*item) && std::fabs(item->baseline - first->baseline) < 1.0F) {
            line.push_back(item);
            lastText = line.size() - 1;
        } else if (IsHidden(*item)) {
            line.push_back(item);
        } else {
            break;
        }
    }
    line.resize(lastText + 1);
    return line;
}

// The line's text in visual order, its items joined by one blank, and where each item starts.
struct S_VisualLine {
    std::u16string text;
    std::vector<std::size_t> starts;
};

S_VisualLine VisualText(std::span<Item* const> texts) {
    S_VisualLine line;
    for (const Item* item : texts) {
        if (!line.text.empty()) {
            line.text.push_back(u' ');
        }
        line.starts.push_back(line.text.size());
        line.text.append(item->Text());
    }
    return line;
}

// The first and last character of a span taken to the new indices of its characters.
template <typename Span>
void RemapSpan(Span& span,
               std::int32_t Span::*first,
               std::int32_t Span::*last,
               std::int32_t base,
               std::span<const std::int32_t> newIndex) {
    const std::int32_t from = span.*first - base;
    const std::int32_t to = span.*last - base;
    const auto n = static_cast<std::int32_t>(newIndex.size());
    if (from < 0 || to < from || to >= n) {
        return; // a span outside the text: nothing reads it as characters
    }
    std::int32_t low = n;
    std::int32_t high = -1;
    for (std::int32_t i = from; i <= to; ++i) {
        low = std::min(low, newIndex[static_cast<std::size_t>(i)]);
        high = std::max(high, newIndex[static_cast<std::size_t>(i)]);
    }
    span.*first = low + base;
    span.*last = high + base;
}

// Producers record the characters of right-to-left text either as the text holds them or as
// the glyphs show them, mirrored (the glyph "(" for the ")" that closes an Arabic aside). Read
// in logical order, the first kind pairs its brackets and the second closes before it opens:
// then the item's right-to-left brackets are mirrored back.
void MirrorUnpairedBrackets(Item& item, const std::vector<bool>& rightToLeft) {
    const std::size_t n = rightToLeft.size();
    std::int32_t depth = 0;
    bool unpaired = false;
    for (std::size_t k = 0; k < n && !unpaired; ++k) {
        if (!rightToLeft[k]) {
            continue;
        }
        const Platform::BracketType type = Platform::PairedBracketType(item.text[k]);
        depth += type == Platform::BracketType::Open ? 1 : 0;
        if (type == Platform::BracketType::Close) {
            unpaired = depth == 0;
            --depth;
        }
    }
    if (!unpaired) {
        return;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const char32_t mirrored = Platform::MirroredCharacter(item.text[k]);
        if (rightToLeft[k] && mirrored <= 0xFFFF &&
            Platform::PairedBracketType(item.text[k]) != Platform::BracketType::None) {
            item.text[k] = static_cast<char16_t>(mirrored);
        }
    }
}

// Reorders one item's characters by their logical places; returns its first logical place.
std::int32_t ReorderItem(Item& item, std::span<const S_LogicalPlace> places) {
    const auto n = static_cast<std::size_t>(item.length);
    std::vector<std::int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return places[static_cast<std::size_t>(a)].position <
               places[static_cast<std::size_t>(b)].position;
    });
    const std::vector<char16_t> text(item.text.begin(), item.text.begin() + n);
    const std::vector<std::int32_t> fontIds(item.fontIds.begin(), item.fontIds.begin() + n);
    const std::vector<float> xs(item.xPositions.begin(), item.xPositions.begin() + n);
    std::vector<std::int32_t> newIndex(n);
    std::vector<bool> rightToLeft(n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto from = static_cast<std::size_t>(order[k]);
        newIndex[from] = static_cast<std::int32_t>(k);
        item.text[k] = text[from];
        rightToLeft[k] = places[from].rightToLeft;
        item.fontIds[k] = fontIds[from];
        item.xPositions[k] = xs[from];
    }
    MirrorUnpairedBrackets(item, rightToLeft);
    const auto runs = std::min(item.styleRunCount, Item::kMaxStyleRuns);
    for (std::int32_t r = 0; r < runs; ++r) {
        RemapSpan(item.styleRuns[static_cast<std::size_t>(r)], &S_TextItemStyleRun::first,
                  &S_TextItemStyleRun::last, 0, newIndex);
    }
    const auto links = std::min(item.linkCount, Item::kMaxLinks);
    for (std::int32_t l = 0; l < links; ++l) {
        RemapSpan(item.links[static_cast<std::size_t>(l)], &S_TextItemLink::start,
                  &S_TextItemLink::end, 1, newIndex);
    }
    return n == 0 ? 0 : places[static_cast<std::size_t>(order[0])].position;
}

// Relinks the line's text items in the given order into the places text items held; hidden
// items keep theirs.
void Relink(S_FixedPosSize_PageContent& page,
            std::span<Item* const> line,
            std::vector<Item*> texts) {
    Item* const before = line.front()->prev;
    Item* const after = line.back()->next;
    std::vector<Item*> linked(line.begin(), line.end());
    std::size_t next = 0;
    for (Item*& slot : linked) {
        if (IsLineText(*slot)) {
            slot = texts[next++];
        }
    }
    Item* previous = before;
    for (Item* item : linked) {
        (previous != nullptr ? previous->next : page.items) = item;
        item->prev = previous;
        previous = item;
    }
    previous->next = after;
    if (after != nullptr) {
        after->prev = previous;
    }
}

// Whether nothing but the line's own list links lead to the item, so that it may be deleted.
bool FreeToMerge(const S_FixedPosSize_PageContent& page, const Item& item) {
    return &item != page.current && &item != page.lastFinished && item.overlays == 0 &&
           item.overlaid == nullptr;
}

// The merges of one page: the items merged away, unlinked but not yet deleted, with the item
// each looked back to, and what further merging may still copy. A hostile line can hold a
// million touching one-glyph items of alternating sizes, and every merge copies the item it
// grows: the character budget keeps that linear; a real page merges a few items per line.
struct S_PageMerges {
    static constexpr std::int64_t kCharacterBudget = 4'000'000;
    std::int64_t characters = kCharacterBudget;
    std::unordered_map<Item*, Item*> gone;
};

// A right-to-left run is drawn from its right end, so its first glyph can come to the page
// model ahead of the rest of its line and start an item of its own; neighbours that touch
// (as JoinTouchingItems measures it, whatever their sizes) become one item again. `texts` is
// in visual order; merged items leave the line and the list.
void MergeTouching(S_FixedPosSize_PageContent& page,
                   std::vector<Item*>& line,
                   std::vector<Item*>& texts,
                   S_PageMerges& merges) {
    std::vector<Item*> kept;
    for (Item* item : texts) {
        Item* const left = kept.empty() ? nullptr : kept.back();
        const float gap = left != nullptr ? item->left - left->right : 1.0F;
        const std::int64_t cost = left != nullptr ? std::int64_t{left->length} + item->length : 0;
        if (left == nullptr || gap <= -0.4F || gap >= 0.4F || !FreeToMerge(page, *item) ||
            cost > merges.characters) {
            kept.push_back(item);
            continue;
        }
        merges.characters -= cost;
        MergeTextItems(*left, *item, -1);
        Item* const lookBack = item->lookBack;
        UnlinkTextItem(page, *item);
        merges.gone.emplace(item, lookBack);
    }
    if (kept.size() < texts.size()) {
        std::erase_if(line, [&](Item* item) { return merges.gone.contains(item); });
    }
    texts = std::move(kept);
}

// Items that looked back to merged items look back past them; then the merged items go.
void DeleteMerged(S_FixedPosSize_PageContent& page, const S_PageMerges& merges) {
    if (merges.gone.empty()) {
        return;
    }
    std::size_t budget = page.ItemCount();
    for (Item* item = page.items; item != nullptr && budget > 0; item = item->next, --budget) {
        // Each step leaves one merged item behind, so the chain ends within their count.
        for (std::size_t hops = 0; hops <= merges.gone.size(); ++hops) {
            const auto found = merges.gone.find(item->lookBack);
            if (found == merges.gone.end()) {
                break;
            }
            item->lookBack = found->second;
        }
    }
    for (const auto& [item, lookBack] : merges.gone) {
        page.DeleteTextItem(item);
    }
}

void OrderLine(S_FixedPosSize_PageContent& page,
               std::vector<Item*>& line,
               LineDirection pageDirection,
               S_PageMerges& merges) {
    std::vector<Item*> texts;
    for (Item* item : line) {
        if (IsLineText(*item)) {
            texts.push_back(item);
        }
    }
    std::stable_sort(texts.begin(), texts.end(),
                     [](const Item* a, const Item* b) { return a->left < b->left; });
    MergeTouching(page, line, texts, merges);
    const S_VisualLine visual = VisualText(texts);
    const LineDirection direction = DirectionOf(visual.text, pageDirection);
    const std::vector<S_LogicalPlace> places =
        Platform::LogicalOrderOfVisualLine(visual.text, direction);
    for (Item* item : texts) {
        item->rightToLeftLine = direction == LineDirection::RightToLeft ? 1 : 0;
    }
    const bool moved = std::any_of(places.begin(), places.end(), [&](const S_LogicalPlace& p) {
        return p.rightToLeft || p.position != static_cast<std::int32_t>(&p - places.data());
    });
    if (!moved) {
        return;
    }
    std::vector<std::pair<std::int32_t, Item*>> keyed;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::span<const S_LogicalPlace> own(places.data() + visual.starts[k],
                                                  static_cast<std::size_t>(texts[k]->length));
        keyed.emplace_back(ReorderItem(*texts[k], own), texts[k]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        texts[k] = keyed[k].second;
    }
    Relink(page, line, std::move(texts));
}

bool HoldsRightToLeft(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char16_t c) { return Platform::StrongDirection(c) < 0; });
}

} // namespace

void PutLinesInLogicalOrder(S_FixedPosSize_PageContent& pageContent) {
    std::int64_t pageBalance = 0;
    bool rightToLeft = false;
    std::size_t budget = pageContent.ItemCount();
    for (Item* item = pageContent.items; item != nullptr && budget > 0;
         item = item->next, --budget) {
        if (IsLineText(*item)) {
            pageBalance += StrongBalance(item->Text());
            rightToLeft = rightToLeft || HoldsRightToLeft(item->Text());
        }
    }
    if (!rightToLeft) {
        return;
    }
    const LineDirection pageDirection =
        pageBalance < 0 ? LineDirection::RightToLeft : LineDirection::LeftToRight;
    S_PageMerges merges;
    budget = pageContent.ItemCount();
    for (Item* item = pageContent.items; item != nullptr && budget > 0;) {
        if (!IsLineText(*item)) {
            item = item->next;
            --budget;
            continue;
        }
        std::vector<Item*> line = LineFrom(item, budget);
        Item* const after = line.back()->next;
        budget -= std::min(budget, line.size());
        bool holds = false;
        for (const Item* member : line) {
            holds = holds || (IsLineText(*member) && HoldsRightToLeft(member->Text()));
        }
        if (holds) {
            OrderLine(pageContent, line, pageDirection, merges);
        }
        item = after;
    }
    DeleteMerged(pageContent, merges);
}

} // namespace Vantrel::QST
