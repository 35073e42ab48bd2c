/*
 * Places a template's custom vertical lines on a page: VLineCount limits the index, VLineShift
 * gives the page's offset, and VLineAt adds it to the stored line.
 */
#include "convert/layout/VLineShift.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ExcelParams.h"

#include <algorithm>

namespace Vantrel::QST {

std::int32_t VLineShift(const ExcelParams& params,
                        const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    if (page == nullptr || page->pageNumber % 2 != 0) {
        return 0;
    }
    return params.XShiftEvenPages;
}

std::int32_t VLineCount(const ExcelParams& params) {
    // A negative count becomes 0, so a loop up to it does nothing.
    return std::clamp(params.KVLines, 0, ExcelParams::kMaxVLines);
}

// An index outside the table throws from at(); a negative one turns into a huge size_t and throws
// too.
std::int64_t VLineAt(const ExcelParams& params, std::int32_t index, std::int32_t shift) {
    // A template's numbers are the user's and may be anything: add in 64 bits.
    return std::int64_t{params.aVLines.at(static_cast<std::size_t>(index))} + shift;
}

} // namespace Vantrel::QST
