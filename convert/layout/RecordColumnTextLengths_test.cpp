/*
 * Checks the longest-text cells of the bounds table and the report for columns past its end.
 * Columns are set by hand, and the items are also made the result list, because that is the list
 * the function reads.
 */
#include "convert/layout/RecordColumnTextLengths.h"

#include "common/RecordingMessageListener.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

using Vantrel::Testing::AddSelectedItems;
using Vantrel::Testing::MakePageContent;

TEST(RecordColumnTextLengthsTest, RaisesButNeverLowers) {
    S_FixedPosSize_PageContent page = MakePageContent();
    auto items = AddSelectedItems(
        page, {{u"Longest", 10.0F, 100.0F}, {u"Ab", 100.0F, 100.0F}, {u"Abc", 10.0F, 112.0F}});
    items[0]->column = 1;
    items[1]->column = 2;
    // Column 1 now sees lengths 7 and then 3, so the second must not replace the first.
    items[2]->column = 1;
    page.result = page.items;
    RecordColumnTextLengths(page);
    EXPECT_EQ(page.Bounds().ColumnTextLength(1), 7);
    EXPECT_EQ(page.Bounds().ColumnTextLength(2), 2);

    // A later, shorter page leaves the longer value; unselected items do not count.
    items[0]->selected = 0;
    // Column 1 is now offered only 2 and 3 against the stored 7, and column 2 has no item left but
    // keeps its 2.
    items[1]->column = 1;
    RecordColumnTextLengths(page);
    EXPECT_EQ(page.Bounds().ColumnTextLength(1), 7);
    EXPECT_EQ(page.Bounds().ColumnTextLength(2), 2);
}

TEST(RecordColumnTextLengthsTest, AColumnPastTheTableIsReportedOnce) {
    Vantrel::Common::RecordingMessageListener listener;
    const Vantrel::Common::ScopedMessageListener installed(listener);
    S_FixedPosSize_PageContent page = MakePageContent();
    auto items = AddSelectedItems(page, {{u"Ab", 10.0F, 100.0F}, {u"Abc", 10.0F, 112.0F}});
    // Two columns past the table, recorded twice, must still give a single message.
    items[0]->column = 1000;
    items[1]->column = 1001;
    page.result = page.items;
    RecordColumnTextLengths(page);
    RecordColumnTextLengths(page);
    EXPECT_EQ(listener.Entries().size(), 1U);
    EXPECT_EQ(page.Bounds().ColumnTextLength(1000), 0);
}

} // namespace

} // namespace Vantrel::QST
