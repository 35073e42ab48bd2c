/*
 * Joins neighbouring columns that were split although their items overlap horizontally and never
 * share a row. The items of a run are first gathered into a map by column number; the scan then
 * walks the columns from left to right and closes up the numbers after each merge. The map and the
 * items' column fields are changed together, so they agree throughout.
 */
#include "convert/layout/MergeOverlappingColumns.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/GridFinalPasses.h"
#include "convert/layout/ResultRuns.h"
#include "convert/layout/TruncatedCoordinate.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace Vantrel::QST {

namespace {

using Columns = std::map<std::int32_t, std::vector<S_FixedPosSize_TextItem*>>;

// A missing column yields a shared empty list, and the lookup adds no key to the map. That matters
// because the scan skips gaps by looking for the next key present.
const std::vector<S_FixedPosSize_TextItem*>& ItemsOf(const Columns& columns, std::int32_t column) {
    static const std::vector<S_FixedPosSize_TextItem*> kNone;
    const auto found = columns.find(column);
    return found != columns.end() ? found->second : kNone;
}

// Whether column + 1 reaches into column without sharing a row with it.
bool NextColumnOverlaps(const Columns& columns, std::int32_t column) {
    std::int64_t reach = -10000;
    std::set<std::int32_t> rows;
    for (const S_FixedPosSize_TextItem* item : ItemsOf(columns, column)) {
        reach = std::max(reach, TruncatedCoordinate(item->inkEnd));
        rows.insert(item->row);
    }
    bool overlaps = false;
    for (const S_FixedPosSize_TextItem* item : ItemsOf(columns, column + 1)) {
        // One shared row rules the merge out, even if an earlier item already overlapped, since
        // two cells of that row would fall into one column.
        if (rows.count(item->row) != 0) {
            return false;
        }
        overlaps = overlaps || static_cast<double>(item->left) < static_cast<double>(reach);
    }
    return overlaps;
}

// Every item right of `column` moves one column left.
void ShiftLeftAfter(Columns& columns, std::int32_t column) {
    Columns shifted;
    for (auto& [number, items] : columns) {
        // With column 2 given, 3 becomes 2 and 4 becomes 3. The old column 3 is appended behind
        // the items of column 2, because the map is walked in ascending order.
        const std::int32_t target = number > column ? number - 1 : number;
        for (S_FixedPosSize_TextItem* item : items) {
            item->column = target;
        }
        auto& into = shifted[target];
        into.insert(into.end(), items.begin(), items.end());
    }
    columns = std::move(shifted);
}

} // namespace

void MergeOverlappingColumns(S_FixedPosSize_PageContent& pageContent,
                             S_FixedPosSize_TextItem* first,
                             const S_FixedPosSize_TextItem* end) {
    Columns columns;
    S_FixedPosSize_TextItem* item = first;
    // The countdown bounds the walk by the page's item count, so it stops even when the list does
    // not lead to the end item.
    for (std::size_t left = pageContent.ItemCount(); item != end && item != nullptr && left > 0;
         --left) {
        if (IsAnalysedItem(*item)) {
            columns[item->column].push_back(item);
        }
        item = item->next;
    }
    std::int32_t i = 1;
    while (i < pageContent.columnCount) {
        // Nothing can change until the column after i holds items: skip to the next one that does.
        const auto next = columns.upper_bound(i);
        if (next == columns.end() || next->first - 1 >= pageContent.columnCount) {
            return;
        }
        // With i at 2 and the next items in column 5, i jumps to 4, the column just before them.
        i = std::max(i, next->first - 1);
        if (NextColumnOverlaps(columns, i)) {
            ShiftLeftAfter(columns, i);
            // The same i is tested again, because the former column i + 2 now follows it and may
            // overlap the widened column. Each merge lowers the highest column number by one, so
            // the repetition ends.
            continue;
        }
        ++i;
    }
}

void MergeOverlappingColumnsInRuns(S_FixedPosSize_PageContent& pageContent) {
    for (const ResultRun& run : ResultRuns(pageContent, false)) {
        // The run's end is exclusive, hence the item after its last one. Merging changes column
        // numbers and leaves the links between items alone.
        MergeOverlappingColumns(pageContent, run.front(), run.back()->next);
    }
}

} // namespace Vantrel::QST
