#include "convert/layout/NumberColumns.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/layout/AnalysedItems.h"
#include "convert/layout/ColumnFromVLines.h"
#include "convert/layout/LayoutCoordinate.h"
#include "convert/layout/PageHistograms.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <vector>

namespace Vantrel::QST {

namespace {

// The item's nearest column boundary, 1-based. A group beyond the page content's column-tree
// table has no boundaries (BaselinePass reported it): its items share column 1.
std::int32_t BoundaryColumn(const S_FixedPosSize_PageContent& pageContent,
                            const S_FixedPosSize_TextItem& item) {
    const AlignmentHistograms* group = AlignmentHistogramsOf(pageContent, item.lineGroup);
    if (group == nullptr) {
        return 1;
    }
    const std::int32_t index = HistogramNearestIndex(
        *group->left, TruncateCoordinate((static_cast<double>(item.left) + item.inkEnd) / 2),
        item.isNumber != 0);
    return std::max(index, 0) + 1;
}

} // namespace

bool UsesTemplateGrid(const C_Minimal_4_Conversion_Document* document) {
    return document != nullptr && document->customExcelMode != 0 &&
           document->excelParams.KVLines >= 1;
}

void NumberColumns(S_FixedPosSize_PageContent& pageContent,
                   C_Minimal_4_Conversion_Document* document) {
    pageContent.columnCount = 0;
    const bool templateGrid = UsesTemplateGrid(document);
    // Next column of a text line per row; rows run from 1 to rowCount (0 for items that found no
    // line).
    std::vector<std::int32_t> nextInRow(
        static_cast<std::size_t>(std::max(pageContent.rowCount, 0)) + 1, 1);
    for (S_FixedPosSize_TextItem* item : AnalysedItemsOf(pageContent, pageContent.items)) {
        if (templateGrid) {
            item->column = ColumnFromVLines(*document, pageContent, *item,
                                            TruncateCoordinate(item->baseline)) +
                           1;
        } else if (item->textLine != 0) {
            const bool known =
                item->row >= 0 && static_cast<std::size_t>(item->row) < nextInRow.size();
            item->column = known ? nextInRow[static_cast<std::size_t>(item->row)]++ : 1;
        } else {
            item->column = BoundaryColumn(pageContent, *item);
        }
        pageContent.columnCount = std::max(pageContent.columnCount, item->column);
    }
}

} // namespace Vantrel::QST
