#pragma once

#include "convert/layout/PositionHistogram.h"

#include <span>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;

// Deciding which lines of a page (the line histogram's bins, top to bottom) are text lines
// (running paragraph text, `marked`) and which are table lines.

// Marks each analysed item's nearest line when it holds one item or its items cover more than
// 97% of its width.
void MarkTextLines(PositionHistogram& lineHistogram,
                   std::span<S_FixedPosSize_TextItem* const> items);

// One to three dense text lines (density at least 0.9) between two table lines become table
// lines. Outside spreadsheet conversions they stay text lines when the closing table line is
// followed by a text line.
void AbsorbShortRuns(std::span<HistogramBin* const> lines);

// A dense table line (density above 0.9) that forms a group of its own becomes a text line.
void PromoteDenseLines(std::span<HistogramBin* const> lines);

// A run of text lines of one group whose items, on average, cover less than half of the run's
// width becomes table lines.
void DemoteSparseTextRuns(std::span<HistogramBin* const> lines);

// Gives each analysed item its line's class and group (textLine, lineGroup) and clears its
// runningText.
void CopyLineClasses(PositionHistogram& lineHistogram,
                     std::span<S_FixedPosSize_TextItem* const> items);

} // namespace Vantrel::QST
