#include "writers/sheet/TableColumnDetection.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/TableGridPasses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace Vantrel::QST {

namespace {

bool Between(double value, double a, double b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

std::int32_t HRuleCount(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    if (page == nullptr || page->RuleTables() == nullptr) {
        return 0;
    }
    return std::clamp(page->hRuleCount, 0, S_CapturedRuleTables::kMaxRules);
}

const S_CapturedHRule& HRule(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                             std::int32_t i) {
    return page->RuleTables()->hRules[static_cast<std::size_t>(i)];
}

bool InBand(const S_ColumnFinderPage& page, std::size_t i, S_Band band) {
    return band.Whole() || Between(page.Middle(i), band.top, band.bottom);
}

// Whether the item counts as a decimal number of its row.
bool IsDecimalNumber(const S_ColumnFinderPage& page, std::size_t i) {
    const S_FixedPosSize_TextItem& item = *page.items[i];
    const std::u16string_view text = item.Text();
    if (!page.europeanNumbers) {
        return HasDecimalSeparator(static_cast<std::int32_t>(text.size()), text, 0,
                                   page.conventions) ||
               text.find(u',') != std::u16string_view::npos;
    }
    const int european = ClassifyEuropeanNumber(text, static_cast<std::int32_t>(text.size()));
    return european == 2 ||
           (european == 1 &&
            HasDecimalSeparator(static_cast<std::int32_t>(text.size()), text, 0, page.conventions));
}

struct S_RowIntervals {
    S_ColumnIntervals set;
    std::vector<bool> numbers;
    std::int32_t row = 0;
    std::int32_t decimalsAndDates = 0;
    std::size_t lastItem = 0; // the list index of the row's last item
    void Clear() {
        set = {};
        numbers.clear();
        row = 0;
        decimalsAndDates = 0;
    }
};

// The scan of FindTableColumns.
class C_ColumnScan {
  public:
    C_ColumnScan(S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& best)
        : page(page), band(band), best(best) {}

    bool Run();

  private:
    bool Evaluate(std::size_t currentItem);
    bool Merge(const S_RowIntervals& r, S_ColumnIntervals& merged);
    bool
    SupportsExtension(const S_ColumnIntervals& merged, const S_RowIntervals& r, std::int32_t j);
    void ConfirmRuledHeader();
    void MergeSingleItemHeader();
    void RemoveSpanningColumns();
    bool InColumn(std::size_t i, std::int32_t j) const {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        const auto& c = best.columns;
        return c.lefts[static_cast<std::size_t>(j)] - 1 <= item.left &&
               item.right <= c.rights[static_cast<std::size_t>(j)] + 1;
    }

    S_ColumnFinderPage& page;
    S_Band band;
    S_HeaderColumns& best;
    S_RowIntervals current;
    S_RowIntervals previous;
    bool previousSet = false;
    float smallestLeft = std::numeric_limits<float>::max();
    float largestRight = std::numeric_limits<float>::lowest();
    std::int32_t lineIndex = 0;
    std::int32_t bestRuleIndex = 0;
};

bool C_ColumnScan::SupportsExtension(const S_ColumnIntervals& merged,
                                     const S_RowIntervals& r,
                                     std::int32_t j) {
    const std::size_t c = merged.lefts.size();
    const float spanLeft = merged.lefts[c - 1];
    const float mergedRight = merged.rights[c - 1];
    const float rowRight = r.set.rights[static_cast<std::size_t>(j)];
    bool anyInside = false;
    std::int32_t row = -1;
    bool rowDecided = false;
    std::int32_t insideInRow = 0;
    for (std::size_t i = r.lastItem + 1; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (!page.TakesPart(i) || page.Blank(i) || item.row <= r.row) {
            continue;
        }
        if (!band.Whole() && page.Middle(i) > band.bottom) {
            break;
        }
        if (item.row != row) {
            row = item.row;
            rowDecided = false;
            insideInRow = 0;
        }
        if (!(item.left >= spanLeft - 2 && item.left < rowRight)) {
            continue;
        }
        anyInside = true;
        ++insideInRow;
        const int number = page.NumberKind(i, false);
        if (insideInRow > 1) {
            if (number == 1 || (page.ocrPage && number == 2)) {
                return false;
            }
            continue;
        }
        if (rowDecided) {
            continue;
        }
        if (item.left > mergedRight) {
            rowDecided = true;
            continue;
        }
        if (number == 1 && item.right <= rowRight - 2) {
            return false;
        }
        if (number == 1) {
            rowDecided = true;
            continue;
        }
        // Compared with the items of the row before the evaluated one.
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& other = *page.items[k];
            if (other.row != r.row - 1 || !page.TakesPart(k) || page.Blank(k)) {
                continue;
            }
            if (other.left > spanLeft - 2 && other.right < item.right + 3 * item.meanGlyphWidth) {
                const std::u16string_view a = item.Text().substr(0, 3);
                const std::u16string_view b = other.Text().substr(0, 3);
                if (a != b) {
                    return false;
                }
                break;
            }
        }
        rowDecided = true;
    }
    return anyInside;
}

bool C_ColumnScan::Merge(const S_RowIntervals& r, S_ColumnIntervals& merged) {
    const S_ColumnIntervals& p = previous.set;
    const std::int32_t n = p.Count();
    const std::int32_t k = r.set.Count();
    merged = {};
    if (n == 0) {
        merged = r.set;
        return true;
    }
    std::int32_t ip = 0;
    std::int32_t ir = 0;
    float marker = std::numeric_limits<float>::lowest();
    const auto pl = [&](std::int32_t i) { return p.lefts[static_cast<std::size_t>(i)]; };
    const auto pr = [&](std::int32_t i) { return p.rights[static_cast<std::size_t>(i)]; };
    const auto rl = [&](std::int32_t i) { return r.set.lefts[static_cast<std::size_t>(i)]; };
    const auto rr = [&](std::int32_t i) { return r.set.rights[static_cast<std::size_t>(i)]; };
    while (ip < n || ir < k) {
        if (merged.Count() >= kMaxColumnIntervals || ip >= kMaxColumnIntervals ||
            ir >= kMaxColumnIntervals) {
            return false;
        }
        if (ip < n && ir < k) {
            // An interval that starts inside the last merged one is taken up by it.
            if (pl(ip) <= marker) {
                ++ip;
                continue;
            }
            if (rl(ir) <= marker) {
                ++ir;
                continue;
            }
            if (rr(ir) < pl(ip)) {
                if (r.numbers[static_cast<std::size_t>(ir)] && merged.Count() > 0 &&
                    SupportsExtension(merged, r, ir)) {
                    merged.rights.back() = rr(ir);
                } else {
                    merged.Add(rl(ir), rr(ir));
                }
                ++ir;
            } else if (pr(ip) < rl(ir)) {
                merged.Add(pl(ip), pr(ip));
                ++ip;
            } else {
                const float left = std::min(pl(ip), rl(ir));
                const float larger = std::max(pr(ip), rr(ir));
                const float smaller = std::min(pr(ip), rr(ir));
                const bool reachesNext =
                    (ip + 1 < n && larger >= pl(ip + 1)) || (ir + 1 < k && larger >= rl(ir + 1));
                const float right = reachesNext ? smaller : larger;
                merged.Add(left, right);
                if (pr(ip) <= right) {
                    ++ip;
                }
                if (rr(ir) <= right) {
                    ++ir;
                }
            }
            marker = merged.rights.back();
        } else if (ip >= n) {
            if (merged.Count() > 0 && SupportsExtension(merged, r, ir)) {
                merged.rights.back() = std::max(merged.rights.back(), rr(ir));
            } else {
                merged.Add(rl(ir), rr(ir));
            }
            marker = merged.rights.back();
            ++ir;
        } else {
            merged.Add(pl(ip), pr(ip));
            ++ip;
        }
    }
    return merged.Count() < kMaxColumnIntervals;
}

bool C_ColumnScan::Evaluate(std::size_t currentItem) {
    S_RowIntervals& r = current;
    S_ColumnIntervals& p = previous.set;
    const std::int32_t k = r.set.Count();
    const std::int32_t n = p.Count();
    if (n > 0 && k > 0 && k < n / 3.0 && p.rights.back() / 3 > r.set.rights.back()) {
        p = {};
        return true;
    }
    if (k > 2) {
        for (bool dropped = true; dropped;) {
            dropped = false;
            for (std::int32_t j = 0; j < p.Count() && !dropped; ++j) {
                for (std::int32_t i = 0; i + 2 < k; ++i) {
                    if (p.lefts[static_cast<std::size_t>(j)] <
                            r.set.rights[static_cast<std::size_t>(i)] &&
                        p.rights[static_cast<std::size_t>(j)] >
                            r.set.lefts[static_cast<std::size_t>(i + 2)]) {
                        p.Remove(j);
                        dropped = true;
                        break;
                    }
                }
            }
        }
    }
    const bool hadPrevious = p.Count() > 0;
    const std::int32_t previousCount = p.Count();
    S_ColumnIntervals merged;
    if (!Merge(r, merged)) {
        return false;
    }
    const std::int32_t m = merged.Count();
    const std::int32_t len = best.columns.Count();
    bool better = (m > len && (r.decimalsAndDates < 2 || k == m)) ||
                  (m == len && k == m && best.pairEarlierCount < len && best.pairLaterCount < len &&
                   best.pairLaterCount < best.pairEarlierCount);
    if (better && m >= 2 && m <= 4) {
        better = PassesColumnGapTest(page, currentItem, merged, r.row, 0, band, 0.15);
    }
    if (better) {
        best.columns = merged;
        best.kind = hadPrevious ? 2 : 1;
        best.headerRow = r.row;
        best.pairEarlierCount = previousCount;
        best.pairLaterCount = k;
        bestRuleIndex = lineIndex;
    }
    if (r.decimalsAndDates >= 2) {
        previous.Clear();
    } else {
        previous = r;
    }
    return true;
}

bool C_ColumnScan::Run() {
    if (page.page != nullptr && page.page->RuleTables() != nullptr) {
        SortHorizontalLines(*page.page);
    }
    const std::int32_t rules = HRuleCount(page.page);
    float previousLineY = std::numeric_limits<float>::quiet_NaN();
    float currentLineY = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (!page.TakesPart(i) || item.row < 1 || !InBand(page, i, band) || page.Blank(i)) {
            continue;
        }
        while (lineIndex < rules && HRule(page.page, lineIndex).y <= page.Bottom(i) - 2) {
            ++lineIndex;
        }
        if (item.row > current.row) {
            if (current.row > 0) {
                if (!Evaluate(i)) {
                    return false;
                }
                previousLineY = currentLineY;
            }
            bool alone = true;
            for (std::size_t j = i + 1; j < page.items.size(); ++j) {
                if (!page.TakesPart(j) || page.Blank(j)) {
                    continue;
                }
                alone = page.items[j]->row > item.row;
                break;
            }
            if (alone) {
                previous.Clear();
                current.Clear();
                previousLineY = std::numeric_limits<float>::quiet_NaN();
                continue;
            }
            const double gap = std::max(2.2 * item.meanFontSize, 15.0);
            if (!std::isnan(previousLineY) &&
                std::fabs(static_cast<double>(item.rowKey) - previousLineY) > gap) {
                previous.Clear();
            }
            current.Clear();
            current.row = item.row;
            currentLineY = static_cast<float>(item.rowKey);
        }
        if (current.set.Count() + 1 >= kMaxColumnIntervals) {
            return false;
        }
        current.set.Add(item.left, item.right);
        const bool number = page.NumberKind(i, page.trailingMinus) == 1;
        current.numbers.push_back(number);
        current.lastItem = i;
        if ((number && IsDecimalNumber(page, i)) || item.isDate != 0) {
            ++current.decimalsAndDates;
        }
        best.maxRowIntervals = std::max(best.maxRowIntervals, current.set.Count());
        smallestLeft = std::min(smallestLeft, item.left);
        largestRight = std::max(largestRight, item.right);
    }
    if (best.columns.Count() == 0) {
        return true;
    }
    if (best.kind == 2) {
        ConfirmRuledHeader();
    }
    if (best.kind == 2) {
        MergeSingleItemHeader();
    }
    if (best.kind == 2) {
        RemoveSpanningColumns();
    }
    return true;
}

