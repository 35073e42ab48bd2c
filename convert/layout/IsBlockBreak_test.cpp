/*
 * Runs a table of item pairs through IsBlockBreak, each pair on a fresh page so that no case sees
 * another's items. Make turns a box into an item and fills in the vertical extent and type size on
 * which the verdict depends.
 */
#include "convert/layout/IsBlockBreak.h"

#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddCellItem;
using Vantrel::Testing::MakePageContent;

// One item of a case: text, left, row, baseline, height and size.
struct Box {
    std::u16string_view text;
    float left;
    std::int32_t row;
    float baseline;
    float height;
    double size;
};

// The top is derived from the baseline because y grows downward: baseline 105 and height 10 give
// top 95. Top and size are set after AddCellItem so that the case's values stand.
S_FixedPosSize_TextItem& Make(S_FixedPosSize_PageContent& page, const Box& box) {
    S_FixedPosSize_TextItem& item = AddCellItem(page, box.text, box.left, box.row, 1, box.baseline);
    item.top = box.baseline - box.height;
    item.meanFontSize = box.size;
    return item;
}

TEST(IsBlockBreakTest, Cases) {
    struct Case {
        const char* name;
        Box item;
        Box other;
        bool expected;
    };
    // The two overlap cases lie on either side of the limit of 2.0 for size 10: tops 95 and 98
    // against a baseline of 100 overlap by 5 and by exactly 2, and the limit itself is no break.
    // The last two cases hinge on the mark's length: four characters fail the note mark test and
    // leave an overlap of 5 with the word.
    const Case cases[] = {
        {"NextLineOfTheSameText",
         {u"next", 10, 2, 112, 10, 10},
         {u"line", 10, 1, 100, 10, 10},
         false},
        {"BesideAnOverlappingEarlierRow",
         {u"word", 60, 2, 105, 10, 10},
         {u"text", 10, 1, 100, 10, 10},
         true},
        {"OverlapWithinTheSmallTypeLimit",
         {u"word", 60, 2, 108, 10, 10},
         {u"text", 10, 1, 100, 10, 10},
         false},
        {"BesideAMuchLargerHeading",
         {u"word", 200, 1, 100, 10, 10},
         {u"Title", 10, 1, 105, 25, 25},
         true},
        {"ALargeInitialBesideSmallText",
         {u"Big", 10, 1, 110, 30, 30},
         {u"small", 60, 1, 100, 10, 10},
         true},
        {"NoteMarkBeforeTheWord", {u"word", 56, 2, 100, 10, 10}, {u"1", 50, 1, 95, 7, 7}, false},
        {"FourCharactersAreNoNoteMark",
         {u"word", 56, 2, 100, 10, 10},
         {u"1234", 30, 1, 95, 7, 7},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_PageContent page = MakePageContent();
        S_FixedPosSize_TextItem& item = Make(page, c.item);
        S_FixedPosSize_TextItem& other = Make(page, c.other);
        EXPECT_EQ(IsBlockBreak(item, other), c.expected);
    }
}

} // namespace

} // namespace Vantrel::QST
