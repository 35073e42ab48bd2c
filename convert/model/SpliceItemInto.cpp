/*
 * Overwrites part of one text item with another by cutting, merging and deleting items in the
 * page's list. The target is cut at the item's left end, takes the item's text, then takes
 * whatever remains beyond the item's right end. Sources are removed only after their text has been
 * merged.
 */
#include "convert/model/SpliceItemInto.h"

#include "convert/model/HideTextItem.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SplitTextItemAt.h"
#include "convert/model/TextItemArrays.h"
#include "convert/model/UnlinkTextItem.h"

#include <cmath>

namespace Vantrel::QST {

float GlyphsRightEnd(const S_FixedPosSize_TextItem& item) {
    if (item.right > kOffPageCoordinate || item.length <= 0 || !ArraysHoldLength(item)) {
        return item.right;
    }
    // For glyphs at 100 and 105 with a mean width of 5 this gives 110, wherever the item's box was
    // moved.
    return item.xPositions[static_cast<std::size_t>(item.length - 1)] + item.meanGlyphWidth;
}

bool SpliceItemInto(S_FixedPosSize_PageContent& pageContent,
                    S_FixedPosSize_TextItem& target,
                    S_FixedPosSize_TextItem& item) {
    if (&target == &item || !pageContent.OwnsItem(&target) || !pageContent.OwnsItem(&item) ||
        !SplitTextItemAt(pageContent, target, item.left)) {
        return false;
    }
    S_FixedPosSize_TextItem& under = *target.next; // the part from item's left on
    MergeTextItems(target, item, -1);
    const float itemRight = GlyphsRightEnd(item);
    if (SplitTextItemAt(pageContent, under, itemRight)) {
        S_FixedPosSize_TextItem& after = *under.next;
        MergeTextItems(target, after, -1);
        RemoveTextItem(pageContent, after);
    } else if (std::fabs(itemRight - under.left) < std::fabs(itemRight - under.right)) {
        // Item covers only the start of the rest: the rest stays readable after it.
        MergeTextItems(target, under, -1);
    }
    // By now any text worth keeping from this part is in target; what is left lay under the item.
    RemoveTextItem(pageContent, under);
    RemoveTextItem(pageContent, item);
    return true;
}

} // namespace Vantrel::QST
