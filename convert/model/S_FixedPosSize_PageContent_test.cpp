#include "convert/model/S_FixedPosSize_PageContent.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace {

S_FixedPosSize_PageContent MakeContent() {
    return S_FixedPosSize_PageContent(2.0, 1.0, 1.0, 1.0, 1.0, nullptr, 0, nullptr);
}

// Links three synthetic items a, b, c as the sink would and returns them.
std::array<S_FixedPosSize_TextItem*, 3> BuildThreeItems(S_FixedPosSize_PageContent& content) {
    std::array<S_FixedPosSize_TextItem*, 3> made{};
    S_FixedPosSize_TextItem* last = nullptr;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const float x = 10.0F * static_cast<float>(i);
        S_FixedPosSize_TextItem* item = content.NewItem(x, 20.0F, x + 8.0F, 10.0F);
        item->AppendCharacter(static_cast<char16_t>(u'a' + i), 0, x);
        item->empty = 0;
        item->lookBack = last;
        if (last == nullptr) {
            content.items = item;
        } else {
            last->next = item;
            item->prev = last;
        }
        last = made[i] = item;
    }
    content.current = last;
    content.lastFinished = made[1];
    return made;
}

// Counts live trees so a test sees that the page content frees them.
struct CountedTree : PageAnalysisTree {
    explicit CountedTree(int& live) : live(live) { ++live; }
    ~CountedTree() override { --live; }
    int& live;
};

TEST(SFixedPosSizePageContentTest, ConstructionGivesScalesAndUnsetSinkState) {
    const S_FixedPosSize_PageContent content = MakeContent();
    EXPECT_EQ(content.scale, (std::array<double, 5>{2.0, 1.0, 1.0, 1.0, 1.0}));
    EXPECT_EQ(content.firstGap, -1.0F);
    EXPECT_EQ(content.items, nullptr);
    EXPECT_EQ(content.sectionCount, 0);
    EXPECT_EQ(content.BoundsIfMade(), nullptr) << "made by the first analysis, not per page";
    EXPECT_EQ(content.ColumnTree(0), nullptr);
    EXPECT_EQ(content.ColumnTree(9999), nullptr);
}

TEST(SFixedPosSizePageContentTest, BoundsTableIsMadeOnFirstUseWithZeroTextLengths) {
    S_FixedPosSize_PageContent content = MakeContent();
    S_FixedPosSize_BoundsTable& bounds = content.Bounds();
    EXPECT_EQ(&content.Bounds(), &bounds);
    EXPECT_EQ(content.BoundsIfMade(), &bounds);
    EXPECT_EQ(bounds.ColumnTextLength(0), 0);
    EXPECT_EQ(bounds.ColumnTextLength(999), 0);
}

TEST(SFixedPosSizePageContentTest, ItemsBuiltClonedAndDeletedStayOwnedByTheContent) {
    S_FixedPosSize_PageContent content = MakeContent();
    const auto [a, b, c] = BuildThreeItems(content);
    EXPECT_EQ(b->serial, a->serial + 1);
    EXPECT_EQ(c->serial, b->serial + 1);

    // A duplicate linked in b's place, as a split does.
    S_FixedPosSize_TextItem* copy = content.AdoptItem(b->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->prev, a);
    EXPECT_EQ(copy->next, c);
    EXPECT_EQ(copy->Text(), u"b");
    EXPECT_EQ(copy->serial, b->serial);
    a->next = copy;
    c->prev = copy;
    EXPECT_EQ(content.ItemCount(), 4U);

    content.DeleteTextItem(b);
    EXPECT_FALSE(content.OwnsItem(b));
    EXPECT_EQ(content.lastFinished, nullptr) << "no working pointer may name a freed item";
    content.DeleteTextItem(c);
    EXPECT_EQ(content.current, nullptr);
    EXPECT_EQ(content.ItemCount(), 2U);
    // Leaving items unlinked and undeleted is fine: the content frees them (the sanitizer build
    // reports a leak otherwise).
    content.NewItem(0, 0, 0, 0)->next = nullptr;
}

TEST(SFixedPosSizePageContentTest, OcrReplacementKeepsTheEarlierItemsAlive) {
    S_FixedPosSize_PageContent page = MakeContent();
    const auto drawn = BuildThreeItems(page);
    S_FixedPosSize_PageContent ocr = MakeContent();
    const auto recognised = BuildThreeItems(ocr);

    page.ReplaceItemsFrom(ocr);
    EXPECT_EQ(page.items, recognised[0]);
    EXPECT_TRUE(page.OwnsItem(recognised[2]));
    EXPECT_TRUE(page.OwnsItem(drawn[0])) << "a writer restores the head it saved";
    EXPECT_EQ(ocr.ItemCount(), 0U);
    EXPECT_EQ(ocr.items, nullptr);
}

TEST(SFixedPosSizePageContentTest, SectionTableStopsAtItsLimit) {
    S_FixedPosSize_PageContent content = MakeContent();
    const std::vector<std::int32_t> lefts{10, 3000};
    const std::vector<std::int32_t> widths{2800, 2800};
    for (int i = 0; i < S_FixedPosSize_PageContent::kMaxSections; ++i) {
        ASSERT_TRUE(content.AddSection(lefts, widths));
    }
    EXPECT_FALSE(content.AddSection(lefts, widths));
    EXPECT_EQ(content.sectionCount, 100);
    ASSERT_NE(content.Section(100), nullptr);
    EXPECT_EQ(content.Section(100)->columnWidths[1], 2800);
    EXPECT_EQ(content.Section(0), nullptr);
    EXPECT_EQ(content.Section(101), nullptr);

    S_FixedPosSize_PageContent other = MakeContent();
    EXPECT_FALSE(other.AddSection(lefts, std::vector<std::int32_t>{1}));
    const std::vector<std::int32_t> tooMany(101, 0);
    EXPECT_FALSE(other.AddSection(tooMany, tooMany));
    EXPECT_TRUE(
        other.AddSection(std::vector<std::int32_t>(100, 0), std::vector<std::int32_t>(100, 0)));
}

TEST(SFixedPosSizePageContentTest, ColumnTreesGrowBeyondTenThousandAndAreFreed) {
    int live = 0;
    {
        S_FixedPosSize_PageContent content = MakeContent();
        EXPECT_TRUE(content.SetColumnTree(3, std::make_unique<CountedTree>(live)));
        EXPECT_TRUE(content.SetColumnTree(15000, std::make_unique<CountedTree>(live)));
        EXPECT_FALSE(content.SetColumnTree(-1, std::make_unique<CountedTree>(live)));
        EXPECT_FALSE(content.SetColumnTree(S_FixedPosSize_PageContent::kMaxColumnTrees,
                                           std::make_unique<CountedTree>(live)));
        content.lineTree = std::make_unique<CountedTree>(live);
        EXPECT_EQ(live, 3) << "rejected trees are freed at once";
        EXPECT_NE(content.ColumnTree(15000), nullptr);
        EXPECT_EQ(content.ColumnTree(14999), nullptr);
        EXPECT_EQ(content.ColumnTree(-5), nullptr);
        content.SetColumnTree(3, std::make_unique<CountedTree>(live));
        EXPECT_EQ(live, 3) << "a replaced tree is freed";
    }
    EXPECT_EQ(live, 0);
}

} // namespace
