#pragma once

#include "convert/layout/PositionHistogram.h"

#include <cstdint>
#include <span>

namespace Vantrel::QST {

// Cutting the lines of a page (the line histogram's bins, top to bottom) into groups of
// consecutive lines of one class: text (marked) lines and table lines.

// Sets breakAfter on every line after which a group ends: between text lines a change of font
// size or common font or a much shorter or longer line; between any lines a gap much larger
// than the next one or the previous one (factor 1.44 after a text line, 2.2 after a table line,
// 3.8 in spreadsheet conversions). The last line always breaks.
void FindLineBreaks(std::span<HistogramBin* const> lines);

// Numbers the groups into each line's `group`: text groups and table groups each from 0. A
// change of class starts a new group of the next class; a break starts a new group of the same
// class. Returns the number of table groups (0 without table lines).
std::int32_t NumberLineGroups(std::span<HistogramBin* const> lines);

// Clears every break, finds the breaks and numbers the groups again; returns as NumberLineGroups.
std::int32_t RegroupLines(std::span<HistogramBin* const> lines);

} // namespace Vantrel::QST
