/*
 * Copies the used rules out of the page's fixed tables and thins only the copy. Rules through text
 * go first and close neighbours second; the other way round, a long rule through text could remove
 * a good separator beside it and then be removed itself.
 */
#include "convert/layout/FilterVerticalRules.h"

#include "convert/layout/AnalysedItem.h"
#include "convert/layout/FlowItemExtent.h"
#include "convert/layout/ResultItems.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

template <typename Rule>
std::vector<Rule> UsedRules(const C_CapturedRuleTable<Rule>& rules, std::int32_t count) {
    std::vector<Rule> used;
    // The clamp keeps a negative count from becoming a huge size in the cast and a large one from
    // reading past the table.
    const std::int32_t n = std::clamp(count, 0, S_CapturedRuleTables::kMaxRules);
    used.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        used.push_back(rules[static_cast<std::size_t>(i)]);
    }
    return used;
}

bool Crosses(const S_CapturedVRule& rule, const S_FixedPosSize_TextItem& item) {
    return Within(item.baseline, rule.top, rule.bottom) && Within(rule.x, item.left, item.right);
}

// Every rule after `keep` closer to it than `distance` goes.
void DropNeighbours(std::vector<S_CapturedVRule>& rules, std::size_t keep, double distance) {
    // The position is copied because erasing shifts the elements. The kept rule is at distance 0
    // from itself, so it is recognised by its index k.
    const double x = rules[keep].x;
    std::size_t k = 0;
    std::erase_if(rules, [&](const S_CapturedVRule& rule) {
        const bool drop = k != keep && std::fabs(rule.x - x) < distance;
        ++k;
        return drop;
    });
}

} // namespace

std::vector<S_CapturedVRule>
FilterVerticalRules(const S_FixedPosSize_PageContent& pageContent,
                    const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                    std::int64_t minColumnWidth) {
    if (page.RuleTables() == nullptr) {
        return {};
    }
    std::vector<S_CapturedVRule> rules = UsedRules(page.RuleTables()->vRules, page.vRuleCount);
    for (const S_FixedPosSize_TextItem* item : AnalysedResultItems(pageContent)) {
        if (item->section == 0) {
            std::erase_if(rules,
                          [item](const S_CapturedVRule& rule) { return Crosses(rule, *item); });
        }
    }
    // Without any rule, longest would be the end iterator and DropNeighbours would read rules[0]
    // of an empty vector.
    if (rules.empty()) {
        return rules;
    }
    const double distance = static_cast<double>(minColumnWidth) / 20.0;
    const auto longest =
        std::max_element(rules.begin(), rules.end(), [](const auto& a, const auto& b) {
            return a.bottom - a.top < b.bottom - b.top;
        });
    // The longest rule can stand anywhere in the list, so this call may also drop rules before it.
    // Its close neighbours are then gone, which is why the loop below cannot drop it.
    DropNeighbours(rules, static_cast<std::size_t>(longest - rules.begin()), distance);
    // Keeping each rule and dropping its later close neighbours leaves no close pair.
    for (std::size_t keep = 0; keep < rules.size(); ++keep) {
        // Order decides here: with a distance of 97.2, rules at 300, 350 and 420 leave 300 and
        // 420, because 350 is gone before it could drop 420.
        DropNeighbours(rules, keep, distance);
    }
    return rules;
}

std::vector<S_CapturedHRule>
HorizontalRulesOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page) {
    if (page.RuleTables() == nullptr) {
        return {};
    }
    return UsedRules(page.RuleTables()->hRules, page.hRuleCount);
}

} // namespace Vantrel::QST
