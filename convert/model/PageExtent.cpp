/*
 * Works out a page's shown size: negative sides become zero, the rotation is brought into 0 to 359
 * (-90 becomes 270), and 90 or 270 swaps width and height.
 */
#include "convert/model/PageExtent.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

#include <algorithm>
#include <utility>

namespace Vantrel::QST {

S_PageExtent PageExtentOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    if (page == nullptr) {
        return {};
    }
    S_PageExtent extent{std::max(page->width, 0), std::max(page->height, 0)};
    const std::int32_t rotation = ((page->rotation % 360) + 360) % 360;
    if (rotation == 90 || rotation == 270) {
        std::swap(extent.widthPt, extent.heightPt);
    }
    return extent;
}

} // namespace Vantrel::QST
