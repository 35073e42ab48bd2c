#include "convert/model/WordGapAt.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::MakePageContent;

TEST(WordGapAtTest, FindsTheBlankRunAndMovesXIntoIt) {
    struct Case {
        std::u16string text;
        float x;
        std::int32_t gap;
        float movedX;
    };
    // Glyphs every 5 units from 100.
    const Case cases[] = {
        {u"ab  cd", 112.0F, 2, 112.0F},  // on a blank: the run's length, x stays
        {u"ab  cd", 106.0F, 2, 112.5F},  // blanks after b
        {u"ab  cd", 121.0F, -2, 117.5F}, // blanks before c
        {u"ab  cd", 126.0F, 0, 126.0F},  // the last word, no blank on either side
        {u"a b c", 111.0F, -1, 107.5F},  // one blank each side, nearer the left one
        {u"a b c", 113.5F, 1, 117.5F},   // past 60% of the way to the right one
        {u"ab  cd", 99.0F, 0, 99.0F},    // left of the item
        {u"ab  cd", 131.0F, 0, 131.0F},  // right of the item
    };
    for (const Case& c : cases) {
        S_FixedPosSize_PageContent page = MakePageContent();
        const S_FixedPosSize_TextItem& item = AddItem(page, c.text, 100.0F);
        float x = c.x;
        EXPECT_EQ(WordGapAt(item, x), c.gap) << c.x;
        EXPECT_FLOAT_EQ(x, c.movedX) << c.x;
    }
}

TEST(WordGapAtTest, AnItemWithoutGlyphsHasNoGap) {
    S_FixedPosSize_PageContent page = MakePageContent();
    S_FixedPosSize_TextItem& item = AddItem(page, u"", 100.0F);
    item.right = 120.0F;
    float x = 110.0F;
    EXPECT_EQ(WordGapAt(item, x), 0);
    item.length = 1000; // beyond the arrays
    EXPECT_EQ(WordGapAt(item, x), 0);
}

} // namespace

} // namespace Vantrel::QST
