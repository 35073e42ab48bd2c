#include "writers/sheet/TableGridPasses.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/sheet/CellNumberFormat.h"
#include "writers/sheet/CellTextPreparation.h"
#include "writers/sheet/GridItemList.h"
#include "writers/sheet/PageLinesGrid.h"
#include "writers/sheet/testing/SheetTestDocument.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

struct S_GridCell {
    const char16_t* text;
    std::int32_t row;
    std::int32_t column;
    float left;
    float right;
    std::int32_t lineY;
};

// A result list of selected items in the given order.
GridItemList MakeGrid(S_FixedPosSize_PageContent& content,
                      std::initializer_list<S_GridCell> cells) {
    S_FixedPosSize_TextItem* previous = nullptr;
    for (const S_GridCell& cell : cells) {
        S_FixedPosSize_TextItem* item =
            content.NewItem(cell.left, static_cast<float>(cell.lineY), cell.right,
                            static_cast<float>(cell.lineY) - 10.0F);
        for (const char16_t* c = cell.text; *c != 0; ++c) {
            item->AppendCharacter(*c, 1, cell.left);
        }
        item->empty = item->length == 0 ? 1 : 0;
        item->selected = 1;
        item->row = cell.row;
        item->column = cell.column;
        item->rowKey = cell.lineY;
        item->meanFontSize = 10.0;
        item->prev = previous;
        if (previous != nullptr) {
            previous->next = item;
        } else {
            content.result = item;
        }
        previous = item;
    }
    return GridItemList(content, content.result);
}

std::vector<std::tuple<std::u16string, int, int, bool>> Cells(const GridItemList& grid) {
    std::vector<std::tuple<std::u16string, int, int, bool>> out;
    for (const S_FixedPosSize_TextItem* item : grid.items) {
        out.emplace_back(std::u16string(item->Text()), item->row, item->column,
                         item->selected != 0);
    }
    return out;
}

// A row of leader dots disappears and the rows under it close up; leading dots of an item go.
TEST(TableGridPassesTest, LeaderRowsAndLeadingDots) {
    S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, nullptr);
    GridItemList grid = MakeGrid(content, {{u"Name", 1, 1, 10, 40, 100},
                                           {u"12", 1, 2, 100, 120, 100},
                                           {u".......", 2, 1, 10, 90, 112},
                                           {u"___", 2, 2, 100, 120, 112},
                                           {u"..Total", 3, 1, 10, 40, 124},
                                           {u"-", 3, 2, 100, 120, 124}});
    DropLeaderRows(grid);
    StripLeadingDots(grid);
    using C = std::tuple<std::u16string, int, int, bool>;
    EXPECT_EQ(Cells(grid), (std::vector<C>{C{u"Name", 1, 1, true}, C{u"12", 1, 2, true},
                                           C{u".......", 2, 1, false}, C{u"___", 2, 2, false},
                                           C{u"Total", 2, 1, true}, C{u"-", 2, 2, true}}));
}

// Rows whose lines lie 5 apart (font size 10) and do not overlap become one row; 6 apart, or
// overlapping, they stay apart.
TEST(TableGridPassesTest, MergeSplitRows) {
    struct Case {
        const char* name;
        std::int32_t secondLine;
        float secondLeft;
        bool merged;
    };
    constexpr Case kCases[] = {
        {"Close", 105, 60, true}, {"TooFar", 106, 60, false}, {"Overlapping", 105, 38, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, nullptr);
        GridItemList grid =
            MakeGrid(content, {{u"Head", 1, 1, 10, 40, 80},
                               {u"a", 2, 1, 10, 40, 100},
                               {u"b", 3, 1, c.secondLeft, c.secondLeft + 20, c.secondLine},
                               {u"c", 4, 1, 10, 40, 130}});
        MergeSplitRows(grid, false);
        ASSERT_EQ(grid.items.size(), 4U);
        EXPECT_EQ(grid.items[2]->row, c.merged ? 2 : 3);
        EXPECT_EQ(grid.items[2]->column, c.merged ? 2 : 1);
        EXPECT_EQ(grid.items[3]->row, c.merged ? 3 : 4);
    }
}

