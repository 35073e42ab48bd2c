/*
 * Takes the column intervals found for a table, settles them against its header columns and data
 * rows, and writes column numbers into the page's items. One refiner walks the intervals from left
 * to right: it reads what a column holds, picks the header columns that belong to it, splits or
 * keeps it, numbers its items, and may then join it to the previous column or drop it. Intervals,
 * header and items are changed in place, so a later column sees the results of the earlier ones.
 * Items of one row must be adjacent in the item list, since a new row is recognised by a change of
 * row number.
 */
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/ColumnRefinement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Vantrel::QST {

namespace {

// Start value of the minimum searches; a column without data items keeps it.
constexpr float kFar = std::numeric_limits<float>::max();
// Limit on the places probed in one PlaceBoundariesInGaps call, shared by all its gaps. It matches
// the step used there: gaps of 300 in total at step 3 take about 100 places, and larger totals use
// a hundredth of the total as step.
constexpr std::int32_t kMaxPlaces = 100;

// What one final column holds, as the refinement reads it (items in list order).
struct S_ColumnContent {
    std::int32_t most = 0;        // the most items one data row holds (a spread-out row only)
    std::int32_t fullestRow = -1; // the first data row that holds them
    float smallestDataLeft = kFar;
    float smallestDataRight = kFar;
    std::int32_t headerItems = 0;              // items of the header rows
    std::int32_t aboveItems = 0;               // items of the row above the header
    std::optional<std::size_t> firstAbove;     // the first of them
    std::optional<std::size_t> firstHeader;    // the first item of the header row itself
    std::optional<std::size_t> lastHeaderItem; // the header item, when there is only one
    // Data items that start left of both the first header item's end and the item above it,
    // when that item starts right of the header item.
    std::int32_t before = 0;
    std::int32_t all = 0;                // every item
    std::optional<std::size_t> onlyItem; // the item, when there is only one

    [[nodiscard]] std::int32_t DataItems() const { return all - headerItems; }
};

// Holds references to the caller's page, header and intervals, so it must not outlive them. Run
// makes one pass and does not reset previous at its start.
class C_ColumnRefiner {
  public:
    C_ColumnRefiner(S_ColumnFinderPage& page,
                    S_HeaderColumns& header,
                    std::int32_t lastRow,
                    S_ColumnIntervals& final)
        : page(page), header(header), lastRow(lastRow), final(final),
          firstRow(header.headerRow - header.kind + 1) {}

    bool Run();

  private:
    // The left edge alone decides whether an item belongs to a column: for a column from 100 to
    // 150 it must start above 98 and at 150 at the latest, however far the item reaches to the
    // right.
    [[nodiscard]] bool InScan(std::size_t k, float left, float right) const {
        const float x = page.items[k]->left;
        return page.Counted(k, firstRow, lastRow) && x > left - 2 && x <= right;
    }
    S_ColumnContent Read(std::int32_t f) const;
    std::vector<std::int32_t> HeaderColumnsOf(std::int32_t f) const;
    S_ColumnIntervals SubColumnsFromHeader(std::int32_t f,
                                           const std::vector<std::int32_t>& headers) const;
    S_ColumnIntervals SubColumnsFromRow(std::int32_t f, const S_ColumnContent& content) const;
    void MoveFirstEdgeOverNumbers(S_ColumnIntervals& subs) const;
    std::int32_t Split(std::int32_t f, bool fromRow, const S_ColumnIntervals& subs);
    void NumberItems(std::int32_t f, float left, float right, std::int32_t subCount);
    bool
    JoinsPrevious(std::int32_t f, const S_ColumnContent& content, std::int32_t headerCount) const;
    void WidenOverLaterItems();
    void JoinIntoPrevious(const S_ColumnContent& content);

    S_ColumnFinderPage& page;
    S_HeaderColumns& header;
    std::int32_t lastRow;
    S_ColumnIntervals& final;
    // Top row of the header: with headerRow 5 and kind 2 it is 4, so the row above the header row
    // is scanned too; with kind 1 it is 5.
    std::int32_t firstRow;
    S_ColumnContent previous; // of the column before, with what merged into it
};

// One pass gathers the counts, judging each row when the next one begins. The before count depends
// on the first header item and the item above it, so it needs a second pass.
S_ColumnContent C_ColumnRefiner::Read(std::int32_t f) const {
    S_ColumnContent c;
    const float left = final.Left(f);
    const float right = final.Right(f);
    std::int32_t row = -1;
    std::vector<std::size_t> rowItems;
    bool onlyAboveSoFar = true;
    // Has to run at each row change and once more after the loop, or the last row would be lost.
    // Rows no fuller than the best so far are passed over, so the first of equally full rows
    // stays. Several items count only if the gap test accepts them as columns; a single item needs
    // no test.
    const auto finishRow = [&] {
        const auto count = static_cast<std::int32_t>(rowItems.size());
        if (row <= header.headerRow || count <= c.most) {
            return;
        }
        S_ColumnIntervals set;
        for (const std::size_t k : rowItems) {
            set.Add(page.items[k]->left, page.items[k]->right);
        }
        if (count == 1 || PassesColumnGapTest(page, 0, set, row, 4, S_Band{}, 0.15)) {
            c.most = count;
            c.fullestRow = row;
        }
    };
    for (std::size_t k = 0; k < page.items.size(); ++k) {
        if (!InScan(k, left, right)) {
            continue;
        }
        const S_FixedPosSize_TextItem& item = *page.items[k];
        if (item.row != row) {
            finishRow();
            row = item.row;
            rowItems.clear();
        }
        rowItems.push_back(k);
        // Set by the first item and cleared by the second, because all is raised only after this
        // line.
        c.onlyItem = c.all == 0 ? std::optional<std::size_t>(k) : std::nullopt;
        ++c.all;
        if (item.row > header.headerRow) {
            c.smallestDataLeft = std::min(c.smallestDataLeft, item.left);
            c.smallestDataRight = std::min(c.smallestDataRight, item.right);
            continue;
        }
        ++c.headerItems;
        c.lastHeaderItem = k;
        if (item.row == header.headerRow - 1) {
            ++c.aboveItems;
            c.firstAbove = c.firstAbove.value_or(k);
        } else if (item.row == header.headerRow && !c.firstHeader && onlyAboveSoFar) {
            c.firstHeader = k;
        }
        // Once a header item from any row but the one directly above the header row has been met,
        // firstHeader can no longer be set. The header row's own first item is stored before this
        // line turns the flag off.
        onlyAboveSoFar = onlyAboveSoFar && item.row == header.headerRow - 1;
    }
    finishRow();
    if (c.headerItems > 1) {
        c.lastHeaderItem.reset();
    }
    if (c.firstAbove && c.firstHeader &&
        page.items[*c.firstAbove]->left > page.items[*c.firstHeader]->left) {
        // With the first header item at 100 to 140 and the item above it starting at 130, the
        // limit is min(140, 128) = 128, so data items starting left of 128 are counted.
        const float limit =
            std::min(page.items[*c.firstHeader]->right, page.items[*c.firstAbove]->left - 2);
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            if (InScan(k, left, right) && page.items[k]->row > header.headerRow &&
                page.items[k]->left < limit) {
                ++c.before;
            }
        }
    }
    return c;
}

// The header columns inside final column f or in the free space around it.
std::vector<std::int32_t> C_ColumnRefiner::HeaderColumnsOf(std::int32_t f) const {
    const S_ColumnIntervals& h = header.columns;
    std::vector<std::int32_t> found;
    for (std::int32_t j = 0; j < h.Count(); ++j) {
        // The first test lets a header column start slightly less than 2 further left than column
        // f. The second lets it reach beyond column f as long as it touches neither neighbour; at
        // the ends of the table the absent neighbour sets no bound.
        const bool inside = h.Left(j) > final.Left(f) - 2 && h.Right(j) <= final.Right(f);
        const bool free = (f == 0 || h.Left(j) > final.Right(f - 1)) &&
                          (f + 1 == final.Count() || h.Right(j) < final.Left(f + 1));
        if (inside || free) {
            found.push_back(j);
        }
    }
    return found;
}

// Sub-columns with their inner edges at the header columns.
S_ColumnIntervals
C_ColumnRefiner::SubColumnsFromHeader(std::int32_t f,
                                      const std::vector<std::int32_t>& headers) const {
    const S_ColumnIntervals& h = header.columns;
    const auto s = static_cast<std::int32_t>(headers.size());
    S_ColumnIntervals subs;
    // The outer edges stay those of column f. Run comes here only with at least two header
    // columns, which the step after the loop relies on, as it reads the second sub-column.
    for (std::int32_t n = 0; n < s; ++n) {
        const std::int32_t j = headers[static_cast<std::size_t>(n)];
        subs.Add(n == 0 ? final.Left(f) : h.Left(j), n + 1 == s ? final.Right(f) : h.Right(j));
    }
    MoveFirstEdgeOverNumbers(subs);
    return subs;
}

// The edge between the first two sub-columns moves to the end of a number that crosses it where
// that leaves fewer numbers cut.
void C_ColumnRefiner::MoveFirstEdgeOverNumbers(S_ColumnIntervals& subs) const {
    const std::int32_t r1 = header.headerRow + 1;
    const float edge = subs.Right(0);
    float bestRight = edge;
    std::int32_t bestCount = CountNumbersAcrossGap(page, r1, edge, subs.Left(1), lastRow);
    for (std::size_t k = 0; k < page.items.size(); ++k) {
        const S_FixedPosSize_TextItem& item = *page.items[k];
        // A candidate covers the whole gap and ends more than 10 before the second sub-column
        // does. That sub-column would then start 5 past the number, so more than 5 of its width
        // remains.
        if (!page.Counted(k, r1, lastRow) || !page.IsNumber(k) || !(item.left < edge) ||
            !(item.right > subs.Left(1)) || !(item.right < subs.Right(1) - 10)) {
            continue;
        }
        const std::int32_t count = CountNumbersAcrossGap(
            page, r1, item.right, std::max(subs.Left(1), item.right + 5), lastRow);
        // Among equal counts the smaller right edge wins. Since bestRight starts at the old edge,
        // a mere tie with the old position changes nothing.
        if (count < bestCount ||
            (count == bestCount && item.right < bestRight && item.right > edge)) {
            bestCount = count;
            bestRight = item.right;
        }
    }
    // With sub-columns 60 to 100 and 105 to 200 and one number from 90 to 130, the old gap cuts
    // one number and a gap at 130 cuts none, so the edges become 130 and 135.
    if (bestRight > edge) {
        subs.RightOf(0) = bestRight;
        subs.LeftOf(1) = std::max(subs.Left(1), bestRight + 5);
    }
}

// Sub-columns from the items of the fullest row, cut where they reach over a gap between two
// header columns.
S_ColumnIntervals C_ColumnRefiner::SubColumnsFromRow(std::int32_t f,
                                                     const S_ColumnContent& content) const {
    S_ColumnIntervals subs;
    double largestFont = 0;
    for (std::size_t k = 0; k < page.items.size(); ++k) {
        if (InScan(k, final.Left(f), final.Right(f)) && page.items[k]->row == content.fullestRow) {
            subs.Add(page.items[k]->left, page.items[k]->right);
            largestFont = std::max(largestFont, page.items[k]->meanFontSize);
        }
    }
    // Guarantees one sub-column, because the next step addresses the last one by index.
    if (subs.Count() == 0) {
        subs.Add(final.Left(f), final.Right(f));
    }
    subs.RightOf(subs.Count() - 1) = final.Right(f);
    // Half the largest font size of the row, but at least 1, is how far an item must reach into
    // both header columns before it is cut.
    const auto t = static_cast<float>(std::max(largestFont / 2, 1.0));
    const S_ColumnIntervals& h = header.columns;
    // With a tolerance of 5 and header columns 100 to 150 and 170 to 220, an item from 110 to 200
    // is cut into 110 to 150 and 170 to 200, as 110 < 145 and 200 > 175. The cut-off piece becomes
    // j + 1 and is examined next, so one item can be cut at several header gaps.
    for (std::int32_t j = 0; j < subs.Count() && j < kMaxColumnIntervals - 1; ++j) {
        for (std::int32_t k = 0; k + 1 < h.Count(); ++k) {
            if (!(subs.Left(j) < h.Right(k) - t && subs.Right(j) > h.Left(k + 1) + t)) {
                continue;
            }
            if (j == 0 && k == 0) {
                subs.LeftOf(0) = std::min(subs.Left(0), h.Left(0));
            }
            // The new piece inherits the old right edge, so it must be inserted before that edge
            // is pulled back.
            subs.Insert(j + 1, h.Left(k + 1), subs.Right(j));
            subs.RightOf(j) = h.Right(k);
            break;
        }
    }
    return subs;
}

// Replaces final column f by the sub-columns; those of a data row are placed in their gaps and
// split again where another row holds more items in one of them. Returns how many columns
// column f became.
std::int32_t C_ColumnRefiner::Split(std::int32_t f, bool fromRow, const S_ColumnIntervals& subs) {
    const std::int32_t r1 = header.headerRow + 1;
    final.Remove(f);
    for (std::int32_t n = 0; n < subs.Count(); ++n) {
        final.Insert(f + n, subs.Left(n), subs.Right(n));
    }
    std::int32_t count = subs.Count();
    if (fromRow) {
        // The sub-columns still have the edges of a single row's items. They are moved into the
        // gaps of all data rows first, because the splitting below assigns items by these edges.
        PlaceBoundariesInGaps(page, f, f + count - 1, r1, lastRow, final);
        const float a = final.Left(f);
        const float b = final.Right(f + count - 1);
        // After a split, k jumps over the new pieces so that they are not split again, and count
        // grows with them so that the loop still reaches the remaining sub-columns.
        for (std::int32_t k = f; k < f + count;) {
            const std::int32_t before = final.Count();
            if (SplitColumnBySubColumns(page, k, a, b, r1, lastRow, final)) {
                const std::int32_t added = final.Count() - before;
                count += added;
                k += added + 1;
            } else {
                ++k;
            }
        }
    }
    // Further splits leave their inner edges at item edges, so the boundaries are placed again;
    // for sub-columns taken from the header this is the first placement.
    PlaceBoundariesInGaps(page, f, f + count - 1, r1, lastRow, final);
    return count;
}

// The items that started in the column (bounds before a split) get, row by row, the columns from
// f + 1 on; in a row with fewer items than sub-columns each then moves right while it lies closer
// to the next sub-column (a number also by its right edge) and its right neighbour leaves room.
void C_ColumnRefiner::NumberItems(std::int32_t f, float left, float right, std::int32_t subCount) {
    std::vector<std::vector<std::size_t>> rows;
    for (std::size_t k = 0; k < page.items.size(); ++k) {
        const float x = page.items[k]->left;
        if (!page.Counted(k, firstRow, lastRow) || !(x >= left - 2 && x < right)) {
            continue;
        }
        if (rows.empty() || page.items[rows.back().front()]->row != page.items[k]->row) {
            rows.emplace_back();
        }
        rows.back().push_back(k);
    }
    for (const std::vector<std::size_t>& row : rows) {
        for (std::size_t n = 0; n < row.size(); ++n) {
            // The item's column is 1-based while the intervals are 0-based: the item for interval
            // f + n gets f + n + 1.
            page.items[row[n]]->column = f + 1 + static_cast<std::int32_t>(n);
        }
        if (static_cast<std::int32_t>(row.size()) >= subCount) {
            continue;
        }
        // Goes from right to left, so the right neighbour has reached its final place before it is
        // tested for blocking the way. With f = 0 and sub-columns starting at 100, 150 and 200, a
        // lone item at 205 starts in column 1, moves to 2 (distance 55 against 105) and to 3 (5
        // against 55), and stops there as no sub-column is left.
        for (std::size_t n = row.size(); n-- > 0;) {
            S_FixedPosSize_TextItem& item = *page.items[row[n]];
            for (;;) {
                const std::int32_t current = item.column - 1;
                const std::int32_t next = current + 1;
                if (next >= f + subCount || next >= final.Count() ||
                    (n + 1 < row.size() && page.items[row[n + 1]]->column == item.column + 1)) {
                    break;
                }
                const bool byLeft = std::fabs(item.left - final.Left(next)) <
                                    std::fabs(item.left - final.Left(current));
                const bool byRight =
                    page.IsNumber(row[n]) && std::fabs(item.right - final.Right(next)) <
                                                 std::fabs(item.right - final.Right(current));
                if (!byLeft && !byRight) {
                    break;
                }
                ++item.column;
            }
        }
    }
}

// Column f (not split) joins the column before it: no vertical rule between them, and it has no
// header column after a column of header items only, or it holds just an item of the row above
// the header (kind 2), or its one header item continues the one of the column before in the
// same row and font.
bool C_ColumnRefiner::JoinsPrevious(std::int32_t f,
                                    const S_ColumnContent& content,
                                    std::int32_t headerCount) const {
    // A vertical rule between the two columns rules out each of the joins below.
    if (f == 0 || page.VerticalLineBetween(final.Right(f - 1), final.Left(f))) {
        return false;
    }
    if (headerCount == 0 && previous.all > 0 && previous.DataItems() == 0) {
        return true;
    }
    if (header.kind == 2 && previous.all > 0 && content.all == 1 &&
        page.items[*content.onlyItem]->row == header.headerRow - 1) {
        return true;
    }
    // Both columns must have exactly one header item, and at least one of them must hold nothing
    // else, so two columns that both have further items stay apart.
    if (headerCount != 1 || content.headerItems != 1 || !content.lastHeaderItem ||
        previous.headerItems != 1 || !previous.lastHeaderItem ||
        (content.all != 1 && previous.all != 1)) {
        return false;
    }
    // Here p is the header item of column f and h that of the column before it.
    const S_FixedPosSize_TextItem& p = *page.items[*content.lastHeaderItem];
    const S_FixedPosSize_TextItem& h = *page.items[*previous.lastHeaderItem];
    // The distance must be below the font size of p: at size 10, an item starting at 127 continues
    // one that ends at 120, but not one that ends at 115. The length tests come before the read of
    // the first font id.
    return p.row == h.row && std::fabs(p.meanFontSize - h.meanFontSize) < 0.1 * p.meanFontSize &&
           p.left - h.right < p.meanFontSize && p.length > 0 && h.length > 0 &&
           p.fontIds[0] == h.fontIds[0];
}

// Items after the table that start in a column and end short of the next one widen it.
void C_ColumnRefiner::WidenOverLaterItems() {
    // The last column has no next one to bound it and is left alone. Ending at least 5 before the
    // next column keeps the two apart after widening.
    for (std::int32_t j = 0; j + 1 < final.Count(); ++j) {
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            const S_FixedPosSize_TextItem& item = *page.items[k];
            if (page.TakesPart(k) && !page.Blank(k) && item.row > lastRow &&
                item.left >= final.Left(j) && item.right <= final.Left(j + 1) - 5) {
                final.RightOf(j) = std::max(final.Right(j), item.right);
            }
        }
    }
}

