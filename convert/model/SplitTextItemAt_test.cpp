#include "convert/model/SplitTextItemAt.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::LinkItems;
using Vantrel::Testing::MakePageContent;

// "ab cd": glyphs at 0, 5, 10, 15, 20 from x 100; right edge 125.
TEST(SplitTextItemAtTest, CutsAtTheNearestBoundaryAndKeepsGlyphsWithTheirFonts) {
    struct Case {
        float x;
        std::u16string kept;
        std::u16string cut;
        float cutLeft;
        std::int32_t cutFirstFont;
    };
    const Case cases[] = {
        {110.5F, u"ab", u"cd", 115.0F, 103},  // just right of the blank: the blank is dropped
        {114.0F, u"ab ", u"cd", 115.0F, 103}, // nearer c: the blank stays with the item
        {103.5F, u"a", u"b cd", 105.0F, 101}, // nearer b than a
    };
    for (const Case& c : cases) {
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, u"ab cd", 100.0F);
        S_FixedPosSize_TextItem& after = AddItem(page, u"z", 200.0F);
        item.isDate = 1;
        LinkItems(page, {&item, &after});
        ASSERT_TRUE(SplitTextItemAt(page, item, c.x)) << c.x;
        S_FixedPosSize_TextItem* part = item.next;
        ASSERT_NE(part, &after);
        EXPECT_EQ(item.Text(), c.kept);
        EXPECT_EQ(part->Text(), c.cut);
        EXPECT_EQ(item.text[static_cast<std::size_t>(item.length)], u'\0');
        EXPECT_EQ(part->text[static_cast<std::size_t>(part->length)], u'\0');
        EXPECT_FLOAT_EQ(part->left, c.cutLeft);
        EXPECT_FLOAT_EQ(part->xPositions[0], c.cutLeft);
        EXPECT_EQ(part->fontIds[0], c.cutFirstFont);
        EXPECT_FLOAT_EQ(part->right, 125.0F);
        EXPECT_LT(item.right, part->left);
        EXPECT_FLOAT_EQ(item.inkEnd, item.right);
        EXPECT_EQ(item.isDate + part->isDate, 0);
        EXPECT_EQ(part->prev, &item);
        EXPECT_EQ(part->lookBack, &item);
        EXPECT_EQ(part->next, &after);
        EXPECT_EQ(after.prev, part);
        EXPECT_EQ(after.lookBack, part);
        EXPECT_TRUE(page.OwnsItem(part));
    }
}

TEST(SplitTextItemAtTest, RefusesCutsOutsideTheGlyphs) {
    struct Case {
        std::u16string text;
        float x;
    };
    const Case cases[] = {
        {u"ab cd", 102.9F}, // before 60% of the first glyph
        {u"ab cd", 100.0F}, // at the left edge
        {u"ab cd", 121.0F}, // past the last glyph's position
        {u"ab cd", 130.0F}, // past the right edge
        {u"a", 102.0F},     // a single character is never cut
    };
    for (const Case& c : cases) {
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, c.text, 100.0F);
        LinkItems(page, {&item});
        EXPECT_FALSE(SplitTextItemAt(page, item, c.x)) << c.x;
        EXPECT_EQ(item.Text(), c.text);
        EXPECT_EQ(item.next, nullptr);
        EXPECT_EQ(page.ItemCount(), 1U);
    }
    // A glyph drawn outside the item's box, and an item whose length runs past its arrays.
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& stray = AddItem(page, u"abcd", 100.0F);
    stray.xPositions[2] = 300.0F;
    EXPECT_FALSE(SplitTextItemAt(page, stray, 111.0F));
    S_FixedPosSize_TextItem& broken = AddItem(page, u"abcd", 100.0F);
    broken.length = broken.capacity + 10;
    EXPECT_FALSE(SplitTextItemAt(page, broken, 111.0F));
}

// Links count characters from 1, style runs from 0; the cut at 110.5 keeps "ab" and gives "cd"
// (characters 3 and 4 before the cut), the blank at 2 going to neither.
TEST(SplitTextItemAtTest, MovesLinksAndStyleRunsWithTheirCharacters) {
    struct Span {
        std::int32_t first;
        std::int32_t last;
    };
    struct Case {
        const char* what;
        Span before;
        std::optional<Span> kept;
        std::optional<Span> cut;
    };
    const Case links[] = {
        {"link before the cut", {1, 2}, Span{1, 2}, std::nullopt},
        {"link after the cut", {4, 5}, std::nullopt, Span{1, 2}},
        {"link across the cut", {2, 4}, Span{2, 2}, Span{1, 1}},
        {"link on the dropped blank only", {3, 3}, std::nullopt, std::nullopt},
    };
    const auto expectLinks = [](const S_FixedPosSize_TextItem& item,
                                const std::optional<Span>& span, const char* what) {
        ASSERT_EQ(item.linkCount, span ? 1 : 0) << what;
        if (span) {
            EXPECT_EQ(item.links[0].start, span->first) << what;
            EXPECT_EQ(item.links[0].end, span->last) << what;
            EXPECT_EQ(item.links[0].text, u"http://a.example/") << what;
        }
        EXPECT_EQ(item.links[1].start, 0) << what;
        EXPECT_TRUE(item.links[1].text.empty()) << what;
    };
    for (const Case& c : links) {
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = AddItem(page, u"ab cd", 100.0F);
        LinkItems(page, {&item});
        item.links[0] = {c.before.first, c.before.last, u"http://a.example/"};
        item.linkCount = 1;
        ASSERT_TRUE(SplitTextItemAt(page, item, 110.5F)) << c.what;
        expectLinks(item, c.kept, c.what);
        expectLinks(*item.next, c.cut, c.what);
    }

    // A raised run across the cut and a lowered one after it: each part keeps its own pieces, in
    // order, and no stale run is left behind the used ones.
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& item = AddItem(page, u"ab cd", 100.0F);
    LinkItems(page, {&item});
    item.styleRuns[0] = {1, 3, 1};
    item.styleRuns[1] = {4, 4, -1};
    item.styleRunCount = 2;
    ASSERT_TRUE(SplitTextItemAt(page, item, 110.5F));
    const S_FixedPosSize_TextItem& part = *item.next;
    ASSERT_EQ(item.styleRunCount, 1);
    EXPECT_EQ(item.styleRuns[0].first, 1);
    EXPECT_EQ(item.styleRuns[0].last, 1);
    EXPECT_EQ(item.styleRuns[0].kind, 1);
    EXPECT_EQ(item.styleRuns[1].kind, 0);
    ASSERT_EQ(part.styleRunCount, 2);
    EXPECT_EQ(part.styleRuns[0].first, 0);
    EXPECT_EQ(part.styleRuns[0].last, 0);
    EXPECT_EQ(part.styleRuns[0].kind, 1);
    EXPECT_EQ(part.styleRuns[1].first, 1);
    EXPECT_EQ(part.styleRuns[1].last, 1);
    EXPECT_EQ(part.styleRuns[1].kind, -1);
}

} // namespace

} // namespace Vantrel::QST
