/*
 * Checks three pieces of the zone writers on small hand-made input: the width and spacing computed
 * for a column, the line break put into RTF text after the fact, and the marks that end paragraphs
 * in a column. The first two run through tables of cases and compare plain results. The paragraph
 * tests build linked text items through a shared fixture, let MarkZoneParagraphEnds set
 * layoutFlag1 on them, and read the flags back as line numbers from 1.
 */
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/MarkZoneParagraphEnds.h"
#include "writers/document/WriteZoneTextBlock.h"
#include "writers/document/ZoneColumns.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Vantrel::QST {

namespace {

TEST(ZoneColumnsTest, TheGapAfterAColumnPicksItsSpacing) {
    // Two columns at 1440 and 6000 twips on a 612-point page without margins; the first is
    // `width` wide, so the gap after it is 6000 - 1440 - width.
    struct Case {
        std::int32_t gap;
        std::int32_t spacing;
    };
    const Case cases[] = {{5, 10}, {30, 10}, {60, 30}, {120, 50}, {160, 100}, {250, 150}};
    for (const Case& c : cases) {
        S_FixedPosSize_FlowSection zone;
        zone.columnCount = 2;
        zone.columnLefts = {1440, 6000};
        zone.columnWidths = {6000 - 1440 - c.gap, 4000};
        const S_ZoneColumn first = ComputeZoneColumn(zone, 0, 612, 0.0, 0.0);
        EXPECT_EQ(first.spacing, c.spacing) << c.gap;
        // The first column counts from the left margin, 0 here, and not from its own left of 1440:
        // with a gap of 60 it spans 0 to 6000 less the spacing of 30, so 5970.
        EXPECT_EQ(first.width, 6000 - c.spacing) << c.gap;
    }
    S_FixedPosSize_FlowSection narrow;
    narrow.columnCount = 1;
    // The column ends at 12200 + 40 = 12240 twips, the page's right edge of 612 * 20, so its 40
    // twips fall below the lower limit.
    narrow.columnLefts = {12200};
    narrow.columnWidths = {40};
    EXPECT_EQ(ComputeZoneColumn(narrow, 0, 612, 0.0, 0.0).width, 100); // the last is >= 100
    // Index 3 lies past the only column; 10 is the default width of S_ZoneColumn.
    EXPECT_EQ(ComputeZoneColumn(narrow, 3, 612, 0.0, 0.0).width, 10);  // outside the zone
}

TEST(InsertLineBreakAtTest, ABreakGoesInOnlyWhereNoneStandsNearby) {
    struct Case {
        const char* text;
        // An offset into the RTF text with its control words counted: in the third to fifth cases
        // the break starts at 2 and offset 9 is the final d.
        std::int64_t position;
        const char* expected;
    };
    const Case cases[] = {
        {"abc def", 3, "abc\\line def"},   // at a blank: the blank ends the word
        {"abcdef", 3, "abc\\line def"},    // elsewhere with its own blank
        {"ab\\line cd", 2, "ab\\line cd"}, // a break begins there
        {"ab\\line cd", 3, "ab\\line cd"}, // one after its start
        {"ab\\line cd", 9, "ab\\line cd"}, // 7 after its start
        {"abcdef", 0, "abcdef"},           // before the start
    };
    for (const Case& c : cases) {
        C_RtfOutput rtf;
        rtf.Append(c.text);
        InsertLineBreakAt(rtf, c.position);
        EXPECT_EQ(rtf.Text(), c.expected) << c.text << " at " << c.position;
    }
}

// Lines of one column of zone 1, one item each: (lower edge, left, right, font size).
struct Line {
    // Vertical positions grow down the page; an item's upper edge is lower - 10.
    float lower;
    float left;
    float right;
    double size = 10.0;
};

class ZoneParagraphEndsTest : public ::testing::Test {
  protected:
    // Links the items through prev and next in the given order. Each call starts a new list, so
    // the cases of one test do not join although the fixture keeps all their items.
    std::vector<S_FixedPosSize_TextItem*> Column(const std::vector<Line>& lines) {
        std::vector<S_FixedPosSize_TextItem*> column;
        S_FixedPosSize_TextItem* previous = nullptr;
        std::int32_t row = 0;
        for (const Line& line : lines) {
            auto& item = items.emplace_back(std::make_unique<S_FixedPosSize_TextItem>(
                line.left, line.lower, line.right, line.lower - 10.0F, 0));
            item->row = ++row;
            item->section = 1;
            item->flowColumn = 1;
            item->meanFontSize = line.size;
            item->prev = previous;
            if (previous != nullptr) {
                previous->next = item.get();
            }
            previous = item.get();
            column.push_back(item.get());
        }
        return column;
    }
    static std::vector<int> Ends(const std::vector<S_FixedPosSize_TextItem*>& column) {
        std::vector<int> ends;
        for (std::size_t k = 0; k < column.size(); ++k) {
            if (column[k]->layoutFlag1 != 0) {
                ends.push_back(static_cast<int>(k) + 1);
            }
        }
        return ends;
    }
    // Owns the items. Each is allocated on its own, so the pointers in the columns and links hold
    // while the vector grows.
    std::vector<std::unique_ptr<S_FixedPosSize_TextItem>> items;
};

TEST_F(ZoneParagraphEndsTest, TheShapeOfTheLinesEndsParagraphs) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<int> ends; // lines (from 1) that end a paragraph
    };
    // In the second case the gaps are 12 and 18, a growth of 50 %, and the line before the wider
    // gap ends. No case expects a mark on the column's last line.
    const Case cases[] = {
        {"even lines", {{100, 50, 250}, {112, 50, 248}, {124, 50, 251}, {136, 50, 249}}, {}},
        {"the gap grows by more than 44 %", {{100, 50, 250}, {112, 50, 250}, {130, 50, 250}}, {2}},
        {"a short last line",
         {{100, 50, 250}, {112, 50, 250}, {124, 50, 120}, {136, 50, 250}},
         {3}},
        {"a change of size", {{100, 50, 250}, {112, 50, 250, 14.0}, {124, 50, 250, 14.0}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<S_FixedPosSize_TextItem*> column = Column(c.lines);
        MarkZoneParagraphEnds(column);
        EXPECT_EQ(Ends(column), c.ends);
    }
}

TEST_F(ZoneParagraphEndsTest, ItemsOfOtherColumnsArePassedOver) {
    const std::vector<S_FixedPosSize_TextItem*> column =
        Column({{100, 50, 250}, {112, 50, 250}, {130, 50, 250}});
    // The same lines, with an item of column 2 between every two of them in the list.
    std::vector<std::unique_ptr<S_FixedPosSize_TextItem>> others;
    // The loop runs over the vector and not the links, so the items put in are not visited
    // themselves.
    for (S_FixedPosSize_TextItem* item : column) {
        if (item->next == nullptr) {
            break;
        }
        auto& other = others.emplace_back(
            std::make_unique<S_FixedPosSize_TextItem>(300.0F, item->baseline, 500.0F, 0.0F, 0));
        other->section = 1;
        other->flowColumn = 2;
        other->row = item->row;
        // The new item takes over the link before item->next is overwritten, since the old
        // successor is reached through it.
        other->next = item->next;
        other->prev = item;
        item->next->prev = other.get();
        item->next = other.get();
    }
    MarkZoneParagraphEnds(column.front(), 1, 1);
    EXPECT_EQ(Ends(column), std::vector<int>{2});
    for (const auto& other : others) {
        EXPECT_EQ(other->layoutFlag1, 0);
    }
}

} // namespace

} // namespace Vantrel::QST
