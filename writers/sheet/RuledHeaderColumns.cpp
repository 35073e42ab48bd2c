/*
 * Derives header columns from the horizontal rules drawn near the header and accepts them only if
 * the data rows agree. It measures the vertical range around the header, finds the height at which
 * the most rules lie, and turns the rules there into intervals sorted by left edge. Each data item
 * must then fall to an interval of its own within its row. The header and the ruled result are
 * written only after all checks have passed, so a false result leaves both unchanged.
 */
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/TableColumnDetection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace Vantrel::QST {

bool FindRuledHeaderColumns(const S_ColumnFinderPage& page,
                            std::int32_t lastRow,
                            S_HeaderColumns& header,
                            S_RuledHeader& ruled) {
    const std::int32_t rules = page.HorizontalLineCount();
    if (rules < 2) {
        return false;
    }
    const std::int32_t h = header.headerRow;
    const std::int32_t k = header.kind;
    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
    float y1 = std::numeric_limits<float>::quiet_NaN();
    float y2 = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        // The range includes one row above the header and the first row below it, so rules at the
        // header's outer borders are found as well.
        if (!page.TakesPart(i) || item.row < h - k || item.row > h + 1) {
            continue;
        }
        low = std::min(low, page.Middle(i));
        high = std::max(high, page.Middle(i));
        if (item.row == h && std::isnan(y1)) {
            y1 = static_cast<float>(item.rowKey);
        }
        if (item.row == h - k + 1 && std::isnan(y2)) {
            y2 = static_cast<float>(item.rowKey);
        }
    }
    std::vector<std::pair<double, std::int32_t>> clusters;
    for (std::int32_t i = 0; i < rules; ++i) {
        const double y = page.HorizontalLine(i).y;
        if (y < low || y > high) {
            continue;
        }
        // Rules are compared with the first rule of a cluster, not with a moving average: after
        // one at 200, a rule at 201 joins it and one at 201.5 opens a new cluster.
        auto found = std::find_if(clusters.begin(), clusters.end(),
                                  [&](const auto& c) { return std::fabs(c.first - y) <= 1; });
        if (found == clusters.end()) {
            clusters.emplace_back(y, 1);
        } else {
            ++found->second;
        }
    }
    if (clusters.empty()) {
        return false;
    }
    const auto largest =
        std::max_element(clusters.begin(), clusters.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const double c = largest->first;
    S_ColumnIntervals intervals;
    for (std::int32_t i = 0; i < rules; ++i) {
        const S_CapturedHRule& rule = page.HorizontalLine(i);
        if (std::fabs(rule.y - c) > 2) {
            continue;
        }
        const auto x1 = static_cast<float>(std::min(rule.x1, rule.x2));
        const auto x2 = static_cast<float>(std::max(rule.x1, rule.x2));
        for (std::int32_t j = 0; j < intervals.Count(); ++j) {
            const float l = intervals.Left(j);
            const float r = intervals.Right(j);
            // Any shared point counts as overlap, so a double rule, two lines over the same
            // stretch less than 2 apart, makes the search fail.
            if ((x1 >= l && x1 <= r) || (x2 >= l && x2 <= r) || (x1 <= l && x2 >= r)) {
                return false;
            }
        }
        if (intervals.Count() + 1 >= kMaxColumnIntervals) {
            return false;
        }
        std::int32_t at = 0;
        while (at < intervals.Count() && intervals.Left(at) < x1) {
            ++at;
        }
        intervals.Insert(at, x1, x2);
    }
    // A single interval says nothing about columns; the result is true, but header and ruled stay
    // as they were.
    if (intervals.Count() <= 1) {
        return true;
    }
    std::int32_t row = -1;
    std::vector<bool> hit;
    std::int32_t inRow = 0;
    const auto rowFails = [&] { return inRow > intervals.Count(); };
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (!page.TakesPart(i) || page.Blank(i) || item.row <= h || item.row > lastRow) {
            continue;
        }
        if (item.row != row) {
            if (row >= 0 && rowFails()) {
                return false;
            }
            row = item.row;
            hit.assign(static_cast<std::size_t>(intervals.Count()), false);
            inRow = 0;
        }
        ++inRow;
        bool found = false;
        for (std::int32_t j = 0; j < intervals.Count(); ++j) {
            const float l = intervals.Left(j);
            const float r = intervals.Right(j);
            const float overlap = std::min(r, item.right) - std::max(l, item.left);
            // The overlap must exceed a fifth of the narrower width. For an interval from 100 to
            // 150 and an item from 140 to 180 it is 10 against 0.2 * 40 = 8, which is enough. A
            // second item in the same interval of a row ends the search.
            if (overlap > 0.2F * std::min(r - l, item.right - item.left)) {
                if (hit[static_cast<std::size_t>(j)]) {
                    return false;
                }
                hit[static_cast<std::size_t>(j)] = true;
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    if (row >= 0 && rowFails()) {
        return false;
    }
    ruled.rules = intervals;
    ruled.lineY = static_cast<float>(c);
    header.columns = intervals;
    // With y1 = 200 and c = 206 the header moves one row on and becomes a single row. With y1 =
    // 200, y2 = 188 and c = 194 the row stays and just the kind drops to 1. If a row had no item
    // its value is NaN, the comparison is false and nothing changes.
    if (y1 + 1 < c) {
        ++header.headerRow;
        header.kind = 1;
    } else if (y2 < c) {
        header.kind = 1;
    }
    return true;
}

} // namespace Vantrel::QST
