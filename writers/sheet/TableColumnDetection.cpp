/*
 * Finds the header row and column intervals of a table by scanning a page's text items row by row.
 * Run gathers a row's intervals in `current`; when an item of a later row arrives, Evaluate merges
 * them with `previous` through Merge and keeps a better result in `best`. SupportsExtension looks
 * ahead to settle whether an interval beside a column belongs to it. StartRow then opens the next
 * row and may cut its link to the row before. Once all items are read, CheckBest corrects the
 * winner. The scan depends on the items being listed in row order.
 */
#include "writers/sheet/TableColumnDetection.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/HeaderColumnChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Vantrel::QST {

namespace {

// Whether the item counts as a decimal number of its row.
bool IsDecimalNumber(const S_ColumnFinderPage& page, std::size_t i) {
    const S_FixedPosSize_TextItem& item = *page.items[i];
    const std::u16string_view text = item.Text();
    // Outside European notation any comma is enough, so "1,234" counts even where
    // HasDecimalSeparator finds nothing.
    if (!page.europeanNumbers) {
        return HasDecimalSeparator(static_cast<std::int32_t>(text.size()), text, 0,
                                   page.conventions) ||
               text.find(u',') != std::u16string_view::npos;
    }
    const int european = ClassifyEuropeanNumber(text, static_cast<std::int32_t>(text.size()));
    // Class 2 is enough by itself; class 1 also needs a separator under the page's conventions.
    return european == 2 ||
           (european == 1 &&
            HasDecimalSeparator(static_cast<std::int32_t>(text.size()), text, 0, page.conventions));
}

// One row's item intervals. `numbers` runs parallel to `set`, so an interval and its flag must be
// added together. Clear leaves lastItem and ruleIndexBefore alone; Run and StartRow write them
// before Evaluate reads the row.
struct S_RowIntervals {
    S_ColumnIntervals set;
    std::vector<bool> numbers;
    std::int32_t row = 0;
    std::int32_t decimalsAndDates = 0;
    std::size_t lastItem = 0;         // the list index of the row's last item
    std::int32_t ruleIndexBefore = 0; // the first horizontal line below the row before
    void Clear() {
        set = {};
        numbers.clear();
        row = 0;
        decimalsAndDates = 0;
    }
};

// The scan of FindTableColumns: rows in list order, each paired with the row before it.
class C_ColumnScan {
  public:
    C_ColumnScan(S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& best)
        : page(page), band(band), best(best) {}

    bool Run();

  private:
    bool StartRow(std::size_t i, double& previousLineY, double& currentLineY);
    bool Evaluate(std::size_t currentItem);
    bool Merge(const S_RowIntervals& r, S_ColumnIntervals& merged);
    bool
    SupportsExtension(const S_ColumnIntervals& merged, const S_RowIntervals& r, std::int32_t j);
    void CheckBest();

