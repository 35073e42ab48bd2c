/*
 * Closes gaps in the column numbers of table items. The items are gathered by lineGroup, and each
 * group marks its columns in a compactor of its own before its items are renumbered.
 */
#include "convert/layout/C_NumberCompactor.h"
#include "convert/layout/GridFinalPasses.h"
#include "convert/layout/ResultItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <map>

namespace Vantrel::QST {

void RemoveEmptyColumns(S_FixedPosSize_PageContent& pageContent) {
    // Each table group has its own columns; text lines number theirs by order in the row.
    std::map<std::int32_t, std::vector<S_FixedPosSize_TextItem*>> groups;
    for (S_FixedPosSize_TextItem* item : AnalysedResultItems(pageContent)) {
        // Text-line items and items with a lineGroup outside 0..maxTableGroup keep the column they
        // have.
        if (item->textLine == 0 && item->lineGroup >= 0 &&
            item->lineGroup <= pageContent.maxTableGroup) {
            groups[item->lineGroup].push_back(item);
        }
    }
    for (auto& [group, items] : groups) {
        C_NumberCompactor columns(pageContent.columnCount, items.size());
        for (const S_FixedPosSize_TextItem* item : items) {
            columns.MarkUsed(item->column);
        }
        // A second pass, so that the whole group is marked before the first number is replaced.
        for (S_FixedPosSize_TextItem* item : items) {
            item->column = columns.Compacted(item->column);
        }
    }
}

} // namespace Vantrel::QST
