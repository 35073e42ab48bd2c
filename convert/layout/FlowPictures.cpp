/*
 * Collects the wide selected pictures of a page's result list and judges how a text item lies
 * against one of them. FlowPicturesOf builds the list, PictureBeside searches it, and
 * GoesOnAroundPicture tests a single picture; the last two share ClearSideways, so both measure
 * sideways distance alike. Horizontal tests run in twips, vertical ones in page units.
 */
#include "convert/layout/FlowPictures.h"

#include "convert/layout/ResultItems.h"
#include "convert/layout/S_LayoutLimits.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

namespace {

// Twips a picture and a text keep clear of each other to count as side by side, the reach of
// a column when the grouping places an item.
constexpr std::int64_t kClear = 10;

// Both comparisons are strict: beside a picture from 2000 to 4000, a text ending at 1989 is clear
// and one ending at 1990 is not.
bool ClearSideways(const S_FlowExtent& picture, const S_FlowExtent& e) {
    return e.right < picture.x - kClear || e.x > picture.right + kClear;
}

} // namespace

std::vector<S_FlowPicture> FlowPicturesOf(const S_FixedPosSize_PageContent& page,
                                          std::int64_t minColumnWidth) {
    std::vector<S_FlowPicture> pictures;
    for (const S_FixedPosSize_TextItem* item : ResultItems(page)) {
        if (pictures.size() >= S_LayoutLimits::kMaxFlowPictures) {
            break;
        }
        if (item->selected == 0 || item->isGraphic == 0) {
            continue;
        }
        const S_FlowExtent extent{Twips(item->left), Twips(item->right)};
        if (extent.right - extent.x >= minColumnWidth) {
            pictures.push_back({extent, item->top, item->baseline});
        }
    }
    return pictures;
}

// The result points into `pictures`, so it holds only while that vector lives unchanged.
const S_FlowPicture* PictureBeside(const std::vector<S_FlowPicture>& pictures,
                                   const S_FixedPosSize_TextItem& item) {
    const S_FlowExtent e = FlowExtentOf(item);
    for (const S_FlowPicture& picture : pictures) {
        if (item.top < picture.bottom && picture.top < item.baseline &&
            ClearSideways(picture.extent, e)) {
            return &picture;
        }
    }
    return nullptr;
}

bool GoesOnAroundPicture(const S_FlowPicture& picture, const S_FixedPosSize_TextItem& item) {
    const S_FlowExtent e = FlowExtentOf(item);
    if (ClearSideways(picture.extent, e)) {
        return true;
    }
    // Reached by items not clear sideways; one starting exactly at the picture's bottom already
    // counts as below it.
    return !(item.top < picture.bottom) && e.x >= picture.extent.x - kClear &&
           e.right <= picture.extent.right + kClear;
}

} // namespace Vantrel::QST
