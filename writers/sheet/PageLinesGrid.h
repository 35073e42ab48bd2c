#pragma once

#include "convert/model/ExcelParams.h"

#include <cstdint>
#include <vector>

namespace Vantrel::QST {

class GridItemList;

// The cells that a page's own custom Excel lines define, over the page's prepared grid (page
// units, y downwards). An item whose middle lies in the band of a section with columns takes
// the column of the last boundary at or left of its left edge (from 1; an item left of every
// boundary column 1); items in other bands keep their grid column. With row lines an item's row
// is 1 + the number of lines above its middle, so every band between two lines is one row;
// without them the grid rows stay. Items that then share a cell become one: the pieces of one
// text line as words, the lines top to bottom with a line feed between. The list is left in
// row and column order; pictures keep their places at the front.
void ApplyPageCustomLines(GridItemList& grid,
                          const std::vector<ExcelParams>& sections,
                          const std::vector<std::int32_t>& rowLines);

} // namespace Vantrel::QST
