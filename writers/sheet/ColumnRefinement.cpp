#include "writers/sheet/ColumnRefinement.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ExcelParams.h"
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantrel::QST {

namespace {

constexpr float kGrowth = 0.01F;
constexpr float kFarRight = 10000.0F;

float L(const S_ColumnIntervals& c, std::int32_t i) {
    return c.lefts[static_cast<std::size_t>(i)];
}

float R(const S_ColumnIntervals& c, std::int32_t i) {
    return c.rights[static_cast<std::size_t>(i)];
}

float& RightOf(S_ColumnIntervals& c, std::int32_t i) {
    return c.rights[static_cast<std::size_t>(i)];
}

float& LeftOf(S_ColumnIntervals& c, std::int32_t i) {
    return c.lefts[static_cast<std::size_t>(i)];
}

bool Counted(const S_ColumnFinderPage& page, std::size_t i, std::int32_t r1, std::int32_t r2) {
    const S_FixedPosSize_TextItem& item = *page.items[i];
    return page.TakesPart(i) && !page.Blank(i) && item.row >= r1 && item.row <= r2 &&
           !(i < page.acrossColumns.size() && page.acrossColumns[i]);
}

std::int32_t VRuleCount(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    if (page == nullptr || page->RuleTables() == nullptr) {
        return 0;
    }
    return std::clamp(page->vRuleCount, 0, S_CapturedRuleTables::kMaxRules);
}

const S_CapturedVRule& VRule(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                             std::int32_t i) {
    return page->RuleTables()->vRules[static_cast<std::size_t>(i)];
}

// The vertical rules by x (the page's table is sorted in place).
std::vector<double> VerticalLinesByX(const S_ColumnFinderPage& page) {
    std::vector<double> xs;
    for (std::int32_t i = 0; i < VRuleCount(page.page); ++i) {
        xs.push_back(VRule(page.page, i).x);
    }
    std::stable_sort(xs.begin(), xs.end());
    return xs;
}

bool VerticalLineBetween(const S_ColumnFinderPage& page, float a, float b) {
    for (std::int32_t i = 0; i < VRuleCount(page.page); ++i) {
        const double x = VRule(page.page, i).x;
        if (x >= a && x <= b) {
            return true;
        }
    }
    return false;
}

bool StartsWithTotal(std::u16string_view text) {
    static constexpr std::u16string_view kTotal = u"TOTAL";
    if (text.size() < kTotal.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kTotal.size(); ++i) {
        const char16_t c =
            text[i] >= u'a' && text[i] <= u'z' ? static_cast<char16_t>(text[i] - 32) : text[i];
        if (c != kTotal[i]) {
            return false;
        }
    }
    return true;
}

void Insert(S_ColumnIntervals& c, std::int32_t at, float left, float right) {
    c.lefts.insert(c.lefts.begin() + at, left);
    c.rights.insert(c.rights.begin() + at, right);
}

} // namespace

S_ColumnIntervals SweepColumnIntervals(const S_ColumnFinderPage& page,
                                       const S_HeaderColumns& header,
                                       std::int32_t lastRow) {
    S_ColumnIntervals out;
    const std::int32_t r1 = header.headerRow + 1;
    float x = 0;
    while (out.Count() < kMaxColumnIntervals) {
        bool found = false;
        float left = 0;
        float right = 0;
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            if (!Counted(page, i, r1, lastRow)) {
                continue;
            }
            const float l = std::max(page.items[i]->left, 0.0F);
            if (l >= x && (!found || l < left)) {
                found = true;
                left = l;
                right = page.items[i]->right;
            }
        }
        for (std::int32_t j = 0; j < header.columns.Count(); ++j) {
            const float l = std::max(L(header.columns, j), 0.0F);
            if (l >= x && (!found || l < left)) {
                found = true;
                left = l;
                right = R(header.columns, j);
            }
        }
        if (!found) {
            break;
        }
        right = std::max(right, left + kGrowth);
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < page.items.size(); ++i) {
                const S_FixedPosSize_TextItem& item = *page.items[i];
                if (Counted(page, i, r1, lastRow) && item.left >= x && item.left < right &&
                    item.right > right) {
                    right = item.right + kGrowth;
                    changed = true;
                }
            }
            for (std::int32_t j = 0; j < header.columns.Count(); ++j) {
                if (L(header.columns, j) >= x && L(header.columns, j) < right &&
                    R(header.columns, j) > right) {
                    right = R(header.columns, j) + kGrowth;
                    changed = true;
                }
            }
        }
        out.Add(left, right);
        x = right;
    }
    return out;
}

