/*
 * Turns one text item into a bin of count 1 and passes it to HistogramInsert.
 */
#include "convert/layout/AlignmentHistograms.h"

#include "convert/layout/LayoutCoordinate.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

void CountIntoColumnHistogram(PositionHistogram& histogram,
                              std::int32_t key,
                              const S_FixedPosSize_TextItem& item,
                              std::uint8_t numberFlag) {
    // The key is stored as given, so the caller decides which x position is counted; the item
    // supplies only its vertical extents.
    HistogramInsert(histogram, HistogramBin{.key = key,
                                            .count = 1,
                                            .minExtent = TruncateCoordinate(item.top),
                                            .maxExtent = TruncateCoordinate(item.baseline),
                                            .numberFlag = numberFlag});
}

} // namespace Vantrel::QST