    S_ColumnFinderPage& page;
    S_Band band;
    // The caller's result, updated as the scan goes, so a scan that gives up leaves the best
    // header so far in it.
    S_HeaderColumns& best;
    S_RowIntervals current;
    S_RowIntervals previous;
    // The edges start inverted, so the first item used sets both.
    S_ScanExtent extent{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(), 0};
    // Only moves forward, which is why Run sorts the horizontal lines first.
    std::int32_t lineIndex = 0;
};

// Decides whether interval j of row r, to the right of the last merged column, extends that
// column. Later rows decide: one contrary item refuses, and so does finding no item in the span.
// With the column at 100 to 140 and j at 150 to 190, a later number at 155 to 190 agrees, while
// one at 110 to 138 shows a column of its own and refuses. `merged` must not be empty.
bool C_ColumnScan::SupportsExtension(const S_ColumnIntervals& merged,
                                     const S_RowIntervals& r,
                                     std::int32_t j) {
    const std::int32_t c = merged.Count();
    const float spanLeft = merged.Left(c - 1);
    const float mergedRight = merged.Right(c - 1);
    const float rowRight = r.set.Right(j);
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
        // Two items of one row in the span, the later one a number, point to two columns. Further
        // text is let through, as it may be more words of the same cell.
        if (insideInRow > 1) {
            if (number == 1 || (page.ocrPage && number == 2)) {
                return false;
            }
            continue;
        }
        if (rowDecided) {
            continue;
        }
        // The row's first item in the span starts beyond the merged column, so it speaks for the
        // extension.
        if (item.left > mergedRight) {
            rowDecided = true;
            continue;
        }
        // A number ending 2 or more short of the row's right edge is not aligned with interval j.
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
            // Only the first item that fits the span is compared, by its first three characters.
            // Different text refuses the extension; with no such item the row raises no objection.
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

// Sweeps the intervals of the previous row and of r from left to right and joins those that
// overlap. False means that the interval limit was reached; the caller then gives up the whole
// scan.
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
    // The right edge of the last merged interval.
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
            // The row's interval lies wholly left of the previous row's next one. A number may
            // widen the column before it; anything else becomes a column.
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
                // Overlapping intervals give their union unless that would run into the next
                // column; then the shorter right edge counts. A previous interval 10 to 100 over
                // 20 to 40 and 60 to 90 gives 10 to 40, and 60 to 90 is handled by itself.
                const bool reachesNext =
                    (ip + 1 < n && larger >= pl(ip + 1)) || (ir + 1 < k && larger >= rl(ir + 1));
                const float right = reachesNext ? smaller : larger;
                merged.Add(left, right);
                // An interval that reaches past the chosen edge stays current and is then passed
                // over by the marker test while both rows have intervals left.
                if (pr(ip) <= right) {
                    ++ip;
                }
                if (rr(ir) <= right) {
                    ++ir;
                }
            }
            marker = merged.rights.back();
        } else if (ip >= n) {
            // With the previous row used up, text too may extend the last column, as the number
            // flag is not asked here. The maximum keeps that column from shrinking.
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

// Judges the finished row `current`. `currentItem` is the first item of the next row, where the
// gap test starts looking.
bool C_ColumnScan::Evaluate(std::size_t currentItem) {
    S_RowIntervals& r = current;
    S_ColumnIntervals& p = previous.set;
    const std::int32_t k = r.set.Count();
    const std::int32_t n = p.Count();
    // A sparse row at the left, such as 2 intervals ending at 150 under 7 ending at 540, is passed
    // over. The previous intervals go too, so the next row starts without a partner.
    if (n > 0 && k > 0 && k < n / 3.0 && p.rights.back() / 3 > r.set.rights.back()) {
        p = {};
        return true;
    }
    if (k > 2) {
        // Drops intervals above that span three or more of this row's, as a title would: 50 to 400
        // over 40 to 100, 150 to 200 and 300 to 350 goes. Removing shifts the indices, so the
        // search starts afresh each time.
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
    // More columns win, but a row with two or more decimals or dates must have them all itself. On
    // a tie, a complete row replaces a pair that only reached the count together: a row of 5 beats
    // a merge of 4 and 3 into 5.
    bool better = (m > len && (r.decimalsAndDates < 2 || k == m)) ||
                  (m == len && k == m && best.pairEarlierCount < len && best.pairLaterCount < len &&
                   best.pairLaterCount < best.pairEarlierCount);
    // Two to four columns can come from ordinary text, so they must also pass the gap test.
    if (better && m >= 2 && m <= 4) {
        better = PassesColumnGapTest(page, currentItem, merged, r.row, 0, band, 0.15);
    }
    if (better) {
        best.columns = merged;
        best.kind = hadPrevious ? 2 : 1;
        best.headerRow = r.row;
        best.pairEarlierCount = previousCount;
        best.pairLaterCount = k;
        extent.ruleIndex = r.ruleIndexBefore;
    }
    // A row with that many decimals or dates is not paired with the one after it. Otherwise the
    // row itself is kept, not the merge, so a merge spans at most two rows.
    if (r.decimalsAndDates >= 2) {
        previous.Clear();
    } else {
        previous = r;
    }
    return true;
}

// Starts the row of item i, after the row before it was evaluated. False when the item stands
// alone in its row: every state is cleared and the item is not used.
bool C_ColumnScan::StartRow(std::size_t i, double& previousLineY, double& currentLineY) {
    const S_FixedPosSize_TextItem& item = *page.items[i];
    // Stays true when no usable item follows, so a single item at the end counts as alone too.
    bool alone = true;
    for (std::size_t j = i + 1; j < page.items.size(); ++j) {
        if (!page.TakesPart(j) || page.Blank(j) || !page.InBand(j, band) ||
            page.items[j]->row < 1) {
            continue;
        }
        alone = page.items[j]->row > item.row;
        break;
    }
    if (alone) {
        previous.Clear();
        current.Clear();
        // NaN switches off the gap check for the next row, as there is no line to measure from.
        // The cleared row number 0 keeps Run from evaluating the dropped row.
        previousLineY = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    // No pair across a large gap.
    const double gap = std::max(2.2 * item.meanFontSize, 15.0);
    if (!std::isnan(previousLineY) && std::fabs(item.rowKey - previousLineY) > gap) {
        previous.Clear();
    }
    current.Clear();
    current.row = item.row;
    // Taken before Run moves lineIndex past the lines above this row, so a line between the two
    // rows is still at or after this index.
    current.ruleIndexBefore = lineIndex;
    currentLineY = item.rowKey;
    return true;
}

bool C_ColumnScan::Run() {
    if (page.page != nullptr && page.page->RuleTables() != nullptr) {
        SortHorizontalLines(*page.page);
    }
    const std::int32_t rules = page.HorizontalLineCount();
    double previousLineY = std::numeric_limits<double>::quiet_NaN();
    double currentLineY = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (!page.TakesPart(i) || item.row < 1 || !page.InBand(i, band) || page.Blank(i)) {
            continue;
        }
        if (item.row > current.row) {
            // A row is judged only when a later one begins, so the last row serves as evidence for
            // others but is not itself a candidate.
            if (current.row > 0) {
                if (!Evaluate(i)) {
                    return false;
                }
                previousLineY = currentLineY;
            }
            if (!StartRow(i, previousLineY, currentLineY)) {
                continue;
            }
        }
        while (lineIndex < rules && page.HorizontalLine(lineIndex).y <= page.Bottom(i) - 2) {
            ++lineIndex;
        }
        // Checked before adding, so a row's set stays below the limit Merge works with.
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
        extent.smallestLeft = std::min(extent.smallestLeft, item.left);
        extent.largestRight = std::max(extent.largestRight, item.right);
    }
    if (best.columns.Count() > 0) {
        CheckBest();
    }
    return true;
}

// The checks of a header found by a pair of rows; one that settles the header ends them.
void C_ColumnScan::CheckBest() {
    if (best.kind != 2) {
        return;
    }
    // This check can change the kind, hence the second test before the others run.
    ConfirmRuledHeader(page, band, extent, best);
    if (best.kind != 2 || MergeSingleItemHeader(page, band, best)) {
        return;
    }
    MergeGroupedNumberColumns(page, band, best);
    RemoveSpanningColumns(page, band, best);
}

} // namespace

bool FindTableColumns(S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& out) {
    out = {};
    // The across-column marks are cleared for each search, while resize keeps the line flags
    // already set and only fills in missing ones.
    page.acrossColumns.assign(page.items.size(), false);
    page.lineFlag.resize(page.items.size(), false);
    C_ColumnScan scan(page, band, out);
    return scan.Run();
}

} // namespace Vantrel::QST
