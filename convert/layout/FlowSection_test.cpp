/*
 * Checks the two steps of sectioning a page: storing a block's columns, by joining, adding or
 * refusing at the limit, and reordering the block's items by column. TwoColumns supplies the
 * column sets, and the reordering test links its result list by hand so that each pointer can be
 * checked afterwards.
 */
#include "convert/layout/FlowSection.h"

#include "convert/layout/C_FlowColumns.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::MakePageContent;

// Both columns are 2000 twips wide and hold no items, so 100 and 2500 give 100..2100 and
// 2500..4500.
C_FlowColumns TwoColumns(std::int64_t firstLeft, std::int64_t secondLeft) {
    C_FlowColumns columns;
    const std::vector<S_FixedPosSize_TextItem*> none;
    EXPECT_TRUE(columns.Insert(0, {firstLeft, firstLeft + 2000}, none));
    EXPECT_TRUE(columns.Insert(1, {secondLeft, secondLeft + 2000}, none));
    return columns;
}

TEST(FlowSectionTest, AddFlowSectionJoinsALinedUpPreviousSection) {
    struct Case {
        const char* name;
        bool joinPrevious;
        std::int64_t secondLeft;
        SectionAdded expected;
    };
    // The stored second column starts at 2500. A new one at 2600 keeps the 20 twips from the
    // stored first column's end at 2100; one at 1900 starts before that end. The middle case
    // repeats the first with joining switched off, so the flag alone decides it.
    const Case cases[] = {
        {"LinedUpJoins", true, 2600, SectionAdded::Joined},
        {"NotAllowedAdds", false, 2600, SectionAdded::Added},
        {"ReachingIntoTheOtherColumnAdds", true, 1900, SectionAdded::Added},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        ASSERT_EQ(AddFlowSection(page, TwoColumns(100, 2500), false), SectionAdded::Added);

        EXPECT_EQ(AddFlowSection(page, TwoColumns(80, c.secondLeft), c.joinPrevious), c.expected);

        const bool joined = c.expected == SectionAdded::Joined;
        EXPECT_EQ(page.sectionCount, joined ? 1 : 2);
        if (joined) {
            // The second pair, 2500..4500 and 2600..4600, joins to 2500..4600: left 2490, width
            // 2100.
            const S_FixedPosSize_FlowSection& section = *page.Section(1);
            EXPECT_EQ(section.columnLefts, (std::vector<std::int32_t>{70, 2490}));
            EXPECT_EQ(section.columnWidths, (std::vector<std::int32_t>{2020, 2100}));
        }
    }
}

TEST(FlowSectionTest, AddFlowSectionRefusesPastTheSectionTable) {
    S_FixedPosSize_PageContent page = MakePageContent();
    // Joining is off, so identical columns take a new section each time instead of widening the
    // last.
    for (std::int32_t k = 0; k < S_FixedPosSize_PageContent::kMaxSections; ++k) {
        ASSERT_EQ(AddFlowSection(page, TwoColumns(100, 2500), false), SectionAdded::Added);
    }
    EXPECT_EQ(AddFlowSection(page, TwoColumns(100, 2500), false), SectionAdded::TableFull);
    EXPECT_EQ(page.sectionCount, S_FixedPosSize_PageContent::kMaxSections);
}

// The list starts as before, a1, b1, a2, after. Moving a2 ahead of b1 changes the range's last
// item, which is why b1 is expected as the end of the returned range and as the neighbour of
// `after`.
TEST(FlowSectionTest, ApplySectionReordersByColumnAndMarksTheSection) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto& before = AddCellItem(page, u"before", 10, 1, 1);
    auto& a1 = AddCellItem(page, u"a1", 10, 2, 1);
    auto& b1 = AddCellItem(page, u"b1", 200, 2, 2);
    auto& a2 = AddCellItem(page, u"a2", 10, 3, 1);
    auto& after = AddCellItem(page, u"after", 10, 4, 1);
    std::vector<S_FixedPosSize_TextItem*> list{&before, &a1, &b1, &a2, &after};
    S_FixedPosSize_TextItem* last = nullptr;
    for (auto* item : list) {
        item->prev = last;
        (last != nullptr ? last->next : page.result) = item;
        last = item;
    }
    a1.flowColumn = a2.flowColumn = 1;
    b1.flowColumn = 2;
    // Brings the section count to 1, the number b1 must carry after ApplySection.
    ASSERT_EQ(AddFlowSection(page, TwoColumns(100, 2500), false), SectionAdded::Added);

    const S_ItemRange range = ApplySection(page, a1, a2, 2);

    EXPECT_EQ(range.first, &a1);
    EXPECT_EQ(range.last, &b1);
    EXPECT_EQ(Vantrel::Testing::ResultTexts(page),
              (std::vector<std::u16string>{u"before", u"a1", u"a2", u"b1", u"after"}));
    EXPECT_EQ(a1.flowMark, 1);
    EXPECT_EQ(a2.flowMark, 0);
    EXPECT_EQ(b1.flowMark, 6) << "the last item also starts its column";
    EXPECT_EQ(b1.section, 1);
    EXPECT_EQ(before.section, 0);
    EXPECT_EQ(after.prev, &b1);
    EXPECT_EQ(a2.prev, &a1);
    EXPECT_EQ(a1.lookBack, &b1) << "the item that followed it before";
}

} // namespace

} // namespace Vantrel::QST
