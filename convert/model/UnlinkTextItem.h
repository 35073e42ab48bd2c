#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Takes an item out of the page content's drawing-order list: its neighbours are linked to each
// other (the page's `items` head moves on when it was first), and the next item's lookBack, when
// it named this item, takes this item's lookBack. The item's own links are cleared. An item that
// is linked nowhere is left as it is.
void UnlinkTextItem(S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem& item);

// Unlinks the item and frees it through the page content (DeleteTextItem).
void RemoveTextItem(S_FixedPosSize_PageContent& pageContent, S_FixedPosSize_TextItem& item);

} // namespace Vantrel::QST
