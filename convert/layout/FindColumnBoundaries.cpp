/*
 * Merges each table group's alignment positions with a shrinking tolerance until its items fall
 * into separate line-and-boundary cells. FindColumnBoundaries gathers the group count, the fullest
 * line of each group and its table items, and FindGroupBoundaries then builds a candidate and
 * tests it with ColumnsCollide, over and over. The line and alignment histograms must be filled
 * beforehand. The result overwrites the group's left histogram, so a second run would start from
 * merged boundaries instead of the item positions.
 */
#include "convert/layout/FindColumnBoundaries.h"

#include "convert/layout/AlignmentHistograms.h"
#include "convert/layout/AnalysedItems.h"
#include "convert/layout/HistogramMerge.h"
#include "convert/layout/LayoutCoordinate.h"
#include "convert/layout/PageHistograms.h"
#include "convert/model/S_FixedPosSize_PageContent.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Vantrel::QST {

namespace {

// The tolerance divisor grows by this step up to this limit: at most 96 attempts per group.
constexpr double kDivisorStep = 0.2;
// The limit lies between 19.8 and 20, so rounding errors summed over the steps of 0.2 do not
// change the number of attempts.
constexpr double kDivisorLimit = 19.99;

using GroupItems = std::vector<std::vector<const S_FixedPosSize_TextItem*>>;

// A larger b gives a smaller tolerance: a span of 400 with 4 items on a line gives 100 for b = 1,
// 50 for b = 2 and 33 for b = 3 (133 / 4, rounded down). mostOnLine must be at least 1, which
// FindGroupBoundaries sees to.
std::int32_t Tolerance(const PositionHistogram& histogram, std::int32_t mostOnLine, double b) {
    const double span = std::fabs(static_cast<double>(histogram.Span()));
    return TruncateCoordinate(std::floor(std::floor(span / b) / mostOnLine));
}

std::unique_ptr<PositionHistogram>
MergedCopy(const PositionHistogram& source, std::int32_t mostOnLine, double b) {
    // Merging a copy leaves the source as it was, so every attempt starts again from the unmerged
    // positions.
    auto copy = std::make_unique<PositionHistogram>();
    HistogramCopyInto(source, *copy);
    HistogramMerge(*copy, Tolerance(*copy, mostOnLine, b));
    return copy;
}

std::unique_ptr<PositionHistogram>
CandidateBoundaries(const AlignmentHistograms& group, std::int32_t mostOnLine, double b) {
    // The three kinds are merged on their own first, each with a tolerance from its own span. The
    // pooled histogram is then merged again with the tolerance of the wider pooled span, which
    // joins the left, centre and right positions of one column.
    std::unique_ptr<PositionHistogram> boundaries = MergedCopy(*group.left, mostOnLine, b);
    HistogramCopyInto(*MergedCopy(*group.centre, mostOnLine, b), *boundaries);
    HistogramCopyInto(*MergedCopy(*group.right, mostOnLine, b), *boundaries);
    HistogramMerge(*boundaries, Tolerance(*boundaries, mostOnLine, b));
    return boundaries;
}

// Per table group, the most items counted on one of its lines.
std::vector<std::int32_t> MostItemsOnALine(PositionHistogram& lines, std::size_t groupCount) {
    // A group without an unmarked line keeps 0 here; FindGroupBoundaries raises that to 1 before
    // dividing.
    std::vector<std::int32_t> most(groupCount, 0);
    for (const HistogramBin* line : BinsInOrder(lines)) {
        if (line->marked == 0 && line->group >= 0 &&
            static_cast<std::size_t>(line->group) < groupCount) {
            auto& m = most[static_cast<std::size_t>(line->group)];
            m = std::max(m, line->count);
        }
    }
    return most;
}

GroupItems TableItemsByGroup(const S_FixedPosSize_PageContent& pageContent,
                             std::size_t groupCount) {
    GroupItems byGroup(groupCount);
    for (const S_FixedPosSize_TextItem* item : AnalysedItemsOf(pageContent, pageContent.items)) {
        if (item->textLine == 0 && item->lineGroup >= 0 &&
            static_cast<std::size_t>(item->lineGroup) < groupCount) {
            byGroup[static_cast<std::size_t>(item->lineGroup)].push_back(item);
        }
    }
    return byGroup;
}

void FindGroupBoundaries(const PositionHistogram& lines,
                         AlignmentHistograms& group,
                         std::int32_t mostOnLine,
                         std::span<const S_FixedPosSize_TextItem* const> items) {
    // One item per line would make the whole span the first tolerance; counting two halves it, for
    // example from 400 to 200.
    if (group.runningText != 0 && mostOnLine < 2) {
        mostOnLine = 2;
    }
    mostOnLine = std::max(mostOnLine, 1);
    for (double b = 1.0;; b += kDivisorStep) {
        std::unique_ptr<PositionHistogram> boundaries = CandidateBoundaries(group, mostOnLine, b);
        // The last attempt is accepted even if items still collide, so the loop ends and the group
        // gets boundaries in every case.
        if (!ColumnsCollide(lines, *boundaries, items) || b > kDivisorLimit) {
            // This must be the last step, because CandidateBoundaries reads group.left. The centre
            // and right histograms stay unchanged.
            group.left = std::move(boundaries);
            return;
        }
    }
}

} // namespace

