#include "convert/layout/FlowPictures.h"

#include "convert/layout/S_LayoutLimits.h"
#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddItem;
using Vantrel::Testing::MakePageContent;

// Only selected pictures as wide as a column can hold columns' places, and only so many of
// them: at the limit every one is kept, one past it the last is passed over.
TEST(FlowPicturesTest, SelectedPicturesAsWideAsAColumnUpToTheLimit) {
    constexpr std::size_t kLimit = S_LayoutLimits::kMaxFlowPictures;
    for (const std::size_t wide : {kLimit, kLimit + 1}) {
        SCOPED_TRACE(wide);
        S_FixedPosSize_PageContent content = MakePageContent();
        std::vector<S_FixedPosSize_TextItem*> list;
        auto picture = [&](float right, std::uint8_t selected) {
            S_FixedPosSize_TextItem& item = AddItem(content, u"", 100, 200);
            item.right = right;
            item.top = 100;
            item.isGraphic = 1;
            item.selected = selected;
            list.push_back(&item);
        };
        list.push_back(&AddItem(content, u"a text", 100, 200));
        picture(197, 1); // 1940 twips, narrower than a column of 1944
        picture(300, 0);
        for (std::size_t k = 0; k < wide; ++k) {
            picture(200, 1);
        }
        for (std::size_t k = 0; k + 1 < list.size(); ++k) {
            list[k]->next = list[k + 1];
            list[k + 1]->prev = list[k];
        }
        content.result = list.front();

        const std::vector<S_FlowPicture> pictures = FlowPicturesOf(content, 1944);

        ASSERT_EQ(pictures.size(), kLimit);
        EXPECT_EQ(pictures.front().extent.x, 2000);
        EXPECT_EQ(pictures.front().extent.right, 4000);
        EXPECT_EQ(pictures.front().top, 100.0F);
        EXPECT_EQ(pictures.front().bottom, 200.0F);
    }
}

} // namespace

} // namespace Vantrel::QST
