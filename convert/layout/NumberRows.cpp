/*
 * Gives each analysed item the row of its nearest histogram line and gathers the page's totals in
 * the same pass. The histogram and the line classes must be in place beforehand.
 */
#include "convert/layout/NumberRows.h"

#include "convert/layout/AnalysedItems.h"
#include "convert/layout/LayoutCoordinate.h"
#include "convert/layout/PageHistograms.h"
#include "convert/layout/PositionHistogram.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>

namespace Vantrel::QST {

void NumberRows(S_FixedPosSize_PageContent& pageContent) {
    pageContent.rowCount = 0;
    pageContent.maxTableGroup = 0;
    const PositionHistogram* lines = LineHistogramOf(pageContent);
    // Stands in when the page has no line histogram: the search then yields -1, which becomes row
    // 0 and key -1.
    const PositionHistogram empty;
    const PositionHistogram& lineHistogram = lines != nullptr ? *lines : empty;
    for (S_FixedPosSize_TextItem* item : AnalysedItemsOf(pageContent, pageContent.items)) {
        const std::int32_t line =
            HistogramNearestIndex(lineHistogram, TruncateCoordinate(item->baseline), false);
        item->row = line + 1;
        item->rowKey = HistogramKeyAt(lineHistogram, line).value_or(-1);
        pageContent.rowCount = std::max(pageContent.rowCount, item->row);
        // Text groups have their own numbering from 0, so counting them would distort the highest
        // table group.
        if (item->textLine == 0) {
            pageContent.maxTableGroup = std::max(pageContent.maxTableGroup, item->lineGroup);
        }
    }
}

} // namespace Vantrel::QST
