// The layout passes on pages whose items carry any values a damaged document can produce.
#include "convert/layout/BuildCells.h"
#include "convert/layout/BuildTemplateGrid.h"
#include "convert/layout/ColumnFromVLines.h"
#include "convert/layout/FlowGrouping.h"
#include "convert/layout/GridFinalPasses.h"
#include "convert/layout/testing/LayoutFixture.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/ScopedSwitch.h"
#include "convert/model/testing/TestPage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;
using Vantrel::Testing::TestPage;

// One draw in ten gives a value from kOdd; the others are whole numbers from 0 to 799. The
// generator comes in by reference, so each call moves it on and the next value differs.
float AnyCoordinate(std::mt19937& random) {
    constexpr float kOdd[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              3.0e38F,
                              -3.0e38F,
                              0.0F};
    if (random() % 10 == 0) {
        return kOdd[random() % std::size(kOdd)];
    }
    return static_cast<float>(random() % 800);
}

// Ordinary values run from 1 to 40, the same upper end as the row and column counts the tests set.
// One draw in ten comes from kOdd, which holds both ends of the 32-bit range, where one step
// further would overflow.
std::int32_t AnyNumber(std::mt19937& random) {
    constexpr std::int32_t kOdd[] = {-1, 0, std::numeric_limits<std::int32_t>::max(),
                                     std::numeric_limits<std::int32_t>::min(), 1'000'000};
    if (random() % 10 == 0) {
        return kOdd[random() % std::size(kOdd)];
    }
    return static_cast<std::int32_t>(random() % 40) + 1;
}

// Every list link of the result runs both ways and the walk ends.
void ExpectSoundResult(const S_FixedPosSize_PageContent& page) {
    // A list that loops back never reaches null, so the walk fails once it has taken more steps
    // than the page has items. A failed ASSERT leaves only this function, and the calling test
    // goes on. A null result passes without a step.
    std::size_t steps = 0;
    for (const S_FixedPosSize_TextItem* item = page.result; item != nullptr; item = item->next) {
        ASSERT_LE(++steps, page.ItemCount());
        if (item->next != nullptr) {
            ASSERT_EQ(item->next->prev, item);
        }
    }
}

// A page of 150 items with any values, in drawing order.
std::vector<S_FixedPosSize_TextItem*> AddAnyItems(S_FixedPosSize_PageContent& page,
                                                  std::mt19937& random) {
    std::vector<S_FixedPosSize_TextItem*> items;
    for (int k = 0; k < 150; ++k) {
        auto& item =
            AddCellItem(page, random() % 3 == 0 ? u"1 234" : u"word 12", AnyCoordinate(random),
                        AnyNumber(random), AnyNumber(random), AnyCoordinate(random));
        // The edges are drawn independently of each other, so a box may be inside out, such as
        // left 500 with right 20, or have one finite and one infinite edge.
        item.right = AnyCoordinate(random);
        item.inkEnd = AnyCoordinate(random);
        item.top = AnyCoordinate(random);
        item.meanFontSize = random() % 7 == 0 ? std::nan("") : static_cast<double>(random() % 40);
        item.textLine = static_cast<std::uint8_t>(random() % 2);
        // Halving maps the ordinary 1 to 40 onto 0 to 20, so among 150 items many share a group.
        item.lineGroup = AnyNumber(random) / 2;
        item.leaderEnd = random() % 5 == 0 ? AnyCoordinate(random) : -1.0F;
        items.push_back(&item);
    }
    LinkItems(page, items);
    return items;
}

TEST(HostilePagesTest, TheCustomGridSurvivesAnyLinesAndItems) {
    // One generator feeds all 60 pages, so a round's values depend on every draw before it; to
    // repeat a failing round, the rounds before it must run too.
    std::mt19937 random(7);
    for (std::int32_t split : {0, 1, 2}) {
        const ScopedSwitch splitMode(g_iVLinesSplit, split);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            S_FixedPosSize_PageContent page = MakePageContent();
            TestPage pageObject;
            pageObject.pageNumber = AnyNumber(random);
            page.page = &pageObject;
            Vantrel::Testing::TestDocument document;
            document.customExcelMode = 1;
            // The count is drawn without regard to how many entries aVLines has.
            document.excelParams.KVLines = static_cast<std::int32_t>(random() % 260);
            document.excelParams.XShiftEvenPages = AnyNumber(random);
            document.excelParams.YHLine1 = random() % 4 == 0 ? AnyNumber(random) : -1000;
            document.excelParams.YHLine2 = random() % 4 == 0 ? -AnyNumber(random) / 2 : 1000;
            document.excelParams.iKSpacesToCutTokens = AnyNumber(random);
            for (auto& line : document.excelParams.aVLines) {
                // Three lines in four become multiples of 20, mostly within the items' ordinary
                // range: 7 gives 140, and 40 gives 0. The lines are neither sorted nor distinct.
                line = random() % 4 == 0 ? AnyNumber(random) : AnyNumber(random) % 40 * 20;
            }
            // The column found is of no interest here, only that the call returns for each item
            // and any number.
            for (S_FixedPosSize_TextItem* item : AddAnyItems(page, random)) {
                (void)ColumnFromVLines(document, page, *item, AnyNumber(random));
            }
            page.rowCount = 40;

            (void)BuildTemplateGrid(page, document);
            RemoveEmptyRows(page);

            ExpectSoundResult(page);
        }
    }
}

// The passes run one after another on the same page, so each one gets whatever the earlier ones
// made of the damaged values, not a freshly built page.
TEST(HostilePagesTest, TheFlowLayoutPassesSurviveAnyItemValues) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        S_FixedPosSize_PageContent page = MakePageContent();
        TestPage pageObject;
        page.page = &pageObject;
        (void)AddAnyItems(page, random);
        // The counts are set by hand to the top of AnyNumber's ordinary range, so kOdd values such
        // as -1 or 1'000'000 lie outside them.
        page.rowCount = 40;
        page.columnCount = 40;
        page.maxTableGroup = 40;

        (void)BuildCells(page);
        RemoveEmptyRows(page);
        MergeOverlappingColumnsInRuns(page);
        RemoveEmptyColumns(page);
        FlowGrouping(page, &pageObject);
        ClassifyParagraphAlignment(page);

        ExpectSoundResult(page);
        EXPECT_LE(page.sectionCount, S_FixedPosSize_PageContent::kMaxSections);
    }
}

} // namespace

} // namespace Vantrel::QST
