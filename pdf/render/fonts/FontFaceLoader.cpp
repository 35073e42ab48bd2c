#include "pdf/render/fonts/FontFaceLoader.h"

#include "pdf/render/fonts/MapBaseFontName.h"
#include "platform/fonts/FontError.h"
#include "platform/text/AnsiCodePage.h"

namespace Vantrel::QST {
namespace {

constexpr std::u16string_view kTimesNewRoman = u"Times New Roman";

// The descriptor's ForceBold flag (bit 19).
constexpr std::uint32_t kForceBoldFlag = 1U << 18U;

S_FontFlags FlagsOf(const S_FixedPosSize_Font& font) {
    const bool forceBold =
        font.descriptor.has_value() && (font.descriptor->flags & kForceBoldFlag) != 0;
    return {font.symbolic, font.fixedPitch, font.serif, font.script, font.italic, forceBold};
}

} // namespace

FontFaceLoader::FontFaceLoader(std::shared_ptr<S_FreeTypeLibrary> library,
                               const Platform::Fonts::FontCatalog& catalog,
                               const C_PDF_FontEnum& installed,
                               bool keepPdfFonts)
    : library(std::move(library)), installedFaces(catalog), installed(installed),
      keepPdfFonts(keepPdfFonts) {}

bool FontFaceLoader::OpenData(S_FixedPosSize_Font& font,
                              SharedFontBytes bytes,
                              std::int32_t faceIndex) const {
    FaceHandle face = OpenMemoryFace(library, bytes->Bytes(), faceIndex);
    if (!face) {
        return false;
    }
    // The old face goes before the bytes it was opened from.
    font.face = FaceHandle();
    font.fontData = std::move(bytes);
    font.face = std::move(face);
    // FreeType picks a Unicode charmap when it opens a face; the charmap selection decides
    // alone, so none is selected until then.
    font.face.Get()->charmap = nullptr;
    return true;
}

bool FontFaceLoader::LoadProgram(S_FixedPosSize_Font& font,
                                 std::vector<std::uint8_t> program) const {
    // FreeType reads the face from the very buffer it is given, which fontData keeps.
    if (!OpenData(font,
                  std::make_shared<const Platform::Fonts::FontFileBytes>(
                      Platform::Fonts::FontFileBytes(std::move(program))),
                  0)) {
        return false;
    }
    font.faceLoaded = true;
    if (font.baseFontName.empty()) {
        if (const char* name = FT_Get_Postscript_Name(font.face.Get())) {
            font.baseFontName = Platform::AnsiToUtf16(std::string_view(name).substr(0, 127));
        }
    }
    return true;
}

void FontFaceLoader::MapFaceName(S_FixedPosSize_Font& font) const {
    if (font.baseFontName.empty()) {
        font.faceName = std::u16string(kTimesNewRoman);
        font.mapped = false;
        return;
    }
    std::u16string baseName = font.baseFontName;
    font.mapped =
        MapBaseFontName(baseName, font.faceName, &font.secondFaceName, installed, keepPdfFonts);
    if (!font.mapped) {
        font.mapped =
            FallbackFaceByFlags(FlagsOf(font), font.baseFontName, installed, font.faceName);
    }
    if (font.faceName == kDingbatsFaceName) {
        font.symbolic = true;
    }
}

std::string FontFaceLoader::LoadInstalled(S_FixedPosSize_Font& font) {
    try {
        if (font.faceName == kDingbatsFaceName) {
            if (OpenData(font, installedFaces.Dingbats(), 0)) {
                font.faceLoaded = true;
                return {};
            }
        } else {
            FaceDataCache::S_SharedFace data = installedFaces.Face(font.faceName);
            // The catalog names the member of a collection itself, so collections need not be
            // avoided: the face index opens the right member.
            if (OpenData(font, std::move(data.bytes), data.faceIndex)) {
                font.faceLoaded = true;
                return {};
            }
        }
    } catch (const Platform::Fonts::FontError&) {
        // Falls through to the Times New Roman substitute.
    }
    try {
        FaceDataCache::S_SharedFace data = installedFaces.Face(kTimesNewRoman);
        if (OpenData(font, std::move(data.bytes), data.faceIndex)) {
            return "the installed face for a font cannot be read; Times New Roman stands in";
        }
    } catch (const Platform::Fonts::FontError&) {
    }
    return "no installed face can be read for a font; its glyphs are not drawn";
}

} // namespace Vantrel::QST
