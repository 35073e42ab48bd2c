#include "convert/layout/FlowGrouping.h"

#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/testing/TestPage.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestPage;

// A result list as the cell builder leaves it for a page of running text: one item per line
// and column, row by row, 10-point lines 12 units apart.
class FlowPage {
  public:
    FlowPage() { content.page = &page; }

    // A line of running text of the given row, from left to right (page units).
    S_FixedPosSize_TextItem& Line(std::int32_t row, float left, float right, double size = 10) {
        const float baseline = 100.0F + 12.0F * static_cast<float>(row);
        S_FixedPosSize_TextItem& item =
            AddCellItem(content, u"running text", left, row, column++, baseline);
        item.right = item.inkEnd = right;
        item.meanFontSize = size;
        item.textLine = 1;
        Link(item);
        return item;
    }
    void NextRow() { column = 1; }

    // A selected picture (page units, y down), linked where the list stands.
    S_FixedPosSize_TextItem& Picture(float left, float top, float right, float bottom) {
        S_FixedPosSize_TextItem& item = Vantrel::Testing::AddItem(content, u"", left, bottom);
        item.right = right;
        item.top = top;
        item.isGraphic = 1;
        item.selected = 1;
        Link(item);
        return item;
    }

    // Rows first..last of two columns, at 72..212 and 72 + gap + 144 wide.
    void TwoColumns(std::int32_t first, std::int32_t last, float gap = 18.0F) {
        for (std::int32_t row = first; row <= last; ++row) {
            NextRow();
            left.push_back(&Line(row, 72, 212));
            right.push_back(&Line(row, 216 + gap, 216 + gap + 140));
        }
    }

    void Group() { FlowGrouping(content, &page); }

    std::vector<S_FixedPosSize_TextItem*> Order() const {
        std::vector<S_FixedPosSize_TextItem*> order;
        for (auto* item = content.result; item != nullptr; item = item->next) {
            order.push_back(item);
        }
        return order;
    }

    TestPage page;
    S_FixedPosSize_PageContent content = MakePageContent();
    std::vector<S_FixedPosSize_TextItem*> left;
    std::vector<S_FixedPosSize_TextItem*> right;

  private:
    void Link(S_FixedPosSize_TextItem& item) {
        item.prev = tail;
        item.next = nullptr;
        (tail != nullptr ? tail->next : content.result) = &item;
        tail = &item;
    }
    S_FixedPosSize_TextItem* tail = nullptr;
    std::int32_t column = 1;
};

TEST(FlowGroupingTest, TwoColumnsOfThirtyLinesMakeOneSectionReadColumnByColumn) {
    FlowPage page;
    page.TwoColumns(1, 30);

    page.Group();

    ASSERT_EQ(page.content.sectionCount, 1);
    const S_FixedPosSize_FlowSection* section = page.content.Section(1);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->columnCount, 2);
    EXPECT_EQ(section->columnLefts, (std::vector<std::int32_t>{72 * 20 - 10, 234 * 20 - 10}));
    EXPECT_EQ(section->columnWidths, (std::vector<std::int32_t>{140 * 20, 140 * 20}));
    std::vector<S_FixedPosSize_TextItem*> expected = page.left;
    expected.insert(expected.end(), page.right.begin(), page.right.end());
    EXPECT_EQ(page.Order(), expected);
    EXPECT_EQ(page.left.front()->flowMark, 1);
    EXPECT_EQ(page.right.front()->flowMark, 2);
    EXPECT_EQ(page.right.back()->flowMark, 3);
    EXPECT_EQ(page.left[5]->flowMark, 0);
    for (const S_FixedPosSize_TextItem* item : expected) {
        EXPECT_EQ(item->section, 1);
    }
    EXPECT_EQ(page.right[3]->flowColumn, 2);
    EXPECT_EQ(expected.back()->next, nullptr);
    EXPECT_EQ(page.right.front()->prev, page.left.back()) << "linked both ways";
}

