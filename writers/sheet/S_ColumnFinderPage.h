#pragma once

#include "convert/model/NumberRecognition.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class S_FixedPosSize_TextItem;
struct S_CapturedHRule;
struct S_CapturedVRule;

constexpr std::int32_t kMaxColumnIntervals = 250;

// Column intervals: left and right edges in page units, in order, at most kMaxColumnIntervals
// (the callers check the count before they add).
struct S_ColumnIntervals {
    std::vector<float> lefts;
    std::vector<float> rights;

    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(lefts.size()); }
    [[nodiscard]] float Left(std::int32_t i) const { return lefts[static_cast<std::size_t>(i)]; }
    [[nodiscard]] float Right(std::int32_t i) const { return rights[static_cast<std::size_t>(i)]; }
    float& LeftOf(std::int32_t i) { return lefts[static_cast<std::size_t>(i)]; }
    float& RightOf(std::int32_t i) { return rights[static_cast<std::size_t>(i)]; }
    void Add(float left, float right) {
        lefts.push_back(left);
        rights.push_back(right);
    }
    void Insert(std::int32_t at, float left, float right);
    void Remove(std::int32_t index);
    // Interval `index` reaches over interval index + 1, which goes.
    void MergeWithNext(std::int32_t index);
};

// A band of the page [top, bottom]; bottom below 0 means the whole page.
struct S_Band {
    float top = 0;
    float bottom = -1;
    [[nodiscard]] bool Whole() const { return bottom < 0; }
};

// One page as the column finder sees it: the grid list after the table grid passes, what the
// finder marks on its items, the page object with its rule tables (or none), and how numbers
// read. Items are borrowed from the page content; the finder changes their columns and may join
// two of them (the second is then left empty and deselected, for its list's owner to free).
// One thread.
struct S_ColumnFinderPage {
    std::vector<S_FixedPosSize_TextItem*> items;
    std::vector<bool> acrossColumns; // per item, set by MarkItemsAcrossColumns
    std::vector<bool> lineFlag;      // per item: left out of column finding
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = nullptr;
    NumberConventions conventions;
    bool trailingMinus = false;   // bTrailMinusesExcel
    bool europeanNumbers = false; // bEuropNumbers
    bool ocrPage = false;         // the page is read by OCR

    // Selected, not a picture, not line-flagged.
    [[nodiscard]] bool TakesPart(std::size_t i) const;
    // Empty, or one leader character.
    [[nodiscard]] bool Blank(std::size_t i) const;
    // Takes part, is no blank, lies in rows r1..r2 and neither runs across columns nor is
    // left out: the items that the refinement counts.
    [[nodiscard]] bool Counted(std::size_t i, std::int32_t r1, std::int32_t r2) const;
    // Its vertical middle lies in the band (always for the whole page).
    [[nodiscard]] bool InBand(std::size_t i, S_Band band) const;
    // ClassifyNumberText over the item's text (optionally with a trailing minus).
    [[nodiscard]] int NumberKind(std::size_t i, bool trailingMinusAllowed) const;
    [[nodiscard]] bool IsNumber(std::size_t i) const { return NumberKind(i, false) == 1; }
    [[nodiscard]] float Bottom(std::size_t i) const;
    [[nodiscard]] float Middle(std::size_t i) const;

    // The page object's rules (none without a page object or before a capture).
    [[nodiscard]] std::int32_t HorizontalLineCount() const;
    [[nodiscard]] const S_CapturedHRule& HorizontalLine(std::int32_t i) const;
    [[nodiscard]] std::int32_t VerticalLineCount() const;
    [[nodiscard]] const S_CapturedVRule& VerticalLine(std::int32_t i) const;
    // Sorts the page object's vertical rules by x (they are read in that order).
    void SortVerticalLinesByX() const;
    // Some vertical rule lies at an x in [a, b].
    [[nodiscard]] bool VerticalLineBetween(float a, float b) const;
};

} // namespace Vantrel::QST
