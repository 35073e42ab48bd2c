/*
 * Walks the result list from a given item to the end of its run and gathers row gaps and item
 * boxes in the page's bounds table. The table is shared by the whole page and reset on entry, so
 * it describes the latest run only and must be read before the next call.
 */
#include "convert/layout/ComputeTableBounds.h"

#include "convert/layout/LayoutOverflowReport.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

namespace {

bool SameRun(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& first) {
    return item.textLine == first.textLine && item.lineGroup == first.lineGroup;
}

bool ColumnFits(std::int32_t column) {
    return column >= 0 && column < S_FixedPosSize_BoundsTable::kColumns;
}

} // namespace

void ComputeTableBounds(S_FixedPosSize_PageContent& pageContent,
                        const S_FixedPosSize_TextItem& first) {
    S_FixedPosSize_BoundsTable& bounds = pageContent.Bounds();
    bounds.ResetTable();
    std::int32_t rows = 0;
    std::int32_t previousRow = 0;
    float previousBaseline = first.baseline;
    bool columnsFit = true;
    // The step limit ends the walk even if damaged links form a loop.
    std::size_t steps = pageContent.ItemCount() + 1;
    for (const S_FixedPosSize_TextItem* item = &first; item != nullptr && steps > 0;
         item = item->next, --steps) {
        // Hidden items are skipped before the run test, so one from another group does not end the
        // run.
        if (item->empty != 0) {
            continue;
        }
        if (item != &first && !SameRun(*item, first)) {
            break;
        }
        // Changes of row are counted, not distinct rows: 1, 2, 1 gives three.
        if (rows == 0 || item->row != previousRow) {
            // Rows past the table are counted for the walk but neither stored nor counted in the
            // table's row count.
            bounds.SetRowGap(rows, item->baseline - previousBaseline);
            ++rows;
            previousRow = item->row;
            previousBaseline = item->baseline;
        }
        columnsFit = columnsFit && ColumnFits(item->column);
        bounds.AddItemBox(item->column, item->left, item->top, item->right, item->baseline);
    }
    // If both columns and rows go past the table, the report names the columns.
    ReportBoundsOverflowOnce(pageContent,
                             columnsFit ? LayoutOverflow::Rows : LayoutOverflow::Columns);
}

} // namespace Vantrel::QST
