#pragma once

#include "sources/xps/S_XPS_Limits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

// One glyph of a Glyphs run as its Indices and UnicodeString give it. Advances and offsets
// are hundredths of the em size.
struct S_XPS_GlyphEntry {
    std::int32_t glyphIndex = -1;  // -1: looked up from `text` through the font's charmap
    std::optional<double> advance; // nullopt: the glyph's own advance
    double uOffset = 0;
    double vOffset = 0;
    // The characters this glyph stands for: a whole cluster on its first glyph, nothing on the
    // cluster's other glyphs.
    std::u16string text;
};

// The glyphs of a run: one entry per Indices entry, with the cluster maps "(c:g)" handing
// c code units to g glyphs, then one entry per remaining character of UnicodeString (a
// surrogate pair counts as one). A UnicodeString beginning with the escape "{}" loses it.
// Indices fields that are not numbers count as missing. Throws C_XPS_Exception when the run
// has more glyphs than the limits allow.
[[nodiscard]] std::vector<S_XPS_GlyphEntry> ParseGlyphIndices(std::string_view indices,
                                                              std::u16string_view unicode,
                                                              const S_XPS_Limits& limits);

} // namespace Vantrel::QST
