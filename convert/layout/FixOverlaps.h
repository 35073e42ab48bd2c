#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// What FixOverlapPair did.
enum class OverlapFix { None = 0, Moved = 1, Merged = 2 };

// Resolves an item of one size that overlaps a neighbour of another size on the same line:
// a small overlap of two items with the same top and bottom is merged (item into other, item
// deleted; not when mergeForbidden), otherwise the item is moved clear of the other by 5 units,
// unless it would land on a third item. Items beginning with "." or "$" (decimals, amounts) are
// never touched. `other` may be null.
OverlapFix FixOverlapPair(S_FixedPosSize_PageContent& pageContent,
                          S_FixedPosSize_TextItem& item,
                          S_FixedPosSize_TextItem* other,
                          bool mergeForbidden);

// Runs FixOverlapPair over the result list: each analysed item against the analysed item before
// it, and a large item (above 20) also against the one before that.
void FixOverlaps(S_FixedPosSize_PageContent& pageContent);

} // namespace Vantrel::QST