void C_ColumnScan::ConfirmRuledHeader() {
    const std::int32_t rules = HRuleCount(page.page);
    if (rules <= 1) {
        return;
    }
    const std::int32_t h = best.headerRow;
    float headerTop = std::numeric_limits<float>::max();
    float headerBottom = std::numeric_limits<float>::lowest();
    float aboveBottom = std::numeric_limits<float>::lowest();
    float belowTop = std::numeric_limits<float>::max();
    std::int32_t aboveCount = 0;
    S_ColumnIntervals headerIntervals;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (!page.TakesPart(i) || page.Blank(i) || !InBand(page, i, band)) {
            continue;
        }
        if (item.row == h) {
            headerTop = std::min(headerTop, item.top);
            headerBottom = std::max(headerBottom, page.Bottom(i));
            headerIntervals.Add(item.left, item.right);
        } else if (item.row == h - 1) {
            aboveBottom = std::max(aboveBottom, page.Bottom(i));
            ++aboveCount;
        } else if (item.row == h + 1) {
            belowTop = std::min(belowTop, item.top);
        }
    }
    const auto spans = [&](std::int32_t i) {
        const S_CapturedHRule& rule = HRule(page.page, i);
        return rule.x1 <= smallestLeft && rule.x2 >= largestRight - 2;
    };
    for (std::int32_t i = std::max(bestRuleIndex - 1, 0); i < rules; ++i) {
        if (!spans(i)) {
            continue;
        }
        const S_CapturedHRule& rule = HRule(page.page, i);
        std::int32_t next = i + 1;
        while (next < rules && !spans(next)) {
            ++next;
        }
        const bool passes = rule.y > aboveBottom && rule.y < headerTop && next < rules &&
                            HRule(page.page, next).y > headerBottom &&
                            HRule(page.page, next).y < belowTop &&
                            aboveCount < headerIntervals.Count();
        if (!passes) {
            return;
        }
        best.columns = headerIntervals;
        best.kind = 1;
        return;
    }
}

