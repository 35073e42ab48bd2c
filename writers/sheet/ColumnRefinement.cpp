#include "writers/sheet/ColumnRefinement.h"

#include "convert/model/MergeTextItems.h"
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Vantrel::QST {

namespace {

constexpr float kGrowth = 0.01F;
constexpr float kFarRight = 10000.0F;
constexpr std::int32_t kFirstRow = 1;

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

// The counted items of rows r1..r2 that lie wholly inside final column i, in list order.
std::vector<std::size_t> ItemsInside(const S_ColumnFinderPage& page,
                                     const S_ColumnIntervals& final,
                                     std::int32_t i,
                                     std::int32_t r1,
                                     std::int32_t r2) {
    std::vector<std::size_t> inside;
    for (std::size_t k = 0; k < page.items.size(); ++k) {
        const S_FixedPosSize_TextItem& item = *page.items[k];
        if (page.Counted(k, r1, r2) && item.left >= final.Left(i) && item.right <= final.Right(i)) {
            inside.push_back(k);
        }
    }
    return inside;
}

// The item before `k` in the list that takes part and is no blank.
std::optional<std::size_t> ItemBefore(const S_ColumnFinderPage& page, std::size_t k) {
    for (std::size_t b = k; b-- > 0;) {
        if (page.TakesPart(b) && !page.Blank(b)) {
            return b;
        }
    }
    return std::nullopt;
}

// Column i holds total labels only: five characters or more that begin with "total" in any
// letter case, from the header row on, none continuing an item of its row that reaches into
// the column before.
bool IsTotalColumn(const S_ColumnFinderPage& page,
                   const S_HeaderColumns& header,
                   const S_ColumnIntervals& final,
                   std::int32_t i,
                   const std::vector<std::size_t>& inside) {
    if (i == 0 || inside.empty()) {
        return false;
    }
    return std::all_of(inside.begin(), inside.end(), [&](std::size_t k) {
        const S_FixedPosSize_TextItem& item = *page.items[k];
        const std::optional<std::size_t> before = ItemBefore(page, k);
        const bool follows = before && page.items[*before]->row == item.row &&
                             page.items[*before]->right >= final.Left(i - 1);
        return item.length >= 5 && item.row >= header.headerRow && !follows &&
               StartsWithTotal(item.Text());
    });
}

// The single item `last` of a column continues `f`, the single item of the column before:
// they follow each other in the list, fit between the neighbours of some header column and lie
// no more than 1.1 font sizes apart.
bool ContinuesSingleItem(const S_ColumnFinderPage& page,
                         const S_HeaderColumns& header,
                         std::size_t f,
                         std::size_t last) {
    if (ItemBefore(page, last) != f) {
        return false;
    }
    const S_FixedPosSize_TextItem& first = *page.items[f];
    const S_FixedPosSize_TextItem& second = *page.items[last];
    if (second.left - first.right > 1.1 * first.meanFontSize) {
        return false;
    }
    const S_ColumnIntervals& h = header.columns;
    for (std::int32_t j = 0; j < h.Count(); ++j) {
        const bool leftFits = j == 0 || first.left > h.Right(j - 1) + 1;
        const bool rightFits = second.right < (j + 1 < h.Count() ? h.Left(j + 1) - 1 : kFarRight);
        if (leftFits && rightFits) {
            return true;
        }
    }
    return false;
}

// The start of the next swept interval at or after x: the smallest left among the data items
// (which win a tie) and the header columns, with its right.
std::optional<std::pair<float, float>> NextStart(const S_ColumnFinderPage& page,
                                                 const S_HeaderColumns& header,
                                                 std::int32_t lastRow,
                                                 float x) {
    std::optional<std::pair<float, float>> start;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        if (!page.Counted(i, header.headerRow + 1, lastRow)) {
            continue;
        }
        const float l = std::max(page.items[i]->left, 0.0F);
        if (l >= x && (!start || l < start->first)) {
            start = std::pair{l, page.items[i]->right};
        }
    }
    for (std::int32_t j = 0; j < header.columns.Count(); ++j) {
        const float l = std::max(header.columns.Left(j), 0.0F);
        if (l >= x && (!start || l < start->first)) {
            start = std::pair{l, header.columns.Right(j)};
        }
    }
    return start;
}

} // namespace

