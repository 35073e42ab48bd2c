/*
 * Counts samples into bins keyed by position and finds the bin nearest to a position. The ordered
 * map holds the data; the key and number-index arrays are a cache derived from it, dropped by
 * inserting, removing and freeing and rebuilt by the next index lookup. HistogramInsert either
 * starts a bin or folds the sample in through AccumulateBin, and both ways end in
 * RecomputeDensity, so density follows sum and extents.
 */
#include "convert/layout/PositionHistogram.h"

#include <algorithm>
#include <iterator>

namespace Vantrel::QST {

namespace {

// Widened first, since two 32-bit keys can lie almost 2^32 apart.
std::int64_t Distance(std::int32_t a, std::int32_t b) {
    const std::int64_t d = static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
    return d < 0 ? -d : d;
}

// Position in the ascending keys (read through keyAt) of the key nearest to `key`, ties to the
// lower; -1 for none. A walk from the first key that goes on while the distance strictly falls
// stops at the same place, since the keys are distinct and ascending.
template <typename KeyAt>
std::int32_t NearestPosition(std::size_t size, KeyAt keyAt, std::int32_t key) {
    if (size == 0) {
        return -1;
    }
    std::size_t low = 0;
    std::size_t high = size;
    // Binary search for the first key not below the wanted one; the nearest is that key or the one
    // just before it.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (keyAt(middle) < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == size) {
        return static_cast<std::int32_t>(size - 1);
    }
    // With keys 10 and 20 and a wanted 15, low is 1 and both distances are 5, so the "or equal"
    // picks index 0.
    if (low > 0 && Distance(keyAt(low - 1), key) <= Distance(keyAt(low), key)) {
        return static_cast<std::int32_t>(low - 1);
    }
    return static_cast<std::int32_t>(low);
}

void BuildArrays(const PositionHistogram& histogram) {
    histogram.keys.clear();
    histogram.numberIndexes.clear();
    for (const auto& [key, bin] : histogram.bins) {
        if (bin.numberFlag != 0) {
            // The size before the push is the index this bin's key is about to get.
            histogram.numberIndexes.push_back(static_cast<std::int32_t>(histogram.keys.size()));
        }
        histogram.keys.push_back(key);
    }
    histogram.arraysBuilt = true;
}

} // namespace

void RecomputeDensity(HistogramBin& bin) {
    const double width = static_cast<double>(bin.maxExtent) - static_cast<double>(bin.minExtent);
    bin.density = static_cast<double>(bin.sum) / width;
}

// Leaves key, marked, breakAfter and group of the receiving bin as they are.
void AccumulateBin(HistogramBin& into, const HistogramBin& from) {
    into.count += from.count;
    into.sum += from.sum;
    into.minExtent = std::min(into.minExtent, from.minExtent);
    into.maxExtent = std::max(into.maxExtent, from.maxExtent);
    into.numberFlag = static_cast<std::uint8_t>(into.numberFlag | from.numberFlag);
    into.size = (into.size + from.size) / 2.0;
    if (into.commonFont != from.commonFont) {
        // Zero is lasting: after fonts 7 and 9 have met, a further 7 differs from 0 and leaves 0.
        into.commonFont = 0;
    }
    RecomputeDensity(into);
}

void HistogramInsert(PositionHistogram& histogram, const HistogramBin& sample) {
    histogram.arraysBuilt = false;
    const auto [at, made] = histogram.bins.try_emplace(sample.key);
    HistogramBin& bin = at->second;
    if (!made) {
        AccumulateBin(bin, sample);
        return;
    }
    // A new bin is assigned rather than accumulated, because the defaults would distort it: the
    // extent of -1 would win the minimum and a size of 10 would be averaged with 0 to 5. Fields
    // not named here start at their defaults, whatever the sample holds.
    bin = HistogramBin{.key = sample.key,
                       .count = sample.count,
                       .minExtent = sample.minExtent,
                       .maxExtent = sample.maxExtent,
                       .sum = sample.sum,
                       .size = sample.size,
                       .commonFont = sample.commonFont,
                       .numberFlag = sample.numberFlag};
    RecomputeDensity(bin);
    // The first bin sets both ends. Later a new bin moves an end only when it is outermost in the
    // map, so a key in between changes neither.
    if (histogram.bins.size() == 1) {
        histogram.minKey = histogram.maxKey = sample.key;
    } else if (at == histogram.bins.begin()) {
        histogram.minKey = sample.key;
    } else if (std::next(at) == histogram.bins.end()) {
        histogram.maxKey = sample.key;
    }
}

HistogramBin* HistogramFindNearest(PositionHistogram& histogram, std::int32_t key) {
    auto& bins = histogram.bins;
    if (bins.empty()) {
        return nullptr;
    }
    // Searches the map itself and so needs no index arrays. Past the last bin the last one is
    // nearest; at an exact hit or at the first bin there is no lower neighbour to weigh.
    auto at = bins.lower_bound(key);
    if (at == bins.end()) {
        return &std::prev(at)->second;
    }
    if (at->first != key && at != bins.begin()) {
        const auto before = std::prev(at);
        if (Distance(before->first, key) <= Distance(at->first, key)) {
            return &before->second;
        }
    }
    return &at->second;
}

std::int32_t
HistogramNearestIndex(const PositionHistogram& histogram, std::int32_t key, bool numbersOnly) {
    if (!histogram.arraysBuilt) {
        BuildArrays(histogram);
    }
    const auto& keys = histogram.keys;
    if (!numbersOnly) {
        return NearestPosition(
            keys.size(), [&](std::size_t i) { return keys[i]; }, key);
    }
    const auto& numbers = histogram.numberIndexes;
    const std::int32_t at = NearestPosition(
        numbers.size(), [&](std::size_t i) { return keys[static_cast<std::size_t>(numbers[i])]; },
        key);
    // The position found counts number bins only and is translated to an index among all bins:
    // with numbers at indexes 1 and 3, position 1 becomes 3.
    return at < 0 ? -1 : numbers[static_cast<std::size_t>(at)];
}

std::optional<std::int32_t> HistogramKeyAt(const PositionHistogram& histogram, std::int32_t index) {
    if (!histogram.arraysBuilt) {
        BuildArrays(histogram);
    }
    if (index < 0 || static_cast<std::size_t>(index) >= histogram.keys.size()) {
        return std::nullopt;
    }
    return histogram.keys[static_cast<std::size_t>(index)];
}

void HistogramCopyInto(const PositionHistogram& source, PositionHistogram& target) {
    for (const auto& [key, bin] : source.bins) {
        HistogramInsert(target, bin);
    }
}

bool HistogramRemoveBin(PositionHistogram& histogram, std::int32_t key) {
    // Only the arrays are dropped; minKey and maxKey stay, so Span does not shrink with a removal.
    histogram.arraysBuilt = false;
    return histogram.bins.erase(key) > 0;
}

void HistogramFree(PositionHistogram& histogram) {
    histogram.bins.clear();
    histogram.minKey = histogram.maxKey = 0;
    histogram.arraysBuilt = false;
    histogram.keys.clear();
    histogram.numberIndexes.clear();
}

std::vector<HistogramBin*> BinsInOrder(PositionHistogram& histogram) {
    std::vector<HistogramBin*> ordered;
    ordered.reserve(histogram.bins.size());
    for (auto& [key, bin] : histogram.bins) {
        ordered.push_back(&bin);
    }
    return ordered;
}

} // namespace Vantrel::QST
