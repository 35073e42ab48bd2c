/*
 * Implements the interval list and the page view that column detection works with. Intervals are
 * kept as two parallel arrays, changed together so that an index names the same column in both.
 * The item tests build on each other, from taking part at all to counting within a range of rows,
 * and the rule accessors report no lines when the page has no rule tables.
 */
#include "writers/sheet/S_ColumnFinderPage.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_CapturedRuleTables.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/sheet/TableGridPasses.h"

#include <algorithm>
#include <span>
#include <string>

namespace Vantrel::QST {

void S_ColumnIntervals::Insert(std::int32_t at, float left, float right) {
    lefts.insert(lefts.begin() + at, left);
    rights.insert(rights.begin() + at, right);
}

void S_ColumnIntervals::Remove(std::int32_t index) {
    lefts.erase(lefts.begin() + index);
    rights.erase(rights.begin() + index);
}

void S_ColumnIntervals::MergeWithNext(std::int32_t index) {
    // The right edge of the next interval must be copied before that interval is removed.
    RightOf(index) = Right(index + 1);
    Remove(index + 1);
}

bool S_ColumnFinderPage::TakesPart(std::size_t i) const {
    const S_FixedPosSize_TextItem& item = *items[i];
    // lineFlag may be shorter than the item list; items beyond its end count as not flagged.
    return item.selected != 0 && item.isGraphic == 0 && !(i < lineFlag.size() && lineFlag[i]);
}

bool S_ColumnFinderPage::Blank(std::size_t i) const {
    const S_FixedPosSize_TextItem& item = *items[i];
    // The length is tested first, so the first character is read only when there is one.
    return item.empty != 0 || item.length <= 0 ||
           (item.length == 1 && IsLeaderChar(item.Text()[0]));
}

bool S_ColumnFinderPage::Counted(std::size_t i, std::int32_t r1, std::int32_t r2) const {
    const std::int32_t row = items[i]->row;
    return TakesPart(i) && !Blank(i) && row >= r1 && row <= r2 &&
           !(i < acrossColumns.size() && acrossColumns[i]);
}

bool S_ColumnFinderPage::InBand(std::size_t i, S_Band band) const {
    if (band.Whole()) {
        return true;
    }
    const float middle = Middle(i);
    // The band's two edges may come in either order.
    return middle >= std::min(band.top, band.bottom) && middle <= std::max(band.top, band.bottom);
}

int S_ColumnFinderPage::NumberKind(std::size_t i, bool trailingMinusAllowed) const {
    // Classification gets a writable span, so it works on a copy and the item's text stays
    // unchanged.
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

std::int32_t S_ColumnFinderPage::HorizontalLineCount() const {
    if (page == nullptr || page->RuleTables() == nullptr) {
        return 0;
    }
    // Clamped to the table size, so an index below this count stays within the table.
    return std::clamp(page->hRuleCount, 0, S_CapturedRuleTables::kMaxRules);
}

// Does not check the page or the index; i must be below HorizontalLineCount().
const S_CapturedHRule& S_ColumnFinderPage::HorizontalLine(std::int32_t i) const {
    return page->RuleTables()->hRules[static_cast<std::size_t>(i)];
}

std::int32_t S_ColumnFinderPage::VerticalLineCount() const {
    if (page == nullptr || page->RuleTables() == nullptr) {
        return 0;
    }
    return std::clamp(page->vRuleCount, 0, S_CapturedRuleTables::kMaxRules);
}

const S_CapturedVRule& S_ColumnFinderPage::VerticalLine(std::int32_t i) const {
    return page->RuleTables()->vRules[static_cast<std::size_t>(i)];
}

void S_ColumnFinderPage::SortVerticalLinesByX() const {
    if (page != nullptr) {
        SortVerticalLines(*page);
    }
}

bool S_ColumnFinderPage::VerticalLineBetween(float a, float b) const {
    for (std::int32_t i = 0; i < VerticalLineCount(); ++i) {
        const double x = VerticalLine(i).x;
        // Both ends are included. If a is greater than b, as with overlapping columns, no line
        // matches and the result is false.
        if (x >= a && x <= b) {
            return true;
        }
    }
    return false;
}

} // namespace Vantrel::QST
