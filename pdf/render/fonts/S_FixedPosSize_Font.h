#pragma once

#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/reader/S_PDF_CachedResource.h"
#include "pdf/reader/S_PDF_Object.h"
#include "pdf/render/fonts/EncodingCMap.h"
#include "pdf/render/fonts/S_CidWidthTable.h"
#include "pdf/render/fonts/S_FreeTypeLibrary.h"
#include "pdf/render/fonts/S_GlyphCache.h"
#include "pdf/render/fonts/S_GlyphIndexCache.h"
#include "pdf/render/fonts/S_NameUnicodeCache.h"
#include "pdf/render/fonts/S_PDF_FontDescriptor.h"
#include "pdf/render/fonts/S_PDF_Type3_Font.h"
#include "pdf/render/fonts/ToUnicodeCMap.h"
#include "platform/fonts/FontFileBytes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

// Font kinds from the Subtype name; the values are fixed, as the page model stores them.
enum class FontKind : std::int32_t {
    None = 0, // missing or unknown Subtype: no glyphs, widths or text
    Type0 = 1,
    Type1 = 2, // Type1 and MMType1
    Type3 = 3,
    TrueType = 4, // also a Subtype name of length zero
    CIDFontType0 = 5,
    CIDFontType2 = 6,
};

// Base encodings of simple fonts (encodingKind).
inline constexpr std::int32_t kEncodingBuiltIn = 0;
inline constexpr std::int32_t kEncodingStandard = 1;
inline constexpr std::int32_t kEncodingMacRoman = 2;
inline constexpr std::int32_t kEncodingWinAnsi = 3;
inline constexpr std::int32_t kEncodingMacExpert = 4;
inline constexpr std::int32_t kEncodingZapfDingbats = 5;
inline constexpr std::int32_t kEncodingSymbol = 6;
inline constexpr std::int32_t kEncodingWingdings = 7;

// The face name of the dingbat substitute, as the base-font mapping gives it.
inline constexpr std::u16string_view kDingbatsFaceName = u"QST/ZapfDingbats";

// One font of a document, made once by the document font manager and shared by every page,
// form and Type 3 glyph that names the same font object; the XPS source and the page OCR fill
// records of their own. Owns its face, the bytes the face was opened from, its CMaps, its
// descendant, its glyph cache and the glyph index and glyph-name text of every code looked up
// (the face, kind, names and encoding must be settled before the first lookup); the face keeps the
// document's FreeType library alive, so a record may outlive its manager. Widths are glyph-space
// thousandths (Type 3: glyph-space units), -1.0 when unknown. One thread; never throws once
// made.
struct S_FixedPosSize_Font : Vantrel::QST::S_PDF_CachedResource {
    S_FixedPosSize_Font();
    ~S_FixedPosSize_Font() override;

    [[nodiscard]] Vantrel::QST::C_PDF_Resources* NestedResources() override {
        return type3Resources.get();
    }
    // The record whose face draws this font's glyphs: the descendant of a Type0 font.
    [[nodiscard]] const S_FixedPosSize_Font& FaceOwner() const;
    [[nodiscard]] S_FixedPosSize_Font& FaceOwner();
    [[nodiscard]] FT_Face Face() const { return FaceOwner().face.Get(); }
    [[nodiscard]] bool Embedded() const { return descriptor && descriptor->embedded; }

    std::int32_t objectNumber = -1;
    std::int32_t generation = -1;
    Vantrel::QST::FontKind kind = Vantrel::QST::FontKind::None;
    std::string subtype;  // the Subtype name as written
    std::string baseFont; // the BaseFont name as written (at most 127 bytes), or the stand-in's
    std::u16string baseFontName; // BaseFont in the ANSI code page, or the program's name
    // True when the font object could not be read and the Helvetica stand-in replaced it.
    bool substituted = false;

    // The bytes the face was opened from, shared with the other records that opened the same
    // installed file; declared before `face`, which must die first.
    std::shared_ptr<const Vantrel::Platform::Fonts::FontFileBytes> fontData;
    Vantrel::QST::FaceHandle face;
    // The face is the font's own program or the installed face its name maps to; false for
    // the stand-in taken when neither could be opened.
    bool faceLoaded = false;
    // The face has no usable charmap: glyphs are found by code, then by glyph name.
    bool noCharmap = false;

    bool fixedPitch = false;
    bool serif = false;
    bool symbolic = false;
    bool script = false;
    bool nonsymbolic = false;
    bool italic = false;
    std::uint8_t mark = 0; // read by the writers' font table; nothing here sets it

    double size = 0.0;                 // character size last set, points
    std::uint32_t colour = 0xFF000000; // text colour last set (ARGB), applied at draw time
    std::int32_t resolution = 0;       // resolution last set, dots per inch
    Vantrel::QST::S_GlyphCache glyphCache;
    Vantrel::QST::S_GlyphIndexCache glyphIndices;
    // Filled by the text lookup, which reads the record as const.
    mutable Vantrel::QST::S_NameUnicodeCache nameUnicode;

    std::unique_ptr<Vantrel::QST::CMaps::ToUnicodeCMap> toUnicode;
    std::unique_ptr<Vantrel::QST::CMaps::EncodingCMap> encodingCMap;
    std::vector<std::uint8_t> cidToGidMap; // two bytes per CID, big-endian glyph index
    std::unique_ptr<Vantrel::QST::CMaps::ToUnicodeCMap> cidUnicodeCMap;
    std::unique_ptr<S_FixedPosSize_Font> descendant;
    // Vertical writing (a Type0 font whose encoding CMap has WMode 1): glyphs advance down the
    // page by verticalAdvance (DW2's second number, thousandths, negative: downwards) and hang
    // from an origin verticalOriginY above their foot, centred on their horizontal width.
    bool vertical = false;
    double verticalOriginY = 880.0;
    double verticalAdvance = -1000.0;

    // Glyph name per code from the base encoding (borrowed from the glyph-name tables, or
    // the constant "bullet"), and from Differences or learnt from the face (owned).
    std::array<const char*, 256> baseNames{};
    std::array<std::string, 256> differenceNames;
    std::int32_t encodingKind = Vantrel::QST::kEncodingBuiltIn;
    bool hasEncoding = false; // the dictionary has an Encoding entry
    std::string encodingName; // Encoding (or BaseEncoding) name for diagnostics; "" when none

    std::unique_ptr<Vantrel::QST::S_PDF_Object> fontDictionary;
    std::optional<Vantrel::QST::S_PDF_FontDescriptor> descriptor;
    std::unique_ptr<Vantrel::QST::C_PDF_Resources> type3Resources;
    std::array<double, 6> fontMatrix{0.001, 0.0, 0.0, 0.001, 0.0, 0.0}; // Type 3
    // Type 3: the glyph procedures parsed so far, filled by the renderer on first use.
    std::unique_ptr<Vantrel::QST::S_PDF_Type3_Font> type3Glyphs;

    std::u16string faceName;       // face name for the writers, at most 63 units
    std::u16string secondFaceName; // family of the installed face that matched, or empty
    bool mapped = false;           // faceName came from the base-font mapping

    std::array<double, 256> widths;
    std::unique_ptr<Vantrel::QST::S_CidWidthTable> cidWidths; // Type0 with DW or W
};

} // namespace Vantrel::QST
