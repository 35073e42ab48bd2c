/*
 * Keeps the column list, the tied pairs and the items' 1-based flowColumn numbers in step whenever
 * a block's columns change. Insert, Join and Compact build a map from each old index to its new
 * one, change the list, then hand the map to Renumber, which rewrites the items and pairs. The
 * span passed in must hold the block's items once each: an item left out keeps a stale number, and
 * one listed twice would be renumbered twice.
 */
#include "convert/layout/C_FlowColumns.h"

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <numeric>

namespace Vantrel::QST {

bool C_FlowColumns::Insert(std::size_t at,
                           S_FlowColumn column,
                           std::span<S_FixedPosSize_TextItem* const> items) {
    if (columns.size() >= kMaxColumns || at > columns.size()) {
        return false;
    }
    std::vector<std::size_t> newIndex(columns.size());
    std::iota(newIndex.begin(), newIndex.end(), std::size_t{0});
    // Columns from the insertion point on move up by one: with three columns and at = 1 the map is
    // 0, 2, 3, so items numbered 1, 2, 3 become 1, 3, 4.
    for (std::size_t& k : newIndex) {
        k += k >= at ? 1 : 0;
    }
    columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), column);
    Renumber(newIndex, items);
    return true;
}

void C_FlowColumns::Widen(std::size_t k, std::int64_t left, std::int64_t right) {
    S_FlowColumn& column = columns.at(k);
    column.left = std::min(column.left, left);
    column.right = std::max(column.right, right);
}

void C_FlowColumns::Join(std::size_t a,
                         std::size_t b,
                         std::span<S_FixedPosSize_TextItem* const> items) {
    const std::size_t low = std::min(a, b);
    const std::size_t high = std::max(a, b);
    if (high >= columns.size() || low == high) {
        return;
    }
    std::vector<std::size_t> newIndex(columns.size());
    // Columns up to low stay, those up to high fall onto low, and later ones close the gap.
    // Joining 1 and 3 of five columns gives 0, 1, 1, 1, 2.
    for (std::size_t k = 0; k < newIndex.size(); ++k) {
        newIndex[k] = k <= low ? k : (k <= high ? low : k - (high - low));
    }
    // Must run before the erase, while the swallowed columns still exist. The middle ones count
    // too, so the result is the union of all their extents.
    for (std::size_t k = low + 1; k <= high; ++k) {
        Widen(low, columns[k].left, columns[k].right);
    }
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(low + 1),
                  columns.begin() + static_cast<std::ptrdiff_t>(high + 1));
    Renumber(newIndex, items);
}

void C_FlowColumns::Compact(std::span<S_FixedPosSize_TextItem* const> items) {
    std::vector<bool> used(columns.size(), false);
    for (const S_FixedPosSize_TextItem* item : items) {
        // A flowColumn of 0 wraps k to a huge value; the test for at least 1 keeps such unplaced
        // items from marking a column.
        const auto k = static_cast<std::size_t>(item->flowColumn - 1);
        if (item->flowColumn >= 1 && k < used.size()) {
            used[k] = true;
        }
    }
    std::vector<std::size_t> newIndex(columns.size());
    std::vector<S_FlowColumn> kept;
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // An unused column maps to its right neighbour's new place; nothing refers to it.
        newIndex[k] = kept.size();
        if (used[k]) {
            kept.push_back(columns[k]);
        }
    }
    // Pairs of dropped columns must go before Renumber. With column 1 of four unused, the pair (1,
    // 3) would otherwise turn into (1, 2) and tie a column that was never linked. Testing only the
    // second index against the size is enough, as the first is smaller.
    std::erase_if(pairs, [&](const auto& pair) {
        return pair.second >= used.size() || !used[pair.first] || !used[pair.second];
    });
    columns = std::move(kept);
    Renumber(newIndex, items);
}

void C_FlowColumns::AddPair(std::size_t a, std::size_t b) {
    if (a == b || pairs.size() >= kMaxPairs || Tied(a, b)) {
        return;
    }
    // Stored with the smaller index first, which Tied, TiedWithin and the range checks rely on.
    // The maps never reverse the order of columns, so renumbering preserves this.
    pairs.emplace_back(std::min(a, b), std::max(a, b));
}

bool C_FlowColumns::Tied(std::size_t a, std::size_t b) const {
    const std::pair<std::size_t, std::size_t> key{std::min(a, b), std::max(a, b)};
    return std::find(pairs.begin(), pairs.end(), key) != pairs.end();
}

bool C_FlowColumns::TiedWithin(std::size_t first, std::size_t last) const {
    // Both ends must lie inside the range; a pair that reaches out of it does not count.
    return std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) {
        return pair.first >= first && pair.second <= last;
    });
}

void C_FlowColumns::Renumber(const std::vector<std::size_t>& newIndex,
                             std::span<S_FixedPosSize_TextItem* const> items) {
    for (S_FixedPosSize_TextItem* item : items) {
        const auto k = static_cast<std::size_t>(item->flowColumn - 1);
        if (item->flowColumn >= 1 && k < newIndex.size()) {
            item->flowColumn = static_cast<std::int32_t>(newIndex[k] + 1);
        }
    }
    // The map has one entry per old column, so a pair beyond it has to go before the lookup below.
    std::erase_if(pairs, [&](const auto& pair) { return pair.second >= newIndex.size(); });
    for (auto& pair : pairs) {
        pair = {newIndex[pair.first], newIndex[pair.second]};
    }
    // A join can map both ends to the same column, which leaves nothing to keep apart.
    std::erase_if(pairs, [](const auto& pair) { return pair.first == pair.second; });
}

} // namespace Vantrel::QST
