/*
 * Picks the vertical extent of a page as shown, preferring a layout height above zero to the side
 * that the rotation selects.
 */
#include "convert/layout/LayoutPageHeight.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

namespace Vantrel::QST {

double LayoutPageHeight(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    if (page.layoutPageHeight > 0) {
        return page.layoutPageHeight;
    }
    // The remainder is compared with zero, so -90, whose remainder is -90, counts as a quarter
    // turn just as 90 and 270 do.
    const bool quarterTurned = page.rotation % 180 != 0;
    return quarterTurned ? page.width : page.height;
}

} // namespace Vantrel::QST
