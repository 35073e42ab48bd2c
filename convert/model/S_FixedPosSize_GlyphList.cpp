/*
 * Appends a drawn glyph to its page's list and keeps the list's greatest x and y in step. A full
 * list refuses the glyph before anything changes, so the maxima cover stored glyphs only.
 */
#include "convert/model/S_FixedPosSize_GlyphList.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Truncation toward zero, as the glyph records store coordinates, clamped so that NaN and huge
// coordinates from a damaged page cannot make the conversion undefined.
std::int32_t TruncateCoordinate(float value) {
    // Tested first because std::clamp passes NaN through, and casting NaN to an integer is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // Lies below the int32 maximum of 2147483647, so the cast fits: 2.5e9 becomes 2000000000.
    constexpr float kLimit = 2.0e9F;
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

} // namespace

bool AddDrawnGlyph(std::int32_t zStamp,
                   S_FixedPosSize_GlyphList& list,
                   S_FixedPosSize_Font* font,
                   char16_t code,
                   float x,
                   float y,
                   float width,
                   float height,
                   std::uint32_t textColour,
                   std::int32_t angle) {
    if (list.glyphs.size() >= kMaxGlyphsPerPage) {
        return false;
    }
    // Only the maxima are truncated: x = 12.9 can raise maxX to 12, while the glyph itself keeps
    // 12.9.
    list.maxX = std::max(list.maxX, TruncateCoordinate(x));
    list.maxY = std::max(list.maxY, TruncateCoordinate(y));
    list.glyphs.push_back(S_FixedPosSize_Glyph{.code = code,
                                               .x = x,
                                               .width = width,
                                               .y = y,
                                               .height = height,
                                               .zStamp = zStamp,
                                               .angle = angle,
                                               .textColour = textColour,
                                               .font = font});
    return true;
}

} // namespace Vantrel::QST
