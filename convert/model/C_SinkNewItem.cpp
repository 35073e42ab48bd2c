/*
 * Opens items on a page for the glyph sink and settles the item that was current before. A new
 * item is created first; the current one is then finished, possibly merged into the item it
 * overlays, and linked ahead of the new one. When upright text has been finished, two repairs run
 * on it before the glyph is placed, and they can change which run the page counts as last
 * finished. The page's current item, its last finished run and the look-back links between items
 * therefore have to change in step. A glyph that gets no item is dropped with the list unchanged.
 */
#include "convert/model/C_SinkNewItem.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_SinkGlyphFacts.h"
#include "convert/model/C_SinkWalks.h"
#include "convert/model/ConversionOptions.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/FinishTextItem.h"
#include "convert/model/MergeTextItems.h"
#include "convert/model/NumberRecognition.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/SplitTextItemAt.h"
#include "convert/model/TextItemArrays.h"
#include "convert/model/UnlinkTextItem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Vantrel::QST {

namespace {

// The item must not be in a list yet, since its old neighbours are not updated. Its own links are
// set first because `after.next` is overwritten last.
void LinkAfter(S_FixedPosSize_TextItem& after, S_FixedPosSize_TextItem& item) {
    item.prev = &after;
    item.next = after.next;
    if (after.next != nullptr) {
        after.next->prev = &item;
    }
    after.next = &item;
}

// Links the item at the end of the page's list, searching the end from `from` (the head when
// null). The search is bounded by the number of items the page holds.
void LinkAtEnd(S_FixedPosSize_PageContent& content,
               S_FixedPosSize_TextItem* from,
               S_FixedPosSize_TextItem& item) {
    S_FixedPosSize_TextItem* tail = from != nullptr ? from : content.items;
    if (tail == nullptr) {
        content.items = &item;
        item.prev = item.next = nullptr;
        return;
    }
    // `from` need not be the tail: finished pictures, for one, are linked without becoming
    // `lastFinished`. If the step bound ends the walk early, LinkAfter still keeps whatever
    // follows the item it stopped at.
    for (std::size_t steps = 0; tail->next != nullptr && steps < content.ItemCount(); ++steps) {
        tail = tail->next;
    }
    LinkAfter(*tail, item);
}

// A crop inside the image, with rounding slack.
bool IsPlausibleCrop(const std::array<float, 4>& crop) {
    // The finite test is needed because the comparisons alone would accept negative infinity in
    // crop[2] or crop[3]. As an example, 0.4 with an extent of 0.6 passes at 1.0, while 0.4 with
    // 0.7 fails at 1.1.
    return std::all_of(crop.begin(), crop.end(), [](float v) { return std::isfinite(v); }) &&
           crop[0] > -0.01F && crop[0] < 1.0F && crop[1] > -0.01F && crop[1] < 1.0F &&
           crop[0] + crop[2] < 1.01F && crop[1] + crop[3] < 1.01F;
}

float MidHeight(const S_FixedPosSize_TextItem& item) {
    return (item.top + item.baseline) / 2.0F;
}

void ShiftRight(S_FixedPosSize_TextItem& item, float by) {
    item.left += by;
    item.right += by;
    item.inkEnd += by;
    item.advanceEnd += by;
    // Only the characters in use are moved. The clamping keeps the range inside the array when the
    // length is negative or larger than the array.
    const auto n =
        std::min(static_cast<std::size_t>(std::max(item.length, 0)), item.xPositions.size());
    std::for_each(item.xPositions.begin(), item.xPositions.begin() + static_cast<std::ptrdiff_t>(n),
                  [by](float& x) { x += by; });
}

} // namespace

C_SinkNewItem::C_SinkNewItem(S_FixedPosSize_PageContent& content,
                             const C_SinkGlyphFacts& facts,
                             S_FixedPosSize_TextItem* under,
                             bool currentFinished)
    : content(content), facts(facts), under(under), currentFinished(currentFinished) {}

void C_SinkNewItem::AddPicture() {
    const S_SinkGlyph& glyph = facts.Glyph();
    S_FixedPosSize_TextItem* const item =
        content.NewItem(glyph.x, glyph.y, glyph.x + glyph.width, glyph.y - glyph.height);
    if (item == nullptr) {
        return;
    }
    item->right = item->inkEnd = item->advanceEnd = glyph.x + glyph.width;
    item->lookBack = content.lastFinished;
    item->zStamp = glyph.zStamp;
    item->pictureIndex = glyph.pictureIndex;
    item->pictureFlag = glyph.pictureFlag;
    if (glyph.crop != nullptr && IsPlausibleCrop(*glyph.crop)) {
        item->crop = *glyph.crop;
    }
    // A picture drawn with a negative width ends left of its start. A left of 200 and a right of
    // 150 become 150 and 200, and both ends follow the new right edge.
    if (facts.IsUpright() && item->right < item->left) {
        std::swap(item->left, item->right);
        item->inkEnd = item->advanceEnd = item->right;
    }
    item->empty = 0;
    item->isGraphic = 1;
    // -1 stands for no image object. Otherwise the item gets the object's number and generation in
    // place of the image itself.
    if (glyph.imageObject != -1) {
        item->imageObject = glyph.imageObject;
        item->imageGeneration = glyph.imageGeneration;
    } else {
        item->image = glyph.image;
    }
    item->colour = glyph.colour;
    item->pictureWord = glyph.pictureWord;
    if (glyph.imageName != nullptr) {
        item->imageName = *glyph.imageName;
    }
    if (content.current != nullptr) {
        FinishAndLink(*item);
        if (!content.OwnsItem(item->lookBack)) {
            item->lookBack = nullptr; // the overlay merge freed it
        }
    } else {
        LinkAtEnd(content, content.lastFinished, *item);
        content.current = item;
    }
}

