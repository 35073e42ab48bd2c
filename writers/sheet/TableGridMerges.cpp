/*
 * Tidies a grid of text items held in list order with row and column numbers. One pass walks the
 * list row by row and folds a row into the one above when their lines lie close and their items
 * stay clear of each other. The other gathers the extremes of each column and moves items between
 * two neighbours whose extents cross. The row pass works on index ranges, so the items of a row
 * must stand together in the list, and it may free items; the column pass changes nothing but
 * column numbers.
 */
#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/GridItemList.h"
#include "writers/sheet/TableGridPasses.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Vantrel::QST {

namespace {

using Item = S_FixedPosSize_TextItem;

// Items count as overlapping when less than 0.3 of the larger font size separates them. At font
// size 10 the margin is 3: an item ending at 40 collides with one starting at 42, but not with one
// starting at 60.
bool Overlaps(const Item& r, const Item& s) {
    const auto u = static_cast<float>(0.3 * std::max(s.meanFontSize, r.meanFontSize));
    return (r.right + u > s.left && r.left - u < s.right) ||
           (r.left < s.right + u && r.right > s.left - u);
}

bool RowsOverlap(std::span<Item* const> upper, std::span<Item* const> lower) {
    for (const Item* r : lower) {
        for (const Item* s : upper) {
            if (TakesPart(*r) && TakesPart(*s) && Overlaps(*r, *s)) {
                return true;
            }
        }
    }
    return false;
}

// Where `moved` goes in the row: after the last item that takes part and starts at or left of it.
std::size_t InsertPosition(const std::vector<Item*>& row, const Item& moved) {
    // The scan does not stop at the first match, so the last matching item decides. An equal left
    // edge puts `moved` behind, and 0 means that it goes to the front of the row.
    std::size_t position = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (TakesPart(*row[i]) && row[i]->left <= moved.left) {
            position = i + 1;
        }
    }
    return position;
}

// Columns increase strictly left to right along the row.
void RenumberRowColumns(std::vector<Item*>& row) {
    const Item* previous = nullptr;
    for (Item* item : row) {
        if (!TakesPart(*item)) {
            continue;
        }
        // Only a column that fails to rise is changed, and the change carries on to the right: 1,
        // 1, 2 becomes 1, 2, 3, while 1, 1, 5 becomes 1, 2, 5.
        if (previous != nullptr && previous->column >= item->column) {
            item->column = previous->column + 1;
        }
        previous = item;
    }
}

// With a column template, an item moved into a column that the row already holds joins it.
void JoinSameColumns(GridItemList& list, std::vector<Item*>& row, const std::vector<Item*>& moved) {
    for (Item* item : moved) {
        // Partners are sought among the items of the upper row alone; two moved items with the
        // same column do not join each other here.
        const auto same = std::find_if(row.begin(), row.end(), [&](const Item* t) {
            return t != item && TakesPart(*t) && t->column == item->column &&
                   std::find(moved.begin(), moved.end(), t) == moved.end();
        });
        if (same == row.end()) {
            continue;
        }
        Item* joined = *same;
        // The moved item takes in the text and survives. The upper item must leave `row` as well
        // as the list, since the caller steps on by the size of `row` and Delete frees the item.
        static_cast<void>(MergeTextItems(*item, *joined, -1));
        row.erase(same);
        const auto at = std::find(list.items.begin(), list.items.end(), joined);
        list.Delete(static_cast<std::size_t>(at - list.items.begin()));
    }
}

// The end of the row that starts at `first`: items of other rows that do not take part stay
// with it.
std::size_t RowEnd(const std::vector<Item*>& items, std::size_t first) {
    const std::int32_t row = items[first]->row;
    std::size_t end = first + 1;
    while (end < items.size() && (!TakesPart(*items[end]) || items[end]->row == row)) {
        ++end;
    }
    return end;
}

} // namespace

