/*
 * Merges narrow flow columns into their neighbours, in place. Run searches from the left for a
 * column below minColumnWidth, Partner chooses among the neighbours that MayJoin permits, and
 * C_FlowColumns::Join merges the pair. Each join sends the search back to column 0. The caller's
 * columns and items are changed directly, so nothing is returned.
 */
#include "convert/layout/ReduceColumns.h"

#include "convert/layout/C_FlowColumns.h"
#include "convert/layout/FlowItemExtent.h"
#include "convert/layout/S_FlowContext.h"

#include <optional>

namespace Vantrel::QST {

namespace {

class C_ColumnReducer {
  public:
    C_ColumnReducer(const S_FlowContext& context,
                    C_FlowColumns& columns,
                    std::span<S_FixedPosSize_TextItem* const> items,
                    bool usePairs)
        : context(context), columns(columns), items(items), usePairs(usePairs) {}

    void Run();

  private:
    bool RuleBetween(std::int64_t left, std::int64_t right) const;
    bool MayJoin(std::size_t e, std::size_t neighbour) const;
    std::optional<std::size_t> Partner(std::size_t e) const;

    const S_FlowContext& context;
    C_FlowColumns& columns;
    std::span<S_FixedPosSize_TextItem* const> items;
    bool usePairs;
};

// A vertical rule over the block's first or last row strictly between the two x (twips).
bool C_ColumnReducer::RuleBetween(std::int64_t left, std::int64_t right) const {
    if (items.empty()) {
        return false;
    }
    // The items are in list order, so the two ends stand for the first and last rows. A rule that
    // covers only rows in between does not block a join.
    const double firstY = items.front()->baseline;
    const double lastY = items.back()->baseline;
    for (const S_CapturedVRule& rule : context.vRules) {
        const std::int64_t x = Twips(rule.x);
        const bool coversRow =
            Within(firstY, rule.top, rule.bottom) || Within(lastY, rule.top, rule.bottom);
        if (coversRow && left < x && x < right) {
            return true;
        }
    }
    return false;
}

bool C_ColumnReducer::MayJoin(std::size_t e, std::size_t neighbour) const {
    const std::size_t low = std::min(e, neighbour);
    const std::size_t high = std::max(e, neighbour);
    // The width tested is that of the narrow column e: at 60 twips it may join in spite of a
    // heading pair. Tied gets the lower index first, whichever side the neighbour is on.
    if (usePairs && columns[e].Width() >= 61 && columns.Tied(low, high)) {
        return false;
    }
    // The span runs over both columns from outer edge to outer edge, so a rule through either
    // column blocks as well as one in the gap. For 0..3000 and 3200..3600 a rule at 3150 blocks,
    // one at 3600 does not.
    return !RuleBetween(columns[low].left, columns[high].right);
}

// The neighbour a narrow column e joins, or none.
std::optional<std::size_t> C_ColumnReducer::Partner(std::size_t e) const {
    const bool left = e > 0 && MayJoin(e, e - 1);
    const bool right = e + 1 < columns.Count() && MayJoin(e, e + 1);
    if (left && right) {
        const S_FlowColumn& before = columns[e - 1];
        const S_FlowColumn& after = columns[e + 1];
        // Both comparisons are strict, so a tie goes to the right. A column 3200..3600 between
        // 0..3000 and 3700..7000 is 400 wide, so the widths 3000 and 3300 decide and it goes left,
        // although the right gap is smaller.
        const bool towardsLeft = columns[e].Width() >= 100 ? before.Width() < after.Width()
                                                           : columns[e].left - before.right <
                                                                 after.left - columns[e].right;
        return towardsLeft ? e - 1 : e + 1;
    }
    if (left) {
        return e - 1;
    }
    if (right) {
        return e + 1;
    }
    return std::nullopt;
}

void C_ColumnReducer::Run() {
    std::size_t from = 0;
    while (columns.Count() >= 2 && from < columns.Count()) {
        std::size_t e = from;
        while (e < columns.Count() && columns[e].Width() >= context.minColumnWidth) {
            ++e;
        }
        if (e == columns.Count()) {
            return;
        }
        const std::optional<std::size_t> partner = Partner(e);
        if (!partner) {
            from = e + 1; // this one stays; try the next narrow column
            continue;
        }
        columns.Join(e, *partner, items);
        // A join changes a width and the neighbours, so a column passed over earlier may have a
        // partner now.
        from = 0;
    }
}

} // namespace

void ReduceColumns(const S_FlowContext& context,
                   C_FlowColumns& columns,
                   std::span<S_FixedPosSize_TextItem* const> items,
                   bool usePairs) {
    C_ColumnReducer(context, columns, items, usePairs).Run();
}

} // namespace Vantrel::QST