void C_ColumnScan::MergeSingleItemHeader() {
    std::vector<std::size_t> header;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        if (page.TakesPart(i) && !page.Blank(i) && page.items[i]->row == best.headerRow &&
            InBand(page, i, band)) {
            header.push_back(i);
        }
    }
    if (header.size() != 1) {
        return;
    }
    for (std::int32_t j = 1; j < best.columns.Count(); ++j) {
        if (!InColumn(header[0], j)) {
            continue;
        }
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            if (page.TakesPart(i) && !page.Blank(i) && page.items[i]->row == best.headerRow - 1 &&
                InColumn(i, j)) {
                return;
            }
        }
        best.columns.rights[static_cast<std::size_t>(j - 1)] =
            best.columns.rights[static_cast<std::size_t>(j)];
        best.columns.Remove(j);
        --best.headerRow;
        best.kind = 1;
        return;
    }
}

void C_ColumnScan::RemoveSpanningColumns() {
    if (best.pairLaterCount >= best.columns.Count()) {
        best.kind = 1;
        return;
    }
    std::vector<std::size_t> above;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        if (page.TakesPart(i) && !page.Blank(i) && page.items[i]->row == best.headerRow - 1) {
            above.push_back(i);
        }
    }
    std::int32_t removed = 0;
    const auto headerCovers = [&](std::int32_t j) {
        for (std::size_t i = 0; i < page.items.size(); ++i) {
            if (page.TakesPart(i) && !page.Blank(i) && page.items[i]->row == best.headerRow &&
                InColumn(i, j)) {
                return true;
            }
        }
        return false;
    };
    for (std::size_t a = 0; a < above.size(); ++a) {
        const S_FixedPosSize_TextItem& item = *page.items[above[a]];
        S_ColumnIntervals& c = best.columns;
        std::int32_t j = -1;
        for (std::int32_t x = 0; x < c.Count(); ++x) {
            if (c.lefts[static_cast<std::size_t>(x)] > item.left - 1 &&
                c.rights[static_cast<std::size_t>(x)] < item.right + 1) {
                j = x;
                break;
            }
        }
        if (j <= 0 || j >= c.Count() - 1) {
            continue;
        }
        const float leftNeighbourEnd = a > 0 ? page.items[above[a - 1]]->right : -1.0F;
        const float rightNeighbourStart =
            a + 1 < above.size() ? page.items[above[a + 1]]->left : 10000.0F;
        if (leftNeighbourEnd < c.lefts[static_cast<std::size_t>(j - 1)] &&
            rightNeighbourStart > c.rights[static_cast<std::size_t>(j + 1)] &&
            headerCovers(j - 1) && headerCovers(j + 1)) {
            c.Remove(j);
            ++removed;
        }
    }
    if (static_cast<std::int32_t>(above.size()) - removed == 0) {
        best.kind = 1;
    }
}

} // namespace

