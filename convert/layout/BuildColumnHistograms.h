#pragma once

#include <cstdint>
#include <span>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Counts every analysed table-line item into its group's alignment histograms (made when
// missing, taking the group's runningText from the item that makes them): its left edge, centre
// and right ink edge. A number's flag goes into the histogram of its alignKind (all three for
// kind 0), so that numbers can be matched to the boundaries that carry numbers. Returns the
// number of items whose group lies beyond the page content's column-tree table (left out).
std::int32_t BuildColumnHistograms(S_FixedPosSize_PageContent& pageContent,
                                   std::span<S_FixedPosSize_TextItem* const> items);

} // namespace Vantrel::QST
