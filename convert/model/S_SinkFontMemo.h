#pragma once

#include <cstdint>
#include <string_view>

namespace Vantrel::QST {

struct S_FixedPosSize_Font;

// The font-table answer the glyph sink had for the last glyph, kept for the next one: runs of
// glyphs share font record, height and colour, and the table's look-up (a virtual call that
// compares the record's names) cost more than the rest of the font step. An answer is given
// again only for the same record, height and colour; single quotation marks, whose entry
// depends on the code, are always looked up and drop the kept answer, as does any look-up made
// without it. The table's own state stays as the full look-ups left it: a repeat would have
// set it to what it already holds. Font records do not change while a page's glyphs are placed.
// Owned by the page content through its sink caches (S_SinkCaches); one thread.
struct S_SinkFontMemo {
    const S_FixedPosSize_Font* font = nullptr;
    float height = 0.0F;
    std::uint32_t textColour = 0;
    bool valid = false;
    std::int32_t fontId = 0;
    std::int32_t fontSize = 0;
    std::u16string_view faceName; // the entry's, which keeps its address

    [[nodiscard]] bool Matches(const S_FixedPosSize_Font* glyphFont,
                               float glyphHeight,
                               std::uint32_t glyphColour) const {
        return valid && glyphFont == font && glyphHeight == height && glyphColour == textColour;
    }

    // The font record last tested for a symbol face, and the answer.
    const S_FixedPosSize_Font* symbolTestFont = nullptr;
    bool symbolTestAnswer = false;
};

} // namespace Vantrel::QST
