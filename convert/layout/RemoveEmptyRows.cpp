/*
 * Renumbers the rows of all analysed result items with one compactor for the page, so tables and
 * text lines share a single row numbering.
 */
#include "convert/layout/C_NumberCompactor.h"
#include "convert/layout/GridFinalPasses.h"
#include "convert/layout/ResultItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

void RemoveEmptyRows(S_FixedPosSize_PageContent& pageContent) {
    const std::vector<S_FixedPosSize_TextItem*> items = AnalysedResultItems(pageContent);
    C_NumberCompactor rows(pageContent.rowCount, items.size());
    for (const S_FixedPosSize_TextItem* item : items) {
        rows.MarkUsed(item->row);
    }
    // Must follow the marking loop, which needs the old row numbers that this one overwrites.
    for (S_FixedPosSize_TextItem* item : items) {
        item->row = rows.Compacted(item->row);
    }
}

} // namespace Vantrel::QST
