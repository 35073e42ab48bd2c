#pragma once

#include "convert/layout/FlowItemExtent.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// A picture of the result list as the flow grouping sees it: its horizontal extent in twips,
// its vertical one in page units (y down).
struct S_FlowPicture {
    S_FlowExtent extent;
    float top = 0;
    float bottom = 0;
};

// The selected pictures of the result list at least `minColumnWidth` twips wide (narrower ones
// cannot stand in for a column), in list order, at most S_LayoutLimits::kMaxFlowPictures.
[[nodiscard]] std::vector<S_FlowPicture> FlowPicturesOf(const S_FixedPosSize_PageContent& page,
                                                        std::int64_t minColumnWidth);

// The first picture that stands beside `item`: overlapping its height, clear of it sideways.
[[nodiscard]] const S_FlowPicture* PictureBeside(const std::vector<S_FlowPicture>& pictures,
                                                 const S_FixedPosSize_TextItem& item);

// Whether `item` goes on with the text around `picture`: clear of it sideways (beside it or
// further down the same column), or below it within its width (a column that starts under it).
[[nodiscard]] bool GoesOnAroundPicture(const S_FlowPicture& picture,
                                       const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
