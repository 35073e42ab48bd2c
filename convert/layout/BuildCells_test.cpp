/*
 * Checks how drawn items with given rows and columns become the result list of one item per cell.
 * Each test places items, links them in a chosen drawing order, sets the grid size and builds; it
 * then compares the texts of the result list. Item counts before and after show that result items
 * are added beside the drawn ones and released on a rebuild. The crowded-cell tests also watch the
 * message listener and the log.
 */
#include "convert/layout/BuildCells.h"

#include "common/MessageCatalogue.h"
#include "common/RecordingMessageListener.h"
#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::ResultTexts;
using Vantrel::Testing::VisibleTexts;
using Texts = std::vector<std::u16string>;

// The build takes its grid bounds from these two fields, so they must be set before it runs; an
// item beyond them is left out and logged.
void SetGrid(S_FixedPosSize_PageContent& page, std::int32_t rows, std::int32_t columns) {
    page.rowCount = rows;
    page.columnCount = columns;
}

TEST(BuildCellsTest, MergesTheItemsOfOneCellInReadingOrder) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto& c = AddCellItem(page, u"cc", 40.0F, 1, 1);
    auto& b = AddCellItem(page, u"bb", 25.0F, 1, 1);
    auto& a = AddCellItem(page, u"aa", 10.0F, 1, 1);
    // The items are linked from right to left, with left edges 40, 25 and 10, so the expected text
    // can only come from sorting by position and not from drawing order.
    LinkItems(page, {&c, &b, &a});
    SetGrid(page, 1, 1);
    // Counted once the drawn items exist, so the difference after the build is what the build
    // itself added and kept.
    const std::size_t before = page.ItemCount();

    S_FixedPosSize_TextItem* first = BuildCells(page);

    ASSERT_EQ(first, page.result);
    EXPECT_EQ(ResultTexts(page), (Texts{u"aa bb cc"}));
    // The merged item starts at the left edge of its leftmost part.
    EXPECT_FLOAT_EQ(first->left, 10.0F);
    EXPECT_EQ(VisibleTexts(page), (Texts{u"cc", u"bb", u"aa"})) << "drawn items stay as drawn";
    EXPECT_EQ(page.ItemCount(), before + 1) << "only the cell's item is added";
}

TEST(BuildCellsTest, PicturesFirstThenCellsRowByRow) {
    const Vantrel::Testing::ScopedLogRecorder log;
    S_FixedPosSize_PageContent page = MakePageContent();
    // The drawing order is deliberately the reverse of the expected cell order, and the picture
    // comes after the cells it has to precede.
    auto& lower = AddCellItem(page, u"lower", 10.0F, 2, 1, 120.0F);
    auto& right = AddCellItem(page, u"right", 200.0F, 1, 2);
    auto& left = AddCellItem(page, u"left", 10.0F, 1, 1);
    auto& picture = AddCellItem(page, u"p", 300.0F, -1, -1);
    picture.isGraphic = 1;
    // Column 3 lies outside the 2 by 2 grid set below, which makes this the one item that causes a
    // log line. The unselected and hidden items have valid cells and are dropped without one.
    auto& outside = AddCellItem(page, u"outside", 10.0F, 1, 3);
    auto& unselected = AddCellItem(page, u"unselected", 10.0F, 1, 1);
    unselected.selected = 0;
    auto& hidden = AddCellItem(page, u"hidden", 10.0F, 1, 1);
    hidden.empty = 1;
    LinkItems(page, {&lower, &right, &left, &picture, &outside, &unselected, &hidden});
    SetGrid(page, 2, 2);

    (void)BuildCells(page);

    EXPECT_EQ(ResultTexts(page), (Texts{u"p", u"left", u"right", u"lower"}));
    EXPECT_EQ(log.lines.size(), 1U) << "the item outside the grid is logged";
    // Checks each back link, since pictures and cells join the same list and single cells may be
    // unlinked from it again.
    for (const S_FixedPosSize_TextItem* item = page.result; item != nullptr; item = item->next) {
        EXPECT_EQ(item->next == nullptr || item->next->prev == item, true) << "linked both ways";
    }
}

