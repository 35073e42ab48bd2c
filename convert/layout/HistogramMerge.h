#pragma once

#include <cstdint>

namespace Vantrel::QST {

class PositionHistogram;

// Merges neighbouring bins whose keys lie closer than the tolerance (page units), walking from
// the first bin: the lower bin takes the count-weighted mean key (integer arithmetic) and
// everything counted into the upper one, and is then compared with its new neighbour. While the
// layout-preserving writer converts (g_bDocumentWriterConversion) small fonts narrow the
// tolerance (4 below 9 points, 3 below 7), and bins one or two units beyond it still merge when
// one of the two lines is narrower than 20.
void HistogramMerge(PositionHistogram& histogram, std::int32_t tolerance);

} // namespace Vantrel::QST
