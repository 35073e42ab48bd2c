#pragma once

#include "pdf/render/fonts/C_PDF_FontEnum.h"
#include "pdf/render/fonts/FaceDataCache.h"
#include "pdf/render/fonts/S_FixedPosSize_Font.h"
#include "platform/fonts/FontCatalog.h"

#include <memory>
#include <string>

namespace Vantrel::QST {

// Opens the faces of font records: from the font's own program or from the installed face its
// name maps to, with Times New Roman's substitute as the last resort. Records that open the
// same installed file share its bytes (see FaceDataCache). Nothing here ends the process: a
// face that cannot be had leaves the record without one (it then draws nothing but still gives
// widths and text). The catalog and the installed-font table are borrowed. One thread; throws
// only bad_alloc.
class FontFaceLoader {
  public:
    FontFaceLoader(std::shared_ptr<S_FreeTypeLibrary> library,
                   const Platform::Fonts::FontCatalog& catalog,
                   const C_PDF_FontEnum& installed,
                   bool keepPdfFonts);

    // Opens the program bytes (moved into the record's fontData) as the record's face. On
    // success the record's baseFontName defaults to the program's PostScript name, faceLoaded
    // is set and no charmap is selected yet. False when FreeType refuses the bytes.
    [[nodiscard]] bool LoadProgram(S_FixedPosSize_Font& font,
                                   std::vector<std::uint8_t> program) const;

    // The face name for the writers: the base-font mapping of baseFontName, else the fallback
    // by flags; "Times New Roman" without a base name. Sets faceName, secondFaceName, mapped
    // and, for the dingbat face, symbolic.
    void MapFaceName(S_FixedPosSize_Font& font) const;

    // Opens the installed face that faceName selects (the dingbat face for kDingbatsFaceName),
    // else Times New Roman's substitute; the warning text is returned when a substitute was
    // taken or nothing could be opened, else empty.
    [[nodiscard]] std::string LoadInstalled(S_FixedPosSize_Font& font);

    [[nodiscard]] const C_PDF_FontEnum& Installed() const { return installed; }

  private:
    [[nodiscard]] bool
    OpenData(S_FixedPosSize_Font& font, SharedFontBytes bytes, std::int32_t faceIndex) const;

    std::shared_ptr<S_FreeTypeLibrary> library;
    FaceDataCache installedFaces;
    const C_PDF_FontEnum& installed;
    bool keepPdfFonts;
};

} // namespace Vantrel::QST
