/*
 * Matches captured horizontal rules to text items and switches the characters above them to a
 * marked font id. DetectUnderlines gathers the rules, walks the item list anew for each one and
 * hands the first fitting item to MarkRange, which turns the rule's x range into a character range
 * and rewrites fontIds in place. A rule that covers no character centre is not reported as
 * consumed.
 */
#include "writers/document/DetectUnderlines.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// How far below or above the baseline an underline may lie, and how far the rule may pass the
// item's ends (points).
constexpr double kBaselineReach = 3.5;
constexpr double kEndReach = 5.0;

// A character ends where the next one starts, or at the item's right edge for the last: starts of
// 10 and 16 put the first centre at 13.
double CentreOf(const S_FixedPosSize_TextItem& item, std::size_t i, std::size_t count) {
    const double right = i + 1 < count ? item.xPositions[i + 1] : item.right;
    return (item.xPositions[i] + right) / 2.0;
}

// Underlines the characters of `item` between x1 and x2; false when none lie there.
bool MarkRange(S_FixedPosSize_TextItem& item, double x1, double x2, IFontTable& fonts) {
    // The smallest of the three sizes bounds every index below; a negative length becomes 0 before
    // the cast, which would turn it into a huge count.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(item.length, 0)),
                                        item.xPositions.size(), item.fontIds.size()});
    std::size_t begin = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (CentreOf(item, i, count) > x1) {
            begin = i;
            break;
        }
    }
    // With centres 3, 9 and 15 and a rule from 5 to 12, begin is 1 and end is 2. When no centre
    // passes x1, begin stays at count and the range is empty.
    std::size_t end = begin;
    for (std::size_t i = begin; i < count; ++i) {
        if (CentreOf(item, i, count) < x2) {
            end = i + 1;
        }
    }
    if (end <= begin) {
        return false;
    }
    for (std::size_t i = begin; i < end; ++i) {
        item.fontIds[i] = fonts.FindOrAddMarked(item.fontIds[i]);
    }
    return true;
}

} // namespace

std::vector<S_ConsumedLine>
DetectUnderlines(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                 S_FixedPosSize_TextItem* first,
                 std::size_t budget,
                 IFontTable& fonts) {
    std::vector<S_ConsumedLine> consumed;
    const S_CapturedRuleTables* rules = page.RuleTables();
    if (rules == nullptr) {
        return consumed;
    }
    // Long rules first, then the short ones (an underline of a few words is short).
    std::vector<const S_CapturedHRule*> all;
    const std::int32_t longCount = std::clamp(page.hRuleCount, 0, S_CapturedRuleTables::kMaxRules);
    const std::int32_t shortCount =
        std::clamp(page.shortHRuleCount, 0, S_CapturedRuleTables::kMaxRules);
    for (std::int32_t r = 0; r < longCount; ++r) {
        all.push_back(&rules->hRules[static_cast<std::size_t>(r)]);
    }
    for (std::int32_t r = 0; r < shortCount; ++r) {
        all.push_back(&rules->shortHRules[static_cast<std::size_t>(r)]);
    }
    for (const S_CapturedHRule* captured : all) {
        const S_CapturedHRule& rule = *captured;
        const double x1 = std::min(rule.x1, rule.x2);
        const double x2 = std::max(rule.x1, rule.x2);
        // The budget starts afresh for each rule and ends the walk even if the list loops.
        std::size_t left = budget;
        for (S_FixedPosSize_TextItem* item = first; item != nullptr && left > 0;
             item = item->next, --left) {
            // A baseline exactly 3.5 points away still matches, but the end tests are strict.
            if (item->isGraphic != 0 || item->length <= 0 ||
                item->baseline - kBaselineReach > rule.y ||
                item->baseline + kBaselineReach < rule.y || !(item->left - kEndReach < x1) ||
                !(item->right + kEndReach > x2)) {
                continue;
            }
            if (MarkRange(*item, x1, x2, fonts)) {
                consumed.push_back({x1, x2, rule.y, rule.stamp});
            }
            // The search stops here even when nothing was marked; later items are not tried for
            // this rule.
            break;
        }
    }
    return consumed;
}

} // namespace Vantrel::QST
