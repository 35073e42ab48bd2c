#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Cuts an item at the glyph boundary nearest to x (page units). The new part, owned by the page
// content and linked right after the item, starts at the first glyph that is not a blank; the
// item ends at x. False, and nothing changed, when x does not lie inside the item's glyphs, the
// item has fewer than two characters, or the page content holds no room for another item.
bool SplitTextItemAt(S_FixedPosSize_PageContent& pageContent,
                     S_FixedPosSize_TextItem& item,
                     float x);

} // namespace Vantrel::QST
