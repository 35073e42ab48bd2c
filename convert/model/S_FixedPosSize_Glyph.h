#pragma once

#include <cstdint>

namespace Vantrel::QST {

struct S_FixedPosSize_Font;

// One glyph as it was drawn, in page units (x right, y down from the top-left corner), kept until
// the end of the page orders it for reading and hands it to the glyph sink. A plain value; the
// font is borrowed from the document's font manager and outlives the page drawing.
struct S_FixedPosSize_Glyph {
    char16_t code = 0;
    float x = 0;      // left edge
    float width = 0;  // advance width
    float y = 0;      // baseline
    float height = 0; // font size in page units
    // Drawing order: the operators executed so far on a PDF page; 0 for XPS and OCR glyphs.
    std::int32_t zStamp = 0;
    std::int32_t angle = 0;       // whole degrees, 0 upright
    std::uint32_t textColour = 0; // ARGB; a key of the font-table lookup
    S_FixedPosSize_Font* font = nullptr;
};

} // namespace Vantrel::QST
