/*
 * States the results expected of the four grid passes on small hand-built pages. Each test places
 * items by row and column, links them into the result list, runs a pass and compares the items'
 * fields. The items are held by pointer or reference, so their new values are read directly and in
 * the order the test lists them.
 */
#include "convert/layout/GridFinalPasses.h"

#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::LinkResult;
using Vantrel::Testing::MakePageContent;

// Rows come back in the order of the vector, not of the result list, so they compare index by
// index with the case's expected rows.
std::vector<std::int32_t> Rows(const std::vector<S_FixedPosSize_TextItem*>& items) {
    std::vector<std::int32_t> rows;
    for (const S_FixedPosSize_TextItem* item : items) {
        rows.push_back(item->row);
    }
    return rows;
}

std::vector<std::int32_t> Columns(const std::vector<S_FixedPosSize_TextItem*>& items) {
    std::vector<std::int32_t> columns;
    for (const S_FixedPosSize_TextItem* item : items) {
        columns.push_back(item->column);
    }
    return columns;
}

// The fixture page has no items linked, so each pass meets a null result list.
TEST(GridFinalPassesTest, EmptyResultIsLeftAlone) {
    S_FixedPosSize_PageContent page = MakePageContent();
    RemoveEmptyRows(page);
    MergeOverlappingColumnsInRuns(page);
    RemoveEmptyColumns(page);
    ClassifyParagraphAlignment(page);
    EXPECT_EQ(page.result, nullptr);
}

TEST(GridFinalPassesTest, RemoveEmptyRowsClosesGapsAndKeepsTheRowCount) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> rows;
        std::int32_t rowCount;
        std::vector<std::int32_t> expected;
    };
    // Rows 3, 3, 5 are expected as 1, 1, 2: items sharing a row stay together while the unused
    // rows 1, 2 and 4 close up. In the last case the count is 4, so rows 0 and 9 lie outside 1..4
    // and keep their numbers, while row 2 becomes 1.
    const Case cases[] = {
        {"GapAfterFirst", {1, 3, 4}, 4, {1, 2, 3}},
        {"LeadingGaps", {3, 3, 5}, 5, {1, 1, 2}},
        {"NoGap", {1, 2, 2}, 2, {1, 2, 2}},
        {"OutOfRangeUntouched", {0, 2, 9}, 4, {0, 1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        std::vector<S_FixedPosSize_TextItem*> items;
        for (std::int32_t row : c.rows) {
            items.push_back(&AddCellItem(page, u"a", 10.0F, row, 1));
        }
        LinkResult(page, items);
        page.rowCount = c.rowCount;

        RemoveEmptyRows(page);

        EXPECT_EQ(Rows(items), c.expected);
        EXPECT_EQ(page.rowCount, c.rowCount);
    }
}

// Columns are expected to be numbered anew within each group: a and b go from 1 and 3 to 1 and 2,
// c and d from 2 and 4 to 1 and 2. The text line keeps 3 and the picture keeps 4.
TEST(GridFinalPassesTest, RemoveEmptyColumnsWorksPerTableGroupAndSkipsTextLines) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto& a = AddCellItem(page, u"a", 10.0F, 1, 1);
    auto& b = AddCellItem(page, u"b", 50.0F, 1, 3);
    auto& c = AddCellItem(page, u"c", 10.0F, 2, 2);
    auto& d = AddCellItem(page, u"d", 50.0F, 2, 4);
    auto& text = AddCellItem(page, u"t", 50.0F, 3, 3);
    auto& picture = AddCellItem(page, u"p", 50.0F, 3, 4);
    c.lineGroup = d.lineGroup = 1;
    text.textLine = 1;
    picture.isGraphic = 1;
    LinkResult(page, {&a, &b, &c, &d, &text, &picture});
    page.columnCount = 4;
    // Matches the highest lineGroup set above, that of c and d.
    page.maxTableGroup = 1;

    RemoveEmptyColumns(page);

    EXPECT_EQ(Columns({&a, &b, &c, &d, &text, &picture}),
              (std::vector<std::int32_t>{1, 2, 1, 2, 3, 4}));
}

