#pragma once

#include "convert/layout/C_FlowColumns.h"
#include "convert/layout/S_FlowContext.h"
#include "convert/layout/testing/LayoutFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Testing {

// A flow block being built by hand: columns in twips and the items placed into them, with the
// context of a page without rules and the default least column width (1944 twips).
struct FlowBlockFixture {
    // An item of `row` from left to right (page units), in the 1-based flow column.
    QST::S_FixedPosSize_TextItem&
    Item(std::int32_t row, float left, float right, std::int32_t column) {
        QST::S_FixedPosSize_TextItem& item = AddCellItem(content, u"text", left, row, column,
                                                         100.0F + 12.0F * static_cast<float>(row));
        item.right = item.inkEnd = right;
        item.flowColumn = column;
        items.push_back(&item);
        return item;
    }
    void Column(std::int64_t left, std::int64_t right) {
        ASSERT_TRUE(columns.Insert(columns.Count(), {left, right}, {}));
    }
    std::vector<std::int64_t> Lefts() const {
        std::vector<std::int64_t> lefts;
        for (const QST::S_FlowColumn& column : columns.All()) {
            lefts.push_back(column.left);
        }
        return lefts;
    }

    QST::S_FixedPosSize_PageContent content = MakePageContent();
    QST::S_FlowContext context{content, 1944, {}, {}, -1, {}};
    QST::C_FlowColumns columns;
    std::vector<QST::S_FixedPosSize_TextItem*> items;
};

} // namespace Vantrel::Testing
