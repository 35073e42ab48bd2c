#pragma once

#include <span>

namespace Vantrel::QST {

class PositionHistogram;
class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Finds the column boundaries of every table group that has alignment histograms (from group 0
// up to the first without): the group's left, centre and right positions are merged into one
// histogram with a tolerance of the group's span divided by the most items on one of its lines,
// and the division is loosened step by step (up to about 20 times) until no two items of a line
// fall to one boundary. The boundaries replace the group's left histogram.
void FindColumnBoundaries(S_FixedPosSize_PageContent& pageContent);

// Whether two of the group's items lie on one line (their nearest line of the line histogram)
// and at one boundary (nearest to their centre; a number only at boundaries that carry numbers).
[[nodiscard]] bool ColumnsCollide(const PositionHistogram& lineHistogram,
                                  const PositionHistogram& boundaries,
                                  std::span<const S_FixedPosSize_TextItem* const> groupItems);

} // namespace Vantrel::QST