// A separate "$" before an amount is hidden before the analysis and put back in front after it.
TEST(TableGridPassesTest, DollarSignsStayWithTheirAmounts) {
    S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, nullptr);
    GridItemList raw = MakeGrid(content, {{u"$", 1, 1, 10, 16, 100},
                                          {u"1,234.50", 1, 2, 20, 60, 100},
                                          {u"Fee $", 2, 1, 10, 40, 120},
                                          {u"12", 2, 2, 50, 60, 120}});
    EXPECT_EQ(AttachDollarSigns(raw, true, true, {}), 1);
    EXPECT_EQ(raw.items[0]->selected, 0);
    EXPECT_EQ(raw.items[1]->dollarPrefix, 1);
    EXPECT_EQ(raw.items[2]->selected, 1); // a word before the sign: not a lone sign
    static_cast<void>(AttachDollarSigns(raw, false, false, {}));
    EXPECT_EQ(raw.items[1]->Text().front(), u'$');
}

struct S_TemplateCase {
    const char* name;
    std::initializer_list<S_GridCell> cells;
    std::vector<int> columns; // after the passes
};

// With template lines at 0, 100 and 200: a text the analysis put one column right of the texts
// it starts with goes back, as does a text the line cuts that starts with a cut text of the
// column before (unless it follows an item of that column in its row); a number that starts
// just left of a line and ends with the numbers of the next column goes there.
TEST(TableGridPassesTest, TemplateColumnsPutItemsWhereTheyBelong) {
    const S_TemplateCase cases[] = {
        {"left edge",
         {{u"Name", 1, 1, 10, 40, 100},
          {u"Alpha", 1, 2, 150, 180, 100},
          {u"Long description", 2, 2, 12, 130, 112}},
         {1, 2, 1}},
        {"cut by the line",
         {{u"Description here", 1, 1, 10, 120, 100},
          {u"X", 1, 3, 250, 260, 100},
          {u"Description two", 2, 2, 12, 125, 112},
          {u"Note", 3, 2, 150, 180, 124}},
         {1, 3, 1, 2}},
        {"cut but follows its column",
         {{u"Description here", 1, 1, 10, 120, 100},
          {u"A", 2, 1, 2, 8, 112},
          {u"Description two", 2, 2, 12, 125, 112}},
         {1, 1, 2}},
        {"aligned numbers",
         {{u"Misc", 1, 1, 10, 40, 100},
          {u"99.00", 1, 3, 260, 290, 100},
          {u"Fee", 2, 1, 10, 30, 112},
          {u"12,345.00", 2, 2, 190, 290, 112}},
         {1, 3, 1, 3}},
    };
    for (const S_TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::SheetTestDocument document;
        document.excelParams.KVLines = 3;
        document.excelParams.aVLines[1] = 100;
        document.excelParams.aVLines[2] = 200;
        document.excelParams.YHLine1 = 0;
        document.excelParams.YHLine2 = 1000;
        S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, nullptr);
        GridItemList grid = MakeGrid(content, c.cells);
        AlignTextColumnsToTemplate(grid, document, 0);
        MoveAlignedNumbersRight(grid, document);
        std::vector<int> columns;
        for (const S_FixedPosSize_TextItem* item : grid.items) {
            columns.push_back(item->column);
        }
        EXPECT_EQ(columns, c.columns);
    }
}

struct S_MinusCase {
    const char16_t* text;
    bool courier;
    const char16_t* after;
};

// A minus after a number goes in front of it (with its font id); after a word it stays, and the
// minus sign U+2212 counts only in a font that sets it.
TEST(CellTextPreparationTest, TrailingMinusGoesInFront) {
    const S_MinusCase cases[] = {
        {u"12.50-", false, u"-12.50"}, {u" 1,234.00 -", false, u" -1,234.00 "},
        {u"1 234-", false, u"-1 234"}, {u"Total-", false, u"Total-"},
        {u"12\u2212", true, u"-12"},   {u"12\u2212", false, u"12\u2212"},
        {u"-", false, u"-"},
    };
    for (const S_MinusCase& c : cases) {
        std::u16string text(c.text);
        std::vector<std::int32_t> ids;
        for (std::size_t i = 0; i < text.size(); ++i) {
            ids.push_back(static_cast<std::int32_t>(i));
        }
        MoveTrailingMinusToFront(text, ids, false, c.courier, {});
        EXPECT_EQ(text, c.after);
        EXPECT_EQ(ids.size(), text.size());
    }
}