// Carries over just the values that JoinsPrevious reads from previous, so a further column can be
// tested against the merged one. The single header item survives if the two columns together still
// have exactly one.
void C_ColumnRefiner::JoinIntoPrevious(const S_ColumnContent& content) {
    previous.all += content.all;
    previous.headerItems += content.headerItems;
    previous.lastHeaderItem =
        previous.headerItems == 1
            ? (previous.lastHeaderItem ? previous.lastHeaderItem : content.lastHeaderItem)
            : std::nullopt;
}

// The index advances when column f is kept or split. After a join or a removal the next column has
// moved into index f, so the loop goes on with the same index. A false result means the column
// limit would be exceeded; final, header and item numbers may by then be partly changed.
bool C_ColumnRefiner::Run() {
    for (std::int32_t f = 0; f < final.Count();) {
        // Saved before a split replaces the edges, because NumberItems needs the range in which
        // the items originally started.
        const float left = final.Left(f);
        const float right = final.Right(f);
        const S_ColumnContent content = Read(f);
        std::vector<std::int32_t> headers = HeaderColumnsOf(f);
        const auto q = static_cast<std::int32_t>(headers.size());
        std::int32_t s = std::max(content.most, q);
        // Two header columns stand over rows of one data item each: either they are one column
        // with a divided header, or two columns that are never filled together.
        if (q == 2 && content.most == 1) {
            const S_ColumnIntervals& h = header.columns;
            const std::int32_t j = headers[0];
            // Because most is 1 there is at least one data item, so the first test cannot succeed
            // on zero counts. For the second, take header columns 100 to 140 and 150 to 190 over
            // data from 110 to 180: 0.3 * 100 + 0.7 * 140 = 128 > 110 and 170 < 180, so they
            // merge.
            const bool merges = content.before == content.DataItems() ||
                                (0.3F * h.Left(j) + 0.7F * h.Right(j) > content.smallestDataLeft &&
                                 (h.Left(j + 1) + h.Right(j + 1)) / 2 < content.smallestDataRight);
            if (merges) {
                header.columns.MergeWithNext(j);
                headers.pop_back();
            }
            s = merges ? 1 : 2;
        }
        // Column f itself is replaced, hence the minus 1. Cutting at header gaps can yield more
        // than s sub-columns, so the real number is checked again below.
        if (final.Count() - 1 + s > kMaxColumnIntervals) {
            return false;
        }
        std::int32_t subCount = 1;
        if (s > 1) {
            // On equal counts the data row decides the sub-columns, not the header.
            const bool fromRow = content.most >= q;
            const S_ColumnIntervals subs =
                fromRow ? SubColumnsFromRow(f, content) : SubColumnsFromHeader(f, headers);
            if (final.Count() - 1 + subs.Count() > kMaxColumnIntervals) {
                return false;
            }
            subCount = Split(f, fromRow, subs);
        }
        NumberItems(f, left, right, subCount);
        if (s > 1) {
            previous = content;
            f += subCount;
            continue;
        }
        if (JoinsPrevious(f, content, q)) {
            final.MergeWithNext(f - 1);
            JoinIntoPrevious(content);
            continue;
        }
        // The only item of the column lies in the row above the header row. If the pair counts
        // favour the later one, the column is dropped together with its header column, which keeps
        // both interval lists in step.
        if (q == 1 && content.all == 1 && content.aboveItems == 1 &&
            header.pairEarlierCount < header.pairLaterCount) {
            final.Remove(f);
            header.columns.Remove(headers[0]);
            continue;
        }
        previous = content;
        ++f;
    }
    WidenOverLaterItems();
    return true;
}

} // namespace

