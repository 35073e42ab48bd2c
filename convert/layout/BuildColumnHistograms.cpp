/*
 * Gives each table-line item its final line group and counts its left edge, centre and right ink
 * edge into that group's three histograms. It relies on textLine, runningText, alignKind and
 * inkEnd having been set on the items, and on the line histogram already being grouped.
 */
#include "convert/layout/BuildColumnHistograms.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/layout/LayoutCoordinate.h"
#include "convert/layout/PageHistograms.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

namespace Vantrel::QST {

namespace {

// The condition covers both comparisons. A number of kind 3 yields 0, 0 and 1 for the left, centre
// and right histograms, one of kind 0 yields 1 for all three, and other items yield 0 throughout.
std::uint8_t FlagFor(const S_FixedPosSize_TextItem& item, std::int32_t kind) {
    return item.alignKind == kind || item.alignKind == 0 ? item.isNumber : 0;
}

} // namespace

std::int32_t BuildColumnHistograms(S_FixedPosSize_PageContent& pageContent,
                                   std::span<S_FixedPosSize_TextItem* const> items) {
    PositionHistogram* lines = LineHistogramOf(pageContent);
    if (lines == nullptr || lines->bins.empty()) {
        return 0;
    }
    std::int32_t leftOut = 0;
    for (S_FixedPosSize_TextItem* item : items) {
        if (item->textLine != 0) {
            continue;
        }
        // The nearest bin is needed because merging may have moved the key away from the item's
        // own baseline. The check for an empty histogram above makes the dereference valid.
        item->lineGroup = HistogramFindNearest(*lines, TruncateCoordinate(item->baseline))->group;
        // Must be read before the next call, which creates the histograms and would hide that this
        // item is the first.
        const bool existed = AlignmentHistogramsOf(pageContent, item->lineGroup) != nullptr;
        AlignmentHistograms* group = MakeAlignmentHistograms(pageContent, item->lineGroup);
        if (group == nullptr) {
            ++leftOut;
            continue;
        }
        if (!existed) {
            group->runningText = item->runningText;
        }
        const std::int32_t centre =
            TruncateCoordinate((static_cast<double>(item->inkEnd) + item->left) * 0.5);
        CountIntoColumnHistogram(*group->left, TruncateCoordinate(item->left), *item,
                                 FlagFor(*item, 1));
        CountIntoColumnHistogram(*group->centre, centre, *item, FlagFor(*item, 2));
        CountIntoColumnHistogram(*group->right, TruncateCoordinate(item->inkEnd), *item,
                                 FlagFor(*item, 3));
    }
    return leftOut;
}

} // namespace Vantrel::QST
