#include "convert/layout/BuildCells.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/C_LayoutReporter.h"
#include "convert/layout/CellItems.h"
#include "convert/layout/OrderedCell.h"
#include "convert/layout/ResultList.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Whether the single item d of a cell continues e, the list item before it: same row, nearly the
// same size, and no gap worth a cell. A part cut off from the previous cell's item
// (SplitTextItemAt points it back there) was cut on purpose and stays apart.
bool ContinuesPrevious(const S_FixedPosSize_TextItem& e,
                       const S_FixedPosSize_TextItem& d,
                       const S_FixedPosSize_TextItem& drawn,
                       const S_FixedPosSize_TextItem* previousCellFirst) {
    if (!IsAnalysedItem(e) || e.row != d.row) {
        return false;
    }
    const double smaller = std::min(e.meanFontSize, d.meanFontSize);
    if (!(std::fabs(e.meanFontSize - d.meanFontSize) < 0.1 * smaller)) {
        return false;
    }
    if (!(std::fabs(d.left - e.right) < 0.2 * d.meanFontSize)) {
        return false;
    }
    return drawn.lookBack != previousCellFirst;
}

} // namespace

S_FixedPosSize_TextItem* BuildCells(S_FixedPosSize_PageContent& pageContent) {
    ReleaseResultList(pageContent);
    S_ResultList list;
    AppendSelectedPictures(pageContent, list);
    C_LayoutReporter reporter;
    const std::vector<S_CellItems> cells =
        GatherCells(pageContent, pageContent.rowCount, pageContent.columnCount, reporter);
    const S_FixedPosSize_TextItem* previousCellFirst = nullptr;
    for (const S_CellItems& cell : cells) {
        S_FixedPosSize_TextItem* const before = list.tail;
        std::optional<S_OrderedCell> ordered = StartCell(pageContent, list, cell);
        if (!ordered) {
            reporter.LogLimitOnce("layout: page holds too many items; cells left out");
            continue;
        }
        if (ordered->items.size() >= 2) {
            MergeOrderedCell(pageContent, *ordered);
        } else if (S_FixedPosSize_TextItem* d = ordered->items.front();
                   before != nullptr &&
                   ContinuesPrevious(*before, *d, *cell.items.front(), previousCellFirst)) {
            MergeTextItems(*before, *d, -1);
            list.Unlink(*d);
            pageContent.DeleteTextItem(d);
        }
        previousCellFirst = cell.items.front();
    }
    pageContent.result = list.head;
    return list.head;
}

} // namespace Vantrel::QST
