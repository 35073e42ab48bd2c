#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_RtfOutput;
class S_FixedPosSize_TextItem;
struct S_EmitterContext;
struct S_ZoneBlock;

// Writes the column-zone block that starts at `first` (an item whose zone id is not 0) as one
// paragraph of the zone's multi-column section: the zone's first block opens the section
// ("\sect\sectd\sbknone\cols" with one column group per column), the first block of a later
// column breaks to it ("\column"), every column starts again at the zone's top, and the zone's
// last item moves the flow below its deepest column. Inside, the paragraph is laid out like
// running text: empty lines down to its height, space before, indents counted from the
// column's edge, line spacing, tabs, line breaks and fitted runs. A single large initial
// becomes a drop cap (a text box beside the first lines) and a block at the foot of the page a
// positioned frame; both write the first item only and return it. In the Frames method no
// section is opened and every paragraph is a frame positioned on the page. Returns the last
// item written, or null when the list ended. Throws only std::bad_alloc.
[[nodiscard]] S_FixedPosSize_TextItem* WriteZoneTextBlock(S_EmitterContext& context,
                                                          S_FixedPosSize_TextItem& first);

// Puts "\line" at an earlier place `position` of the output (a blank is added unless one
// follows), unless a line break stands there or within a few characters before it.
void InsertLineBreakAt(C_RtfOutput& rtf, std::int64_t position);

// The geometry of the paragraph that the zone emitter's head wrote, for its item loop.
struct S_ZoneParagraph {
    std::int64_t head = 0;        // where tab stops go
    std::int32_t rightEdgeTw = 0; // the column's right edge (the next column's left)
    std::int32_t columnIndex = 0; // k, from 0
};

// The zone emitter's item loop: writes the block's items from `first` on and ends the
// paragraph; returns the last item written, or null when the list ended.
[[nodiscard]] S_FixedPosSize_TextItem* WriteZoneItems(S_EmitterContext& context,
                                                      S_FixedPosSize_TextItem& first,
                                                      const S_ZoneBlock& block,
                                                      S_ZoneParagraph& paragraph);

} // namespace Vantrel::QST