// The page must have a current item. It is neither finished nor recorded as `lastFinished` here,
// and the glyph itself is not placed.
bool C_SinkNewItem::GivePictureTextSuccessor() {
    S_FixedPosSize_TextItem* const item = NewItemForGlyph();
    if (item == nullptr) {
        return false;
    }
    LinkAfter(*content.current, *item);
    content.current = item;
    return true;
}

void C_SinkNewItem::StartNewItem() {
    const S_SinkGlyph& glyph = facts.Glyph();
    S_FixedPosSize_TextItem* const current = content.current;
    if (current == nullptr) {
        S_FixedPosSize_TextItem* const item = NewItemForGlyph();
        if (item == nullptr) {
            return;
        }
        LinkAtEnd(content, content.lastFinished, *item);
        content.current = item;
        PlaceFirstGlyph(*item);
        return;
    }
    // An item that is empty and also closed was hidden by the overstrike scan and still holds its
    // text, so it must not be refilled. It takes the path below and stays in the list.
    if (current->empty != 0 && current->closed == 0) {
        current->left = glyph.x;
        if (current->angle == 0) {
            current->right = std::max(current->right, current->left);
            current->inkEnd = std::max(current->inkEnd, current->left);
            current->advanceEnd = std::max(current->advanceEnd, current->inkEnd);
        }
        PlaceFirstGlyph(*current);
        return;
    }
    // Created before the current item is touched, so that a failure here leaves that item
    // unfinished and still current.
    S_FixedPosSize_TextItem* const item = NewItemForGlyph();
    if (item == nullptr) {
        return;
    }
    S_FixedPosSize_TextItem* const finished = FinishAndLink(*item);
    // The split comes first because it may move `lastFinished` to the second amount, and the
    // rejoin starts from `lastFinished`.
    if (finished != nullptr && finished->angle == 0 && finished->isGraphic == 0) {
        SplitNumberPair(*finished);
        RejoinHiddenPredecessor();
    }
    // Read again because finishing and the split may both have moved `lastFinished` since the item
    // was made.
    item->lookBack = content.lastFinished;
    PlaceFirstGlyph(*item);
}

// Needs a current item. The predecessor is read at the start because the overlay merge can free
// the finished item, and its links with it.
S_FixedPosSize_TextItem* C_SinkNewItem::FinishAndLink(S_FixedPosSize_TextItem& item) {
    S_FixedPosSize_TextItem* const finished = content.current;
    S_FixedPosSize_TextItem* const before = finished->prev;
    // The flag keeps an item that the overstrike scan has already finished from being finished a
    // second time.
    if (!currentFinished) {
        FinishTextItem(*finished, content.document);
        currentFinished = true;
    }
    if (finished->overlays != 0 && content.ResolveOverlay(*finished)) {
        // The finished item was merged into the one it lay on and is gone.
        const bool beforeKept = before != nullptr && content.OwnsItem(before);
        LinkAtEnd(content, beforeKept ? before : content.lastFinished, item);
        content.current = &item;
        return nullptr;
    }
    LinkAfter(*finished, item);
    // Pictures stay out of the chain of finished runs that the overstrike scans walk.
    if (finished->isGraphic == 0) {
        content.lastFinished = finished;
    }
    content.current = &item;
    return finished;
}

void C_SinkNewItem::SplitNumberPair(S_FixedPosSize_TextItem& finished) {
    const std::int32_t n = finished.length;
    // Both amounts and the blanks between them are made of number characters only.
    if (n < 5 || n > C_SinkGlyphFacts::kMaxNumberTextLength || !ArraysHoldLength(finished) ||
        !HasOnlyNumberCharacters(finished.Text())) {
        return;
    }
    const ConversionOptions& options = facts.Options();
    const NumberConventions conventions = NumberConventionsOf(options);
    const bool trailingMinus = options.bTrailMinusesExcel;
    std::u16string text(finished.Text());
    const std::u16string_view view(text);
    // In "12.50   3.75" `start` is 5 and `last` is 7; the text before 5 and the text from 7 on are
    // classified separately, and the cut falls at the first blank. Requiring a decimal separator
    // on both sides keeps a text such as "12 500" whole.
    for (std::int32_t start = 2; start < n - 2; ++start) {
        if (text[static_cast<std::size_t>(start)] != u' ' ||
            text[static_cast<std::size_t>(start - 1)] == u' ') {
            continue;
        }
        std::int32_t last = start;
        while (last + 1 < n && text[static_cast<std::size_t>(last + 1)] == u' ') {
            ++last;
        }
        const bool pair = ClassifyNumberText(0, text, start, trailingMinus, conventions) == 1 &&
                          HasDecimalSeparator(start, view, 0, conventions) &&
                          ClassifyNumberText(last, text, n, trailingMinus, conventions) == 1 &&
                          HasDecimalSeparator(n, view, last, conventions);
        if (pair && SplitTextItemAt(content, finished, PositionAt(finished, start)) &&
            finished.next != nullptr) {
            content.lastFinished = finished.next; // two amounts of two columns
            return;
        }
    }
}

