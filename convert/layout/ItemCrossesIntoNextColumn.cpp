/*
 * Compares whole page units: both item edges are truncated before any distance is taken, so a
 * right edge of 200.7 does not cross a line at 200.
 */
#include "convert/layout/ItemCrossesIntoNextColumn.h"

#include "convert/layout/ItemReadsAsNumber.h"
#include "convert/layout/TruncatedCoordinate.h"
#include "convert/model/S_FixedPosSize_TextItem.h"

namespace Vantrel::QST {

bool ItemCrossesIntoNextColumn(const S_FixedPosSize_TextItem& item,
                               std::int64_t leftLine,
                               std::int64_t crossedLine,
                               const ConversionOptions& options) {
    const std::int64_t d = TruncatedCoordinate(item.left);
    const std::int64_t c = TruncatedCoordinate(item.right);
    const std::int64_t b = crossedLine;
    if (c <= b) {
        return false;
    }
    if (item.length < 2 || !ItemReadsAsNumber(item, options)) {
        // With lines at 100 and 200, a word from 170 to 250 moves on, as 30 is less than both 70
        // and 50. A single character takes this test even if it is a digit.
        return b - d < d - leftLine && b - d < c - b;
    }
    return static_cast<double>(c - b) > item.meanFontSize;
}

} // namespace Vantrel::QST
