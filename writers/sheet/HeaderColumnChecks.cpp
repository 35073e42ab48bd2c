/*
 * Tests a candidate header row against the items of the rows next to it and against the page's
 * horizontal rules, and corrects the column intervals in place. Each check collects its rows
 * afresh from headerRow, so a check that moves headerRow up changes the rows that any later one
 * sees. Kind 1 marks the header as settled; the grouped number check alone changes columns without
 * setting it.
 */
#include "writers/sheet/HeaderColumnChecks.h"

#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <limits>

namespace Vantrel::QST {

namespace {

// The items of one row that the checks look at, in list order.
std::vector<std::size_t> RowItems(const S_ColumnFinderPage& page, S_Band band, std::int32_t row) {
    // Holds indices into page.items, since the page's own tests, such as Bottom and NumberKind,
    // take an index. A row with no matching item gives an empty list, which the callers accept.
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        if (page.TakesPart(i) && !page.Blank(i) && page.items[i]->row == row &&
            page.InBand(i, band)) {
            found.push_back(i);
        }
    }
    return found;
}

// Column j holds the item, with a tolerance of 1.
bool InColumn(const S_FixedPosSize_TextItem& item, const S_ColumnIntervals& c, std::int32_t j) {
    return c.Left(j) - 1 <= item.left && item.right <= c.Right(j) + 1;
}

bool AnyInColumn(const S_ColumnFinderPage& page,
                 const std::vector<std::size_t>& row,
                 const S_ColumnIntervals& c,
                 std::int32_t j) {
    return std::any_of(row.begin(), row.end(),
                       [&](std::size_t i) { return InColumn(*page.items[i], c, j); });
}

// The left end has no tolerance, the right end may fall 2 short: for items from 72 to 540, a rule
// from 72 to 538 spans the table and one from 73 to 540 does not.
bool SpansTable(const S_CapturedHRule& rule, const S_ScanExtent& extent) {
    return rule.x1 <= extent.smallestLeft && rule.x2 >= extent.largestRight - 2;
}

} // namespace

void ConfirmRuledHeader(const S_ColumnFinderPage& page,
                        S_Band band,
                        const S_ScanExtent& extent,
                        S_HeaderColumns& header) {
    const std::int32_t rules = page.HorizontalLineCount();
    // The header needs one rule above it and one below, so fewer than two can confirm nothing.
    if (rules <= 1) {
        return;
    }
    const std::vector<std::size_t> headerRow = RowItems(page, band, header.headerRow);
    const std::vector<std::size_t> above = RowItems(page, band, header.headerRow - 1);
    const std::vector<std::size_t> below = RowItems(page, band, header.headerRow + 1);
    // y grows downwards. The starting extremes let an empty neighbour row pass: with nothing
    // above, any rule over headerTop fits, and with nothing below, any rule under headerBottom
    // does.
    float headerTop = std::numeric_limits<float>::max();
    float headerBottom = std::numeric_limits<float>::lowest();
    S_ColumnIntervals own;
    for (const std::size_t i : headerRow) {
        headerTop = std::min(headerTop, page.items[i]->top);
        headerBottom = std::max(headerBottom, page.Bottom(i));
        own.Add(page.items[i]->left, page.items[i]->right);
    }
    float aboveBottom = std::numeric_limits<float>::lowest();
    for (const std::size_t i : above) {
        aboveBottom = std::max(aboveBottom, page.Bottom(i));
    }
    float belowTop = std::numeric_limits<float>::max();
    for (const std::size_t i : below) {
        belowTop = std::min(belowTop, page.items[i]->top);
    }
    // A negative ruleIndex starts the search at the first rule.
    for (std::int32_t i = std::max(extent.ruleIndex, 0); i < rules; ++i) {
        const S_CapturedHRule& rule = page.HorizontalLine(i);
        if (!SpansTable(rule, extent)) {
            continue;
        }
        // The first rule across the table decides.
        if (!(rule.y > aboveBottom && rule.y < headerTop) || i + 1 >= rules) {
            return;
        }
        // Only the directly following rule counts, so a shorter rule between the two ends the
        // check. The size test also turns away an empty header row, as no count above is below
        // zero.
        const S_CapturedHRule& next = page.HorizontalLine(i + 1);
        if (!SpansTable(next, extent) || !(next.y > headerBottom && next.y < belowTop) ||
            above.size() >= headerRow.size()) {
            return;
        }
        header.columns = own;
        header.kind = 1;
        return;
    }
}

