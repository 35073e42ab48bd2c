#pragma once

#include <cstdint>

namespace Vantrel::QST {

struct S_FixedPosSize_FlowSection;

// One column of a column zone as an RTF or ODT section column, twips.
struct S_ZoneColumn {
    std::int32_t width = 10;
    std::int32_t spacing = 10; // the gap after the column ("\colsr" takes spacing + 10)
};

// The width and the spacing after column `index` (from 0) of a zone, from the zone's column
// lefts and widths, the page width (points) and the left and right margins (points): the gap
// to the next column (or to the right margin) picks the spacing, and the column reaches to the
// next column's left less that spacing; the first column starts at the left margin, the last
// is at least 100 twips wide. A column index outside the zone gives the defaults.
[[nodiscard]] S_ZoneColumn ComputeZoneColumn(const S_FixedPosSize_FlowSection& zone,
                                             std::int32_t index,
                                             std::int32_t pageWidth,
                                             double leftMargin,
                                             double rightMargin);

} // namespace Vantrel::QST