void S_ColumnIntervals::Remove(std::int32_t index) {
    lefts.erase(lefts.begin() + index);
    rights.erase(rights.begin() + index);
}

bool S_ColumnFinderPage::TakesPart(std::size_t i) const {
    const S_FixedPosSize_TextItem& item = *items[i];
    return item.selected != 0 && item.isGraphic == 0 && !(i < lineFlag.size() && lineFlag[i]);
}

bool S_ColumnFinderPage::Blank(std::size_t i) const {
    const S_FixedPosSize_TextItem& item = *items[i];
    return item.empty != 0 || item.length <= 0 ||
           (item.length == 1 && IsLeaderChar(item.Text()[0]));
}

int S_ColumnFinderPage::NumberKind(std::size_t i, bool trailingMinusAllowed) const {
    std::u16string text(items[i]->Text());
    std::span<char16_t> units(text.data(), text.size());
    return ClassifyNumberText(0, units, static_cast<std::int32_t>(text.size()),
                              trailingMinusAllowed, conventions);
}

float S_ColumnFinderPage::Bottom(std::size_t i) const {
    return items[i]->baseline;
}

float S_ColumnFinderPage::Middle(std::size_t i) const {
    return (items[i]->top + items[i]->baseline) / 2;
}

bool FindTableColumns(S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& out) {
    out = {};
    page.acrossColumns.assign(page.items.size(), false);
    page.lineFlag.resize(page.items.size(), false);
    C_ColumnScan scan(page, band, out);
    return scan.Run();
}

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
        widths += set.rights[static_cast<std::size_t>(i)] - set.lefts[static_cast<std::size_t>(i)];
        if (i + 1 < n) {
            gaps += set.lefts[static_cast<std::size_t>(i + 1)] -
                    set.rights[static_cast<std::size_t>(i)];
        }
    }
    if (gaps >= ratio * widths) {
        return true;
    }
    std::int32_t scanRow = -1;
    double itemWidths = 0;
    double itemGaps = 0;
    std::int32_t fits = 0;
    float lastRight = 0;
    bool first = true;
    const std::size_t start = rowsBack > 0 ? 0 : fromItem;
    for (std::size_t i = start; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (!page.TakesPart(i) || page.Blank(i) || !InBand(page, i, band)) {
            continue;
        }
        if (item.row < row - rowsBack || item.row == row) {
            continue;
        }
        if (item.row != scanRow) {
            if (scanRow >= 0 && (itemGaps > ratio * itemWidths || fits > (n < 3 ? 1 : n - 2))) {
                return true;
            }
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
            if (item.left >= set.lefts[static_cast<std::size_t>(j)] - 1 &&
                item.right <= set.rights[static_cast<std::size_t>(j)] + 1) {
                ++fits;
            }
        }
    }
    return false;
}

