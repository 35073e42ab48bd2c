#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::QST {

// One record of a page's vector drawing as the HTML writer reads it: coordinates in twips
// (1/20 point) from the page's top-left corner. Kind 0 or less: a line from (x1, y1) to
// (x2, y2) with `lineWidth` in EMU (12700 to the point) and `countOrColour` its colour; 1: a
// filled polygon starts, `countOrColour` its vertex count; 2: a vertex (x1, y1); 3: the last
// vertex, `countOrColour` the polygon's colour. Colours are 0x00BBGGRR. A plain value.
struct S_HtmlPathRecord {
    std::int32_t kind = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    std::int32_t lineWidth = 0;
    std::int32_t countOrColour = 0;
};

// Appends the records as one script block of drawing-library calls (jg.setColor, fillRect,
// fillPolygon, setStroke, drawLine, paint) in page points: thin lines become filled rectangles,
// polygons that are rectangles become fillRect. Nothing, and false, for no records. Polygon
// vertices past 100,000 are dropped, and a polygon whose kind-3 record never comes
// is not written. Only numbers and hex colours reach the script.
bool WriteVectorScript(std::span<const S_HtmlPathRecord> records, std::string& out);

// Whether the points are the corners of an axis-aligned rectangle within 1 unit: each corner
// of the bounding box has a point within 1 unit of it, and every point lies within 1 unit of a
// vertical and of a horizontal side. When true, xs becomes {left, width + 1} and ys {top,
// height + 1}.
bool IsRectanglePolygon(std::vector<std::int32_t>& xs, std::vector<std::int32_t>& ys);

} // namespace Vantrel::QST