void MergeTotalAndEmptyColumns(S_ColumnFinderPage& page,
                               const S_HeaderColumns& header,
                               std::int32_t lastRow,
                               S_ColumnIntervals& final) {
    const std::int32_t firstRow = header.headerRow - header.kind + 1;
    std::int32_t previousCount = -1;
    std::size_t previousItem = 0;
    for (std::int32_t i = 0; i < final.Count();) {
        std::vector<std::size_t> inside;
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            if (Counted(page, k, firstRow, lastRow) && item.left >= L(final, i) &&
                item.right <= R(final, i)) {
                inside.push_back(k);
            }
        }
        const std::int32_t e = static_cast<std::int32_t>(inside.size());
        bool total = i > 0 && e > 0;
        for (std::size_t n = 0; total && n < inside.size(); ++n) {
            const std::size_t k = inside[n];
            const S_FixedPosSize_TextItem& item = *page.items[k];
            bool followsInRow = false;
            for (std::size_t b = k; b-- > 0;) {
                if (!page.TakesPart(b) || page.Blank(b)) {
                    continue;
                }
                followsInRow =
                    page.items[b]->row == item.row && page.items[b]->right >= L(final, i - 1);
                break;
            }
            total = item.length >= 5 && item.row >= header.headerRow && !followsInRow &&
                    StartsWithTotal(item.Text());
        }
        bool stays = e > 0 && !total;
        bool joined = false;
        if (stays && e == 1 && previousCount == 1 && i > 0) {
            const S_FixedPosSize_TextItem& f = *page.items[previousItem];
            const S_FixedPosSize_TextItem& last = *page.items[inside.back()];
            std::size_t before = inside.back();
            while (before > 0 && (!page.TakesPart(before - 1) || page.Blank(before - 1))) {
                --before;
            }
            const bool adjacent = before > 0 && before - 1 == previousItem;
            for (std::int32_t j = 0; adjacent && j < header.columns.Count(); ++j) {
                const bool leftFits = j == 0 || f.left > R(header.columns, j - 1) + 1;
                const float nextLeft =
                    j + 1 < header.columns.Count() ? L(header.columns, j + 1) : kFarRight;
                const bool rightFits = last.right < nextLeft - 1;
                if (leftFits && rightFits && last.left - f.right <= 1.1 * f.meanFontSize) {
                    joined = true;
                    break;
                }
            }
        }
        if (joined) {
            // The two pieces are one text: the second is left out of the finder from here on.
            page.lineFlag.resize(page.items.size(), false);
            page.lineFlag[inside.back()] = true;
            stays = false;
        }
        previousCount = e;
        previousItem = e > 0 ? inside.back() : 0;
        if (!stays && i > 0) {
            RightOf(final, i - 1) = R(final, i);
            final.Remove(i);
            continue;
        }
        ++i;
    }
}

