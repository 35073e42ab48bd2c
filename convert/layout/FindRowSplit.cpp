/*
 * Tries each row of a wide enough column as the start of a split and grows sub-columns from there
 * until an item spans two of them or the rows run out. RowsOf gathers the rows, C_SubColumns holds
 * the state of one attempt and FirstSplitRow returns the first start that qualifies. All columns
 * of one call draw on the same placement budget: once it is spent, later columns find nothing, but
 * a row already found is still returned.
 */
#include "convert/layout/FindRowSplit.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/C_FlowColumns.h"
#include "convert/layout/FlowItemExtent.h"
#include "convert/layout/S_FlowContext.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Vantrel::QST {

namespace {

// Searching every start row is quadratic in the rows of a column; a hostile block could make
// that large. Past this many item placements the search gives up (no split).
constexpr std::size_t kMaxPlacements = 200'000;

struct S_Row {
    std::int32_t number = 0;
    std::vector<S_FlowExtent> extents;
};

// The rows of one column after startRow, in row order.
std::vector<S_Row>
RowsOf(std::span<S_FixedPosSize_TextItem* const> items, std::size_t column, std::int32_t startRow) {
    // The map sorts the rows by number and leaves out rows without items, so a position in the
    // result is not a row number. Item columns count from 1 and the column argument from 0.
    std::map<std::int32_t, std::vector<S_FlowExtent>> rows;
    for (const S_FixedPosSize_TextItem* item : items) {
        if (IsAnalysedItem(*item) && item->row > startRow &&
            item->flowColumn == static_cast<std::int32_t>(column + 1)) {
            rows[item->row].push_back(FlowExtentOf(*item));
        }
    }
    std::vector<S_Row> ordered;
    for (auto& [number, extents] : rows) {
        ordered.push_back({number, std::move(extents)});
    }
    return ordered;
}

// Sub-columns grown from one start row on; false once an item spans two of them.
class C_SubColumns {
  public:
    bool Place(const S_FlowExtent& extent) {
        std::vector<std::size_t> hit;
        for (std::size_t k = 0; k < subs.size(); ++k) {
            // Gaps of up to 10 still join: beside a sub-column ending at 5000, an item starting at
            // 5010 extends it and one starting at 5011 opens a new one.
            if (subs[k].left - 10 <= extent.right && extent.x <= subs[k].right + 10) {
                hit.push_back(k);
            }
        }
        // An item near two sub-columns is refused before anything changes. Growing one can
        // therefore not bring it within 10 of another, and the list stays free of overlaps.
        if (hit.size() > 1) {
            return false;
        }
        if (hit.empty()) {
            // Inserting before the first sub-column further right keeps the list sorted by left
            // edge.
            const auto at = std::find_if(subs.begin(), subs.end(),
                                         [&](const S_FlowColumn& s) { return s.left > extent.x; });
            subs.insert(at, S_FlowColumn{extent.x, extent.right});
        } else {
            S_FlowColumn& s = subs[hit[0]];
            s.left = std::min(s.left, extent.x);
            s.right = std::max(s.right, extent.right);
        }
        ++itemCount;
        return true;
    }
    // The item count is a total over the sub-columns, so two of them need at least 9 items
    // together. Items placed before a break count as well.
    [[nodiscard]] bool Qualifies(std::int64_t minWidth) const {
        return subs.size() >= 2 &&
               std::all_of(subs.begin(), subs.end(),
                           [&](const S_FlowColumn& s) { return s.Width() >= minWidth; }) &&
               itemCount > 4 * subs.size();
    }

  private:
    std::vector<S_FlowColumn> subs;
    std::size_t itemCount = 0;
};

std::int32_t
FirstSplitRow(const std::vector<S_Row>& rows, std::int64_t minWidth, std::size_t& budget) {
    for (std::size_t s = 0; s < rows.size(); ++s) {
        C_SubColumns subs;
        std::size_t t = s;
        bool broke = false;
        for (; t < rows.size() && !broke; ++t) {
            for (const S_FlowExtent& extent : rows[t].extents) {
                if (budget == 0) {
                    return -1;
                }
                // Each start row places the later rows anew, so the budget counts placements and
                // not items.
                --budget;
                if (!subs.Place(extent)) {
                    broke = true;
                    break;
                }
            }
        }
        // After a break t is one past the broken row, which is not counted. With s = 0, a break at
        // index 3 leaves t = 4 and carried 3, which is too short; a break at index 4 gives 4 and
        // goes on to Qualifies. Without a break, fewer than 4 rows may still qualify.
        const std::size_t carried = t - s - (broke ? 1 : 0);
        if (broke && carried < 4) {
            continue;
        }
        if (subs.Qualifies(minWidth)) {
            return rows[s].number;
        }
    }
    return -1;
}

bool WideEnoughForTwo(const C_FlowColumns& columns, std::size_t k, std::int64_t minWidth) {
    if (k + 1 < columns.Count()) {
        // With a least width of 1944 the next column must start more than 3908 further right; the
        // last column must be wider than 3888.
        return columns[k + 1].left - columns[k].left > 2 * minWidth + 20;
    }
    return columns[k].Width() > 2 * minWidth;
}

} // namespace

std::int32_t FindRowSplit(const S_FlowContext& context,
                          const C_FlowColumns& columns,
                          std::span<S_FixedPosSize_TextItem* const> items,
                          std::optional<std::size_t> column,
                          std::int32_t startRow) {
    std::int32_t best = -1;
    std::size_t budget = kMaxPlacements;
    for (std::size_t k = 0; k < columns.Count(); ++k) {
        if ((column && *column != k) || !WideEnoughForTwo(columns, k, context.minColumnWidth)) {
            continue;
        }
        const std::int32_t row =
            FirstSplitRow(RowsOf(items, k, startRow), context.minColumnWidth, budget);
        if (row >= 0 && (best < 0 || row < best)) {
            best = row;
        }
    }
    return best;
}

} // namespace Vantrel::QST
