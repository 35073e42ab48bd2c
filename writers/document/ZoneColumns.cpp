/*
 * Works out the width and the spacing of one zone column in twips from the zone's column lefts and
 * widths. The gap to the next column, or to the right margin for the last one, selects the
 * spacing, which is then taken off the width.
 */
#include "writers/document/ZoneColumns.h"

#include "convert/model/S_FixedPosSize_PageContent.h"
#include "writers/document/EmitterNumbers.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The spacing for a gap between columns: the larger the gap, the larger the spacing.
std::int32_t SpacingForGap(std::int64_t gap) {
    // The limits are exclusive: a gap of 100 gives 30 and 101 gives 50. Negative gaps, from
    // overlapping columns, keep 10.
    std::int32_t spacing = 10;
    if (gap > 50) {
        spacing = 30;
    }
    if (gap > 100) {
        spacing = 50;
    }
    if (gap > 150) {
        spacing = 100;
    }
    if (gap > 200) {
        spacing = 150;
    }
    return spacing;
}

} // namespace

S_ZoneColumn ComputeZoneColumn(const S_FixedPosSize_FlowSection& zone,
                               std::int32_t index,
                               std::int32_t pageWidth,
                               double leftMargin,
                               double rightMargin) {
    S_ZoneColumn column;
    const auto count =
        static_cast<std::int32_t>(std::min(zone.columnLefts.size(), zone.columnWidths.size()));
    // An index outside the shorter of the two lists yields a default-constructed column.
    if (index < 0 || index >= count) {
        return column;
    }
    const auto at = [](const std::vector<std::int32_t>& values, std::int32_t i) {
        return static_cast<std::int64_t>(values[static_cast<std::size_t>(i)]);
    };
    const std::int64_t x = at(zone.columnLefts, index);
    const std::int64_t w = at(zone.columnWidths, index);
    const bool last = index == count - 1;
    const std::int64_t gap =
        last ? TruncTwips(pageWidth * 20.0 - static_cast<double>(x + w) - rightMargin * 20.0)
             : at(zone.columnLefts, index + 1) - w - x;
    column.spacing = SpacingForGap(gap);
    // Tested before index 0, so a single column lands here and no left beyond the list is read.
    if (last) {
        column.width = std::max(TruncTwips(pageWidth * 20.0 - static_cast<double>(x) -
                                           column.spacing - rightMargin * 20.0),
                                100);
    } else if (index == 0) {
        // Measured from the page's left margin, not the column's own left: 5000 less spacing 50
        // and a 72 point margin (1440) gives 3510.
        column.width = TruncTwips(static_cast<double>(at(zone.columnLefts, 1)) - column.spacing -
                                  leftMargin * 20.0);
    } else {
        column.width =
            TruncTwips(static_cast<double>(at(zone.columnLefts, index + 1) - x - column.spacing));
    }
    return column;
}

} // namespace Vantrel::QST
