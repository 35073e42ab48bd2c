/*
 * Checks the baseline pass on small synthetic pages, reading the results from the items' own
 * fields and from the page's line and alignment histograms. Most pages are sketched as a row of
 * letters, P for a prose line and T for a table line, which a helper expands into positioned
 * items; a second helper turns the classified items back into such letters for comparison. The
 * remaining tests place items by hand where exact edges, widths or baselines matter.
 */
#include "convert/layout/BaselinePass.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/layout/PageHistograms.h"
#include "convert/layout/PositionHistogram.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::ItemSpec;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TableRows;

// A line of running text: one wide item.
constexpr std::u16string_view kProse =
    u"Xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
// Three table cells.
const std::vector<std::u16string_view> kCells = {u"Alpha", u"Beta", u"Gamma"};
const std::vector<float> kCellLefts = {10.0F, 150.0F, 300.0F};

// Expands each letter into items on its own baseline, from 100 down the page in steps of 12. A P
// gives one item and a T gives three, which matters to tests that index or count items: T, P, P,
// P, P, T makes 3 + 4 + 3 = 10 items.
std::vector<ItemSpec> Lines(const std::vector<char>& kinds) {
    std::vector<ItemSpec> specs;
    float baseline = 100.0F;
    for (char kind : kinds) {
        if (kind == 'P') {
            specs.push_back({kProse, 10.0F, baseline});
        } else {
            for (const ItemSpec& cell : TableRows({kCells}, kCellLefts, baseline)) {
                specs.push_back(cell);
            }
        }
        baseline += 12.0F;
    }
    return specs;
}

// Per line of the page, 'P' when its items are on a text line, 'T' on a table line.
std::string LineClasses(const std::vector<S_FixedPosSize_TextItem*>& items) {
    std::string classes;
    float baseline = -1.0F;
    for (const S_FixedPosSize_TextItem* item : items) {
        // A changed baseline opens a new line, so the items must come line by line with exactly
        // equal baselines within a line. The start value -1 matches none of the baselines used
        // here, so the first item opens a line too.
        if (item->baseline != baseline) {
            classes += item->textLine != 0 ? 'P' : 'T';
            baseline = item->baseline;
        }
    }
    return classes;
}

TEST(BaselinePassTest, ClassifiesTextLinesAndTableLines) {
    struct Case {
        const char* name;
        std::vector<char> lines;
        std::string classes;
    };
    // The cases pin the limit for dense runs enclosed by table lines: one or three such lines are
    // taken into the table, while four remain text. The last case has its four dense lines at the
    // end of the page, with no table line closing them.
    const Case cases[] = {
        {"a paragraph", {'P', 'P', 'P', 'P'}, "PPPP"},
        {"a table", {'T', 'T', 'T', 'T'}, "TTTT"},
        {"one dense line inside a table", {'T', 'T', 'P', 'T', 'T'}, "TTTTT"},
        {"three dense lines inside a table", {'T', 'P', 'P', 'P', 'T', 'T'}, "TTTTTT"},
        {"four dense lines inside a table", {'T', 'P', 'P', 'P', 'P', 'T'}, "TPPPPT"},
        {"a paragraph under a table", {'T', 'T', 'P', 'P', 'P', 'P'}, "TTPPPP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        const auto items = AddSelectedItems(page, Lines(c.lines));
        BaselinePass(page);
        EXPECT_EQ(LineClasses(items), c.classes);
    }
}

TEST(BaselinePassTest, DenseRunClosedByATableLineBeforeTextStaysText) {
    // Outside spreadsheet conversions the run is left alone when the table line that closes it
    // is followed by a text line.
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(page, Lines({'T', 'T', 'P', 'T', 'P', 'P', 'P'}));
    BaselinePass(page);
    // Only the first three lines are compared; the test leaves the class of the closing table line
    // and of what follows open.
    EXPECT_EQ(LineClasses(items).substr(0, 3), "TTP");
}

TEST(BaselinePassTest, NumbersGroupsOfEachClassFromZero) {
    S_FixedPosSize_PageContent page = MakePageContent();
    const auto items = AddSelectedItems(page, Lines({'T', 'P', 'P', 'P', 'P', 'T'}));
    BaselinePass(page);
    std::vector<std::int32_t> groups;
    for (const S_FixedPosSize_TextItem* item : items) {
        groups.push_back(item->lineGroup);
    }
    // Text groups and table groups are counted separately. The first table line and the paragraph
    // both get 0, and the second table line gets 1 because it is the second table group, not the
    // third group of the page.
    EXPECT_EQ(groups, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    ASSERT_NE(AlignmentHistogramsOf(page, 0), nullptr);
    ASSERT_NE(AlignmentHistogramsOf(page, 1), nullptr);
    // Two table groups fill the indexes 0 and 1; the paragraph makes no alignment histograms, so
    // index 2 has none.
    EXPECT_EQ(AlignmentHistogramsOf(page, 2), nullptr);
    // The group's three cells start at 10, 150 and 300, far enough apart to keep one left-edge bin
    // each.
    EXPECT_EQ(AlignmentHistogramsOf(page, 0)->left->BinCount(), 3U);
}

TEST(BaselinePassTest, MergesBaselinesThatWanderALittle) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // The first two baselines truncate to 100 and 102. They lie 2 apart, within either line
    // tolerance, and merge into one bin with key 101 and count 2. The third, at 114, is 12 below
    // its neighbour and stays alone.
    const auto items = AddSelectedItems(
        page, {{u"Alpha", 10.0F, 100.4F}, {u"Beta", 150.0F, 102.9F}, {u"Gamma", 300.0F, 114.0F}});
    BaselinePass(page);
    ASSERT_NE(LineHistogramOf(page), nullptr);
    EXPECT_EQ(LineHistogramOf(page)->BinCount(), 2U);
    EXPECT_EQ(LineHistogramOf(page)->bins.begin()->first, 101);
    EXPECT_EQ(LineHistogramOf(page)->bins.begin()->second.count, 2);
}

TEST(BaselinePassTest, SparseSingleItemLinesBecomeTableLines) {
    // Every line holds one short item, alternately far left and far right: no running text.
    S_FixedPosSize_PageContent page = MakePageContent();
    std::vector<ItemSpec> specs;
    for (int i = 0; i < 6; ++i) {
        specs.push_back(
            {u"Cell", i % 2 == 0 ? 10.0F : 400.0F, 100.0F + 12.0F * static_cast<float>(i)});
    }
    const auto items = AddSelectedItems(page, specs);
    BaselinePass(page);
    EXPECT_EQ(LineClasses(items), "TTTTTT");
}

TEST(BaselinePassTest, LeavesUnselectedItemsPicturesAndHiddenItemsAlone) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // Each of the two prose lines is a single item, so the indexes 0 and 1 stand for whole lines.
    const auto items = AddSelectedItems(page, Lines({'P', 'P'}));
    items[0]->selected = 0;
    items[1]->isGraphic = 1;
    BaselinePass(page);
    ASSERT_NE(LineHistogramOf(page), nullptr);
    EXPECT_EQ(LineHistogramOf(page)->BinCount(), 0U);
    // Groups count from zero, so a remaining -1 shows that the pass did not assign this item to a
    // group.
    EXPECT_EQ(items[0]->lineGroup, -1);

    // A hidden item contributes no bin, which leaves only the line of the visible item.
    S_FixedPosSize_PageContent hidden = MakePageContent();
    const auto hiddenItems = AddSelectedItems(hidden, Lines({'P', 'P'}));
    hiddenItems[1]->empty = 1;
    BaselinePass(hidden);
    EXPECT_EQ(LineHistogramOf(hidden)->BinCount(), 1U);
}