bool RefineColumnsAndAssign(S_ColumnFinderPage& page,
                            S_HeaderColumns& header,
                            std::int32_t lastRow,
                            S_ColumnIntervals& final) {
    C_ColumnRefiner refiner(page, header, lastRow, final);
    return refiner.Run();
}

// Looks for the row with the most items in column k and turns those items into its sub-columns.
// Returns false and leaves final untouched if no usable row has at least two items.
bool SplitColumnBySubColumns(const S_ColumnFinderPage& page,
                             std::int32_t k,
                             float a,
                             float b,
                             std::int32_t r1,
                             std::int32_t r2,
                             S_ColumnIntervals& final) {
    const float left = final.Left(k);
    const float right = final.Right(k);
    S_ColumnIntervals edges;
    std::int32_t most = 0;
    std::int32_t row = -1;
    S_ColumnIntervals rowEdges;
    const auto finishRow = [&] {
        const std::int32_t m = rowEdges.Count();
        if (m > most) {
            most = m;
            if (m > 1 && final.Count() + m < kMaxColumnIntervals) {
                edges = rowEdges;
            }
        }
    };
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        const float middle = (item.left + item.right) / 2;
        // Items must lie within a to b, with a tolerance of 1, and are assigned to column k by
        // their middle, so an item reaching over an inner edge counts for one column only.
        if (!page.Counted(i, r1, r2) || !(item.left > a - 1) || !(item.right < b + 1) ||
            !(middle > left && middle <= right)) {
            continue;
        }
        if (item.row != row) {
            finishRow();
            row = item.row;
            rowEdges = {};
        }
        // Clipped to the column, so a new edge cannot fall outside it.
        rowEdges.Add(std::max(left, item.left), std::min(right, item.right));
    }
    finishRow();
    if (edges.Count() < 2) {
        return false;
    }
    // The outer edges return to those of the old column, so its neighbours are not affected.
    edges.LeftOf(0) = left;
    edges.RightOf(edges.Count() - 1) = right;
    final.Remove(k);
    for (std::int32_t n = 0; n < edges.Count(); ++n) {
        final.Insert(k + n, edges.Left(n), edges.Right(n));
    }
    return true;
}

