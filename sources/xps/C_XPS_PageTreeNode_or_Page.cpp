/*
 * Turns the page size given in units of 1/96 inch into the whole points the base class holds, and
 * keeps the exact units beside them.
 */
#include "sources/xps/C_XPS_PageTreeNode_or_Page.h"

#include <cmath>
#include <utility>

namespace Vantrel::QST {

C_XPS_PageTreeNode_or_Page::C_XPS_PageTreeNode_or_Page(std::int32_t number,
                                                       std::string part,
                                                       double widthUnits,
                                                       double heightUnits)
    : partName(std::move(part)), widthUnits(widthUnits), heightUnits(heightUnits) {
    pageNumber = number;
    // Page units are 1/96 inch, points 1/72.
    width = static_cast<std::int32_t>(std::lround(widthUnits * 0.75));
    // 1056 units become 792 points; halves round away from zero, so 2 units (1.5 points) become 2.
    height = static_cast<std::int32_t>(std::lround(heightUnits * 0.75));
    FormatSizeCaption();
}

ImageRecordPtr C_XPS_PageTreeNode_or_Page::GetImage(const S_ImageReference& /*reference*/) {
    return NoImageRecord();
}

} // namespace Vantrel::QST