void C_SinkNewItem::RejoinHiddenPredecessor() {
    S_FixedPosSize_TextItem* const finished = content.lastFinished;
    S_FixedPosSize_TextItem* const hidden = finished != nullptr ? finished->lookBack : nullptr;
    if (hidden == nullptr || hidden->angle != 0 || finished->angle != 0 || hidden->isGraphic != 0 ||
        hidden->closed == 0 || hidden->empty == 0) {
        return;
    }
    // With a size of 10, the middles may differ by less than 2 and the overlap must lie between 0
    // and 5. If the hidden run's ink ends at 103 and this one starts at 100, the overlap is 3 and
    // this run moves to 103.
    const double size = finished->meanFontSize;
    const float overlap = hidden->inkEnd - finished->left;
    const bool sameLine = size > 2.0 && size < 30.0 && finished->meanGlyphWidth < 15.0F &&
                          (finished->length > 5 || hidden->length > 5) &&
                          std::fabs(size - hidden->meanFontSize) < 2.0 &&
                          std::fabs(MidHeight(*finished) - MidHeight(*hidden)) < 0.2 * size &&
                          overlap > 0.0F && overlap < 0.5 * size;
    if (!sameLine) {
        return;
    }
    // The run was hidden because this one began a little inside it: tight setting, not an
    // overprint. Show it again in front of this one.
    hidden->empty = 0;
    ShiftRight(*finished, overlap);
    // Set outright because adding the overlap to the old left may miss the hidden run's end by a
    // rounding error.
    finished->left = hidden->inkEnd;
    MergeTextItems(*finished, *hidden, -1);
    // Removed only after the merge, which still needs the hidden run.
    RemoveItem(*hidden);
}

void C_SinkNewItem::RemoveItem(S_FixedPosSize_TextItem& item) {
    // The items made since this one may still name it.
    std::int32_t visited = 0;
    for (S_FixedPosSize_TextItem* later = item.next;
         later != nullptr && visited < C_SinkWalks::kMaxWalkItems; later = later->next, ++visited) {
        // The chain is closed over the gap: if C looks back to B and B to A, removing B makes C
        // look back to A.
        if (later->lookBack == &item) {
            later->lookBack = item.lookBack;
        }
        if (later->overlaid == &item) {
            later->overlaid = nullptr;
            later->overlays = 0;
        }
    }
    // PlaceFirstGlyph runs after the repairs and would otherwise lay the new item on one that is
    // gone.
    if (under == &item) {
        under = nullptr;
    }
    RemoveTextItem(content, item);
}

// AppendGlyph is not told which item to fill, so the callers make `item` the page's current item
// first.
void C_SinkNewItem::PlaceFirstGlyph(S_FixedPosSize_TextItem& item) {
    const S_SinkGlyph& glyph = facts.Glyph();
    const bool blank = facts.IsBlankGlyph();
    if (!blank) {
        content.AppendGlyph(glyph.code, glyph.x, glyph.y, glyph.width, glyph.height,
                            glyph.textColour, glyph.font, glyph.angle, glyph.zStamp,
                            glyph.pictureIndex);
        if (g_bDetectLinks) {
            content.TrackLinkAnnotationAt(glyph);
        }
    }
    // A leading blank is not stored as a character and only moves the advance. A blank at 100 with
    // a width of 3 leaves the ink end at 100 and the advance end at 103.
    item.advanceEnd = glyph.x + glyph.width;
    item.inkEnd = blank ? glyph.x : item.advanceEnd;
    // FinishAndLink later acts on this mark, when the item is finished and its overlay is
    // resolved.
    if (under != nullptr) {
        item.overlays = 1;
        item.overlaid = under;
    }
}

S_FixedPosSize_TextItem* C_SinkNewItem::NewItemForGlyph() {
    const S_SinkGlyph& glyph = facts.Glyph();
    // y grows downwards, so the glyph's top is its baseline minus its height. The item comes back
    // unlinked, and the caller has to put it in the list.
    S_FixedPosSize_TextItem* item =
        content.NewItem(glyph.x, glyph.y, glyph.x + glyph.width, glyph.y - glyph.height);
    if (item == nullptr) {
        return nullptr;
    }
    item->zStamp = glyph.zStamp;
    item->angle = glyph.angle;
    item->lookBack = content.lastFinished;
    return item;
}

} // namespace Vantrel::QST
