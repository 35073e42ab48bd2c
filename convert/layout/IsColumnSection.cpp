/*
 * Judges a block's columns by measuring their items, joining columns and measuring again until a
 * verdict stands. Wide gaps are ruled out first, then narrow columns are joined and the columns
 * reduced, and only then do fill, figures and height count. Judge sees nothing but the statistics
 * and may name a pair to join; IsColumnSection carries the join out. Items are tied to columns by
 * flowColumn, which is one-based: the column at index k owns the items numbered k + 1.
 */
#include "convert/layout/IsColumnSection.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/C_FlowColumns.h"
#include "convert/layout/FlowItemExtent.h"
#include "convert/layout/ReduceColumns.h"
#include "convert/layout/S_FlowContext.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Vantrel::QST {

namespace {

constexpr std::int64_t kMaxColumnGap = 1440; // one inch

// What the items of one column say about it.
struct S_ColumnStats {
    bool readsAsText = false;
    std::size_t rows = 0;
};

S_ColumnStats StatsOf(const S_FlowColumn& column,
                      std::size_t index,
                      std::span<S_FixedPosSize_TextItem* const> items) {
    double total = 0;
    std::size_t count = 0, numbers = 0, wide = 0;
    std::set<std::int32_t> rows;
    const auto width = static_cast<double>(column.Width());
    for (const S_FixedPosSize_TextItem* item : items) {
        if (!IsAnalysedItem(*item) || item->flowColumn != static_cast<std::int32_t>(index + 1)) {
            continue;
        }
        const S_FlowExtent extent = FlowExtentOf(*item);
        const auto itemWidth = static_cast<double>(extent.right - extent.x);
        total += itemWidth;
        ++count;
        rows.insert(item->row);
        numbers += item->isNumber != 0 ? 1 : 0;
        wide += itemWidth >= 0.9 * width ? 1 : 0;
    }
    const auto r = static_cast<double>(rows.size());
    // The item widths must cover 60 percent of the column over its occupied rows: at width 2800
    // and 20 rows that is 33600 of 56000. More than 20 rows lower the bar to 55 percent. A column
    // without items passes, as both sides are zero, and is left to the height test.
    const bool filled = total >= 0.6 * width * r || (total >= 0.55 * width * r && rows.size() > 20);
    const bool fewNumbers = static_cast<double>(numbers) <= 0.7 * static_cast<double>(count);
    // Six items of at least 90 percent of the width are enough by themselves, even if all of them
    // are numbers.
    return {(filled && fewNumbers) || wide > 5, rows.size()};
}

std::vector<S_ColumnStats> StatsOf(const C_FlowColumns& columns,
                                   std::span<S_FixedPosSize_TextItem* const> items) {
    std::vector<S_ColumnStats> stats;
    for (std::size_t k = 0; k < columns.Count(); ++k) {
        stats.push_back(StatsOf(columns[k], k, items));
    }
    return stats;
}

bool GapTooWide(const C_FlowColumns& columns) {
    // Adding to k instead of subtracting from the unsigned count keeps an empty set of columns
    // from wrapping around.
    for (std::size_t k = 0; k + 1 < columns.Count(); ++k) {
        if (columns[k + 1].left - columns[k].right > kMaxColumnGap) {
            return true;
        }
    }
    return false;
}

// Joins narrow columns into a neighbour: the right one, unless the column is last or its left
// neighbour is the narrower.
void JoinNarrowColumns(const S_FlowContext& context,
                       C_FlowColumns& columns,
                       std::span<S_FixedPosSize_TextItem* const> items) {
    while (columns.Count() >= 2) {
        std::size_t e = 0;
        // The search starts over after each join, which changes widths and shifts the indexes of
        // later columns.
        while (e < columns.Count() && columns[e].Width() >= context.minColumnWidth) {
            ++e;
        }
        if (e == columns.Count()) {
            return;
        }
        const bool last = e + 1 == columns.Count();
        // The order of the tests keeps both neighbours in range, and equal widths go right.
        const bool towardsLeft = last || (e > 0 && columns[e - 1].Width() < columns[e + 1].Width());
        columns.Join(e, towardsLeft ? e - 1 : e + 1, items);
    }
}

std::vector<std::size_t> Where(const std::vector<S_ColumnStats>& stats, bool readsAsText) {
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < stats.size(); ++k) {
        if (stats[k].readsAsText == readsAsText) {
            found.push_back(k);
        }
    }
    return found;
}

std::vector<std::size_t> ShortColumns(const std::vector<S_ColumnStats>& stats) {
    std::size_t tallest = 0;
    for (const S_ColumnStats& s : stats) {
        tallest = std::max(tallest, s.rows);
    }
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < stats.size(); ++k) {
        // Against a tallest column of 20 rows, 10 rows are short because they are below 14.
        if (static_cast<double>(stats[k].rows) < 0.7 * static_cast<double>(tallest)) {
            found.push_back(k);
        }
    }
    return found;
}

// The verdict on the columns as they stand, or two columns to join before judging again.
struct S_Judgement {
    std::optional<bool> verdict;
    std::pair<std::size_t, std::size_t> join{0, 0};
};

S_Judgement JoinThen(std::size_t a, std::size_t b) {
    return {std::nullopt, {a, b}};
}

S_Judgement Judge(const std::vector<S_ColumnStats>& stats) {
    const std::size_t n = stats.size();
    const std::vector<std::size_t> notText = Where(stats, false);
    // A lone column that does not read as text, inside three or more, belongs to its right
    // neighbour (a column of figures beside its text).
    if (n > 2 && notText.size() == 1 && notText[0] != n - 1) {
        return JoinThen(notText[0], notText[0] + 1);
    }
    const bool lastOnly = notText.size() == 1 && notText[0] == n - 1;
    // What gets past here is no such column at all, one of two, or the last one alone; two or more
    // settle the answer as no.
    if (!notText.empty() && !(n == 2 && notText.size() == 1) && !lastOnly) {
        return {false};
    }
    const std::vector<std::size_t> shorts = ShortColumns(stats);
    if (n >= 3 && shorts.size() == 1 && shorts[0] != n - 1) {
        return JoinThen(shorts[0], shorts[0] + 1);
    }
    // Only the first two short columns are looked at; if another column lies between them, nothing
    // is joined and the verdict below is no.
    if (n >= 3 && shorts.size() >= 2 && shorts[1] == shorts[0] + 1) {
        return JoinThen(shorts[0], shorts[1]);
    }
    const bool onlyLastShort = shorts.size() == 1 && shorts[0] == n - 1;
    // Two columns pass whatever their heights.
    return {shorts.empty() || n == 2 || onlyLastShort};
}

} // namespace

bool IsColumnSection(const S_FlowContext& context,
                     C_FlowColumns& columns,
                     std::span<S_FixedPosSize_TextItem* const> items) {
    // Checked before anything changes, so this refusal leaves the columns as they came.
    if (GapTooWide(columns)) {
        return false;
    }
    JoinNarrowColumns(context, columns, items);
    if (columns.Count() < 2) {
        return false;
    }
    ReduceColumns(context, columns, items, false);
    // Every join takes a column away, so this ends after at most as many rounds as columns.
    while (columns.Count() >= 2) {
        // Measured anew each round, since a join changes which items a column holds and how wide
        // it is.
        const S_Judgement judgement = Judge(StatsOf(columns, items));
        if (judgement.verdict) {
            return *judgement.verdict;
        }
        columns.Join(judgement.join.first, judgement.join.second, items);
    }
    return false;
}

} // namespace Vantrel::QST
