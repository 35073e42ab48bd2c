#pragma once

#include "convert/model/NumberRecognition.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class S_FixedPosSize_TextItem;

// Column intervals: left and right edges in page units, at most kMaxColumnIntervals.
struct S_ColumnIntervals {
    std::vector<float> lefts;
    std::vector<float> rights;
    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(lefts.size()); }
    void Add(float left, float right) {
        lefts.push_back(left);
        rights.push_back(right);
    }
    void Remove(std::int32_t index);
};

constexpr std::int32_t kMaxColumnIntervals = 250;

// One page as the column finder sees it: the grid list after the table grid passes, what the
// finder marks on its items, the page object with its rule tables (or none), and how numbers
// read. Items are borrowed from the page content.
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
    // ClassifyNumberText over the item's text (optionally with a trailing minus).
    [[nodiscard]] int NumberKind(std::size_t i, bool trailingMinusAllowed) const;
    [[nodiscard]] float Bottom(std::size_t i) const;
    [[nodiscard]] float Middle(std::size_t i) const;
};

// The header columns of a page's table and how they were found.
struct S_HeaderColumns {
    S_ColumnIntervals columns; // first/last, count len
    std::int32_t headerRow = 0;
    std::int32_t kind = 1; // 2: found by a pair of rows whose earlier row is above the header
    std::int32_t maxRowIntervals = 0;
    std::int32_t pairEarlierCount = 0; // intervals of the best pair's earlier row
    std::int32_t pairLaterCount = 0;   // and of its later row
};

// A band of the page [top, bottom]; bottom below 0 means the whole page.
struct S_Band {
    float top = 0;
    float bottom = -1;
    [[nodiscard]] bool Whole() const { return bottom < 0; }
};

// The table's header row and first column intervals from the text rows of a page: rows are
// paired with the row before them and their intervals merged; the widest plausible merge wins.
// False when a row or a merge reaches kMaxColumnIntervals intervals.
[[nodiscard]] bool FindTableColumns(S_ColumnFinderPage& page, S_Band band, S_HeaderColumns& out);

// Whether a candidate interval set has enough room between its intervals, or a nearby row
// (rows `rowsBack` before to 5 after `row`) whose items are spread or fit the intervals.
[[nodiscard]] bool PassesColumnGapTest(const S_ColumnFinderPage& page,
                                       std::size_t fromItem,
                                       const S_ColumnIntervals& set,
                                       std::int32_t row,
                                       std::int32_t rowsBack,
                                       S_Band band,
                                       double ratio);

// Marks the items after the header row that cover a whole column.
void MarkItemsAcrossColumns(S_ColumnFinderPage& page, const S_HeaderColumns& header);

// The last row of table data: the row before the last one, or the one before that when the
// second-last row names a page number (with no band, or a band reaching the page bottom).
[[nodiscard]] std::int32_t FindLastTableRow(const S_ColumnFinderPage& page, S_Band band);

// The largest top of the items that take part, or -1.
[[nodiscard]] std::int32_t MaxItemTop(const S_ColumnFinderPage& page);

// Intervals under a header ruled by horizontal lines: the largest cluster of lines among the
// header rows, kept when every data row fits them. Replaces the header columns on success.
struct S_RuledHeader {
    S_ColumnIntervals rules;
    float lineY = 0;
};
[[nodiscard]] bool FindRuledHeaderColumns(const S_ColumnFinderPage& page,
                                          std::int32_t lastRow,
                                          S_HeaderColumns& header,
                                          S_RuledHeader& ruled);

} // namespace Vantrel::QST
