/*
 * Records the columns of a text block as a section of the page, then relinks the block's items so
 * that the result list runs column by column. AddFlowSection widens the last section or appends a
 * new one; ApplySection numbers its items with the page's current section count, so the section
 * has to be recorded before the items are applied. Stored lefts lie 10 twips before a column's
 * first x, an offset that StoredColumn, Widen and AddFlowSection must keep in step.
 */
#include "convert/layout/FlowSection.h"

#include "convert/layout/C_FlowColumns.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Vantrel::QST {

namespace {

// Values beyond the 32-bit range stop at its limits instead of wrapping.
std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The stored section's column k as first x and right edge, twips.
S_FlowColumn StoredColumn(const S_FixedPosSize_FlowSection& section, std::size_t k) {
    const std::int64_t left = std::int64_t{section.columnLefts.at(k)} + 10;
    return {left, left + section.columnWidths.at(k)};
}

// The count and both sizes are compared first, because StoredColumn's at() throws on an index past
// either vector.
bool LinesUp(const S_FixedPosSize_FlowSection& last, const C_FlowColumns& columns) {
    if (last.columnCount < 0 || static_cast<std::size_t>(last.columnCount) != columns.Count() ||
        last.columnLefts.size() != columns.Count() || last.columnWidths.size() != columns.Count()) {
        return false;
    }
    // Each column must start at least 20 twips after the other set's preceding column ends, tested
    // both ways round. With 100..2100 stored first, a new second column at 1900 fails, as 1880 <
    // 2100; one at 2600 passes this half. Single columns have no pair to test and line up wherever
    // they lie.
    for (std::size_t i = 1; i < columns.Count(); ++i) {
        if (columns[i].left - 20 < StoredColumn(last, i - 1).right ||
            StoredColumn(last, i).left - 20 < columns[i - 1].right) {
            return false;
        }
    }
    return true;
}

// Takes the union of each column pair: 100..2100 with 80..2080 gives 80..2100, stored as left 70
// and width 2020. The unchecked indexing relies on LinesUp having compared the sizes.
void Widen(S_FixedPosSize_FlowSection& last, const C_FlowColumns& columns) {
    for (std::size_t k = 0; k < columns.Count(); ++k) {
        const S_FlowColumn old = StoredColumn(last, k);
        const std::int64_t left = std::min(old.left, columns[k].left);
        const std::int64_t right = std::max(old.right, columns[k].right);
        last.columnLefts[k] = ToInt32(left - 10);
        last.columnWidths[k] = ToInt32(right - left);
    }
}

} // namespace

SectionAdded AddFlowSection(S_FixedPosSize_PageContent& pageContent,
                            const C_FlowColumns& columns,
                            bool joinPrevious) {
    S_FixedPosSize_FlowSection* last = pageContent.Section(pageContent.sectionCount);
    if (joinPrevious && last != nullptr && LinesUp(*last, columns)) {
        Widen(*last, columns);
        return SectionAdded::Joined;
    }
    std::vector<std::int32_t> lefts;
    std::vector<std::int32_t> widths;
    for (const S_FlowColumn& column : columns.All()) {
        lefts.push_back(ToInt32(column.left - 10));
        widths.push_back(ToInt32(column.Width()));
    }
    return pageContent.AddSection(lefts, widths) ? SectionAdded::Added : SectionAdded::TableFull;
}

namespace {

// The items first..last along next; empty when last is not reached (a damaged list).
std::vector<S_FixedPosSize_TextItem*> RangeOf(const S_FixedPosSize_PageContent& pageContent,
                                              S_FixedPosSize_TextItem& first,
                                              const S_FixedPosSize_TextItem& last) {
    std::vector<S_FixedPosSize_TextItem*> range;
    S_FixedPosSize_TextItem* item = &first;
    // The item count caps the walk, so a list linked in a loop that never meets `last` still ends.
    for (std::size_t n = pageContent.ItemCount(); item != nullptr && n > 0; --n) {
        range.push_back(item);
        if (item == &last) {
            return range;
        }
        item = item->next;
    }
    return {};
}

// Empty columns leave no mark, so the section's start goes to the first item found, whichever
// column holds it.
void MarkSection(const std::vector<std::vector<S_FixedPosSize_TextItem*>>& columns,
                 std::int32_t section) {
    constexpr std::int32_t kSectionStart = 1, kColumnStart = 2, kSectionEnd = 3;
    constexpr std::int32_t kSectionEndStartingColumn = 6;
    S_FixedPosSize_TextItem* lastItem = nullptr;
    bool lastStartsColumn = false;
    for (const auto& column : columns) {
        for (std::size_t k = 0; k < column.size(); ++k) {
            S_FixedPosSize_TextItem* item = column[k];
            item->section = section;
            item->flowMark = k == 0 ? (lastItem == nullptr ? kSectionStart : kColumnStart) : 0;
            lastItem = item;
            lastStartsColumn = k == 0;
        }
    }
    if (lastItem != nullptr) {
        // Replaces the mark set in the loop: a section of one item ends up with 6, not 1.
        lastItem->flowMark = lastStartsColumn ? kSectionEndStartingColumn : kSectionEnd;
    }
}

} // namespace

S_ItemRange ApplySection(S_FixedPosSize_PageContent& pageContent,
                         S_FixedPosSize_TextItem& first,
                         S_FixedPosSize_TextItem& last,
                         std::int32_t columnCount) {
    const std::vector<S_FixedPosSize_TextItem*> range = RangeOf(pageContent, first, last);
    if (range.empty() || columnCount < 1) {
        return {&first, &last};
    }
    // Both neighbours are read before relinking, which overwrites first.prev and last.next.
    S_FixedPosSize_TextItem* const before = first.prev;
    S_FixedPosSize_TextItem* const after = last.next;
    std::vector<std::vector<S_FixedPosSize_TextItem*>> columns(
        static_cast<std::size_t>(columnCount));
    for (S_FixedPosSize_TextItem* item : range) {
        const bool inside = item->flowColumn >= 1 && item->flowColumn <= columnCount;
        columns[static_cast<std::size_t>(inside ? item->flowColumn - 1 : 0)].push_back(item);
        // Must happen before the relinking below, while next still gives the old order; the
        // range's last item gets the item after the range, or null.
        item->lookBack = item->next;
    }
    MarkSection(columns, pageContent.sectionCount);
    S_FixedPosSize_TextItem* previous = before;
    for (const auto& column : columns) {
        for (S_FixedPosSize_TextItem* item : column) {
            item->prev = previous;
            (previous != nullptr ? previous->next : pageContent.result) = item;
            previous = item;
        }
    }
    // The range is not empty and every item went into a column, so previous is set here. Its own
    // next may still point to an item now placed earlier, which would close a loop.
    previous->next = after;
    if (after != nullptr) {
        after->prev = previous;
    }
    // The range may now begin with another item than `first`, namely when `first` belongs to a
    // later column and column 1 has items.
    S_FixedPosSize_TextItem* newFirst = before != nullptr ? before->next : pageContent.result;
    return {newFirst, previous};
}

} // namespace Vantrel::QST
