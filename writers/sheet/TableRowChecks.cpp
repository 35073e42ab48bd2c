/*
 * Row and column checks on the items of a page, used around finding table columns. They judge
 * whether a set of column intervals is spaced widely enough, flag items that stretch over a whole
 * column, and work out the last table row and the greatest top edge. All rely on the page's
 * TakesPart filter, and the row checks also on the items being listed by row. Only the flagging
 * changes the page; the others just read it.
 */
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/TableColumnDetection.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

bool PassesColumnGapTest(const S_ColumnFinderPage& page,
                         std::size_t fromItem,
                         const S_ColumnIntervals& set,
                         std::int32_t row,
                         std::int32_t rowsBack,
                         S_Band band,
                         double ratio) {
    const std::int32_t n = set.Count();
    double widths = 0;
    double gaps = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        widths += set.Right(i) - set.Left(i);
        if (i + 1 < n) {
            gaps += set.Left(i + 1) - set.Right(i);
        }
    }
    // Intervals 0-40 and 60-100 have widths of 80 and a gap of 20, so they pass at a ratio of
    // 0.25. An empty set passes as well, since 0 >= 0.
    if (gaps >= ratio * widths) {
        return true;
    }
    std::int32_t scanRow = -1;
    double itemWidths = 0;
    double itemGaps = 0;
    std::int32_t fits = 0;
    float lastRight = 0;
    bool first = true;
    // Looking back needs items before `fromItem`, so the scan then starts at the front and skips
    // rows that are too early. `row` itself is left out.
    const std::size_t start = rowsBack > 0 ? 0 : fromItem;
    for (std::size_t i = start; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (!page.TakesPart(i) || page.Blank(i) || !page.InBand(i, band)) {
            continue;
        }
        if (item.row < row - rowsBack || item.row == row) {
            continue;
        }
        if (item.row != scanRow) {
            // A finished row is judged when the first item of another row comes up. It supports
            // the columns through wide gaps or through enough items lying inside single intervals:
            // at least 2 for up to three columns, 4 for five.
            if (scanRow >= 0 && (itemGaps > ratio * itemWidths || fits > (n < 3 ? 1 : n - 2))) {
                return true;
            }
            // This comes after the judgement above, so the last row within five rows of `row`
            // still counts.
            if (item.row > row + 5) {
                return false;
            }
            scanRow = item.row;
            itemWidths = itemGaps = 0;
            fits = 0;
            first = true;
        }
        itemWidths += item.right - item.left;
        if (!first) {
            itemGaps += item.left - lastRight;
        }
        first = false;
        lastRight = item.right;
        for (std::int32_t j = 0; j < n; ++j) {
            if (item.left >= set.Left(j) && item.right <= set.Right(j)) {
                ++fits;
            }
        }
    }
    return false;
}

void MarkItemsAcrossColumns(S_ColumnFinderPage& page, const S_HeaderColumns& header) {
    // Clears earlier marks, so the early return below leaves every item unmarked.
    page.acrossColumns.assign(page.items.size(), false);
    const std::int32_t len = header.columns.Count();
    if (len < header.maxRowIntervals) {
        return;
    }
    for (std::size_t k = 0; k < page.items.size(); ++k) {
        const S_FixedPosSize_TextItem& item = *page.items[k];
        if (!page.TakesPart(k) || item.row <= header.headerRow) {
            continue;
        }
        for (std::int32_t i = 0; i + 2 < len; ++i) {
            // Touching columns i and i + 2 means covering the one between. With columns 0-30,
            // 40-70 and 80-110, an item at 20-90 is marked and one at 20-75 is not. Fewer than
            // three columns mark nothing.
            if (header.columns.Right(i) > item.left && header.columns.Left(i + 2) < item.right) {
                page.acrossColumns[k] = true;
                break;
            }
        }
    }
}

std::int32_t FindLastTableRow(const S_ColumnFinderPage& page, S_Band band) {
    std::int32_t last = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        if (page.TakesPart(i) && page.InBand(i, band)) {
            // The last matching item in list order decides, not the highest number. If none
            // matches, `last` stays 0 and the result is negative.
            last = page.items[i]->row;
        }
    }
    const bool toBottom = band.Whole() || (page.page != nullptr &&
                                           band.bottom == static_cast<float>(page.page->height));
    // A page label is looked for only when the band reaches the page's bottom edge. With `last` at
    // 20 the result is 19, or 18 when an item of row 19 contains "Page"; the match also hits
    // longer words such as "pages".
    if (toBottom) {
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            const S_FixedPosSize_TextItem& item = *page.items[i];
            if (item.row != last - 1 || !page.TakesPart(i)) {
                continue;
            }
            const std::u16string_view text = item.Text();
            if (text.find(u"page") != std::u16string_view::npos ||
                text.find(u"Page") != std::u16string_view::npos ||
                text.find(u"PAGE") != std::u16string_view::npos) {
                return last - 2;
            }
        }
    }
    return last - 1;
}

std::int32_t MaxItemTop(const S_ColumnFinderPage& page) {
    std::int32_t top = -1;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        // Converting a float outside the integer's range is undefined, so infinities and NaN are
        // skipped and the rest is clamped first. The fraction is cut off, and -1 is returned when
        // no item qualifies.
        if (page.TakesPart(i) && std::isfinite(page.items[i]->top)) {
            top = std::max(
                top, static_cast<std::int32_t>(std::clamp(page.items[i]->top, -1.0F, 1.0e9F)));
        }
    }
    return top;
}

} // namespace Vantrel::QST
