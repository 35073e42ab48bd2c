#pragma once

namespace Vantrel::QST {

class IFontTable;
class S_FixedPosSize_TextItem;

// Whether the item's text begins like a list marker: a numbering ("1.", "a.", "b)", "(3)",
// "12 "), a dash, or a bullet character of a bullet face (Wingdings, the dingbat face, Symbol,
// Arial). The face is that of the first character's font. The emitters end a paragraph before
// a line that starts with one. Pure; one thread.
[[nodiscard]] bool IsListMarkerItem(const S_FixedPosSize_TextItem& item, const IFontTable& fonts);

} // namespace Vantrel::QST
