#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_OfficeRunOutput;
class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// Writes the block that starts at `first` (the items of its flow block, column zone and zone
// column that follow it, up to a paragraph end) into the presentation or publication: in the
// PowerPoint mode and the Publisher "Paragraf" mode as a text box of its own from the block's
// left edge to the page's right margin (its top at the block's top), in the Publisher
// "Standard" mode as a paragraph of the page's text box after the empty lines that bring it
// down to the block's top. The paragraph takes the block's line spacing and first-line indent;
// each later line starts with a line break, a gap on a line or an indented line becomes a tab
// to a tab stop where the item stood, and each item's text goes in as its runs
// (InsertOfficeTextRuns), fitted to its width (Publisher) or in its line's scale factor
// (PowerPoint). Returns the block's last item. Text the model refuses (its bounds) is left out
// and counted in `refused`. Throws only std::bad_alloc.
[[nodiscard]] S_FixedPosSize_TextItem* WriteOfficeTextBlock(S_EmitterContext& context,
                                                            C_OfficeRunOutput& office,
                                                            S_FixedPosSize_TextItem& first,
                                                            std::int32_t& refused);

} // namespace Vantrel::QST