void MergeRuledColumnPairs(const S_ColumnFinderPage& page,
                           const S_RuledHeader& ruled,
                           std::int32_t lastRow,
                           S_ColumnIntervals& final) {
    const S_ColumnIntervals& rules = ruled.rules;
    for (std::int32_t i = 0; i < rules.Count(); ++i) {
        const float before = i > 0 ? (L(rules, i) - R(rules, i - 1)) / 3 : 1;
        const float after = i + 1 < rules.Count() ? (L(rules, i + 1) - R(rules, i)) / 3 : 1;
        const float spanLeft = L(rules, i) - before;
        const float spanRight = R(rules, i) + after;
        std::vector<std::int32_t> inside;
        for (std::int32_t k = 0; k < final.Count(); ++k) {
            if (L(final, k) >= spanLeft && R(final, k) <= spanRight) {
                inside.push_back(k);
            }
        }
        if (inside.size() != 2 || inside[1] != inside[0] + 1) {
            continue;
        }
        std::vector<std::int32_t> rows;
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            if (!page.TakesPart(k) || page.Blank(k) || item.rowKey < ruled.lineY ||
                item.row > lastRow || item.left < spanLeft || item.right > spanRight) {
                continue;
            }
            if (std::find(rows.begin(), rows.end(), item.row) != rows.end()) {
                return;
            }
            rows.push_back(item.row);
        }
        RightOf(final, inside[0]) = R(final, inside[1]);
        final.Remove(inside[1]);
    }
}

void SplitColumnsAtVerticalLines(const S_ColumnFinderPage& page,
                                 const S_HeaderColumns& header,
                                 S_ColumnIntervals& final) {
    const std::vector<double> lines = VerticalLinesByX(page);
    for (std::int32_t i = 0; i < final.Count(); ++i) {
        const float d = i > 0 ? R(final, i - 1) : -1.0F;
        const float e = i + 1 < final.Count() ? L(final, i + 1) - 1 : kFarRight;
        for (const double lineX : lines) {
            const auto x = static_cast<float>(lineX);
            if (!(d + 4 < x && x < e - 4) || final.Count() >= kMaxColumnIntervals) {
                continue;
            }
            float m = 0;
            float o = -1;
            if (x <= L(final, i) + 3) {
                for (std::int32_t j = 0; j < header.columns.Count(); ++j) {
                    if (L(header.columns, j) >= d && R(header.columns, j) <= x) {
                        m = d <= 0 ? L(header.columns, j) : d + 1;
                        o = x - 1;
                        break;
                    }
                }
            } else if (x < R(final, i) - 7) {
                m = L(final, i);
                o = x - 1;
            } else {
                for (std::int32_t j = 0; j < header.columns.Count(); ++j) {
                    if (L(header.columns, j) >= x && R(header.columns, j) <= e) {
                        m = x;
                        o = e - 1;
                        break;
                    }
                }
            }
            if (o > 0 && o + 1 < R(final, i)) {
                Insert(final, i, m, o);
                LeftOf(final, i + 1) = o + 1;
                break;
            }
        }
    }
}

void PlaceBoundariesInGaps(const S_ColumnFinderPage& page,
                           std::int32_t a,
                           std::int32_t e,
                           std::int32_t r1,
                           std::int32_t r2,
                           S_ColumnIntervals& final) {
    e = std::min(e, final.Count() - 1);
    double total = 0;
    for (std::int32_t i = a; i < e && i + 1 < final.Count(); ++i) {
        total += L(final, i + 1) - R(final, i);
    }
    const double step = total > 300 ? total / 100 : 3;
    for (std::int32_t gap = a; gap < e; ++gap) {
        const double end = L(final, gap + 1);
        std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
        double f = 0;
        double g = -1;
        std::int32_t candidates = 0;
        for (double x = R(final, gap) + 2; x < end - 1 && candidates < 100;
             x += step, ++candidates) {
            std::int32_t crossing = 0;
            for (std::size_t k = 0; k < page.items.size(); ++k) {
                if (Counted(page, k, r1, r2) && page.items[k]->left <= x &&
                    page.items[k]->right >= x) {
                    ++crossing;
                }
            }
            if (crossing < lowest) {
                lowest = crossing;
                f = g = x;
            } else if (crossing == lowest) {
                g = x;
            }
        }
        if (g > R(final, gap)) {
            const double d = std::min((f + g) / 2, end - 5);
            RightOf(final, gap) =
                static_cast<float>(std::max(d - 5, static_cast<double>(R(final, gap))));
            if (R(final, gap) < d - 4) {
                LeftOf(final, gap + 1) = static_cast<float>(std::min(end, d + 5));
            }
        }
    }
}

