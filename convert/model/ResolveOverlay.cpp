/*
 * Resolves a text item laid on another one by working it into the lower item and removing it from
 * the page. ResolveOverlay first checks the pair, then finds the lower item's characters c and b
 * at the overlay's two ends. It tries three readings in order: a run of underscores underlines the
 * text below, a lone dot joins it, and other text replaces what it covers. Splicing is tried
 * first, with merging or FoldOverlayInto as the fallback. After a true result the overlay is gone
 * and must not be used again; after false both items are unchanged.
 */
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SpliceItemInto.h"
#include "convert/model/SplitTextItemAt.h"
#include "convert/model/TextItemArrays.h"
#include "convert/model/UnlinkTextItem.h"

#include <algorithm>
#include <cmath>

namespace {

// The last character of `item` that starts at or before x; -1 when none does.
std::int32_t LastCharacterAtOrBefore(const S_FixedPosSize_TextItem& item, float x) {
    std::int32_t found = -1;
    for (std::int32_t k = 0; k < item.length; ++k) {
        if (item.xPositions[static_cast<std::size_t>(k)] <= x) {
            found = k;
        }
    }
    return found;
}

// Characters [first, last] of the item take the underlined variant of their font.
void Underline(C_FixedPosSize_Document* document,
               S_FixedPosSize_TextItem& item,
               std::int32_t first,
               std::int32_t last) {
    if (document == nullptr || !document->fontTable) {
        return;
    }
    for (std::int32_t k = std::max(first, 0); k <= last && k < item.length; ++k) {
        std::int32_t& id = item.fontIds[static_cast<std::size_t>(k)];
        id = document->fontTable->FindOrAddMarked(id);
    }
}

bool AllOf(const S_FixedPosSize_TextItem& item,
           std::int32_t first,
           std::int32_t last,
           bool (*test)(char16_t)) {
    // An empty or inverted range is false, so a b of -1 never counts as all underscores.
    if (first < 0 || last < first || last >= item.length) {
        return false;
    }
    const std::u16string_view text = item.Text().substr(static_cast<std::size_t>(first));
    return std::all_of(text.begin(), text.begin() + (last - first + 1), test);
}

bool IsUnderscore(char16_t c) {
    return c == u'_';
}
bool IsUnderscoreOrBlank(char16_t c) {
    return c == u'_' || c == u' ';
}

// The last character must be an underscore, so blanks alone do not count, nor does a run with a
// trailing blank.
bool IsUnderscoreRun(const S_FixedPosSize_TextItem& item) {
    return item.length > 0 && AllOf(item, 0, item.length - 1, IsUnderscoreOrBlank) &&
           item.text[static_cast<std::size_t>(item.length - 1)] == u'_';
}

bool IsDotOn(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& under) {
    const float centre = (item.left + item.right) / 2.0F;
    return item.length == 1 && item.text[0] == u'.' && centre > under.left &&
           centre < under.right &&
           std::fabs(item.baseline - under.baseline) <= under.lastGlyphHeight / 2.0F;
}

// The item could not be spliced into q (it starts at or before q's first glyph, or q cannot be
// cut): q keeps what lies after the item, or takes the item's text, or gets it added, by where
// the item's edges lie. The item is unlinked and deleted.
void FoldOverlayInto(S_FixedPosSize_PageContent& page,
                     S_FixedPosSize_TextItem& q,
                     S_FixedPosSize_TextItem& item,
                     float itemRight) {
    // With "XY" over the start of "abcdefgh", the cut leaves "cdefgh" in the rest, which joins XY;
    // q then takes "XYcdefgh".
    if (SplitTextItemAt(page, q, itemRight)) {
        S_FixedPosSize_TextItem& rest = *q.next;
        MergeTextItems(item, rest, -1);
        RemoveTextItem(page, rest);
        // Filling q and deleting the item keeps pointers to q valid.
        q.CopyFrom(item);
        RemoveTextItem(page, item);
        return;
    }
    const auto nearerStart = [&q](float x) {
        return std::fabs(x - q.left) < std::fabs(x - q.right);
    };
    // The item reaches from q's start to its end and so covers it: its text replaces q's.
    if (nearerStart(item.left) && !nearerStart(itemRight)) {
        q.CopyFrom(item);
    } else {
        MergeTextItems(q, item, -1);
    }
    RemoveTextItem(page, item);
}

} // namespace

bool S_FixedPosSize_PageContent::ResolveOverlay(S_FixedPosSize_TextItem& item) {
    sinkCaches.walks.Invalidate();
    S_FixedPosSize_TextItem* const under = item.overlaid;
    // Ownership is tested before `under` is dereferenced, and the array lengths before the loops
    // that index up to `length`.
    if (under == nullptr || under == &item || !OwnsItem(under) || !OwnsItem(&item) ||
        !ArraysHoldLength(item) || !ArraysHoldLength(*under)) {
        return false;
    }
    S_FixedPosSize_TextItem& q = *under;
    const float firstX = item.length > 0 ? item.xPositions[0] : item.left;
    const float itemRight = GlyphsRightEnd(item);
    const std::int32_t c = LastCharacterAtOrBefore(q, firstX);
    const std::int32_t b = LastCharacterAtOrBefore(q, itemRight);
    if (IsUnderscoreRun(item)) {
        // At a mean font size of 10 the baselines may differ by less than 5. The run is removed
        // even when nothing is underlined.
        if (b >= 0 && std::fabs(item.baseline - q.baseline) < q.meanFontSize / 2.0) {
            // c = 2 underlines from character 1; c = 0 or -1 starts at 0.
            Underline(document, q, std::max(c - 1, 0), b);
        }
        RemoveTextItem(*this, item);
        return true;
    }
    // Comes before the test of `empty`, since a hidden dot is still taken in.
    if (IsDotOn(item, q)) {
        item.empty = 0;
        if (!SpliceItemInto(*this, q, item)) {
            MergeTextItems(q, item, -1);
            RemoveTextItem(*this, item);
        }
        return true;
    }
    if (item.empty != 0) {
        return false;
    }
    // Must happen before the splice, which uses up the item. A c of -1 means the item starts left
    // of q, so the check begins at 0.
    if (AllOf(q, std::max(c, 0), b, IsUnderscore)) {
        Underline(document, item, 0, item.length - 1);
    }
    if (!SpliceItemInto(*this, q, item)) {
        FoldOverlayInto(*this, q, item, itemRight);
    }
    return true;
}
