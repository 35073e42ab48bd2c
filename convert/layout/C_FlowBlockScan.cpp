#include "convert/layout/C_FlowBlockScan.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/C_LayoutReporter.h"
#include "convert/layout/FindRowSplit.h"
#include "convert/layout/FlowBreakTests.h"
#include "convert/layout/FlowItemExtent.h"
#include "convert/layout/FlowPictures.h"
#include "convert/layout/IsBlockBreak.h"
#include "convert/layout/IsColumnSection.h"
#include "convert/layout/ReduceColumns.h"
#include "convert/layout/S_FlowContext.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <limits>
#include <set>

namespace Vantrel::QST {

namespace {

using Item = S_FixedPosSize_TextItem;

// Twips a column reaches beyond its items when an item is placed.
constexpr std::int64_t kReach = 10;
// A block needs this many rows before a heading or a spanning item may end it as a section.
constexpr std::size_t kMinSectionRows = 5;
// At the end of the text a block of more rows than this may still be a section.
constexpr std::size_t kMinRowsAtEnd = 3;
// How many earlier items of a column a break test walks back over.
constexpr std::size_t kMaxColumnLookBack = 500;
constexpr int kMaxNeighbourWalk = 1000;

// The columns an extent reaches into: from the first column whose right lies after its x to
// the last whose left lies before its right end (each widened by kReach).
struct S_Span {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty = true;
};

S_Span SpanOf(const C_FlowColumns& columns, const S_FlowExtent& e) {
    const std::size_t n = columns.Count();
    std::size_t first = 0;
    while (first < n && !(columns[first].right + kReach > e.x)) {
        ++first;
    }
    std::size_t end = n;
    while (end > 0 && !(columns[end - 1].left - kReach < e.right)) {
        --end;
    }
    if (first >= n || end == 0 || first > end - 1) {
        return {};
    }
    return {first, end - 1, false};
}

std::size_t DistinctRows(const std::vector<Item*>& items, std::size_t count) {
    std::set<std::int32_t> rows;
    for (std::size_t k = 0; k < count && k < items.size(); ++k) {
        rows.insert(items[k]->row);
    }
    return rows.size();
}

// Whether only items outside the analysis lie between `last` and `first`.
bool FollowsDirectly(const Item& last, const Item& first) {
    const Item* item = last.next;
    for (int n = 0; item != nullptr && n < kMaxNeighbourWalk; ++n, item = item->next) {
        if (item == &first) {
            return true;
        }
        if (IsAnalysedItem(*item)) {
            return false;
        }
    }
    return false;
}

bool HeldBySlot(const C_FlowColumns& columns, std::int64_t x1, std::int64_t x2) {
    const std::size_t n = columns.Count();
    for (std::size_t k = 0; k < n; ++k) {
        const std::int64_t low =
            k > 0 ? columns[k - 1].right : std::numeric_limits<std::int64_t>::min();
        const std::int64_t high =
            k + 1 < n ? columns[k + 1].left : std::numeric_limits<std::int64_t>::max();
        if (x1 >= low && x2 <= high) {
            return true;
        }
    }
    return false;
}

bool FitsAColumn(const C_FlowColumns& columns, const S_FlowExtent& e) {
    for (const S_FlowColumn& column : columns.All()) {
        if (column.left - kReach <= e.x && e.right <= column.right + kReach) {
            return true;
        }
    }
    return false;
}

} // namespace

void C_FlowBlockScan::Run() {
    S_FixedPosSize_PageContent& page = context.pageContent;
    Item* t = page.result;
    // Items are visited again after a block ends or restarts; this bound holds whatever the list.
    std::size_t budget = 16 * page.ItemCount() + 64;
    while (!stopped) {
        if (budget-- == 0) {
            reporter.LogLimitOnce("layout: flow grouping ended at its step bound");
            break;
        }
        if (page.sectionCount >= S_FixedPosSize_PageContent::kMaxSections) {
            reporter.LogLimitOnce("layout: page holds the most flow sections; the rest stays "
                                  "outside sections");
            break;
        }
        if (t == nullptr) {
            if (!block) {
                break;
            }
            t = EndOfText(nullptr);
            continue;
        }
        if (!Eligible(*t)) {
            t = t->next;
            continue;
        }
        t = block && (AtPageBottom(*t) || IsTrailingLine(*t)) ? EndOfText(t) : Visit(*t);
    }
    if (block) {
        Drop();
    }
}

bool C_FlowBlockScan::Eligible(const Item& t) const {
    return IsAnalysedItem(t) && t.section == 0 && t.row > skipRow;
}

S_FixedPosSize_TextItem* C_FlowBlockScan::Visit(Item& t) {
    if (!block || block->items.empty()) {
        if (block) {
            Drop();
        }
        Start(t);
        return Place(t, nullptr, false, false);
    }
    S_FlowBlock& b = *block;
    const Item& p = *b.Last();
    bool breaks = BreaksWithPrevious(t, p);
    const bool newRow = t.row != b.currentRow;
    // A block of one column starts afresh at every row that nothing ties to it. A picture
    // beside it ties it: the picture holds the place of the columns it spans, whose text starts
    // under it (issue: reading order on pages of three and more columns).
    if (newRow && b.columns.Count() < 2 && !breaks && !b.columns.HasPairs() &&
        !NextItemsBreakWith(t, p) && !(b.picture && GoesOnAroundPicture(*b.picture, t))) {
        Drop();
        return &t;
    }
    if (t.row != b.firstRow) {
        breaks = breaks || BreaksWithItemBeforePrevious(t, p);
    }
    breaks = breaks || IsFirstRowHeading(b, t);
    bool forced = false;
    if (newRow) {
        if (Item* next = EnterRow(t, p, forced)) {
            return next;
        }
    }
    if (breaks) {
        MaybeMoveDropCapital(t);
    }
    return Place(t, &p, breaks, forced);
}

// Where t begins a new row: a rule across the columns makes t span them all (`forced`) or, with
// one column, ends the block; at the cut row the rows before it are committed or dropped. Null
// when t goes on into the block, else the item the scan continues with.
S_FixedPosSize_TextItem* C_FlowBlockScan::EnterRow(Item& t, const Item& p, bool& forced) {
    S_FlowBlock& b = *block;
    if (RuleSeparates(p, t)) {
        if (b.columns.Count() <= 1) {
            Drop();
            return &t;
        }
        forced = true;
    }
    if (b.cutRow >= 0 && t.row >= b.cutRow) {
        if (t.prev != nullptr && Validate(b.items.size())) {
            Commit(*b.first, *t.prev, b.items.size());
        } else {
            Drop();
        }
        return &t;
    }
    AdvanceRow(t);
    return nullptr;
}

S_FixedPosSize_TextItem* C_FlowBlockScan::Place(Item& t, const Item* p, bool breaks, bool forced) {
    const C_FlowColumns& columns = block->columns;
    if (columns.Count() == 0) {
        return NewColumn(t, p, breaks);
    }
    const S_Span span =
        forced ? S_Span{0, columns.Count() - 1, false} : SpanOf(columns, FlowExtentOf(t));
    if (span.empty) {
        return NewColumn(t, p, breaks);
    }
    if (span.first == span.last) {
        return PlaceInColumn(t, span.first, p, breaks);
    }
    return PlaceAcross(t, span.first, span.last, p, breaks, forced);
}

void C_FlowBlockScan::Accept(Item& t, std::size_t k, const Item* p, bool breaks) {
    S_FlowBlock& b = *block;
    const S_FlowExtent e = FlowExtentOf(t);
    b.columns.Widen(k, e.x, e.right);
    t.flowColumn = static_cast<std::int32_t>(k + 1);
    b.items.push_back(&t);
    if (breaks && p != nullptr) {
        RecordPairs(t, *p);
    }
}

S_FixedPosSize_TextItem* C_FlowBlockScan::NewColumn(Item& t, const Item* p, bool breaks) {
    S_FlowBlock& b = *block;
    const S_FlowExtent e = FlowExtentOf(t);
    const std::vector<S_FlowColumn>& all = b.columns.All();
    const auto at = static_cast<std::size_t>(
        std::find_if(all.begin(), all.end(), [&](const S_FlowColumn& c) { return c.left > e.x; }) -
        all.begin());
    if (!b.columns.Insert(at, S_FlowColumn{e.x, e.right}, b.items)) {
        reporter.LogLimitOnce("layout: a flow block reached the most columns; the rest of the "
                              "page stays outside sections");
        return EndOfText(&t);
    }
    b.inserted = b.inserted || at + 1 < b.columns.Count();
    Accept(t, at, p, breaks);
    return t.next;
}

S_FixedPosSize_TextItem*
C_FlowBlockScan::PlaceInColumn(Item& t, std::size_t k, const Item* p, bool breaks) {
    const bool previousHere = p != nullptr && p->flowColumn == static_cast<std::int32_t>(k + 1);
    if ((breaks && previousHere) || BreaksInColumn(t, k)) {
        return EndBeforeRow(t);
    }
    Accept(t, k, p, breaks);
    return t.next;
}

S_FixedPosSize_TextItem* C_FlowBlockScan::PlaceAcross(
    Item& t, std::size_t s0, std::size_t s1, const Item* p, bool breaks, bool forced) {
    S_FlowBlock& b = *block;
    std::size_t wide = 0;
    for (std::size_t k = s0; k <= s1; ++k) {
        wide += b.columns[k].Width() >= context.minColumnWidth ? 1 : 0;
    }
    const bool previousInSpan = p != nullptr &&
                                p->flowColumn >= static_cast<std::int32_t>(s0 + 1) &&
                                p->flowColumn <= static_cast<std::int32_t>(s1 + 1);
    const bool tied = (breaks && previousInSpan) || b.columns.TiedWithin(s0, s1);
    if (wide <= 1 && !tied) {
        return JoinAcross(t, s0, s1, p, breaks, forced);
    }
    // An item across two wide columns ends a block that reads as columns (a heading or a
    // paragraph across the page).
    const bool mayEnd = b.validated || (!b.columns.HasPairs() && !breaks);
    const bool enoughRows = DistinctRows(b.items, b.rowItemsStart) >= kMinSectionRows;
    if (mayEnd && enoughRows) {
        if (!Validate(b.rowItemsStart)) {
            return DropAndResume(t);
        }
        return EndAcross(t);
    }
    // Pairs between neighbouring columns' lines come with every page whose columns' baselines
    // are offset (paragraph spacing differs from column to column); joining the columns under
    // the footer or a heading across them would read the page line by line. Such a block ends
    // here too when it reads as columns, and goes on as before when it does not (issue:
    // reading order on pages of three and more columns).
    if (!b.headingPair && !breaks && enoughRows && ValidateColumnsOfLines(b.rowItemsStart)) {
        return EndAcross(t);
    }
    return JoinAcross(t, s0, s1, p, breaks, forced);
}

S_FixedPosSize_TextItem* C_FlowBlockScan::EndAcross(Item& t) {
    const S_FlowBlock& b = *block;
    if (b.cutRow >= 0 && !b.restarted) {
        return Restart();
    }
    return CommitBeforeCurrentRow(t);
}

S_FixedPosSize_TextItem* C_FlowBlockScan::JoinAcross(
    Item& t, std::size_t s0, std::size_t s1, const Item* p, bool breaks, bool forced) {
    S_FlowBlock& b = *block;
    if (b.columns.Count() < 3 || forced) {
        return DropAndResume(t);
    }
    b.columns.Join(s0, s1, b.items);
    Accept(t, s0, p, breaks);
    return t.next;
}

S_FixedPosSize_TextItem* C_FlowBlockScan::EndBeforeRow(Item& t) {
    S_FlowBlock& b = *block;
    if (t.row == b.firstRow) {
        Drop();
        skipRow = t.row;
        return t.next;
    }
    if (b.rows > static_cast<std::int32_t>(kMinSectionRows) && b.cutRow < 0) {
        b.cutRow = FindRowSplit(context, b.columns, b.items, std::nullopt, b.firstRow);
    }
    if (b.cutRow >= 0 && !b.restarted) {
        return Restart();
    }
    return CommitBeforeCurrentRow(t);
}

S_FixedPosSize_TextItem* C_FlowBlockScan::EndOfText(Item* stopAt) {
    S_FlowBlock& b = *block;
    if (b.cutRow >= 0 && !b.restarted) {
        return Restart();
    }
    Item* last = stopAt != nullptr ? stopAt->prev : b.Last();
    const std::size_t kept = b.items.size();
    const bool commit = b.columns.HasPairs() || b.validated ||
                        (DistinctRows(b.items, kept) > kMinRowsAtEnd && Validate(kept));
    if (commit && last != nullptr) {
        Commit(*b.first, *last, kept);
    } else {
        Drop();
    }
    stopped = true;
    return nullptr;
}

void C_FlowBlockScan::RecordPairs(const Item& t, const Item& p) {
    S_FlowBlock& b = *block;
    b.hadBreak = true;
    const auto column = static_cast<std::size_t>(t.flowColumn - 1);
    auto addPair = [&](const Item& other, bool neighbours) {
        const auto otherColumn = static_cast<std::size_t>(other.flowColumn - 1);
        b.columns.AddPair(otherColumn, column);
        if (otherColumn != column) {
            b.headingPair = b.headingPair || !neighbours;
            b.neighbourBreaks += neighbours ? 1 : 0;
        }
    };
    // The break with p may come from another test than t against p (a first-row heading, the
    // item before p); the pair is a neighbours' one only when t against p says so.
    addPair(p, IsNeighbourLineBreak(t, p) && !IsFirstRowHeading(b, t));
    auto pairWith = [&](const Item* other) {
        if (other != &t && other->flowColumn >= 1 && IsBlockBreak(t, *other)) {
            addPair(*other, IsNeighbourLineBreak(t, *other));
        }
    };
    for (std::size_t k = b.rowItemsStart; k < b.items.size(); ++k) {
        pairWith(b.items[k]);
    }
    for (const Item* other : b.previousRowItems) {
        pairWith(other);
    }
}

void C_FlowBlockScan::Start(Item& t) {
    block.emplace();
    S_FlowBlock& b = *block;
    b.first = b.rowFirst = &t;
    b.firstRow = b.currentRow = t.row;
    b.rows = 1;
    b.cutRow = pendingCutRow;
    b.restarted = pendingCutRow >= 0;
    pendingCutRow = -1;
    b.beforeBlock = AnalysedBefore(t);
    if (const S_FlowPicture* picture = PictureBeside(context.pictures, t)) {
        b.picture = *picture;
    }
}

void C_FlowBlockScan::AdvanceRow(Item& t) {
    S_FlowBlock& b = *block;
    b.previousRowItems.assign(b.items.begin() + static_cast<std::ptrdiff_t>(b.rowItemsStart),
                              b.items.end());
    b.rowItemsStart = b.items.size();
    b.currentRow = t.row;
    b.rowFirst = &t;
    ++b.rows;
}

void C_FlowBlockScan::Drop() {
    for (Item* item : block->items) {
        item->flowColumn = 1;
    }
    block.reset();
}

// After a drop in the middle of a row the scan tries the row again from its first item; when
// the block began with that row, from this item on, so every drop makes progress.
S_FixedPosSize_TextItem* C_FlowBlockScan::DropAndResume(Item& t) {
    Item* const rowFirst = block->rowFirst;
    const bool rowWasFirst = block->first == rowFirst;
    Drop();
    return rowWasFirst ? &t : rowFirst;
}

S_FixedPosSize_TextItem* C_FlowBlockScan::Restart() {
    Item* const first = block->first;
    pendingCutRow = block->cutRow;
    Drop();
    return first;
}

S_FixedPosSize_TextItem* C_FlowBlockScan::CommitBeforeCurrentRow(Item& t) {
    S_FlowBlock& b = *block;
    Item* const rowFirst = b.rowFirst;
    const std::size_t kept = b.rowItemsStart;
    if (rowFirst == b.first || rowFirst->prev == nullptr || !Validate(kept)) {
        return DropAndResume(t);
    }
    Commit(*b.first, *rowFirst->prev, kept);
    return rowFirst;
}

bool C_FlowBlockScan::Validate(std::size_t keptItems) {
    S_FlowBlock& b = *block;
    if (b.validated) {
        return true;
    }
    if (DistinctRows(b.items, keptItems) < kMinSectionRows) {
        return false;
    }
    const std::span<Item* const> kept(b.items.data(), std::min(keptItems, b.items.size()));
    b.validated = IsColumnSection(context, b.columns, kept);
    return b.validated;
}

// For a block that only neighbouring columns' lines tie: whether it reads as columns. Such
// lines must have broken with each other at least kMinSectionRows times: on a page of columns
// they do so on row after row, while a formula or a running title beside a line of text makes
// only one or two such breaks. When the block does not read as columns it keeps its columns and
// its items' columns as they were (the validation joins columns as it judges them) and stays
// unvalidated.
bool C_FlowBlockScan::ValidateColumnsOfLines(std::size_t keptItems) {
    S_FlowBlock& b = *block;
    if (b.neighbourBreaks < kMinSectionRows) {
        return false;
    }
    const C_FlowColumns columns = b.columns;
    std::vector<std::int32_t> itemColumns;
    itemColumns.reserve(b.items.size());
    for (const Item* item : b.items) {
        itemColumns.push_back(item->flowColumn);
    }
    if (Validate(keptItems)) {
        return true;
    }
    b.columns = columns;
    for (std::size_t k = 0; k < b.items.size(); ++k) {
        b.items[k]->flowColumn = itemColumns[k];
    }
    return false;
}

void C_FlowBlockScan::Commit(Item& rangeFirst, Item& rangeLast, std::size_t keptItems) {
    S_FlowBlock& b = *block;
    for (std::size_t k = keptItems; k < b.items.size(); ++k) {
        b.items[k]->flowColumn = 1; // the row after the block is placed again
    }
    b.items.resize(std::min(keptItems, b.items.size()));
    if (b.hadBreak || b.columns.HasPairs()) {
        if (b.inserted) {
            b.columns.Compact(b.items);
        }
        ReduceColumns(context, b.columns, b.items, true);
    }
    b.columns.Compact(b.items);
    if (b.columns.Count() < 2) {
        Drop();
        return;
    }
    const bool join = previousSection && FollowsDirectly(*previousSection->last, rangeFirst);
    S_FixedPosSize_PageContent& page = context.pageContent;
    const auto count = static_cast<std::int32_t>(b.columns.Count());
    switch (AddFlowSection(page, b.columns, join)) {
    case SectionAdded::TableFull:
        reporter.LogLimitOnce("layout: page holds the most flow sections; the rest stays "
                              "outside sections");
        Drop();
        stopped = true;
        return;
    case SectionAdded::Joined:
        previousSection = ApplySection(page, *previousSection->first, rangeLast, count);
        break;
    case SectionAdded::Added:
        previousSection = ApplySection(page, rangeFirst, rangeLast, count);
        break;
    }
    block.reset();
}

// A horizontal rule between the two lines that no column's slot (the room between its
// neighbours) holds entirely cuts across the columns.
bool C_FlowBlockScan::RuleSeparates(const Item& p, const Item& t) const {
    for (const S_CapturedHRule& rule : context.hRules) {
        if (!(p.baseline < rule.y && rule.y < t.top)) {
            continue;
        }
        const std::int64_t x1 = Twips(std::min(rule.x1, rule.x2));
        const std::int64_t x2 = Twips(std::max(rule.x1, rule.x2));
        if (!HeldBySlot(block->columns, x1, x2)) {
            return true;
        }
    }
    return false;
}

bool C_FlowBlockScan::AtPageBottom(const Item& t) const {
    if (context.pageHeight <= 0 || !(t.baseline > context.pageHeight - 20)) {
        return false;
    }
    const Item* item = &t;
    for (int n = 0; item != nullptr && item->row == t.row && n < kMaxNeighbourWalk;
         ++n, item = item->next) {
        if (IsAnalysedItem(*item) && !FitsAColumn(block->columns, FlowExtentOf(*item))) {
            return true;
        }
    }
    return false;
}

// A page's last line that stands alone below the whole block, further below its lowest line
// than one line of type: a footer or a page number above the page's bottom band, which a
// word processor sets in the bottom margin. It ends the block as the bottom band does, even
// where it fits under one of the columns (issue: reading order on pages of three and more
// columns). A gap of a type size lies between a paragraph's spacing and a footer's distance.
bool C_FlowBlockScan::IsTrailingLine(const Item& t) const {
    const S_FlowBlock& b = *block;
    if (b.items.empty() || t.row == b.currentRow) {
        return false;
    }
    const Item* item = t.next;
    for (int n = 0; item != nullptr && n < kMaxNeighbourWalk; ++n, item = item->next) {
        if (IsAnalysedItem(*item)) {
            return false;
        }
    }
    if (item != nullptr) {
        return false;
    }
    float lowest = b.items.front()->baseline;
    for (const Item* placed : b.items) {
        lowest = std::max(lowest, placed->baseline);
    }
    const double size = std::max(t.meanFontSize, b.Last()->meanFontSize);
    return t.top - lowest > size;
}

// A large single letter that ends just at a column's left is a drop capital: nudged left so it
// lands outside the column it heads.
void C_FlowBlockScan::MaybeMoveDropCapital(Item& t) const {
    if (t.length != 1 || !(t.meanFontSize > 15)) {
        return;
    }
    const S_FlowExtent e = FlowExtentOf(t);
    for (const S_FlowColumn& column : block->columns.All()) {
        if (column.left - 10 <= e.right && e.right <= column.left + 2) {
            MoveItemSideways(t, -1.1F);
            return;
        }
    }
}

bool C_FlowBlockScan::BreaksInColumn(const Item& t, std::size_t k) const {
    const std::vector<Item*>& items = block->items;
    if (items.empty()) {
        return false;
    }
    std::size_t walked = 0;
    // The last placed item is tested by the caller.
    for (std::size_t i = items.size() - 1; i-- > 0 && walked < kMaxColumnLookBack;) {
        const Item& other = *items[i];
        if (other.flowColumn != static_cast<std::int32_t>(k + 1)) {
            continue;
        }
        ++walked;
        if (IsBlockBreak(t, other)) {
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::QST
