#pragma once

#include "convert/layout/FlowPictures.h"
#include "convert/model/S_CapturedRuleTables.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// What the flow grouping of one page reads besides its result list: the least column width, the
// page's rules that can separate columns, its pictures that can stand in for columns and the
// height from which the bottom band is measured.
// Positions of columns are twips; rules keep their page units. Made per page, borrowed by the
// grouping's steps. One thread.
struct S_FlowContext {
    S_FixedPosSize_PageContent& pageContent;
    // The option Column Paragraph Min Width, twips.
    std::int64_t minColumnWidth = 1944;
    // The vertical rules left after FilterVerticalRules.
    std::vector<S_CapturedVRule> vRules;
    std::vector<S_CapturedHRule> hRules;
    // Page units; 0 or less when unknown, and the bottom-band test is off.
    double pageHeight = -1;
    std::vector<S_FlowPicture> pictures;
};

} // namespace Vantrel::QST
