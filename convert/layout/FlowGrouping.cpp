/*
 * Prepares a page for column detection and then runs the block scan over it. Section data from an
 * earlier run is cleared first, then the column width, rules, page height and pictures are
 * gathered into one context. Overlaps are fixed before the vertical rules are filtered, and the
 * scan comes last because it needs both results.
 */
#include "convert/layout/FlowGrouping.h"

#include "convert/layout/C_FlowBlockScan.h"
#include "convert/layout/C_LayoutReporter.h"
#include "convert/layout/FilterVerticalRules.h"
#include "convert/layout/FixOverlaps.h"
#include "convert/layout/LayoutOptions.h"
#include "convert/layout/LayoutPageHeight.h"
#include "convert/layout/ResultItems.h"
#include "convert/layout/S_FlowContext.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The option's range (twips); a value from a damaged profile is pulled into it.
constexpr std::int32_t kLeastColumnWidth = 1440;
constexpr std::int32_t kGreatestColumnWidth = 4320;

// The grouping numbers sections afresh on every run: earlier sections belonged to an earlier
// result list.
void ForgetSections(S_FixedPosSize_PageContent& pageContent) {
    // The table, its count and the items' section numbers are reset together; otherwise an item
    // could keep the number of a section that is gone.
    pageContent.sections.clear();
    pageContent.sectionCount = 0;
    for (S_FixedPosSize_TextItem* item : ResultItems(pageContent)) {
        item->section = 0;
        item->flowMark = 0;
        item->flowColumn = 1;
    }
}

} // namespace

void FlowGrouping(S_FixedPosSize_PageContent& pageContent,
                  const C_Minimal_4_Conversion_PageTreeNode_or_Page* page) {
    // Returns before the reset, so sections already recorded stay as they are.
    if (page == nullptr) {
        return;
    }
    ForgetSections(pageContent);
    // A setting of 1000 becomes 1440 and one of 5000 becomes 4320.
    const std::int32_t width = std::clamp(LayoutOptionsOf(pageContent).ColumnParagraphMinWidth,
                                          kLeastColumnWidth, kGreatestColumnWidth);
    S_FlowContext context{pageContent,
                          width,
                          {},
                          HorizontalRulesOf(*page),
                          LayoutPageHeight(*page),
                          FlowPicturesOf(pageContent, width)};
    FixOverlaps(pageContent);
    // Filled late because fixing overlaps can move or delete items, and the filter is given the
    // page content.
    context.vRules = FilterVerticalRules(pageContent, *page, width);
    C_LayoutReporter reporter;
    C_FlowBlockScan(context, reporter).Run();
}

} // namespace Vantrel::QST