bool RefineColumnsAndAssign(const S_ColumnFinderPage& page,
                            S_HeaderColumns& header,
                            std::int32_t lastRow,
                            S_ColumnIntervals& final) {
    const std::int32_t firstRow = header.headerRow - header.kind + 1;
    bool previousHeaderOnly = false;
    bool previousHadItems = false;
    for (std::int32_t column = 0; column < final.Count();) {
        const float left = L(final, column);
        const float right = R(final, column);
        // Items of the column by row.
        std::int32_t most = 0;
        std::int32_t fullestRow = -1;
        std::int32_t headerItems = 0;
        std::int32_t aboveHeader = 0;
        std::int32_t all = 0;
        std::int32_t dataItems = 0;
        std::int32_t aboveRowItem = -1;
        float smallestDataLeft = std::numeric_limits<float>::max();
        float smallestDataRight = std::numeric_limits<float>::max();
        std::vector<std::size_t> rowItems;
        std::int32_t row = -1;
        const auto finishRow = [&] {
            const auto count = static_cast<std::int32_t>(rowItems.size());
            if (row <= header.headerRow || count <= most) {
                return;
            }
            S_ColumnIntervals set;
            for (std::size_t k : rowItems) {
                set.Add(page.items[k]->left, page.items[k]->right);
            }
            if (count == 1 || PassesColumnGapTest(page, 0, set, row, 4, S_Band{}, 0.15)) {
                most = count;
                fullestRow = row;
            }
        };
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            if (!Counted(page, k, firstRow, lastRow) ||
                !(item.left > left - 2 && item.left <= right)) {
                continue;
            }
            if (item.row != row) {
                finishRow();
                row = item.row;
                rowItems.clear();
            }
            rowItems.push_back(k);
            ++all;
            if (item.row > header.headerRow) {
                ++dataItems;
                smallestDataLeft = std::min(smallestDataLeft, item.left);
                smallestDataRight = std::min(smallestDataRight, item.right);
            } else {
                ++headerItems;
                if (item.row == header.headerRow - 1) {
                    ++aboveHeader;
                    aboveRowItem = item.row;
                }
            }
        }
        finishRow();
        // Header columns inside it or in the free space around it.
        std::vector<std::int32_t> headers;
        for (std::int32_t j = 0; j < header.columns.Count(); ++j) {
            const bool inside = L(header.columns, j) > left - 2 && R(header.columns, j) <= right;
            const bool free =
                (column == 0 || L(header.columns, j) > R(final, column - 1)) &&
                (column + 1 == final.Count() || R(header.columns, j) < L(final, column + 1));
            if (inside || free) {
                headers.push_back(j);
            }
        }
        const auto q = static_cast<std::int32_t>(headers.size());
        std::int32_t s = std::max(most, q);
        if (q == 2 && most == 1) {
            const std::int32_t j = headers[0];
            const float weighted = 0.3F * L(header.columns, j) + 0.7F * R(header.columns, j);
            const float middle = (L(header.columns, j + 1) + R(header.columns, j + 1)) / 2;
            if (weighted > smallestDataLeft && middle < smallestDataRight) {
                RightOf(header.columns, j) = R(header.columns, j + 1);
                header.columns.Remove(j + 1);
                s = 1;
            } else {
                s = 2;
            }
        }
        if (final.Count() - 1 + s > kMaxColumnIntervals) {
            return false;
        }
        if (s > 1) {
            S_ColumnIntervals subs;
            if (most < q) {
                for (std::int32_t n = 0; n < s; ++n) {
                    const std::int32_t j = headers[static_cast<std::size_t>(n)];
                    subs.Add(n == 0 ? left : L(header.columns, j),
                             n + 1 == s ? right : R(header.columns, j));
                }
            } else {
                for (std::size_t k = 0; k < page.items.size(); ++k) {
                    const S_FixedPosSize_TextItem& item = *page.items[k];
                    if (Counted(page, k, firstRow, lastRow) && item.row == fullestRow &&
                        item.left > left - 2 && item.left <= right) {
                        subs.Add(subs.Count() == 0 ? std::min(left, item.left) : item.left,
                                 item.right);
                    }
                }
                if (subs.Count() == 0) {
                    subs.Add(left, right);
                }
                subs.rights.back() = right;
                s = subs.Count();
            }
            final.Remove(column);
            for (std::int32_t n = 0; n < s; ++n) {
                Insert(final, column + n, L(subs, n), R(subs, n));
            }
            PlaceBoundariesInGaps(page, column, column + s - 1, header.headerRow + 1, lastRow,
                                  final);
            column += s;
            previousHeaderOnly = false;
            previousHadItems = true;
            continue;
        }
        const bool ruledBetween =
            column > 0 && VerticalLineBetween(page, R(final, column - 1), left);
        const bool mergeLeft =
            column > 0 && !ruledBetween &&
            ((q == 0 && previousHeaderOnly) || (header.kind == 2 && previousHadItems && all == 1 &&
                                                aboveRowItem >= 0 && aboveHeader == 1));
        const bool headerOnly = all > 0 && dataItems == 0;
        if (mergeLeft) {
            RightOf(final, column - 1) = right;
            final.Remove(column);
            continue;
        }
        if (q == 1 && all == 1 && aboveHeader == 1 &&
            header.pairEarlierCount < header.pairLaterCount) {
            final.Remove(column);
            header.columns.Remove(headers[0]);
            continue;
        }
        previousHeaderOnly = headerOnly;
        previousHadItems = all > 0;
        ++column;
    }
    for (std::int32_t j = 0; j + 1 < final.Count(); ++j) {
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            if (Counted(page, k, firstRow, lastRow) && item.left >= L(final, j) &&
                item.right <= L(final, j + 1) - 5) {
                RightOf(final, j) = std::max(R(final, j), item.right);
            }
        }
    }
    return true;
}