// Counts numbers that start left of x1 and end right of x2; touching an edge is not enough. Unlike
// Counted, it does not leave out items marked in acrossColumns.
std::int32_t CountNumbersAcrossGap(
    const S_ColumnFinderPage& page, std::int32_t r1, float x1, float x2, std::int32_t r2) {
    std::int32_t count = 0;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const S_FixedPosSize_TextItem& item = *page.items[i];
        if (page.TakesPart(i) && !page.Blank(i) && item.row >= r1 && item.row <= r2 &&
            item.left < x1 && item.right > x2 && page.IsNumber(i)) {
            ++count;
        }
    }
    return count;
}

// Probes places from left to right through the gaps between columns a to e and moves the edges of
// a gap towards the places that the fewest items cross. Columns can only grow: right edges move
// right and left edges move left.
void PlaceBoundariesInGaps(const S_ColumnFinderPage& page,
                           std::int32_t a,
                           std::int32_t e,
                           std::int32_t r1,
                           std::int32_t r2,
                           S_ColumnIntervals& final) {
    e = std::min(e, final.Count() - 1);
    if (a < 0 || a >= e) {
        return;
    }
    double total = 0;
    for (std::int32_t i = a; i < e; ++i) {
        total += final.Left(i + 1) - final.Right(i);
    }
    // A total of 400 gives step 4, so that the limited number of places still spans wide gaps.
    const double step = total > 300 ? total / 100 : 3;
    const auto crossing = [&](double x) {
        std::int32_t count = 0;
        for (std::size_t k = 0; k < page.items.size(); ++k) {
            if (page.Counted(k, r1, r2) && page.items[k]->left <= x && page.items[k]->right >= x) {
                ++count;
            }
        }
        return count;
    };
    std::int32_t gap = a;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    double f = 0;
    double g = -std::numeric_limits<double>::max();
    // The gap's lowest crossing, from its first to its last place, moves its edges there.
    const auto finishGap = [&] {
        // For a gap from 100 to 130 that no item crosses, the places run from 102 to 126, so d =
        // 114 and the edges become 109 and 119. A gap of 9 or less keeps its edges, since d stays
        // at least 5 before the next column. An unprobed gap is skipped because g is still the
        // lowest value.
        if (g > final.Right(gap)) {
            const double d = std::min((f + g) / 2, static_cast<double>(final.Left(gap + 1)) - 5);
            final.RightOf(gap) =
                static_cast<float>(std::max(d - 5, static_cast<double>(final.Right(gap))));
            if (final.Right(gap) < d - 4) {
                final.LeftOf(gap + 1) =
                    static_cast<float>(std::min(static_cast<double>(final.Left(gap + 1)), d + 5));
            }
        }
        ++gap;
        lowest = std::numeric_limits<std::int32_t>::max();
        g = -std::numeric_limits<double>::max();
    };
    double x = final.Right(a) + 2;
    for (std::int32_t places = 0; places < kMaxPlaces && x < final.Left(e) - 1; ++places) {
        const std::int32_t count = crossing(x);
        if (count < lowest) {
            lowest = count;
            f = g = x;
        } else if (count == lowest) {
            g = x;
        }
        double next = x + step;
        // The place lies beyond the current gap, so its result is applied and probing resumes 2
        // past the right edge of the next column.
        if (next > final.Left(gap + 1)) {
            finishGap();
            if (gap >= e) {
                return;
            }
            next = final.Right(gap) + 2;
        }
        x = next;
    }
    // The loop usually ends inside a gap, just before the last column or at the place limit, and
    // the result for that gap is still pending.
    if (gap < e) {
        finishGap();
    }
}

} // namespace Vantrel::QST