S_ColumnIntervals SweepColumnIntervals(const S_ColumnFinderPage& page,
                                       const S_HeaderColumns& header,
                                       std::int32_t lastRow) {
    S_ColumnIntervals out;
    const std::int32_t r1 = header.headerRow + 1;
    float x = 0;
    while (out.Count() < kMaxColumnIntervals) {
        const auto start = NextStart(page, header, lastRow, x);
        if (!start) {
            break;
        }
        const float left = start->first;
        // An interval always moves the sweep on, also for an item without width.
        float right = std::max(start->second, left + kGrowth);
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < page.items.size(); ++i) {
                const S_FixedPosSize_TextItem& item = *page.items[i];
                if (page.Counted(i, r1, lastRow) && item.left >= x && item.left < right &&
                    item.right > right) {
                    right = item.right + kGrowth;
                    changed = true;
                }
            }
            for (std::int32_t j = 0; j < header.columns.Count(); ++j) {
                if (header.columns.Left(j) >= x && header.columns.Left(j) < right &&
                    header.columns.Right(j) > right) {
                    right = header.columns.Right(j) + kGrowth;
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
    for (std::int32_t i = 0; i < final.Count();) {
        const std::vector<std::size_t> inside = ItemsInside(page, final, i, firstRow, lastRow);
        bool stays = !inside.empty() && !IsTotalColumn(page, header, final, i, inside);
        std::optional<std::pair<std::size_t, std::size_t>> joined;
        if (stays && inside.size() == 1 && i > 0) {
            const std::vector<std::size_t> before =
                ItemsInside(page, final, i - 1, firstRow, lastRow);
            if (before.size() == 1 && ContinuesSingleItem(page, header, before[0], inside[0])) {
                joined = std::pair{before[0], inside[0]};
                stays = false;
            }
        }
        if (stays || i == 0) {
            ++i;
            continue;
        }
        final.MergeWithNext(i - 1);
        if (joined) {
            // The two pieces are one text; the second is emptied for its list's owner to free.
            S_FixedPosSize_TextItem& last = *page.items[joined->second];
            static_cast<void>(MergeTextItems(*page.items[joined->first], last, -1));
            last.empty = 1;
            last.length = 0;
            last.selected = 0;
        }
    }
}

void MergeRuledColumnPairs(const S_ColumnFinderPage& page,
                           const S_RuledHeader& ruled,
                           std::int32_t lastRow,
                           S_ColumnIntervals& final) {
    const S_ColumnIntervals& rules = ruled.rules;
    for (std::int32_t i = 0; i < rules.Count(); ++i) {
        const float before = i > 0 ? (rules.Left(i) - rules.Right(i - 1)) / 3 : 1;
        const float after = i + 1 < rules.Count() ? (rules.Left(i + 1) - rules.Right(i)) / 3 : 1;
        const float spanLeft = rules.Left(i) - before;
        const float spanRight = rules.Right(i) + after;
        std::vector<std::int32_t> inside;
        for (std::int32_t k = 0; k < final.Count(); ++k) {
            if (final.Left(k) >= spanLeft && final.Right(k) <= spanRight) {
                inside.push_back(k);
            }
        }
        if (inside.size() != 2) {
            continue;
        }
        std::vector<std::int32_t> rows;
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            if (!page.Counted(k, kFirstRow, lastRow) ||
                static_cast<float>(item.rowKey) < ruled.lineY || item.left < spanLeft ||
                item.right > spanRight) {
                continue;
            }
            if (std::find(rows.begin(), rows.end(), item.row) != rows.end()) {
                return;
            }
            rows.push_back(item.row);
        }
        final.MergeWithNext(inside[0]);
    }
}

void SplitColumnsAtVerticalLines(const S_ColumnFinderPage& page,
                                 const S_HeaderColumns& header,
                                 S_ColumnIntervals& final) {
    page.SortVerticalLinesByX();
    const S_ColumnIntervals& h = header.columns;
    // The first header column inside [from, to].
    const auto headerBetween = [&](float from, float to) -> std::optional<std::int32_t> {
        for (std::int32_t j = 0; j < h.Count(); ++j) {
            if (h.Left(j) >= from && h.Right(j) <= to) {
                return j;
            }
        }
        return std::nullopt;
    };
    for (std::int32_t i = 0; i < final.Count() && final.Count() < kMaxColumnIntervals; ++i) {
        const float d = i > 0 ? final.Right(i - 1) : -1.0F;
        const float e = i + 1 < final.Count() ? final.Left(i + 1) - 1 : kFarRight;
        for (std::int32_t n = 0; n < page.VerticalLineCount(); ++n) {
            const auto x = static_cast<float>(page.VerticalLine(n).x);
            if (!(d + 4 < x && x < e - 4)) {
                continue;
            }
            if (x <= final.Left(i) + 3) {
                // A line before the column with a header column before it: a column of its own.
                if (const auto j = headerBetween(d, x); j && x - 1 > 0) {
                    final.Insert(i, d <= 0 ? h.Left(*j) : d + 1, x - 1);
                    final.LeftOf(i + 1) = x;
                    break;
                }
            } else if (x < final.Right(i) - 7) {
                // A line through the column cuts it.
                final.Insert(i, final.Left(i), x - 1);
                final.LeftOf(i + 1) = x;
                break;
            } else if (headerBetween(x, e)) {
                // A line at the end of the column with a header column after it: the header
                // column gets a column of its own after this one, which ends before the line.
                final.Insert(i + 1, x, e - 1);
                final.RightOf(i) = std::min(final.Right(i), x - 1);
                break;
            }
        }
    }
}

} // namespace Vantrel::QST