TEST(BuildCellsTest, NeighbouringSingleCellsJoinUnlessOneWasCutFromTheOther) {
    struct Case {
        const char* name;
        bool cutOff;
        float gap;
        Texts expected;
    };
    // At size 12 the gap must stay below 0.2 * 12 = 2.4 units to join. A gap of 2 passes and a gap
    // of 3 does not; the cut-off case keeps the passing gap, so only its back pointer can hold the
    // items apart.
    const Case cases[] = {
        {"TwoUnitsApartJoin", false, 2.0F, {u"abcd"}},
        {"CutOffStaysApart", true, 2.0F, {u"ab", u"cd"}},
        {"ThreeUnitsApartStayApart", false, 3.0F, {u"ab", u"cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        auto& first = AddCellItem(page, u"ab", 10.0F, 1, 1);
        auto& second = AddCellItem(page, u"cd", 20.0F + c.gap, 1, 2);
        // Equal sizes keep the font size comparison out of the way, leaving gap and back pointer
        // to decide.
        first.meanFontSize = second.meanFontSize = 12.0;
        LinkItems(page, {&first, &second});
        // The builder compares this pointer with the first drawn item of the previous cell, which
        // here is the item in column 1.
        second.lookBack = c.cutOff ? &first : nullptr;
        SetGrid(page, 1, 2);

        (void)BuildCells(page);

        EXPECT_EQ(ResultTexts(page), c.expected);
    }
}

TEST(BuildCellsTest, BuildingAgainReplacesTheEarlierResult) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto& a = AddCellItem(page, u"a", 10.0F, 1, 1);
    auto& b = AddCellItem(page, u"b", 100.0F, 1, 2);
    LinkItems(page, {&a, &b});
    SetGrid(page, 1, 2);
    (void)BuildCells(page);
    // Holds the two drawn items and their two result items. An equal count after the second build
    // shows that the earlier result items were deleted and not merely unlinked.
    const std::size_t afterFirst = page.ItemCount();

    (void)BuildCells(page);

    EXPECT_EQ(page.ItemCount(), afterFirst);
    EXPECT_EQ(ResultTexts(page), (Texts{u"a", u"b"}));
}

// Two cells of more than 1000 items each: each keeps 1000, and the user hears of it once.
void AddCrowdedCells(S_FixedPosSize_PageContent& page) {
    std::vector<S_FixedPosSize_TextItem*> drawn;
    for (std::int32_t column = 1; column <= 2; ++column) {
        // Three items more than the limit of 1000, in each of the two cells.
        for (int k = 0; k < 1003; ++k) {
            const float left = 10.0F + 8.0F * static_cast<float>(k);
            drawn.push_back(
                &AddCellItem(page, u"x", left, 1, column, 100.0F * static_cast<float>(column)));
        }
    }
    LinkItems(page, drawn);
    SetGrid(page, 1, 2);
}

// Counts the letters and not the text length, because merging can put spaces between the items.
std::size_t CountOfX(std::u16string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), u'x'));
}

TEST(BuildCellsTest, MoreThanAThousandItemsInACellAreLeftOutWithOneWarningPerPage) {
    Vantrel::Common::RecordingMessageListener listener;
    const Vantrel::Common::ScopedMessageListener installed(listener);
    S_FixedPosSize_PageContent page = MakePageContent();
    AddCrowdedCells(page);

    (void)BuildCells(page);

    const Texts texts = ResultTexts(page);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(CountOfX(texts[0]), 1000U);
    EXPECT_EQ(CountOfX(texts[1]), 1000U);
    // Both cells overflow within one build, yet the reporter shared by the build lets a single
    // message through.
    ASSERT_EQ(listener.Entries().size(), 1U);
    EXPECT_EQ(listener.Entries()[0].severity, 2U);
    EXPECT_EQ(listener.Entries()[0].text, Vantrel::Common::GetMessageText(56));
}

TEST(BuildCellsTest, InAnUnattendedConversionTheWarningGoesToTheLog) {
    Vantrel::Common::RecordingMessageListener listener;
    const Vantrel::Common::ScopedMessageListener installed(listener);
    const Vantrel::Testing::ScopedLogRecorder log;
    const ScopedSwitch unattended(g_bUnattendedConversion, std::uint8_t{1});
    S_FixedPosSize_PageContent page = MakePageContent();
    AddCrowdedCells(page);

    (void)BuildCells(page);

    // The same overflow as in the test before, so the switch alone accounts for the listener
    // staying silent.
    EXPECT_TRUE(listener.Entries().empty());
    ASSERT_EQ(log.lines.size(), 1U);
    // Searches for the sentence within the log line, so other text around it does not matter.
    EXPECT_NE(log.lines[0].find("Amount of tokens in the row is > 1000."), std::string::npos);
}

TEST(BuildCellsTest, PageWithoutAnalysedItemsGivesAnEmptyResult) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto& a = AddCellItem(page, u"a", 10.0F, 1, 1);
    a.selected = 0;
    LinkItems(page, {&a});
    SetGrid(page, 1, 1);
    // The only item is unselected, so no cell is gathered, and the null head is both returned and
    // stored in the page content.
    EXPECT_EQ(BuildCells(page), nullptr);
    EXPECT_EQ(page.result, nullptr);
}

} // namespace

} // namespace Vantrel::QST