bool MergeSingleItemHeader(const S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& header) {
    const std::vector<std::size_t> row = RowItems(page, band, header.headerRow);
    if (row.size() != 1) {
        return false;
    }
    S_ColumnIntervals& c = header.columns;
    for (std::int32_t j = 0; j < c.Count(); ++j) {
        if (!InColumn(*page.items[row[0]], c, j)) {
            continue;
        }
        // Column 0 has no left neighbour to join. The first column that holds the item decides,
        // whichever way it goes.
        if (j == 0 || AnyInColumn(page, RowItems(page, band, header.headerRow - 1), c, j)) {
            return false;
        }
        // With the item in column 2 of header row 5, columns 1 and 2 become one and row 4 becomes
        // the header.
        c.MergeWithNext(j - 1);
        --header.headerRow;
        header.kind = 1;
        return true;
    }
    return false;
}

void MergeGroupedNumberColumns(const S_ColumnFinderPage& page,
                               S_Band band,
                               S_HeaderColumns& header) {
    const std::vector<std::size_t> row = RowItems(page, band, header.headerRow);
    const bool grouped = std::any_of(row.begin(), row.end(), [&](std::size_t i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        return IsGroupedNumber(item.Text(), item.length);
    });
    if (!grouped) {
        return;
    }
    S_ColumnIntervals& c = header.columns;
    // Which columns hold a header item (the last column is not looked at).
    std::vector<bool> holds(static_cast<std::size_t>(c.Count()), false);
    for (std::int32_t j = 0; j + 1 < c.Count(); ++j) {
        holds[static_cast<std::size_t>(j)] = AnyInColumn(page, row, c, j);
    }
    for (const std::size_t i : RowItems(page, band, header.headerRow + 1)) {
        if (page.NumberKind(i, page.trailingMinus) != 1) {
            continue;
        }
        const S_FixedPosSize_TextItem& item = *page.items[i];
        for (std::int32_t j = 0; j + 1 < c.Count(); ++j) {
            // With columns 100 to 150 and 160 to 200, a number from 140 to 199 crosses: it starts
            // before 150, ends past 152 and reaches 198. One ending at 190 stops short of the
            // second column's end and joins nothing.
            const bool crosses = item.left < c.Right(j) && item.right > c.Right(j) + 2 &&
                                 item.right >= c.Right(j + 1) - 2;
            const auto k = static_cast<std::size_t>(j);
            if (!crosses || (holds[k] && holds[k + 1])) {
                continue;
            }
            c.MergeWithNext(j);
            // Keeps the flags in step with the columns: the joined column holds a header item if
            // either part did, and the entry after it goes. Leaving the loop here limits each
            // number to one join; later numbers are tested against the joined columns.
            holds[k] = holds[k] || holds[k + 1];
            holds.erase(holds.begin() + static_cast<std::ptrdiff_t>(k + 1));
            break;
        }
    }
}

void RemoveSpanningColumns(const S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& header) {
    S_ColumnIntervals& c = header.columns;
    if (header.pairLaterCount >= c.Count()) {
        header.kind = 1;
        return;
    }
    const std::vector<std::size_t> above = RowItems(page, band, header.headerRow - 1);
    const std::vector<std::size_t> row = RowItems(page, band, header.headerRow);
    std::size_t removed = 0;
    for (std::size_t a = 0; a < above.size(); ++a) {
        const S_FixedPosSize_TextItem& item = *page.items[above[a]];
        std::int32_t j = -1;
        // Finds the first column that the item covers, with a tolerance of 1; -1 means none. The
        // test after it drops that case together with the outer columns, which lack a neighbour on
        // one side.
        for (std::int32_t x = 0; x < c.Count() && j < 0; ++x) {
            if (c.Left(x) > item.left - 1 && c.Right(x) < item.right + 1) {
                j = x;
            }
        }
        if (j <= 0 || j >= c.Count() - 1) {
            continue;
        }
        const float leftEnd = a > 0 ? page.items[above[a - 1]]->right : -1.0F;
        const float rightStart = a + 1 < above.size() ? page.items[above[a + 1]]->left : 10000.0F;
        if (leftEnd < c.Left(j - 1) && rightStart > c.Right(j + 1) &&
            AnyInColumn(page, row, c, j - 1) && AnyInColumn(page, row, c, j + 1)) {
            c.Remove(j);
            ++removed;
        }
    }
    // Settled when each item above removed a column, which is also so when the row above is empty.
    if (above.size() == removed) {
        header.kind = 1;
    }
}

} // namespace Vantrel::QST
