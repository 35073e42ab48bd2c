#pragma once

#include "convert/model/PageRecord.h"

#include <cstdint>

namespace Vantrel::QST {

// One record of a page's vector-path list (C_Minimal_4_Conversion_PageTreeNode_or_Page::paths,
// oldest first), recorded while a writer that reproduces vector graphics has the page drawn
// (g_bRecordVectorPaths). Coordinates are page units from the top-left corner, rounded: points
// as (int)(v + 0.4), figure boxes as (int)(v + 0.5). Colours are 0x00BBGGRR. Kinds:
//  - kSegment: one stroked segment (x1, y1) to (x2, y2); countOrColour is the stroke colour.
//  - kFigureHeader: a filled figure's box (x1 left, x2 right, y1 top, y2 bottom); countOrColour
//    is the number of point records that follow it (closing repeats included).
//  - kFigurePoint: a point (x1, y1) of the figure (x2, y2 are 0); countOrColour is the colour.
//  - kFigureEnd: the figure's last point, as kFigurePoint.
// A subpath that closes repeats its first point (as kFigurePoint, or as kFigureEnd at the very
// end of the figure), so a reader draws each figure as one polyline per subpath.
struct S_PathRecord : PageRecord {
    enum Kind : std::int32_t { kSegment = 0, kFigureHeader = 1, kFigurePoint = 2, kFigureEnd = 3 };

    S_PathRecord(std::int32_t kind,
                 std::int32_t x1,
                 std::int32_t x2,
                 std::int32_t y1,
                 std::int32_t y2,
                 std::int32_t lineWidth,
                 std::int32_t countOrColour,
                 std::int32_t stamp)
        : x1(x1), x2(x2), y1(y1), y2(y2), lineWidth(lineWidth), kind(kind),
          countOrColour(countOrColour), stamp(stamp) {}

    std::int32_t x1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y1 = 0;
    std::int32_t y2 = 0;
    std::int32_t lineWidth = 0; // pen width in English Metric Units (12,700 per page unit)
    std::int32_t kind = kSegment;
    std::int32_t countOrColour = 0;
    std::int32_t stamp = 0; // the drawing's operator count when the path was painted
};

} // namespace Vantrel::QST
