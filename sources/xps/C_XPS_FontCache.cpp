#include "sources/xps/C_XPS_FontCache.h"

#include "platform/text/AnsiCodePage.h"
#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/C_XPS_Package.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Vantrel::QST {

namespace {

// Charmaps in the order they are preferred: Unicode full and BMP, the East Asian ones, symbol,
// then the Apple Unicode and Roman ones.
constexpr std::array<std::pair<FT_UShort, FT_UShort>, 9> kCharmapPreference{
    {{3, 10}, {3, 1}, {3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 0}, {0, 0}, {1, 0}}};

// The preference list is the outer loop, so its order beats the face's own: a face listing (1, 0)
// before (3, 1) gets (3, 1). A charmap FreeType refuses to set is passed over, and if none is set
// the face keeps the one it opened with.
void ChooseCharmap(S_XPS_Font& font) {
    const FT_Face face = font.face.Get();
    for (const auto& [platform, encoding] : kCharmapPreference) {
        for (FT_Int i = 0; i < face->num_charmaps; ++i) {
            const FT_CharMap map = face->charmaps[i];
            if (map->platform_id == platform && map->encoding_id == encoding) {
                if (FT_Set_Charmap(face, map) == 0) {
                    font.symbolCharmap = platform == 3 && encoding == 0;
                    return;
                }
            }
        }
    }
}

std::u16string FaceNameOf(FT_Face face) {
    std::string name = face->family_name != nullptr ? face->family_name : "";
    const std::string style = face->style_name != nullptr ? face->style_name : "";
    // The style is added unless it is the plain one: family "Sample" with "Bold" gives "Sample
    // Bold", with "Regular" just "Sample".
    if (!style.empty() && style != "Regular") {
        name += " " + style;
    }
    std::u16string wide = Platform::AnsiToUtf16(name);
    // The writers' face names hold at most 63 units.
    if (wide.size() > 63) {
        wide.resize(63);
    }
    return wide;
}

} // namespace

C_XPS_FontCache::C_XPS_FontCache(const S_XPS_Limits& limits)
    : limits(limits), library(std::make_shared<S_FreeTypeLibrary>()) {}

C_XPS_FontCache::~C_XPS_FontCache() = default;

S_XPS_Font& C_XPS_FontCache::Load(const C_XPS_Package& package, const std::string& partName) {
    if (const auto found = fonts.find(partName); found != fonts.end()) {
        return *found->second;
    }
    // Checked after the lookup, so at the cap fonts already held are still returned and only a new
    // part throws.
    if (fonts.size() >= limits.maxFonts) {
        throw C_XPS_Exception("more than " + std::to_string(limits.maxFonts) + " fonts");
    }
    const std::string text = package.ReadPart(partName, limits.maxEntryBytes);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    auto font = std::make_unique<S_XPS_Font>();
    font->partName = partName;
    // Built from a copy, because the retry below still needs the bytes. The font holds fontData
    // for as long as its face, which reads from that memory.
    font->fontData = std::make_shared<const Platform::Fonts::FontFileBytes>(bytes);
    font->face = OpenMemoryFace(library, font->fontData->Bytes());
    if (!font->face && library->lastError == FT_Err_Unknown_File_Format &&
        DeobfuscateXpsFont(partName, bytes)) {
        // Replacing fontData is harmless to the face here, since the first attempt opened none
        // that could still point into the old bytes.
        font->fontData = std::make_shared<const Platform::Fonts::FontFileBytes>(std::move(bytes));
        font->face = OpenMemoryFace(library, font->fontData->Bytes());
    }
    if (!font->face) {
        throw C_XPS_Exception("Error in creating face object from given FontURI '" + partName +
                              "', FT_error: " + std::to_string(library->lastError));
    }
    ChooseCharmap(*font);
    const FT_Face face = font->face.Get();
    font->kind = FontKind::TrueType;
    font->faceName = FaceNameOf(face);
    font->mapped = true;
    font->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    font->faceLoaded = true;
    font->widths.fill(-1.0);
    // Taken before the move empties the pointer. The font lives on the heap, so the reference
    // survives later insertions and ends only with Clear or the cache.
    S_XPS_Font& kept = *font;
    fonts.emplace(partName, std::move(font));
    return kept;
}

} // namespace Vantrel::QST
