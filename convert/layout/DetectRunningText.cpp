/*
 * Makes two passes over the page's items: the first adds each table-line item to the totals of its
 * line group, the second marks and widens the items of the groups whose totals pass IsRunningText.
 * Both passes pick items with the same InGroups test, so a group looked up in the second pass
 * holds at least one item and its mean width never divides by zero.
 */
#include "convert/layout/DetectRunningText.h"

#include "convert/layout/LetterCase.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <vector>

namespace Vantrel::QST {

namespace {

struct GroupCounts {
    std::int64_t all = 0;     // j
    std::int64_t words = 0;   // k: not numbers
    std::int64_t lowered = 0; // m: words starting with no letter or a small one
    double width = 0;         // W
};

bool StartsLowered(const S_FixedPosSize_TextItem& item) {
    if (item.length <= 0 || item.text.empty()) {
        return true;
    }
    const LetterCase first = LetterCaseOf(item.text[0]);
    return first == LetterCase::NotALetter || first == LetterCase::Lower;
}

bool InGroups(const S_FixedPosSize_TextItem& item, std::size_t groupCount) {
    return item.textLine == 0 && item.lineGroup >= 0 &&
           static_cast<std::size_t>(item.lineGroup) < groupCount;
}

// The order of the tests guards the divisions: more than 4 items makes the first divisor at least
// 4, and the first ratio makes words positive for the second. Dividing by all - 1 lets a small
// group hold one number: 5 items with 4 words give 4 / 4 = 1 and pass, with 3 words 0.75 and fail.
bool IsRunningText(const GroupCounts& g) {
    return g.all > 4 && static_cast<double>(g.words) / static_cast<double>(g.all - 1) > 0.95 &&
           static_cast<double>(g.lowered) / static_cast<double>(g.words) > 0.6;
}

} // namespace

void DetectRunningText(std::span<S_FixedPosSize_TextItem* const> items, std::int32_t lastGroup) {
    if (lastGroup < 0) {
        return;
    }
    // Group numbers come from the page's lines, so there are never more groups than items.
    const std::size_t groupCount = std::min(static_cast<std::size_t>(lastGroup) + 1, items.size());
    // The cast comes before the + 1 above, so the largest lastGroup does not overflow.
    std::vector<GroupCounts> groups(groupCount);
    for (const S_FixedPosSize_TextItem* item : items) {
        if (!InGroups(*item, groupCount)) {
            continue;
        }
        GroupCounts& g = groups[static_cast<std::size_t>(item->lineGroup)];
        ++g.all;
        g.width += static_cast<double>(item->right) - static_cast<double>(item->left);
        if (item->isNumber == 0) {
            ++g.words;
            g.lowered += StartsLowered(*item) ? 1 : 0;
        }
    }
    for (S_FixedPosSize_TextItem* item : items) {
        if (!InGroups(*item, groupCount)) {
            continue;
        }
        const GroupCounts& g = groups[static_cast<std::size_t>(item->lineGroup)];
        if (!IsRunningText(g)) {
            continue;
        }
        item->runningText = 1;
        const double meanWidth = g.width / static_cast<double>(g.all);
        if (static_cast<double>(item->right) - static_cast<double>(item->left) < meanWidth) {
            // Only inkEnd changes: left 10, right 30 and a mean of 50 give inkEnd 60 while right
            // stays 30.
            item->inkEnd = static_cast<float>(item->left + meanWidth);
        }
    }
}

} // namespace Vantrel::QST
