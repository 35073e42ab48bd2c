#pragma once

#include "convert/model/S_FixedPosSize_GlyphList.h"

#include <cstddef>

namespace Vantrel::QST {

// Puts the runs that were drawn out of order within a line back in reading order, in one pass in
// drawing order. Glyphs whose baselines lie within 1.0 of the row's first glyph form a row; a
// glyph whose middle lies left of the glyph before it moves back to its place in the row. The
// very first glyph of the list is left where it is. A baseline difference of exactly 1.0 neither
// starts a row nor moves the glyph.
void OrderGlyphsForReading(S_FixedPosSize_GlyphList& list);

// The walk that finds a moved glyph's place is bounded: a hostile page can draw millions of
// glyphs on one baseline in reverse order. A glyph whose place lies further back in its row than
// this many glyphs stays where it was drawn (no real line comes near it).
inline constexpr std::size_t kMaxReorderWalk = 100'000;

} // namespace Vantrel::QST