void MergeSplitRows(GridItemList& list, bool templateColumns) {
    std::int32_t lastRow = -1;
    std::size_t first = std::numeric_limits<std::size_t>::max(); // first item of the last row
    for (std::size_t k = 0; k < list.items.size();) {
        Item& p = *list.items[k];
        if (!TakesPart(p) || p.row <= 0 || p.row <= lastRow) {
            ++k;
            continue;
        }
        const std::size_t end = RowEnd(list.items, k);
        // `first` starts at the largest value, so this fails until one row has been recorded.
        if (first < k) {
            const Item& q = *list.items[first];
            const double gap = static_cast<double>(p.rowKey) - q.rowKey;
            const std::span<Item* const> upper(list.items.data() + first, k - first);
            const std::span<Item* const> lower(list.items.data() + k, end - k);
            // The row at the very start of the list never takes another in. At font size 10 the
            // limit is 6: lines at 100 and 105 merge, lines at 100 and 106 do not.
            if (q.rowKey > 0 && first > 0 && gap > 0 && gap < 0.6 * p.meanFontSize &&
                !RowsOverlap(upper, lower)) {
                // Each later row moves up together with the merged one, so no number is left
                // unused: rows 2, 3, 4 become 2, 2, 3.
                for (std::size_t j = k; j < list.items.size(); ++j) {
                    if (TakesPart(*list.items[j])) {
                        --list.items[j]->row;
                    }
                }
                // `upper` and `lower` are views into list.items, which the copy below overwrites,
                // so both rows are copied out first.
                std::vector<Item*> row(upper.begin(), upper.end());
                const std::vector<Item*> moved(lower.begin(), lower.end());
                for (Item* item : moved) {
                    // A moved item can become the first of the row, and the next gap is measured
                    // from that item. Sharing the upper key keeps the measure fixed: after 100 and
                    // 105 merge, a line at 109 is 9 away, not 4.
                    item->rowKey = q.rowKey;
                    row.insert(row.begin() +
                                   static_cast<std::ptrdiff_t>(InsertPosition(row, *item)),
                               item);
                }
                // `row` now holds exactly the items from `first` to `end`, so the reordered row
                // fits its old range. This must come before the joins, which look items up in the
                // list.
                std::copy(row.begin(), row.end(),
                          list.items.begin() + static_cast<std::ptrdiff_t>(first));
                if (templateColumns) {
                    JoinSameColumns(list, row, moved);
                } else {
                    RenumberRowColumns(row);
                }
                // `first` and `lastRow` stay as they are, so the following row is tested against
                // the merged row too.
                k = first + row.size();
                continue;
            }
        }
        first = k;
        lastRow = p.row;
        k = end;
    }
}

void SplitOverlappingColumns(GridItemList& list) {
    constexpr std::size_t kColumns = 250;
    std::array<const Item*, kColumns> leftmost{};
    std::array<const Item*, kColumns> rightmost{};
    std::size_t highest = 0;
    // Leaves out columns that do not fit the arrays, negative left edges and items at most 1 wide,
    // so that slivers do not set a column's extent.
    const auto counts = [](const Item& item) {
        return TakesPart(item) && item.column >= 0 && item.column < static_cast<int>(kColumns) &&
               item.left >= 0 && item.right - item.left > 1.0F;
    };
    for (const Item* item : list.items) {
        if (!counts(*item)) {
            continue;
        }
        const auto c = static_cast<std::size_t>(item->column);
        if (leftmost[c] == nullptr || item->left < leftmost[c]->left) {
            leftmost[c] = item;
        }
        if (rightmost[c] == nullptr || item->right > rightmost[c]->right) {
            rightmost[c] = item;
        }
        highest = std::max(highest, c);
    }
    for (std::size_t k = 1; k < highest;) {
        const std::size_t j = k + 1;
        // Both arrays are filled for the same items, so a non-null `leftmost` entry means that
        // `rightmost` can be read too.
        if (leftmost[k] == nullptr || leftmost[j] == nullptr ||
            rightmost[k]->right <= leftmost[j]->left) {
            ++k;
            continue;
        }
        // A pair is left alone when column k reaches into a column beyond j, or when an earlier
        // column reaches into k; a cut between k and j alone would not part those.
        bool skip = false;
        for (std::size_t m = k + 2; m <= highest && !skip; ++m) {
            skip = leftmost[m] != nullptr && leftmost[m]->left > 0 &&
                   rightmost[k]->right > leftmost[m]->left;
        }
        for (std::size_t m = 1; m < k && !skip; ++m) {
            skip = rightmost[m] != nullptr && rightmost[m]->right > leftmost[k]->left;
        }
        // The free strip between the columns runs from `a` to `b` and narrows as items are met.
        // With 10-40 and 100-130 in column k, and 12-45 and 100-130 in column j, it starts as 40
        // to 100 and ends as 45 to 100. Once `a` passes `b` there is no strip.
        float a = leftmost[k]->right;
        float b = rightmost[j]->left;
        skip = skip || b < a;
        for (std::size_t i = 0; i < list.items.size() && !skip; ++i) {
            const Item& item = *list.items[i];
            if (!counts(item) || item.left <= 0 ||
                (item.column != static_cast<int>(k) && item.column != static_cast<int>(j))) {
                continue;
            }
            if (item.left < a || item.right <= b) {
                a = std::max(a, item.right);
            } else {
                b = std::min(b, item.left);
            }
            skip = a > b;
        }
        if (skip) {
            ++k;
            continue;
        }
        // Keeps a move from putting two items of a row into one column; a row that fills both
        // columns stays unchanged.
        const auto rowHolds = [&](const Item& item, int column) {
            return std::any_of(list.items.begin(), list.items.end(), [&](const Item* other) {
                return other != &item && TakesPart(*other) && other->row == item.row &&
                       other->column == column;
            });
        };
        for (Item* item : list.items) {
            if (!counts(*item)) {
                continue;
            }
            if (item->column == static_cast<int>(j) && item->right <= b &&
                !rowHolds(*item, static_cast<int>(k))) {
                item->column = static_cast<int>(k);
            } else if (item->column == static_cast<int>(k) && item->right > b &&
                       !rowHolds(*item, static_cast<int>(j))) {
                item->column = static_cast<int>(j);
            }
        }
        // The extremes are not gathered again after a move, so column j is not used as the left
        // side of the next pair.
        k += 2;
    }
}

} // namespace Vantrel::QST