bool ColumnsCollide(const PositionHistogram& lineHistogram,
                    const PositionHistogram& boundaries,
                    std::span<const S_FixedPosSize_TextItem* const> groupItems) {
    // A set of occupied cells stands in for the line-by-boundary grid, which a page of many
    // lines and boundaries could not afford.
    std::unordered_set<std::uint64_t> occupied;
    occupied.reserve(groupItems.size());
    for (const S_FixedPosSize_TextItem* item : groupItems) {
        const std::int32_t line =
            HistogramNearestIndex(lineHistogram, TruncateCoordinate(item->baseline), false);
        // The centre is taken up to inkEnd, not right, so an item widened by DetectRunningText is
        // placed by its widened centre.
        const std::int32_t column = HistogramNearestIndex(
            boundaries, TruncateCoordinate((static_cast<double>(item->left) + item->inkEnd) / 2),
            item->isNumber != 0);
        if (line < 0 || column < 0) {
            continue;
        }
        // Both indexes are non-negative here, so the line in the upper and the column in the lower
        // 32 bits give each pair its own key.
        const std::uint64_t cell =
            (static_cast<std::uint64_t>(line) << 32U) | static_cast<std::uint32_t>(column);
        if (!occupied.insert(cell).second) {
            return true;
        }
    }
    return false;
}

void FindColumnBoundaries(S_FixedPosSize_PageContent& pageContent) {
    PositionHistogram* lines = LineHistogramOf(pageContent);
    if (lines == nullptr || lines->bins.empty()) {
        return;
    }
    std::size_t groupCount = 0;
    // Counting stops at the first group without histograms, so the pointer dereferenced for each
    // group below is not null.
    while (groupCount < static_cast<std::size_t>(S_FixedPosSize_PageContent::kMaxColumnTrees) &&
           AlignmentHistogramsOf(pageContent, static_cast<std::int32_t>(groupCount)) != nullptr) {
        ++groupCount;
    }
    const std::vector<std::int32_t> mostOnLine = MostItemsOnALine(*lines, groupCount);
    const GroupItems byGroup = TableItemsByGroup(pageContent, groupCount);
    for (std::size_t i = 0; i < groupCount; ++i) {
        FindGroupBoundaries(*lines,
                            *AlignmentHistogramsOf(pageContent, static_cast<std::int32_t>(i)),
                            mostOnLine[i], byGroup[i]);
    }
}

} // namespace Vantrel::QST
