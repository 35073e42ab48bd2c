#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/S_FixedPosSize_Glyph.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeFixed2.h"
#include "tools/qst-probe/ProbeTextPage.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace Vantrel::Probe {

// One line per glyph of page PAGE of FILE in drawing order: code points, the text quoted,
// x, y (baseline), width and height in page units, and the font id in the document's table.
// A surrogate pair recorded as two glyphs is printed as its one character.
int RunGlyphsVerb(std::span<const std::string> args) {
    if (args.size() != 2) {
        throw UsageError("expected FILE PAGE");
    }
    const std::int32_t pageNumber = ParsePageNumber(args[1]);
    ProbeTextDocument probe(args[0]);
    const std::vector<QST::S_FixedPosSize_Glyph> glyphs = probe.DrawnGlyphs(pageNumber);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const QST::S_FixedPosSize_Glyph& g = glyphs[i];
        char32_t c = g.code;
        float width = g.width;
        if (Platform::IsHighSurrogate(g.code) && i + 1 < glyphs.size() &&
            Platform::IsLowSurrogate(glyphs[i + 1].code)) {
            c = 0x10000 + ((char32_t{g.code} - 0xD800) << 10) + (glyphs[i + 1].code - 0xDC00);
            width += glyphs[++i].width;
        } else if (Platform::IsSurrogate(g.code)) {
            c = Platform::kReplacementCharacter;
        }
        const std::int32_t id =
            QST::FontTableLookup(probe.Document(), g.height, g.code, g.textColour, g.font);
        std::array<char, 16> codePoint{};
        std::snprintf(codePoint.data(), codePoint.size(), "U+%04X", static_cast<unsigned>(c));
        std::string text;
        Platform::AppendUtf8(text, c);
        std::cout << codePoint.data() << " \"" << text << "\" " << Fixed2(g.x) << ' ' << Fixed2(g.y)
                  << ' ' << Fixed2(width) << ' ' << Fixed2(g.height) << ' ' << id << '\n';
    }
    return kExitOk;
}

} // namespace Vantrel::Probe
