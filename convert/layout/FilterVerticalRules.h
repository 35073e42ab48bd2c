#pragma once

#include "convert/model/S_CapturedRuleTables.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class S_FixedPosSize_PageContent;

// The page's vertical rules that can separate flow columns: none that crosses an analysed result
// item outside a section, and of rules closer than minColumnWidth / 20 page units (the option is
// twips) only the longest, then the first. The page's own rule table is left as it is: writers
// still draw every rule. Empty for a page that was never captured.
[[nodiscard]] std::vector<S_CapturedVRule>
FilterVerticalRules(const S_FixedPosSize_PageContent& pageContent,
                    const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                    std::int64_t minColumnWidth);

// The page's horizontal rules (page units), empty for a page that was never captured.
[[nodiscard]] std::vector<S_CapturedHRule>
HorizontalRulesOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

} // namespace Vantrel::QST