// A footer under the columns, wider than either, ends the block whether it stands in the
// page's bottom band or above it; the columns stay a section and the footer is read after them.
TEST(FlowGroupingTest, AFooterAcrossBothColumnsEndsTheSection) {
    struct Case {
        const char* name;
        float footerBaseline;
    };
    const Case cases[] = {
        {"InTheBottomBand", 780.0F},    // 12 units above the bottom of a 792-unit page
        {"AboveTheBottomBand", 520.0F}, // a line under the columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowPage page;
        page.page.height = 792;
        page.TwoColumns(1, 30);
        page.NextRow();
        S_FixedPosSize_TextItem& footer = page.Line(31, 150, 330);
        footer.top = c.footerBaseline - 10.0F;
        footer.baseline = c.footerBaseline;

        page.Group();

        ASSERT_EQ(page.content.sectionCount, 1);
        EXPECT_EQ(page.content.Section(1)->columnCount, 2);
        std::vector<S_FixedPosSize_TextItem*> expected = page.left;
        expected.insert(expected.end(), page.right.begin(), page.right.end());
        expected.push_back(&footer);
        EXPECT_EQ(page.Order(), expected);
        EXPECT_EQ(footer.section, 0);
        EXPECT_EQ(page.right.back()->flowMark, 3);
    }
}

