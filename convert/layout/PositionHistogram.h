#pragma once

#include "convert/model/PageAnalysisTree.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Vantrel::QST {

// One bin of a position histogram: the items counted at one integer position (a line's y in the
// line histogram, an x in the column histograms), with what the analysis needs of them.
struct HistogramBin {
    std::int32_t key = 0;
    std::int32_t count = 0;
    // Least low end and greatest high end of the counted items' extents (lines: left and right;
    // columns: top and baseline), page units.
    std::int32_t minExtent = -1;
    std::int32_t maxExtent = -1;
    // Line histogram: a text (paragraph) line, not a table line.
    std::uint8_t marked = 0;
    // Line histogram: a line group ends after this line.
    std::uint8_t breakAfter = 0;
    std::int32_t group = -1;
    // Total width of the counted items (line histogram; 0 in column histograms). Wide so that a
    // page of huge items cannot overflow it.
    std::int64_t sum = 0;
    // sum / (maxExtent - minExtent); infinite (or NaN for a zero sum) when the extents meet, which
    // no threshold of the analysis accepts as "below".
    double density = 0;
    // Font size: the first item's, then the plain mean of the two values at every accumulation.
    double size = 0;
    // The counted items' shared font id; 0 as soon as two differ.
    std::int32_t commonFont = 0;
    std::uint8_t numberFlag = 0;
};

// A histogram of positions: bins in ascending key order, into which items are counted and whose
// close neighbours are merged. Kept in an ordered map so that counting, nearest-bin lookups and
// merging stay fast on pages with very many items; the index lookups read arrays made on first
// use. Change the bins only through the operations below (they keep the arrays current and every
// bin's key equal to its map key). One thread; lookups are const but fill the index arrays.
class PositionHistogram final : public PageAnalysisTree {
  public:
    [[nodiscard]] std::uint32_t BinCount() const { return static_cast<std::uint32_t>(bins.size()); }
    // maxKey - minKey, without overflow.
    [[nodiscard]] std::int64_t Span() const {
        return static_cast<std::int64_t>(maxKey) - static_cast<std::int64_t>(minKey);
    }

    std::map<std::int32_t, HistogramBin> bins;
    // The key of the last bin that became the last (greatest) or first (least) one when it was
    // inserted; merging moves keys but leaves these, so the span they give stays the one the
    // inserts made.
    std::int32_t maxKey = 0;
    std::int32_t minKey = 0;

    // Index arrays in key order: every bin's key, and the indexes of the bins carrying numbers.
    mutable bool arraysBuilt = false;
    mutable std::vector<std::int32_t> keys;
    mutable std::vector<std::int32_t> numberIndexes;
};

// Counts a sample into the histogram. Its key, count, sum, extents, number flag, size and font
// are used. A bin of the same key accumulates it (counts and sums added, extents widened, flags
// OR-ed, size the mean of old and new, font kept only when equal); otherwise a new bin is made.
void HistogramInsert(PositionHistogram& histogram, const HistogramBin& sample);

// The bin nearest to the key; of two equally near bins the lower. Null for an empty histogram.
[[nodiscard]] HistogramBin* HistogramFindNearest(PositionHistogram& histogram, std::int32_t key);

// The 0-based index (in key order) of the bin nearest to the key, ties to the lower; with
// numbersOnly only bins that carry numbers are considered. -1 when there is no such bin.
[[nodiscard]] std::int32_t
HistogramNearestIndex(const PositionHistogram& histogram, std::int32_t key, bool numbersOnly);

// The key of the bin at a 0-based index in key order, or nullopt.
[[nodiscard]] std::optional<std::int32_t> HistogramKeyAt(const PositionHistogram& histogram,
                                                         std::int32_t index);

// Counts every bin of the source into the target, as HistogramInsert does.
void HistogramCopyInto(const PositionHistogram& source, PositionHistogram& target);

// Removes the bin of the key; false when there is none.
bool HistogramRemoveBin(PositionHistogram& histogram, std::int32_t key);

// Removes every bin; the histogram is as new.
void HistogramFree(PositionHistogram& histogram);

// The bins in ascending key order, for the passes that walk a histogram's lines. Valid until the
// bins are next changed.
[[nodiscard]] std::vector<HistogramBin*> BinsInOrder(PositionHistogram& histogram);

// Recomputes a bin's density from its sum and extents.
void RecomputeDensity(HistogramBin& bin);

// Folds `from` into `into` (the merge of two neighbouring bins, without moving keys): counts and
// sums added, extents widened, flags OR-ed, size the mean, font kept only when equal.
void AccumulateBin(HistogramBin& into, const HistogramBin& from);

} // namespace Vantrel::QST
