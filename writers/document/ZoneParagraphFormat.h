#pragma once

#include <cstdint>

namespace Vantrel::QST {

class S_FixedPosSize_TextItem;
struct S_EmitterContext;
struct S_ZoneBlock;

// What the paragraph format of a zone block writes, twips.
struct S_ZoneParagraphFormat {
    std::int32_t li = 0;          // left indent, from the column's edge
    std::int32_t sb = 0;          // space before
    std::int32_t sl = 0;          // line spacing
    std::int32_t rightEdgeTw = 0; // the column's right edge
    bool fillWritten = false;     // empty lines were written down to the paragraph
};

// The ODT alignment of a zone block: "justify" for a justified, left-aligned block, else "left".
[[nodiscard]] const char* OdtAlignmentOf(const S_ZoneBlock& b);

// Writes the paragraph format of the zone block that starts at `f`: its left and right indents,
// space before and line spacing (RTF control words, or the properties of the ODT paragraph's
// style, where the first column's opening paragraph keeps room for a higher second column's
// space before); in the Frames method the frame that holds the paragraph at its place on the
// page. Throws what the outputs throw.
void WriteParagraphFormat(S_EmitterContext& context,
                          const S_FixedPosSize_TextItem& f,
                          const S_ZoneBlock& b,
                          const S_ZoneParagraphFormat& format);

} // namespace Vantrel::QST