TEST(GridFinalPassesTest, MergeOverlappingColumnsInRunsJoinsColumnsThatShareNoRow) {
    struct Case {
        const char* name;
        float secondLeft;
        std::int32_t secondRow;
        std::int32_t expectedColumn;
    };
    // The first column's ink ends at 30 ("aaaa" from 10).
    const Case cases[] = {
        {"OverlapOtherRowMerges", 25.0F, 2, 1},
        {"OverlapSameRowStays", 25.0F, 1, 2},
        {"NoOverlapStays", 40.0F, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        auto& first = AddCellItem(page, u"aaaa", 10.0F, 1, 1);
        auto& second = AddCellItem(page, u"b", c.secondLeft, c.secondRow, 2);
        auto& third = AddCellItem(page, u"c", 200.0F, 1, 3);
        LinkResult(page, {&first, &second, &third});
        page.columnCount = 3;

        MergeOverlappingColumnsInRuns(page);

        EXPECT_EQ(second.column, c.expectedColumn);
        // The third item is expected in column 2 after a merge and in column 3 without one.
        EXPECT_EQ(third.column, c.expectedColumn + 1) << "later columns move along";
    }
}

// Both later items start at 25, under the first one's ink, and stand in rows of their own, so
// position alone would allow a merge. The other line group and the text-line flag are what must
// keep them in column 2.
TEST(GridFinalPassesTest, MergeOverlappingColumnsStopsAtTheEndOfARun) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto& first = AddCellItem(page, u"aaaa", 10.0F, 1, 1);
    auto& otherGroup = AddCellItem(page, u"b", 25.0F, 2, 2);
    otherGroup.lineGroup = 1;
    auto& textLine = AddCellItem(page, u"c", 25.0F, 3, 2);
    textLine.textLine = 1;
    LinkResult(page, {&first, &otherGroup, &textLine});
    page.columnCount = 2;

    MergeOverlappingColumnsInRuns(page);

    EXPECT_EQ(otherGroup.column, 2);
    EXPECT_EQ(textLine.column, 2);
}

// One paragraph line: its left edge and the end of its ink.
struct Line {
    float left;
    float inkEnd;
};

TEST(GridFinalPassesTest, ClassifyParagraphAlignment) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::int32_t expected;
    };
    // The centred lines share the middle 100, and the justified ones differ by at most 2 units at
    // either edge. An indented first line and a short last one still count as justified. The
    // two-line case has the common right edge of the right-aligned one but is expected as left. In
    // the last case neither edges nor middles agree.
    const Case cases[] = {
        {"RaggedRightIsLeft", {{10, 200}, {10, 180}, {10, 150}}, 1},
        {"CentredLines", {{50, 150}, {30, 170}, {60, 140}}, 2},
        {"RaggedLeftIsRight", {{40, 200}, {10, 200}, {70, 200}}, 3},
        {"BothEdgesIsJustified", {{10, 200}, {12, 198}, {10, 200}}, 4},
        {"IndentedFirstShortLastIsJustified", {{30, 200}, {10, 200}, {10, 120}}, 4},
        {"TwoLinesAreLeft", {{40, 200}, {10, 200}}, 1},
        {"OneLineIsLeft", {{70, 200}}, 1},
        {"NoPatternKeepsTheOldValue", {{10, 100}, {50, 300}, {90, 250}}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        std::vector<S_FixedPosSize_TextItem*> items;
        std::int32_t row = 1;
        for (const Line& line : c.lines) {
            auto& item = AddCellItem(page, u"text", line.left, row++, 1);
            item.inkEnd = item.right = line.inkEnd;
            item.textLine = 1;
            // No pattern is expected to give 7, so a line still holding it was left unchanged.
            item.paraAlign = 7;
            items.push_back(&item);
        }
        LinkResult(page, items);

        ClassifyParagraphAlignment(page);

        for (const S_FixedPosSize_TextItem* item : items) {
            EXPECT_EQ(item->paraAlign, c.expected);
        }
    }
}

// The first three lines end at 200 with differing left edges, hence 3. The fourth ends at 100 and
// would spoil that common edge if it were counted with them; in its own line group it is a single
// line, hence 1.
TEST(GridFinalPassesTest, ParagraphBlocksEndAtAnotherLineGroup) {
    S_FixedPosSize_PageContent page = MakePageContent();
    std::vector<S_FixedPosSize_TextItem*> items;
    const Line lines[] = {{40, 200}, {10, 200}, {70, 200}, {10, 100}};
    std::int32_t row = 1;
    for (const Line& line : lines) {
        auto& item = AddCellItem(page, u"text", line.left, row++, 1);
        item.inkEnd = line.inkEnd;
        item.textLine = 1;
        items.push_back(&item);
    }
    items[3]->lineGroup = 1;
    LinkResult(page, items);

    ClassifyParagraphAlignment(page);

    EXPECT_EQ(items[0]->paraAlign, 3);
    EXPECT_EQ(items[3]->paraAlign, 1);
}

} // namespace

} // namespace Vantrel::QST