struct FormatCase {
    const char* name;
    std::u16string_view text;
    std::u16string_view format;
    std::u16string_view textAfter;
};
constexpr FormatCase kFormatCases[] = {
    {"Decimals", u"12.50", u"0.00", u"12.50"},
    {"Grouped", u"1,234", u"#,##0", u"1,234"},
    {"LeadingZeroCode", u"007", u"@", u"007"},
    {"PartNumber", u"12-345", u"@", u"12-345"},
    {"ZeroPointFive", u"0.75", u"", u"0.75"},
    {"Percent", u"15%", u"0%", u"15%"},
    {"PercentDecimals", u"12.5%", u"0.0%", u"12.5%"},
    {"Dollars", u"$1,234.50", u"$#,##0.00", u"1,234.50"},
    {"Pounds", u"\u00a3120", u"\u00a3#,##0", u"120"},
    {"Euros", u"\u20ac9.99", u"\u20ac#,##0.00", u"9.99"},
    {"Yen", u"\u00a51,000", u"\u00a5#,##0", u"1,000"},
    {"Word", u"Total", u"@", u"Total"},
};

TEST(CellNumberFormatTest, FormatsFollowTheText) {
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        std::u16string text(c.text);
        EXPECT_EQ(FileCellNumberFormat(text, u"", {}), c.format);
        EXPECT_EQ(text, c.textAfter);
    }
    std::u16string typed(u"12");
    EXPECT_EQ(FileCellNumberFormat(typed, u"T", {}), u"@");
}

TEST(CellNumberFormatTest, PercentFractionsAndValues) {
    EXPECT_EQ(PercentTextToFraction(u"0.0%", u"12.5%"), u"0.125");
    EXPECT_EQ(PercentTextToFraction(u"0.0%", u"(3.5%)"), u"-0.035");
    EXPECT_EQ(PercentTextToFraction(u"0.00000000%", u"1%"), u"0.010000000");
    EXPECT_EQ(NumberTextValue(u"(1,234)"), -1234.0);
    EXPECT_EQ(NumberTextValue(u"$ 12"), 12.0);
}

} // namespace
} // namespace Vantrel::QST

namespace Vantrel::QST {
namespace {

ExcelParams Section(std::int32_t top, std::initializer_list<std::int32_t> lines) {
    ExcelParams section;
    section.top = top;
    section.KVLines = 0;
    for (const std::int32_t line : lines) {
        section.aVLines[static_cast<std::size_t>(section.KVLines++)] = line;
    }
    return section;
}

// The page's own lines set the cells: a section with boundaries parts its band into columns
// (the band above keeps the grid's columns), row lines make one row of each band between them,
// and the pieces that then share a cell join, a line of words to a line, lines by a line feed.
TEST(PageLinesGridTest, SectionsAndRowLinesSetTheCells) {
    struct S_Case {
        const char* name;
        std::vector<ExcelParams> sections;
        std::vector<std::int32_t> rowLines;
        std::vector<std::tuple<std::u16string, int, int, bool>> cells;
    };
    using C = std::tuple<std::u16string, int, int, bool>;
    const std::vector<S_Case> cases = {
        {"no lines: the grid stays",
         {Section(0, {0})},
         {},
         {C{u"Head", 1, 1, true}, C{u"Alpha", 2, 1, true}, C{u"beta", 2, 2, true},
          C{u"12", 2, 3, true}, C{u"more", 3, 1, true}, C{u"7", 3, 3, true}}},
        {"a section below the header with one boundary at 150",
         {Section(0, {0}), Section(105, {0, 150})},
         {},
         {C{u"Head", 1, 1, true}, C{u"Alpha beta", 2, 1, true}, C{u"12", 2, 2, true},
          C{u"more", 3, 1, true}, C{u"7", 3, 2, true}}},
        {"row lines at 105 and 140: rows 2 and 3 are one",
         {},
         {105, 140},
         {C{u"Head", 1, 1, true}, C{u"Alpha\nmore", 2, 1, true}, C{u"beta", 2, 2, true},
          C{u"12\n7", 2, 3, true}}},
    };
    for (const S_Case& test : cases) {
        S_FixedPosSize_PageContent content(1, 1, 1, 1, 1, nullptr, 0, nullptr);
        GridItemList grid = MakeGrid(content, {{u"Head", 1, 1, 10, 60, 100},
                                               {u"Alpha", 2, 1, 10, 60, 120},
                                               {u"beta", 2, 2, 62, 90, 120},
                                               {u"12", 2, 3, 200, 220, 120},
                                               {u"more", 3, 1, 10, 60, 134},
                                               {u"7", 3, 3, 200, 210, 134}});
        ApplyPageCustomLines(grid, test.sections, test.rowLines);
        EXPECT_EQ(Cells(grid), test.cells) << test.name;
    }
}

} // namespace
} // namespace Vantrel::QST