void MarkItemsAcrossColumns(S_ColumnFinderPage& page, const S_HeaderColumns& header) {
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
            if (header.columns.rights[static_cast<std::size_t>(i)] > item.left &&
                header.columns.lefts[static_cast<std::size_t>(i + 2)] < item.right) {
                page.acrossColumns[k] = true;
                break;
            }
        }
    }
}

std::int32_t FindLastTableRow(const S_ColumnFinderPage& page, S_Band band) {
    std::int32_t last = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        if (page.TakesPart(i) && InBand(page, i, band)) {
            last = page.items[i]->row;
        }
    }
    const bool toBottom = band.Whole() || (page.page != nullptr &&
                                           band.bottom == static_cast<float>(page.page->height));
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
        if (page.TakesPart(i) && std::isfinite(page.items[i]->top)) {
            top = std::max(
                top, static_cast<std::int32_t>(std::clamp(page.items[i]->top, -1.0F, 1.0e9F)));
        }
    }
    return top;
}

bool FindRuledHeaderColumns(const S_ColumnFinderPage& page,
                            std::int32_t lastRow,
                            S_HeaderColumns& header,
                            S_RuledHeader& ruled) {
    const std::int32_t rules = HRuleCount(page.page);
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
        const double y = HRule(page.page, i).y;
        if (y < low || y > high) {
            continue;
        }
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
        const S_CapturedHRule& rule = HRule(page.page, i);
        if (std::fabs(rule.y - c) > 2) {
            continue;
        }
        const auto x1 = static_cast<float>(std::min(rule.x1, rule.x2));
        const auto x2 = static_cast<float>(std::max(rule.x1, rule.x2));
        for (std::int32_t j = 0; j < intervals.Count(); ++j) {
            const float l = intervals.lefts[static_cast<std::size_t>(j)];
            const float r = intervals.rights[static_cast<std::size_t>(j)];
            if ((x1 >= l && x1 <= r) || (x2 >= l && x2 <= r) || (x1 <= l && x2 >= r)) {
                return false;
            }
        }
        if (intervals.Count() + 1 >= kMaxColumnIntervals) {
            return false;
        }
        std::int32_t at = 0;
        while (at < intervals.Count() && intervals.lefts[static_cast<std::size_t>(at)] < x1) {
            ++at;
        }
        intervals.lefts.insert(intervals.lefts.begin() + at, x1);
        intervals.rights.insert(intervals.rights.begin() + at, x2);
    }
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
            const float l = intervals.lefts[static_cast<std::size_t>(j)];
            const float r = intervals.rights[static_cast<std::size_t>(j)];
            const float overlap = std::min(r, item.right) - std::max(l, item.left);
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
    if (y1 + 1 < c) {
        ++header.headerRow;
        header.kind = 1;
    } else if (y2 < c) {
        header.kind = 1;
    }
    return true;
}

} // namespace Vantrel::QST