// Columns whose lines do not share baselines (paragraph spacing differs from column to
// column): every line stands in a row of its own, beside the previous line of the column to
// its left and overlapping it in height, and so breaks with it. A paragraph across the columns
// under them still ends them as one section (issue: reading order on pages of three and more
// columns), unless such breaks are too few to show columns (a formula beside a line).
TEST(FlowGroupingTest, ColumnsWithOffsetBaselinesEndAtAParagraphAcrossThem) {
    struct Case {
        const char* name;
        std::int32_t columns;
        std::int32_t offsetLines; // lines of the columns after the first that are offset
        std::int32_t sections;
    };
    const Case cases[] = {
        {"TwoColumns", 2, 30, 1},
        {"ThreeColumns", 3, 30, 1},
        {"FourColumns", 4, 30, 1},
        {"TwoColumnsWithFewOffsetLines", 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowPage page;
        std::vector<std::vector<S_FixedPosSize_TextItem*>> columns(c.columns);
        std::int32_t row = 0;
        for (std::int32_t line = 0; line < 30; ++line) {
            // One row for the lines that share the first column's baseline, one more for the
            // offset lines, 5 units lower: they overlap the first ones by 5 of their 10 units.
            page.NextRow();
            ++row;
            const bool offset = line < c.offsetLines;
            for (std::int32_t k = 0; k < c.columns; ++k) {
                if (k > 0 && offset) {
                    continue;
                }
                const float x = 72.0F + 120.0F * static_cast<float>(k);
                columns[k].push_back(&page.Line(row, x, x + 108));
            }
            if (!offset) {
                continue;
            }
            page.NextRow();
            ++row;
            for (std::int32_t k = 1; k < c.columns; ++k) {
                const float x = 72.0F + 120.0F * static_cast<float>(k);
                S_FixedPosSize_TextItem& item = page.Line(row, x, x + 108);
                item.baseline = columns[0].back()->baseline + 5.0F;
                item.top = item.baseline - 10.0F;
                columns[k].push_back(&item);
            }
        }
        std::vector<S_FixedPosSize_TextItem*> across;
        for (std::int32_t line = 0; line < 3; ++line) {
            page.NextRow();
            S_FixedPosSize_TextItem& item =
                page.Line(++row, 72, 60.0F + 120.0F * static_cast<float>(c.columns));
            item.baseline = columns[0].back()->baseline + 24.0F + 12.0F * static_cast<float>(line);
            item.top = item.baseline - 10.0F;
            across.push_back(&item);
        }

        page.Group();

        ASSERT_EQ(page.content.sectionCount, c.sections);
        EXPECT_EQ(across.front()->section, 0);
        if (c.sections == 0) {
            continue;
        }
        EXPECT_EQ(page.content.Section(1)->columnCount, c.columns);
        std::vector<S_FixedPosSize_TextItem*> expected;
        for (const auto& column : columns) {
            expected.insert(expected.end(), column.begin(), column.end());
        }
        expected.insert(expected.end(), across.begin(), across.end());
        EXPECT_EQ(page.Order(), expected);
    }
}

// A footer that a word processor sets in the bottom margin, above the page's bottom band, may
// fit under one column; standing alone below the columns, further than a type size under their
// last lines, it still ends them and is read after them (issue: reading order on pages of
// three and more columns). A last line at a paragraph's distance stays in its column.
TEST(FlowGroupingTest, ALastLineBelowTheColumnsIsReadAfterThem) {
    struct Case {
        const char* name;
        float gap; // from the columns' last baseline to the line's top
        bool inSection;
    };
    const Case cases[] = {{"Footer", 14.0F, false}, {"NextParagraphsLine", 6.0F, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowPage page;
        page.page.height = 792;
        page.TwoColumns(1, 30);
        page.NextRow();
        S_FixedPosSize_TextItem& last = page.Line(31, 240, 330, 9);
        last.top = page.left.back()->baseline + c.gap;
        last.baseline = last.top + 9.0F;

        page.Group();

        ASSERT_EQ(page.content.sectionCount, 1);
        EXPECT_EQ(last.section != 0, c.inSection);
        if (!c.inSection) {
            EXPECT_EQ(page.Order().back(), &last);
        }
    }
}

// A picture across two of three columns: the column beside it starts higher than the two under
// it, and the page is still read column by column, the lines beside the picture with the
// column they begin (issue: reading order on pages of three and more columns). Text beside a
// picture that goes on across the page below it is no column.
TEST(FlowGroupingTest, APictureAcrossTwoOfThreeColumnsHoldsTheirPlace) {
    struct Case {
        const char* name;
        float pictureLeft, pictureRight;
        std::int32_t besideColumn; // the column whose text starts beside the picture
        bool section;
    };
    const Case cases[] = {
        {"OverTheFirstTwo", 72, 368, 2, true},
        {"OverTheLastTwo", 228, 524, 0, true},
        {"TextAcrossThePageBelow", 72, 368, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowPage page;
        // Beside rows 1 to 8 (tops 102 to 186), above rows 10 on.
        S_FixedPosSize_TextItem& picture = page.Picture(c.pictureLeft, 100, c.pictureRight, 196);
        std::vector<std::vector<S_FixedPosSize_TextItem*>> columns(3);
        std::vector<S_FixedPosSize_TextItem*> lines;
        for (std::int32_t row = 1; row <= 30; ++row) {
            page.NextRow();
            if (c.besideColumn < 0) {
                lines.push_back(row < 10 ? &page.Line(row, 384, 524) : &page.Line(row, 72, 524));
                continue;
            }
            for (std::int32_t k = 0; k < 3; ++k) {
                if (row >= 10 || k == c.besideColumn) {
                    const float x = 72.0F + 156.0F * static_cast<float>(k);
                    columns[k].push_back(&page.Line(row, x, x + 140));
                }
            }
        }

        page.Group();

        if (!c.section) {
            EXPECT_EQ(page.content.sectionCount, 0);
            lines.insert(lines.begin(), &picture);
            EXPECT_EQ(page.Order(), lines);
            continue;
        }
        ASSERT_EQ(page.content.sectionCount, 1);
        EXPECT_EQ(page.content.Section(1)->columnCount, 3);
        std::vector<S_FixedPosSize_TextItem*> expected{&picture};
        for (const auto& column : columns) {
            expected.insert(expected.end(), column.begin(), column.end());
        }
        EXPECT_EQ(page.Order(), expected);
        EXPECT_EQ(columns[c.besideColumn].front()->section, 1) << "the lines beside the picture";
    }
}

TEST(FlowGroupingTest, PagesThatAreNotColumnSections) {
    struct Case {
        const char* name;
        std::int32_t rows;
        float gap;
        bool paragraphAfter;
    };
    const Case cases[] = {
        {"GapOfMoreThanAnInch", 30, 80.0F, false},    // 1600 twips apart
        {"FourRowsBeforeAParagraph", 4, 18.0F, true}, // too short to be columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowPage page;
        page.TwoColumns(1, c.rows, c.gap);
        if (c.paragraphAfter) {
            for (std::int32_t row = c.rows + 1; row <= c.rows + 3; ++row) {
                page.NextRow();
                (void)page.Line(row, 72, 374);
            }
        }
        const std::vector<S_FixedPosSize_TextItem*> before = page.Order();

        page.Group();

        EXPECT_EQ(page.content.sectionCount, 0);
        EXPECT_EQ(page.Order(), before) << "items outside sections keep their order";
        for (const S_FixedPosSize_TextItem* item : before) {
            EXPECT_EQ(item->section, 0);
            EXPECT_EQ(item->flowColumn, 1);
        }
    }
}

TEST(FlowGroupingTest, AHeadingAcrossBothColumnsSplitsThemInTwoSections) {
    FlowPage page;
    page.TwoColumns(1, 15);
    page.NextRow();
    S_FixedPosSize_TextItem& heading = page.Line(16, 72, 374, 14);
    page.TwoColumns(17, 30);

    page.Group();

    EXPECT_EQ(page.content.sectionCount, 2);
    EXPECT_EQ(heading.section, 0);
    EXPECT_EQ(page.left.front()->section, 1);
    EXPECT_EQ(page.right.back()->section, 2);
    const std::vector<S_FixedPosSize_TextItem*> order = page.Order();
    EXPECT_EQ(order[30], &heading) << "the heading stays between the two sections";
    EXPECT_EQ(order[29], page.right[14]);
    EXPECT_EQ(order[31], page.left[15]);
}

TEST(FlowGroupingTest, ATableOfNumbersIsNotASection) {
    FlowPage page;
    for (std::int32_t row = 1; row <= 12; ++row) {
        page.NextRow();
        for (float x : {72.0F, 200.0F, 330.0F}) {
            S_FixedPosSize_TextItem& cell = page.Line(row, x, x + 30);
            cell.isNumber = 1;
            cell.textLine = 0;
        }
    }
    page.Group();
    EXPECT_EQ(page.content.sectionCount, 0);
}

TEST(FlowGroupingTest, NothingWithoutAPageAndNoSectionsLeftFromAnEarlierResult) {
    FlowPage page;
    page.TwoColumns(1, 30);
    FlowGrouping(page.content, nullptr);
    EXPECT_EQ(page.content.sectionCount, 0);
    EXPECT_EQ(page.left[1]->flowColumn, 1);

    const std::vector<std::int32_t> stale{1, 2, 3};
    ASSERT_TRUE(page.content.AddSection(stale, stale));
    page.Group();

    EXPECT_EQ(page.content.sectionCount, 1);
    EXPECT_EQ(page.content.Section(1)->columnCount, 2);
}

TEST(FlowGroupingTest, AVerticalRuleThroughTheTextIsNoSeparator) {
    FlowPage page;
    page.TwoColumns(1, 30);
    S_CapturedRuleTables& rules = page.page.CaptureRuleTables();
    rules.vRules[0] = {50, 500, 150}; // crosses the left column's lines
    rules.vRules[1] = {50, 500, 224}; // in the gap
    page.page.vRuleCount = 2;

    page.Group();

    EXPECT_EQ(page.content.sectionCount, 1);
    EXPECT_EQ(page.page.vRuleCount, 2) << "the page keeps its rules for the writers";
}

} // namespace

namespace {

TEST(FlowGroupingTest, APageOfMoreSectionsThanTheTableHoldsStopsWithOneLogLine) {
    const Vantrel::Testing::ScopedLogRecorder log;
    FlowPage page;
    std::int32_t row = 1;
    for (int block = 0; block < S_FixedPosSize_PageContent::kMaxSections + 3; ++block) {
        page.TwoColumns(row, row + 5);
        row += 6;
        page.NextRow();
        (void)page.Line(row++, 72, 374, 14); // a heading across both columns
    }

    page.Group();

    EXPECT_EQ(page.content.sectionCount, S_FixedPosSize_PageContent::kMaxSections);
    EXPECT_EQ(page.right.back()->section, 0);
    EXPECT_EQ(log.lines.size(), 1U);
}

} // namespace

} // namespace Vantrel::QST
