#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// Writes the running-text block that starts at `first` (an item of a running-text line outside
// every column zone) as one RTF paragraph: empty lines down to the height it had on the page,
// its indents, alignment and line spacing, then its items with tabs, joined or broken lines,
// soft hyphens taken out and each run fitted to its width on the page. A lone line at the foot
// of the page becomes a positioned frame. Returns the last item written (the caller goes on
// with its successor), or null when the block reached the end of the list. Sets the
// paragraph-end mark on the block's last item. Throws only std::bad_alloc.
[[nodiscard]] S_FixedPosSize_TextItem* WriteFlowTextBlock(S_EmitterContext& context,
                                                          S_FixedPosSize_TextItem& first);

// Inserts a tab stop at `positionTwips` into the paragraph head at `head` (the head moves
// behind it; nothing when head < 1) and writes the tab; a dotted stop draws a leader. A
// paragraph keeps at most 64 tab stops (more are written as tabs only). An underlined run is
// ended before the tab.
void InsertTabStop(S_EmitterContext& context,
                   std::int64_t& head,
                   std::int32_t& tabStops,
                   std::int32_t positionTwips,
                   bool dotted);

} // namespace Vantrel::QST
