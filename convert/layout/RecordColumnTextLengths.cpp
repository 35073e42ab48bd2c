/*
 * Feeds the text length of each analysed result item into the page's bounds table, which keeps the
 * maximum per column.
 */
#include "convert/layout/RecordColumnTextLengths.h"

#include "convert/layout/AnalysedItems.h"
#include "convert/layout/LayoutOverflowReport.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

void RecordColumnTextLengths(S_FixedPosSize_PageContent& pageContent) {
    S_FixedPosSize_BoundsTable& bounds = pageContent.Bounds();
    for (const S_FixedPosSize_TextItem* item : AnalysedItemsOf(pageContent, pageContent.result)) {
        bounds.RaiseColumnTextLength(item->column, item->length);
    }
    // Called once after the loop, however many items lay past the table.
    ReportBoundsOverflowOnce(pageContent, LayoutOverflow::Columns);
}

} // namespace Vantrel::QST
