/*
 * Finds an item's column by comparing coordinates cut to whole units with the document's vertical
 * lines, shifted for the page. ColumnByLeft makes a first choice from the left edge, or from the
 * centre for a number. ColumnFromVLines keeps that choice unless the item also passes the next
 * line, lies in the band and split mode is off; only then is the crossing counted and a move
 * considered.
 */
#include "convert/layout/ColumnFromVLines.h"

#include "convert/layout/ItemCrossesIntoNextColumn.h"
#include "convert/layout/ItemReadsAsNumber.h"
#include "convert/layout/TruncatedCoordinate.h"
#include "convert/layout/VLineShift.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

namespace {

// The column by the item's left edge (a number by its centre) before crossings are looked at.
std::int32_t ColumnByLeft(const C_Minimal_4_Conversion_Document& document,
                          const S_FixedPosSize_TextItem& item,
                          std::int32_t count,
                          std::int32_t shift) {
    const std::int64_t left = TruncatedCoordinate(item.left);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int64_t line = VLineAt(document.excelParams, i, shift);
        // An item that starts exactly on a line belongs to the column right of that line, so the
        // search goes on.
        if (left >= line) {
            continue;
        }
        if (i == 0) {
            return 0;
        }
        // With lines at 100 and 200, a number from 190 to 230 stops at i = 1; its centre 210 is
        // past 200, so it gets column 1, while a word there gets 0.
        const std::int64_t centre = (left + TruncatedCoordinate(item.right)) / 2;
        return centre > line && ItemReadsAsNumber(item, document.options) ? i : i - 1;
    }
    return count - 1;
}

} // namespace

std::int32_t ColumnFromVLines(C_Minimal_4_Conversion_Document& document,
                              const S_FixedPosSize_PageContent& pageContent,
                              const S_FixedPosSize_TextItem& item,
                              std::int32_t baseline) {
    const ExcelParams& params = document.excelParams;
    const std::int32_t count = VLineCount(params);
    if (count < 1) {
        return 0;
    }
    const std::int32_t shift = VLineShift(params, pageContent.page);
    std::int32_t column = ColumnByLeft(document, item, count, shift);
    // The last column has no line on its right, so column + 1 must not be looked up for it.
    if (column >= count - 1) {
        return column;
    }
    const std::int64_t crossed = VLineAt(params, column + 1, shift);
    if (crossed >= TruncatedCoordinate(item.right)) {
        return column;
    }
    // A template's numbers may be anything: compare in 64 bits.
    const bool inBand = std::int64_t{params.YHLine1} - 30 < baseline && baseline < params.YHLine2;
    // In split mode CutAtVLines deals with crossing items, so they are neither counted nor moved
    // here.
    if (!inBand || g_iVLinesSplit != 0) {
        return column;
    }
    // The count starts lower than the band: with YHLine1 at 300, baselines from 271 may move an
    // item, but only those from 301 are counted.
    if (baseline > params.YHLine1) {
        ++document.crossCounts.at(static_cast<std::size_t>(column + 1));
    }
    if (ItemCrossesIntoNextColumn(item, VLineAt(params, column, shift), crossed,
                                  document.options)) {
        ++column;
    }
    return column;
}

} // namespace Vantrel::QST
