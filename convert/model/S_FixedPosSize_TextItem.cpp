/*
 * Builds, refills, copies and extends the text items of a page. Construction and Reset give an
 * item three zeroed arrays of one capacity step; AppendCharacter then fills them in parallel and
 * calls Grow when only the terminator's slot is left. Copies run through the defaulted member-wise
 * operations, after which Clone and CopyFrom each correct the fields tied to one item's place or
 * selection. The global serial counter advances only in the constructor that takes coordinates, so
 * resets and copies leave it alone.
 */
#include "convert/model/S_FixedPosSize_TextItem.h"

#include "convert/model/ConversionSwitches.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace Vantrel::QST {

namespace {

std::int32_t TakeSerial() {
    const std::int32_t serial = g_textItemSerial;
    // The counter never resets; after 2^31 items it wraps instead of overflowing.
    g_textItemSerial = static_cast<std::int32_t>(static_cast<std::uint32_t>(serial) + 1U);
    return serial;
}

} // namespace

// The initialiser list sets right because Reset, called here with angle 0, leaves it alone;
// selected and serial are set here because Reset never touches them.
S_FixedPosSize_TextItem::S_FixedPosSize_TextItem(
    float left, float baseline, float right, float top, std::uint8_t kind)
    : selected(g_bUnattendedConversion), right(right), kind(kind), serial(TakeSerial()) {
    Reset(kind, 0, left, baseline, right, top, 0, -1);
}

S_FixedPosSize_TextItem::S_FixedPosSize_TextItem(CloneKey, const S_FixedPosSize_TextItem& source)
    : S_FixedPosSize_TextItem(source) {
    inSelection = 0;
    highlighted = 0;
    // Entries past the count may hold stale runs from the source. The clamp keeps the start inside
    // the array for a bad count: -3 clears all 20 entries, 25 clears none.
    std::fill(styleRuns.begin() + std::clamp(styleRunCount, 0, kMaxStyleRuns), styleRuns.end(),
              S_TextItemStyleRun{});
}

void S_FixedPosSize_TextItem::Reset(std::uint8_t kind,
                                    std::int32_t angle,
                                    float left,
                                    float baseline,
                                    float right,
                                    float top,
                                    std::int32_t zStamp,
                                    std::int32_t pictureIndex) {
    this->kind = kind;
    isGraphic = 0;
    image = nullptr;
    imageName.reset();
    pictureWord = 0;
    isLeader = 0;
    next = prev = lookBack = overlaid = nullptr;
    AllocateArrays(kCapacityStep);
    length = 0;
    commonFontId = 0;
    meanFontSize = 0;
    this->left = left;
    this->baseline = baseline;
    this->top = top;
    if (angle != 0) {
        this->right = right;
    }
    empty = 1;
    closed = 0;
    isDate = 0;
    row = rowKey = column = lineGroup = -1;
    flowColumn = 1;
    meanGlyphWidth = 0;
    lastGlyphHeight = 0;
    alignKind = paraAlign = section = flowMark = headerFooter = 0;
    layoutFlag3 = pictureFlag = overlays = dollarPrefix = 0;
    crop = {0.0F, 0.0F, 1.0F, 1.0F};
    this->zStamp = zStamp;
    this->angle = angle;
    this->pictureIndex = pictureIndex;
    selFirstChar = selLastChar = -1;
    leaderEnd = -1.0F;
}

void S_FixedPosSize_TextItem::AllocateArrays(std::int32_t entries) {
    capacity = entries;
    const auto size = static_cast<std::size_t>(entries);
    // Assigning overwrites every entry, so earlier characters are lost here, whereas Grow resizes
    // to keep them.
    text.assign(size, u'\0');
    fontIds.assign(size, 0);
    xPositions.assign(size, 0.0F);
}

void S_FixedPosSize_TextItem::CopyFrom(const S_FixedPosSize_TextItem& source) {
    if (&source == this) {
        return;
    }
    // The assignment below overwrites every field, so what ties this item to its neighbours and
    // the selection must be saved first and put back afterwards.
    S_FixedPosSize_TextItem* const keptNext = next;
    S_FixedPosSize_TextItem* const keptPrev = prev;
    S_FixedPosSize_TextItem* const keptLookBack = lookBack;
    S_FixedPosSize_TextItem* const keptOverlaid = overlaid;
    const std::uint8_t keptOverlays = overlays;
    const std::uint8_t keptInSelection = inSelection;
    const std::uint8_t keptHighlighted = highlighted;
    *this = source;
    next = keptNext;
    prev = keptPrev;
    lookBack = keptLookBack;
    overlaid = keptOverlaid;
    overlays = keptOverlays;
    inSelection = keptInSelection;
    highlighted = keptHighlighted;
    std::fill(styleRuns.begin() + std::clamp(styleRunCount, 0, kMaxStyleRuns), styleRuns.end(),
              S_TextItemStyleRun{});
}

std::unique_ptr<S_FixedPosSize_TextItem> S_FixedPosSize_TextItem::Clone() const {
    return std::make_unique<S_FixedPosSize_TextItem>(CloneKey{}, *this);
}

void S_FixedPosSize_TextItem::Grow() {
    // Checks that the signed addition cannot overflow, in builds where assert is active.
    assert(capacity <= std::numeric_limits<std::int32_t>::max() - kCapacityStep);
    capacity += kCapacityStep;
    const auto size = static_cast<std::size_t>(capacity);
    // resize value-initialises the new tail, which keeps text terminated at every length.
    text.resize(size, u'\0');
    fontIds.resize(size, 0);
    xPositions.resize(size, 0.0F);
}

std::int32_t S_FixedPosSize_TextItem::AppendCharacter(char16_t code, std::int32_t fontId, float x) {
    // One entry stays free for the terminating zero.
    if (!HasRoom()) [[unlikely]] {
        // With capacity 50, 49 characters fit; the append at length 49 comes here and raises the
        // capacity to 100.
        Grow();
    }
    const auto index = static_cast<std::size_t>(length);
    text[index] = code;
    fontIds[index] = fontId;
    xPositions[index] = x;
    text[index + 1] = u'\0';
    return length++;
}

} // namespace Vantrel::QST
