#pragma once

#include "convert/model/S_FixedPosSize_Glyph.h"

#include <cstddef>
#include <cstdint>
#include <list>

// The glyphs recorded while one page is drawn, in drawing order, with the greatest x and y seen.
// Owned by the draw object for the length of one page drawing; one thread. A std::list keeps the
// glyphs in place while the reading-order pass moves runs within a line.
class S_FixedPosSize_GlyphList {
  public:
    // The greatest x and y seen, truncated; -10000 (unset) while the list is empty.
    std::int32_t maxX = -10000;
    std::int32_t maxY = -10000;
    std::list<S_FixedPosSize_Glyph> glyphs;

    [[nodiscard]] bool Empty() const { return glyphs.empty(); }
    [[nodiscard]] std::size_t Size() const { return glyphs.size(); }
};

// Appends one glyph at the tail and raises maxX and maxY. Positions and sizes in page units.
// A hostile page can draw without end, so the caller bounds the list (kMaxGlyphsPerPage); a glyph
// beyond the bound is not recorded and the result is false.
bool AddDrawnGlyph(std::int32_t zStamp,
                   S_FixedPosSize_GlyphList& list,
                   S_FixedPosSize_Font* font,
                   char16_t code,
                   float x,
                   float y,
                   float width,
                   float height,
                   std::uint32_t textColour,
                   std::int32_t angle);

// Glyphs kept for one page. Five million glyphs is some thirty times the densest real page
// (a 4-point table on A0) and about 200 MB of list nodes; beyond it a page is hostile.
inline constexpr std::size_t kMaxGlyphsPerPage = 5'000'000;
