/*
 * Decides the alignKind of items outside text lines by looking at how many neighbours share their
 * left edge, centre or right edge. A first pass assigns each item the group of its line and counts
 * positions into that group's three histograms; these are then merged within a tolerance, and a
 * second pass reads the counts back for the numbers. The histograms hang on the page content only
 * for the length of the call.
 */
#include "convert/layout/ClassifyNumberAlignment.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/layout/HistogramMerge.h"
#include "convert/layout/LayoutCoordinate.h"
#include "convert/layout/PageHistograms.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

constexpr std::int32_t kEdgeTolerance = 10;
constexpr std::int32_t kCentreTolerance = 3;

// The midpoint is taken in double before truncation; counting and lookup share this function so
// that their keys agree.
std::int32_t CentreKey(const S_FixedPosSize_TextItem& item) {
    return TruncateCoordinate((static_cast<double>(item.left) + item.inkEnd) * 0.5);
}

std::int32_t CountNear(PositionHistogram& histogram, std::int32_t key) {
    const HistogramBin* bin = HistogramFindNearest(histogram, key);
    return bin != nullptr ? bin->count : 0;
}

// Counts the table-line items into their groups' histograms; returns one past the highest group.
std::int32_t CountEdges(S_FixedPosSize_PageContent& pageContent,
                        std::span<S_FixedPosSize_TextItem* const> items) {
    PositionHistogram& lines = *LineHistogramOf(pageContent);
    std::int32_t groupCount = 0;
    for (S_FixedPosSize_TextItem* item : items) {
        const HistogramBin* line = HistogramFindNearest(lines, TruncateCoordinate(item->baseline));
        // Set before the text line test, so items in text lines get their group too, although they
        // are not counted.
        item->lineGroup = line->group;
        if (item->textLine != 0) {
            continue;
        }
        AlignmentHistograms* group = MakeAlignmentHistograms(pageContent, item->lineGroup);
        if (group == nullptr) {
            continue;
        }
        groupCount = std::max(groupCount, item->lineGroup + 1);
        // Running text adds only to the centre counts; its edges would otherwise sway the left and
        // right votes of the numbers.
        if (item->runningText == 0) {
            CountIntoColumnHistogram(*group->left, TruncateCoordinate(item->left), *item,
                                     item->isNumber);
            CountIntoColumnHistogram(*group->right, TruncateCoordinate(item->inkEnd), *item,
                                     item->isNumber);
        }
        CountIntoColumnHistogram(*group->centre, CentreKey(*item), *item, item->isNumber);
    }
    return groupCount;
}

std::int32_t NumberAlignment(AlignmentHistograms& group, const S_FixedPosSize_TextItem& item) {
    const std::int32_t l = CountNear(*group.left, TruncateCoordinate(item.left));
    const std::int32_t c = CountNear(*group.centre, CentreKey(item));
    const std::int32_t r = CountNear(*group.right, TruncateCoordinate(item.inkEnd));
    // An edge wins only with at least four items and strictly more than both other positions.
    // Counts of left 5, centre 2, right 3 give 1; left 4 and right 4 tie and give 2, as does left
    // 3 with the others at 1.
    if (l > 3 && c < l && r < l) {
        return 1;
    }
    if (r >= 4 && l < r && c < r) {
        return 3;
    }
    return 2;
}

} // namespace

void ClassifyNumberAlignment(S_FixedPosSize_PageContent& pageContent,
                             std::span<S_FixedPosSize_TextItem* const> items) {
    // CountEdges uses the line histogram and the bin it finds there without a null test, so it
    // must not run without lines. The items then keep the alignKind they had.
    if (LineHistogramOf(pageContent) == nullptr || LineHistogramOf(pageContent)->bins.empty()) {
        return;
    }
    const std::int32_t groupCount = CountEdges(pageContent, items);
    // Merging waits until all items are counted, so that the lookups below see the combined bins.
    // Group numbers may have gaps, hence the null test.
    for (std::int32_t g = 0; g < groupCount; ++g) {
        if (AlignmentHistograms* group = AlignmentHistogramsOf(pageContent, g)) {
            HistogramMerge(*group->left, kEdgeTolerance);
            HistogramMerge(*group->right, kEdgeTolerance);
            HistogramMerge(*group->centre, kCentreTolerance);
        }
    }
    for (S_FixedPosSize_TextItem* item : items) {
        if (item->textLine != 0) {
            continue;
        }
        AlignmentHistograms* group = AlignmentHistogramsOf(pageContent, item->lineGroup);
        // Comes before the number test, so a number within running text gets 2 whatever its
        // neighbours do.
        if (item->runningText != 0) {
            item->alignKind = 2;
        } else if (item->isNumber != 0 && group != nullptr) {
            item->alignKind = NumberAlignment(*group, *item);
        } else {
            item->alignKind = 0;
        }
    }
    // groupCount is one past the highest group that received histograms, so this reaches each of
    // them; no lookup may follow.
    FreeAlignmentHistograms(pageContent, groupCount);
}

} // namespace Vantrel::QST
