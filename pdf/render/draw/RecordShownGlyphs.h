#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel::QST {

class S_FixedPosSize_GlyphList;
struct S_FixedPosSize_Font;

// A rectangle in page units (x right, y down).
struct S_PageBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// What one shown code leaves for the glyph list: its text, the origin of its glyph on the
// baseline, the advance shared by its characters and its height, all in page units, with the
// run's angle (degrees) and the text colour.
struct S_ShownCode {
    std::u16string_view text;
    double x = 0;
    double y = 0;
    double advance = 0;
    double height = 0;
    std::int32_t angle = 0;
    std::uint32_t colour = 0;
};

// Hands one glyph record per character of the code to the list, each 1/L of the advance wide
// and laid along the run's angle. A character is left out when its centre lies outside `clip`
// widened by a quarter of its extents, or when the clip is not wider than half its nominal
// width or not taller than half its nominal height (width and height trade places for angles
// near 90 and 270). Stops quietly at the list's bound. The records borrow `font`.
void RecordShownGlyphs(S_FixedPosSize_GlyphList& list,
                       std::int32_t zStamp,
                       S_FixedPosSize_Font* font,
                       const S_ShownCode& code,
                       const S_PageBox& clip);

} // namespace Vantrel::QST