TEST(BaselinePassTest, RunningTextInsideATableGroupIsCentred) {
    // Five small words spread over a table line and the next, mostly lower case: running text.
    S_FixedPosSize_PageContent page = MakePageContent();
    // At 5 units a character the widths are 15, 15, 20, 10, 10 and 20, which sum to 90 and give a
    // mean of 15. The two-letter words therefore need their inkEnd moved by 5 units.
    const auto items = AddSelectedItems(page, {{u"and", 10.0F, 100.0F},
                                               {u"the", 150.0F, 100.0F},
                                               {u"rest", 300.0F, 100.0F},
                                               {u"of", 10.0F, 112.0F},
                                               {u"it", 150.0F, 112.0F},
                                               {u"goes", 300.0F, 112.0F}});
    BaselinePass(page);
    for (const S_FixedPosSize_TextItem* item : items) {
        SCOPED_TRACE(std::string(item->Text().begin(), item->Text().end()));
        EXPECT_EQ(item->textLine, 0);
        EXPECT_EQ(item->runningText, 1);
        EXPECT_EQ(item->alignKind, 2);
        // The narrow ones are widened to the mean width of 15 units.
        EXPECT_GE(item->inkEnd - item->left, 15.0F - 1e-4F);
    }
    // The group takes its flag from the item that creates its histograms, so this also shows that
    // running text was detected before the columns were counted.
    EXPECT_EQ(AlignmentHistogramsOf(page, 0)->runningText, 1);
}

TEST(BaselinePassTest, NumbersAlignWithTheEdgeTheyShare) {
    // A column of right-aligned numbers whose widths differ too much for their left edges to
    // meet.
    S_FixedPosSize_PageContent page = MakePageContent();
    std::vector<ItemSpec> specs;
    const std::u16string_view numbers[] = {u"1", u"333", u"55555", u"7777777", u"999999999"};
    for (int i = 0; i < 5; ++i) {
        // Subtracting the width from 300 puts every right edge at 300, while the left edges run
        // from 295 for one digit to 255 for nine.
        const float width = 5.0F * static_cast<float>(numbers[i].size());
        specs.push_back({u"Label", 10.0F, 100.0F + 12.0F * static_cast<float>(i)});
        specs.push_back({numbers[i], 300.0F - width, 100.0F + 12.0F * static_cast<float>(i)});
    }
    const auto items = AddSelectedItems(page, specs);
    // Labels and numbers were added in turn, so the odd indexes are the numbers. The flag is set
    // by hand because the pass reads isNumber as input.
    for (std::size_t i = 1; i < items.size(); i += 2) {
        items[i]->isNumber = 1;
    }
    BaselinePass(page);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // Kind 3 stands for the right edge, and the labels, which are not numbers, keep kind 0.
        EXPECT_EQ(items[i]->alignKind, i % 2 == 1 ? 3 : 0);
    }
}

} // namespace

} // namespace Vantrel::QST