void SnapToVerticalLine(const S_ColumnFinderPage& page, float from, float to, std::int32_t& x) {
    bool found = false;
    double last = 0;
    for (std::int32_t i = 0; i < VRuleCount(page.page); ++i) {
        const S_CapturedVRule& rule = VRule(page.page, i);
        if (rule.x < from || rule.x > to || std::fabs(rule.bottom - rule.top) <= 200) {
            continue;
        }
        if (found && std::fabs(rule.x - last) > 2) {
            return;
        }
        found = true;
        last = rule.x;
    }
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
    const std::int32_t len = header.columns.Count();
    const auto cutsNearStart = [&](std::int32_t x) {
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            const float width = item.right - item.left;
            if (Counted(page, k, header.headerRow, lastRow) && item.left < x &&
                x < item.left + 0.33F * width) {
                return true;
            }
        }
        return false;
    };
    const auto cutsNearEnd = [&](std::int32_t x) {
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            const float width = item.right - item.left;
            if (Counted(page, k, header.headerRow, lastRow) && item.left + 0.67F * width < x &&
                x < item.right) {
                return true;
            }
        }
        return false;
    };
    for (std::int32_t i = 1; i < count; ++i) {
        auto x = static_cast<std::int32_t>(
            std::clamp((L(final, i) + R(final, i - 1)) / 2, -1.0e6F, 1.0e6F));
        if (i < len) {
            while (x > R(header.columns, i - 1) && x < L(header.columns, i) - 1 &&
                   !cutsNearStart(x) && cutsNearEnd(x)) {
                ++x;
            }
        }
        if (VRuleCount(page.page) > 2) {
            SnapToVerticalLine(page, R(final, i - 1), L(final, i), x);
        }
        params.aVLines[static_cast<std::size_t>(i)] = x;
    }
}

void RemoveCloseVerticalLines(ExcelParams& params) {
    std::int32_t count = std::clamp(params.KVLines, 0, ExcelParams::kMaxVLines);
    for (std::int32_t i = 1; i < count;) {
        if (params.aVLines[static_cast<std::size_t>(i)] <=
            params.aVLines[static_cast<std::size_t>(i - 1)] + 1) {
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
    if (params.KVLines >= 0) {
        params.KVLines = count;
    }
}

} // namespace Vantrel::QST
