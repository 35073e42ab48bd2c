#pragma once

#include "convert/model/S_FixedPosSize_TextItem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

// The glyph sink's reads and writes of single characters of an item, checked against the item's
// used part and its arrays. They are inline: every glyph reads the current item's last
// character, x and font several times and stores one character, and a call costs more than the
// read or the store. Functions of the item alone; the caller's thread.

// The character, x and font id at an index of an item, or 0 when the index lies outside its used
// part (or outside its arrays).
[[nodiscard]] inline char16_t CharacterAt(const S_FixedPosSize_TextItem& item, std::int32_t index) {
    if (index < 0 || index >= item.length || static_cast<std::size_t>(index) >= item.text.size()) {
        return 0;
    }
    return item.text[static_cast<std::size_t>(index)];
}

[[nodiscard]] inline float PositionAt(const S_FixedPosSize_TextItem& item, std::int32_t index) {
    if (index < 0 || index >= item.length ||
        static_cast<std::size_t>(index) >= item.xPositions.size()) {
        return 0.0F;
    }
    return item.xPositions[static_cast<std::size_t>(index)];
}

[[nodiscard]] inline std::int32_t FontIdAt(const S_FixedPosSize_TextItem& item,
                                           std::int32_t index) {
    if (index < 0 || index >= item.length ||
        static_cast<std::size_t>(index) >= item.fontIds.size()) {
        return 0;
    }
    return item.fontIds[static_cast<std::size_t>(index)];
}

// Appends a character to an item with its font id and x, and records the glyph's height; a
// glyph that counts in the mean width updates the item's running mean of advance widths. The
// index written, or -1 (nothing written) when the item's arrays do not hold its length.
inline std::int32_t StoreCharacter(S_FixedPosSize_TextItem& item,
                                   char16_t code,
                                   std::int32_t fontId,
                                   float x,
                                   float width,
                                   float height,
                                   bool countsInMeanWidth) {
    // AppendCharacter relies on every array holding `capacity` entries; with the length inside
    // the capacity that also says the arrays hold the length (ArraysHoldLength).
    const auto capacity = static_cast<std::size_t>(std::max(item.capacity, 0));
    if (item.length < 0 || item.length >= item.capacity || item.text.size() < capacity ||
        item.fontIds.size() < capacity || item.xPositions.size() < capacity) {
        return -1;
    }
    const std::int32_t index = item.AppendCharacter(code, fontId, x);
    item.lastGlyphHeight = height;
    if (countsInMeanWidth) {
        const auto n = static_cast<float>(item.length);
        item.meanGlyphWidth = (std::fabs(width) + (n - 1.0F) * item.meanGlyphWidth) / n;
    }
    return index;
}

} // namespace Vantrel::QST
