/*
 * Cleans the texts, edges and row numbers of a grid of items, one pass at a time, in place. The
 * passes share no state beyond the item list and rely on its order, comparing an item with its
 * neighbour or with the row seen last. Dollar signs can be handled in two calls: a hiding call
 * deselects the sign and flags the amount, and a later call without hiding reads that flag to
 * restore the sign. Dropping a row deselects its items rather than removing them, so later passes
 * skip them through TakesPart.
 */
#include "writers/sheet/TableGridPasses.h"

#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/GridItemList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace Vantrel::QST {

namespace {

using Item = S_FixedPosSize_TextItem;

bool IsNumberText(const Item& item, NumberConventions conventions) {
    // The classifier takes writable units, so it gets a copy and the item's own text stays
    // untouched.
    std::u16string probe(item.Text());
    std::span<char16_t> units(probe.data(), probe.size());
    return ClassifyNumberText(0, units, static_cast<std::int32_t>(probe.size()), false,
                              conventions) == 1;
}

// Removes the first character with its font id and x position.
void RemoveFirstCharacter(Item& item) {
    // Needs a length of at least 1. The text range is one unit longer than the others because it
    // carries the terminating zero along.
    const auto used = static_cast<std::ptrdiff_t>(item.length);
    std::copy(item.text.begin() + 1, item.text.begin() + used + 1, item.text.begin());
    std::copy(item.fontIds.begin() + 1, item.fontIds.begin() + used, item.fontIds.begin());
    std::copy(item.xPositions.begin() + 1, item.xPositions.begin() + used, item.xPositions.begin());
    --item.length;
    item.text[static_cast<std::size_t>(item.length)] = 0;
}

void SetText(Item& item, std::u16string_view text) {
    // `text` must not view the item's own text, which is cleared here before it is read. All new
    // characters share the old first x position and font id.
    item.length = 0;
    item.text[0] = 0;
    const float x = item.xPositions.empty() ? item.left : item.xPositions[0];
    const std::int32_t font = item.fontIds.empty() ? 0 : item.fontIds[0];
    for (char16_t c : text) {
        item.AppendCharacter(c, font, x);
    }
}

// A "$" item whose sign is all that stands before the end (blanks and "." aside).
bool OnlySignAtEnd(std::u16string_view text) {
    // Needs a text that is not empty; SignBeforeAmount has already made sure of that. " .$"
    // passes, "Fee $" does not.
    return std::all_of(text.begin(), text.end() - 1,
                       [](char16_t c) { return c == u' ' || c == u'.'; });
}

bool SignBeforeAmount(const Item& p, const Item& f) {
    const std::u16string_view text = p.Text();
    if (text.empty() || text.back() != u'$' || f.selected == 0) {
        return false;
    }
    // The middle of the sign's height must lie within the amount's height, and the sign may reach
    // at most 1 into the amount: a right edge of 21 still passes before a left edge of 20.
    const float middle = (p.top + p.baseline) / 2.0F;
    return middle >= f.top && middle <= f.baseline && p.right - 1.0F <= f.left;
}

// Step 2 of the pass without hide: the flagged amount takes a "$" in front.
void PutSignBack(Item& p) {
    // The clone keeps the amount's row and other properties. With a left edge of 20 and a mean
    // glyph width of 5 the sign spans 15 to 19.
    auto sign = p.Clone();
    SetText(*sign, u"$");
    sign->left = p.left - p.meanGlyphWidth;
    sign->right = p.left - 1.0F;
    sign->xPositions[0] = p.left;
    static_cast<void>(MergeTextItems(p, *sign, -1));
}

} // namespace

bool IsLeaderChar(char16_t c) {
    return (c >= u',' && c <= u'.') || c == u'_';
}

