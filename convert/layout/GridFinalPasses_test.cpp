#include "convert/layout/GridFinalPasses.h"

#include "convert/model/testing/TextItemFixture.h"

#include <gtest/gtest.h>

TEST(GridFinalPassesTest, EmptyResultIsLeftAlone) {
    S_FixedPosSize_PageContent page = qst::testing::MakePageContent();
    RemoveEmptyRows(page);
    MergeOverlappingColumnsInRuns(page);
    RemoveEmptyColumns(page);
    ClassifyParagraphAlignment(page);
    EXPECT_EQ(page.result, nullptr);
}
