/*
 * Runs the flow layout steps in their fixed order. Rows and columns are numbered on the drawn
 * items, the cell builder turns those numbers into the result list, and the remaining steps work
 * on that list, so they are skipped when it is empty.
 */
#include "convert/layout/BuildFlowLayout.h"

#include "convert/layout/AnalysedItems.h"
#include "convert/layout/BuildCells.h"
#include "convert/layout/DetectHeadersFooters.h"
#include "convert/layout/FlowGrouping.h"
#include "convert/layout/GridFinalPasses.h"
#include "convert/layout/NumberColumns.h"
#include "convert/layout/NumberRows.h"
#include "convert/layout/OrderColumnsInRow.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

S_FixedPosSize_TextItem* BuildFlowLayout(S_FixedPosSize_PageContent& pageContent,
                                         const C_Minimal_4_Conversion_PageTreeNode_or_Page* page,
                                         bool headerFooter) {
    NumberRows(pageContent);
    NumberColumns(pageContent, nullptr);
    OrderColumnsInRow(pageContent);
    pageContent.result = BuildCells(pageContent);
    if (pageContent.result != nullptr) {
        if (headerFooter) {
            DetectHeadersFooters(pageContent);
        }
        FlowGrouping(pageContent, page);
        // The writers use these two flags for their own marks on the result.
        for (S_FixedPosSize_TextItem* item : AnalysedItemsOf(pageContent, pageContent.result)) {
            item->layoutFlag1 = 0;
            item->runningText = 0;
        }
        ClassifyParagraphAlignment(pageContent);
    }
    // Cleared on the empty path too. Rebuilding releases the previous result items, so a pointer
    // kept from an earlier run could refer to one that no longer exists.
    pageContent.current = nullptr;
    pageContent.lastFinished = nullptr;
    return pageContent.result;
}

} // namespace Vantrel::QST