int AttachDollarSigns(GridItemList& list,
                      bool hide,
                      bool anyFollower,
                      NumberConventions conventions) {
    int count = 0;
    for (std::size_t k = 0; k < list.items.size(); ++k) {
        Item& p = *list.items[k];
        if (!TakesPart(p)) {
            continue;
        }
        Item* f = k + 1 < list.items.size() ? list.items[k + 1] : nullptr;
        if (f != nullptr && SignBeforeAmount(p, *f) &&
            f->Text().find(u'$') == std::u16string::npos &&
            (anyFollower || IsNumberText(*f, conventions))) {
            // Text before the sign, as in "Fee $", rules out a join. Such an item is deselected
            // only when hiding and when the amount already carries the flag.
            if (!OnlySignAtEnd(p.Text())) {
                if (hide && f->dollarPrefix != 0) {
                    p.selected = 0;
                }
                continue;
            }
            ++count;
            if (hide) {
                p.selected = 0;
                f->dollarPrefix = 1;
                continue;
            }
            // Resetting the text drops blanks and dots around the sign before the amount is added.
            // The amount must be merged before Delete frees it.
            SetText(p, u"$");
            static_cast<void>(MergeTextItems(p, *f, -1));
            list.Delete(k + 1);
            continue;
        }
        // The search for "$" keeps a second call from adding another sign. Signs put back here are
        // not part of the returned count.
        if (!hide && p.dollarPrefix != 0 && p.Text().find(u'$') == std::u16string::npos &&
            p.length > 0) {
            PutSignBack(p);
        }
    }
    return count;
}

void DropLeaderRows(GridItemList& list) {
    std::vector<Item*> items;
    for (Item* item : list.items) {
        if (TakesPart(*item)) {
            items.push_back(item);
        }
    }
    int removed = 0;
    int current = -1;
    bool leaders = false;
    // Walks back from `end` over the items that carry the current, already lowered row number.
    const auto dropRow = [&](std::size_t end) {
        for (std::size_t b = end; b-- > 0 && items[b]->row == current;) {
            items[b]->selected = 0;
        }
    };
    for (std::size_t k = 0; k < items.size();) {
        Item& r = *items[k];
        if (r.row > 0) {
            // The number the row will have once the dropped rows above it are closed up; comparing
            // it with `current` detects a new row.
            const int d = r.row - removed;
            if (current < 0 || d != current) {
                if (leaders) {
                    dropRow(k);
                    leaders = false;
                    ++removed;
                    // The next row takes over the dropped row's number, so `current` steps back to
                    // make it count as new. If row 2 of 3 is dropped, row 3 gives 3 - 1 = 2, which
                    // differs from 1 and starts a row.
                    --current;
                    continue; // look at r again
                }
                // An empty item does not speak against a leader row, so a row of nothing but empty
                // items is dropped too.
                leaders = r.length == 0 || IsLeaderChar(r.text[0]);
                current = d;
            }
        }
        r.row -= removed;
        if (leaders && r.length > 0) {
            const std::u16string_view text = r.Text();
            leaders = std::all_of(text.begin(), text.end(), IsLeaderChar);
        }
        ++k;
    }
    // A row is otherwise judged when the next one begins, so the last row needs its own check.
    if (leaders) {
        dropRow(items.size());
    }
}

void StripLeadingDots(GridItemList& list) {
    for (Item* item : list.items) {
        // Two dots are required, so ".5" keeps its point. Once begun, the loop takes all leading
        // dots, and an item made of dots alone ends with length 0.
        if (!TakesPart(*item) || item->length < 2 || item->text[0] != u'.' ||
            item->text[1] != u'.') {
            continue;
        }
        while (item->length > 0 && item->text[0] == u'.') {
            RemoveFirstCharacter(*item);
        }
    }
}

void ClipRowItemEdges(GridItemList& list) {
    Item* previous = nullptr;
    for (Item* item : list.items) {
        if (!TakesPart(*item)) {
            continue;
        }
        // Only an item that reaches too far is cut: before a left edge of 38, a right edge of 40
        // becomes 37.9 and one of 30 stays.
        if (previous != nullptr && previous->row == item->row &&
            previous->right >= item->left - 0.1F) {
            previous->right = item->left - 0.1F;
        }
        previous = item;
    }
}

void MakeRowsMonotonic(GridItemList& list) {
    int last = -1;
    for (Item* item : list.items) {
        if (!TakesPart(*item) || item->row <= 0 || item->row == last) {
            continue;
        }
        // Later items are compared with the raised number: 1, 3, 2, 5 becomes 1, 3, 4, 5.
        if (item->row < last) {
            item->row = last + 1;
        }
        last = item->row;
    }
}

} // namespace Vantrel::QST
