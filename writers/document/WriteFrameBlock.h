#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// Writes the block that starts at `first`, an item that is neither running text nor in a
// column zone (a heading, an isolated line, a caption, a page number), line by line at the
// height each line had on the page: as flow lines after empty lines that fill the gap, or as
// frames positioned on the page (a lone line at the page's foot, every later line of a page
// that has one, and every line in the Frames method). Each run is stretched or compressed so
// that its text fills the width it had on the page. The block is the run of selected text
// items of the context's frame block number; returns the last item of it (the caller goes on
// with its successor), or null when the list ended. Throws only std::bad_alloc.
[[nodiscard]] S_FixedPosSize_TextItem* WriteFrameBlock(S_EmitterContext& context,
                                                       S_FixedPosSize_TextItem& first);

} // namespace Vantrel::QST
