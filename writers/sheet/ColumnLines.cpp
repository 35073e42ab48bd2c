/*
 * Works out the x positions of the lines that open a template's columns. StoreColumnLines starts
 * each line after the first in the middle of the gap between two final columns, walks it right
 * past item ends, and lets SnapToVerticalLine replace the result with a drawn rule.
 * RemoveCloseVerticalLines then works on the stored arrays alone and closes up lines that nearly
 * coincide.
 */
#include "convert/model/ExcelParams.h"
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/ColumnRefinement.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

void SnapToVerticalLine(const S_ColumnFinderPage& page, float from, float to, std::int32_t& x) {
    bool found = false;
    double last = 0;
    for (std::int32_t i = 0; i < page.VerticalLineCount(); ++i) {
        const S_CapturedVRule& rule = page.VerticalLine(i);
        if (rule.x < from || rule.x > to || std::fabs(rule.bottom - rule.top) <= 200) {
            continue;
        }
        // Each rule is compared with the one accepted before it, not with the first: 100, 102 and
        // 104 agree and give 104, while 100 and 103 leave x unchanged.
        if (found && std::fabs(rule.x - last) > 2) {
            return;
        }
        found = true;
        last = rule.x;
    }
    // A NaN would pass the range filter, since its comparisons are false, and converting it to an
    // integer is undefined.
    if (found && std::isfinite(last)) {
        x = static_cast<std::int32_t>(last);
    }
}

void StoreColumnLines(const S_ColumnFinderPage& page,
                      const S_HeaderColumns& header,
                      std::int32_t lastRow,
                      const S_ColumnIntervals& final,
                      ExcelParams& params) {
    const std::int32_t count = std::min(final.Count(), ExcelParams::kMaxVLines);
    params.KVLines = count;
    params.aVLines[0] = 0;
    // Must precede the snapping, which compares neighbouring rules in stored order and takes the
    // last one.
    page.SortVerticalLinesByX();
    const std::int32_t len = header.columns.Count();
    // True when x falls in the first third of a counted item: for one from 100 to 200, between 100
    // and 133. cutsNearEnd covers 167 to 200 in the same way.
    const auto cutsNearStart = [&](std::int32_t x) {
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            const float width = item.right - item.left;
            if (page.Counted(k, header.headerRow, lastRow) && item.left < static_cast<float>(x) &&
                static_cast<float>(x) < item.left + 0.33F * width) {
                return true;
            }
        }
        return false;
    };
    const auto cutsNearEnd = [&](std::int32_t x) {
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            const float width = item.right - item.left;
            if (page.Counted(k, header.headerRow, lastRow) &&
                item.left + 0.67F * width < static_cast<float>(x) &&
                static_cast<float>(x) < item.right) {
                return true;
            }
        }
        return false;
    };
    for (std::int32_t i = 1; i < count; ++i) {
        // Clamped so that the conversion to an integer stays in range; a gap from 90 to 110 gives
        // 100.
        auto x = static_cast<std::int32_t>(
            std::clamp((final.Left(i) + final.Right(i - 1)) / 2, -1.0e6F, 1.0e6F));
        if (i < len) {
            // Steps right only while x cuts an item near its end, cuts none near its start and
            // stays inside the header gap. With an item from 60 to 100, a line at 95 moves to 100,
            // if the header gap reaches that far.
            while (static_cast<float>(x) > header.columns.Right(i - 1) &&
                   static_cast<float>(x) < header.columns.Left(i) - 1 && !cutsNearStart(x) &&
                   cutsNearEnd(x)) {
                ++x;
            }
        }
        // Snapping comes last, so a drawn rule in the gap wins over the walked position. Pages
        // with two vertical lines or fewer are not snapped.
        if (page.VerticalLineCount() > 2) {
            SnapToVerticalLine(page, final.Right(i - 1), final.Left(i), x);
        }
        params.aVLines[static_cast<std::size_t>(i)] = x;
    }
}

void RemoveCloseVerticalLines(ExcelParams& params) {
    std::int32_t count = std::clamp(params.KVLines, 0, ExcelParams::kMaxVLines);
    for (std::int32_t i = 1; i < count;) {
        // Also removes a line left of its predecessor. The index stays after a removal, so the
        // next line meets the same predecessor: 0, 100, 101, 102 becomes 0, 100, 102.
        if (params.aVLines[static_cast<std::size_t>(i)] <=
            params.aVLines[static_cast<std::size_t>(i - 1)] + 1) {
            // Positions and types shift together, so each type stays with its line.
            for (std::int32_t j = i; j + 1 < count; ++j) {
                params.aVLines[static_cast<std::size_t>(j)] =
                    params.aVLines[static_cast<std::size_t>(j + 1)];
                params.aVLineTypes[static_cast<std::size_t>(j)] =
                    params.aVLineTypes[static_cast<std::size_t>(j + 1)];
            }
            --count;
            continue;
        }
        ++i;
    }
    // A negative count is kept as it was; one above kMaxVLines comes back limited.
    if (params.KVLines >= 0) {
        params.KVLines = count;
    }
}

} // namespace Vantrel::QST
