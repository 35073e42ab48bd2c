/*
 * Turns an analysed page into a grid: items are numbered by row and column, one of two cell
 * builders makes the result list from those numbers, and the final passes then work on that list
 * through the page content.
 */
#include "convert/layout/BuildReadingGrid.h"

#include "convert/layout/BuildCells.h"
#include "convert/layout/BuildTemplateGrid.h"
#include "convert/layout/GridFinalPasses.h"
#include "convert/layout/NumberColumns.h"
#include "convert/layout/NumberRows.h"
#include "convert/layout/RecordColumnTextLengths.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

S_FixedPosSize_TextItem* BuildReadingGrid(S_FixedPosSize_PageContent& pageContent,
                                          C_Minimal_4_Conversion_Document* document) {
    NumberRows(pageContent);
    NumberColumns(pageContent, document);
    // A null document must give false here, as the template branch dereferences it.
    const bool templateGrid = UsesTemplateGrid(document);
    pageContent.result =
        templateGrid ? BuildTemplateGrid(pageContent, *document) : BuildCells(pageContent);
    if (pageContent.result != nullptr) {
        RemoveEmptyRows(pageContent);
        // Columns set by the user's lines skip these passes, so an empty one keeps its place and
        // number.
        if (!templateGrid) {
            // Removing empty columns can bring overlapping columns of a run next to each other.
            MergeOverlappingColumnsInRuns(pageContent);
            RemoveEmptyColumns(pageContent);
            MergeOverlappingColumnsInRuns(pageContent);
            ClassifyParagraphAlignment(pageContent);
        }
    }
    RecordColumnTextLengths(pageContent);
    pageContent.current = nullptr;
    return pageContent.result;
}

} // namespace Vantrel::QST
