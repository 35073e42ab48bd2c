#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// Whether the options configure a header band or a footer band (each needs its height above 0).
[[nodiscard]] bool HeaderFooterBandsConfigured(const S_EmitterContext& context);

// Writes the page's header and footer: the band items from `from` to the end of the working
// list (band kind 1 into "{\header ...}", kind 2 into "{\footer ...}"), each as a text box at
// its place on the page. A configured band without items is written empty. Runs once per page,
// before the page's first block, in the Standard method only; the groups it opens are closed
// on every path.
void WriteHeaderFooterBands(S_EmitterContext& context, S_FixedPosSize_TextItem* from);

// The width a band or graphic-text shape gives its text, in percent of the measured width.
[[nodiscard]] double ShapeTextScale(S_EmitterContext& context, const S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
