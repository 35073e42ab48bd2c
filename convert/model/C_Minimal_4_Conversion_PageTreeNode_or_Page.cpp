/*
 * Keeps the data captured on a page consistent over its life. Rule tables come into being on first
 * demand, are sorted in place within their used counts, and go away together with those counts,
 * after which the page can be captured again. What the user or the writers put on the page has its
 * own setters and clear functions, so dropping the capture leaves it alone.
 */
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace Vantrel::QST {

namespace {

// The counts come from the capture; a count outside the table never reads past it.
template <typename Rule>
std::span<Rule> UsedRules(C_CapturedRuleTable<Rule>& rules, std::int32_t count) {
    return rules.First(count);
}

// Coordinates from a damaged page may be NaN; they sort last so the order stays strict.
double SortKey(double value) {
    // NaN compares false with everything, so it would pass as equal to both 10 and 30, an ordering
    // that stable_sort does not allow.
    return std::isnan(value) ? std::numeric_limits<double>::infinity() : value;
}

} // namespace

// Lists not cleared here, such as paths, go afterwards with the members, in reverse order of
// declaration.
C_Minimal_4_Conversion_PageTreeNode_or_Page::~C_Minimal_4_Conversion_PageTreeNode_or_Page() {
    // Freed in this order: records of one list may refer to those freed after them.
    opaqueRegions.clear();
    columnTemplates.clear();
    rowLines.clear();
    writerBlocks.clear();
    drawnAreas.clear();
    pictureOutlines.clear();
}

S_CapturedRuleTables& C_Minimal_4_Conversion_PageTreeNode_or_Page::CaptureRuleTables() {
    // Only allocates: the captured flag and the rule counts are left to the caller.
    if (!ruleTables) {
        ruleTables = std::make_unique<S_CapturedRuleTables>();
    }
    return *ruleTables;
}

void C_Minimal_4_Conversion_PageTreeNode_or_Page::ReleaseCapture() {
    captured = 0;
    // References handed out by CaptureRuleTables dangle from here on.
    ruleTables.reset();
    hRuleCount = vRuleCount = shortHRuleCount = shortVRuleCount = 0;
    // Freed in the destructor's order: records of one list may refer to those freed after them.
    std::vector<std::unique_ptr<PageRecord>>().swap(opaqueRegions);
    opaqueStampMax = 0;
    drawnAreas = Vantrel::Common::TRectList();
    // Swapping with an empty temporary gives back the vector's storage too, which clear would
    // keep.
    std::vector<std::unique_ptr<PageRecord>>().swap(pictureOutlines);
    lastPictureStamp = 0;
    std::vector<std::unique_ptr<PageRecord>>().swap(paths);
    pathsTopY = -1;
    std::vector<std::int32_t>().swap(skippedPaths);
    uprightGlyphs = glyphs90 = glyphs180 = glyphs270 = notUprightGlyphs = 0;
    // Back to the initial -1, which stays distinct from a count of 0.
    xobjectCount = vectorPointCount = -1;
    complexGraphics = hasOddPictures = hasPatterns = 0;
    drawnLeft = drawnRight = drawnTop = drawnBottom = -1;
}

bool C_Minimal_4_Conversion_PageTreeNode_or_Page::SetRowLines(std::vector<std::int32_t> lines) {
    if (lines.size() > static_cast<std::size_t>(kMaxRowLines)) {
        return false;
    }
    // The limit checked above also keeps the size within the range of the count.
    rowLines = std::move(lines);
    rowLineCount = static_cast<std::int32_t>(rowLines.size());
    return true;
}

bool C_Minimal_4_Conversion_PageTreeNode_or_Page::IsPathSkipped(std::int32_t stamp) const {
    return std::find(skippedPaths.begin(), skippedPaths.end(), stamp) != skippedPaths.end();
}

void SortVerticalLines(C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    // Tested through the const accessor, because CaptureRuleTables would allocate tables for a
    // page that has none.
    if (page.RuleTables() == nullptr) {
        return;
    }
    auto rules = UsedRules(page.CaptureRuleTables().vRules, page.vRuleCount);
    std::stable_sort(rules.begin(), rules.end(),
                     [](const S_CapturedVRule& a, const S_CapturedVRule& b) {
                         return SortKey(a.x) < SortKey(b.x);
                     });
}

void SortHorizontalLines(C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    if (page.RuleTables() == nullptr) {
        return;
    }
    auto rules = UsedRules(page.CaptureRuleTables().hRules, page.hRuleCount);
    std::stable_sort(rules.begin(), rules.end(),
                     [](const S_CapturedHRule& a, const S_CapturedHRule& b) {
                         return SortKey(a.y) < SortKey(b.y);
                     });
}

void ClearWriterBlockList(C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    page.writerBlocks.clear();
}

void ClearColumnTemplates(C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    page.columnTemplates.clear();
}

void ClearImagePlacements(C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    // Leaves lastPictureStamp as it is, while ReleaseCapture resets both.
    page.pictureOutlines.clear();
}

} // namespace Vantrel::QST
