/*
 * Joins bins of a position histogram whose keys lie close together, in one walk from the lowest
 * key. StayApart decides on each neighbouring pair, WeightedKey gives the joined bin its key and
 * AccumulateBin moves the upper bin's contents into the lower.
 */
#include "convert/layout/HistogramMerge.h"

#include "convert/layout/PositionHistogram.h"
#include "convert/model/ConversionSwitches.h"

#include <iterator>

namespace Vantrel::QST {

namespace {

// Lines narrower than this (page units) merge a little further apart in document-writer runs.
constexpr std::int64_t kNarrowLine = 20;

std::int64_t Extent(const HistogramBin& bin) {
    return static_cast<std::int64_t>(bin.maxExtent) - static_cast<std::int64_t>(bin.minExtent);
}

bool StayApart(const HistogramBin& p, const HistogramBin& q, std::int32_t tolerance) {
    const bool documentWriter = g_bDocumentWriterConversion != 0;
    std::int64_t d = tolerance;
    if (documentWriter) {
        if (p.size < 9.0 || q.size < 9.0) {
            d = 4;
        }
        if (p.size < 7.0 || q.size < 7.0) {
            d = 3;
        }
    }
    // Widened to 64 bits so that keys at opposite ends of the range cannot overflow the
    // difference.
    std::int64_t e = static_cast<std::int64_t>(q.key) - static_cast<std::int64_t>(p.key);
    e = e < 0 ? -e : e;
    const bool bothWide = Extent(p) >= kNarrowLine && Extent(q) >= kNarrowLine;
    // With a limit of 4 while the writer runs, bins 4 or 5 apart merge if either is narrower than
    // 20; from 6 on they stay apart.
    return e >= d && (e > d + 1 || !documentWriter || bothWide);
}

std::int32_t WeightedKey(const HistogramBin& p, const HistogramBin& q) {
    const std::int64_t total = static_cast<std::int64_t>(p.count) + q.count;
    if (total == 0) {
        return p.key;
    }
    const std::int64_t weighted =
        static_cast<std::int64_t>(q.key) * q.count + static_cast<std::int64_t>(p.key) * p.count;
    // The mean of two keys lies between them, so it fits and no other bin lies between.
    return static_cast<std::int32_t>(weighted / total);
}

} // namespace

void HistogramMerge(PositionHistogram& histogram, std::int32_t tolerance) {
    auto& bins = histogram.bins;
    histogram.arraysBuilt = false;
    if (bins.empty()) {
        return;
    }
    // p stays put after a merge, so the joined bin meets its next neighbour.
    for (auto p = bins.begin(); std::next(p) != bins.end();) {
        const auto q = std::next(p);
        if (StayApart(p->second, q->second, tolerance)) {
            p = q;
            continue;
        }
        // Computed before AccumulateBin, which changes the count being weighted.
        const std::int32_t key = WeightedKey(p->second, q->second);
        AccumulateBin(p->second, q->second);
        bins.erase(q);
        // A map key cannot change in place, so the node is taken out and put back, with the bin's
        // own key kept equal. The upper bin is erased first because the mean can equal its key, as
        // when the lower count is 0, and the insert would then be refused.
        if (key != p->first) {
            auto node = bins.extract(p);
            node.key() = key;
            node.mapped().key = key;
            p = bins.insert(std::move(node)).position;
        }
    }
}

} // namespace Vantrel::QST
