/*
 * Finds the glyph of a character code in a font's FreeType face. SelectCharmap has to run first:
 * it leaves a charmap selected in the face or marks the record as having none, and later lookups
 * branch on both. LookUpGlyph then goes by CID for Type0 fonts and by glyph name or raw code for
 * simple ones, and keeps results in the record's glyphIndices. The face's current charmap and the
 * record's names are shared state: a lookup may teach the record a name, and a search that
 * switches charmaps puts the selected one back.
 */
#include "pdf/render/fonts/FontGlyphLookup.h"

#include "pdf/render/fonts/GlyphNameTables.h"

#include FT_TRUETYPE_IDS_H

#include <array>
#include <initializer_list>
#include <span>

namespace Vantrel::QST {
namespace {

// Restores the charmap that was selected when it was made.
class CharmapGuard {
  public:
    explicit CharmapGuard(FT_Face face) : face(face), saved(face->charmap) {}
    ~CharmapGuard() {
        // With no charmap selected at the start there is nothing to restore, and the last one set
        // stays.
        if (saved != nullptr) {
            (void)FT_Set_Charmap(face, saved);
        }
    }
    // Not copyable, as each copy would set the charmap again when it ends.
    CharmapGuard(const CharmapGuard&) = delete;
    CharmapGuard& operator=(const CharmapGuard&) = delete;

  private:
    FT_Face face;
    FT_CharMap saved;
};

// The first charmap with this encoding decides: if it cannot be set, later ones of the same
// encoding are not tried. Without a match lastError keeps its value.
bool ChooseByEncoding(FT_Face face, FT_Encoding encoding, S_FreeTypeLibrary& library) {
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == encoding) {
            library.lastError = FT_Set_Charmap(face, face->charmaps[i]);
            return library.lastError == 0;
        }
    }
    return false;
}

// Goes by the platform and encoding ids stored in the font, which tell apart charmaps that the
// FT_Encoding value alone may not. As above, only the first match is tried.
bool ChooseByPlatform(FT_Face face,
                      FT_UShort platform,
                      FT_UShort encoding,
                      S_FreeTypeLibrary& library) {
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->platform_id == platform &&
            face->charmaps[i]->encoding_id == encoding) {
            library.lastError = FT_Set_Charmap(face, face->charmaps[i]);
            return library.lastError == 0;
        }
    }
    return false;
}

bool ChooseFirst(FT_Face face, S_FreeTypeLibrary& library) {
    if (face->num_charmaps <= 0) {
        return false;
    }
    library.lastError = FT_Set_Charmap(face, face->charmaps[0]);
    return library.lastError == 0;
}

// Tries the most specific charmap first and falls through to the next choice whenever one is
// absent or cannot be set, ending with Unicode and then the first charmap.
bool SelectType1(const S_FixedPosSize_Font& font, FT_Face face, S_FreeTypeLibrary& library) {
    const bool embedded = font.Embedded();
    // An embedded dingbat font is read through its own custom encoding, an installed one through
    // Unicode.
    if (font.encodingKind == kEncodingZapfDingbats &&
        ChooseByEncoding(face, embedded ? FT_ENCODING_ADOBE_CUSTOM : FT_ENCODING_UNICODE,
                         library)) {
        return true;
    }
    if (font.encodingKind == kEncodingBuiltIn && font.symbolic && embedded &&
        ChooseByEncoding(face, FT_ENCODING_ADOBE_CUSTOM, library)) {
        return true;
    }
    if (font.nonsymbolic && ChooseByEncoding(face, FT_ENCODING_ADOBE_STANDARD, library)) {
        return true;
    }
    return ChooseByEncoding(face, FT_ENCODING_UNICODE, library) || ChooseFirst(face, library);
}

bool SelectTrueType(const S_FixedPosSize_Font& font, FT_Face face, S_FreeTypeLibrary& library) {
    // The else below belongs to this outer test. A nonsymbolic font whose encoding is neither
    // WinAnsi nor MacRoman therefore tries no particular charmap and goes on to the first one.
    if (font.hasEncoding && !font.symbolic) {
        if ((font.encodingKind == kEncodingWinAnsi || font.encodingKind == kEncodingMacRoman) &&
            (ChooseByPlatform(face, TT_PLATFORM_MICROSOFT, TT_MS_ID_UNICODE_CS, library) ||
             ChooseByPlatform(face, TT_PLATFORM_MACINTOSH, TT_MAC_ID_ROMAN, library))) {
            return true;
        }
    } else if (ChooseByPlatform(face, TT_PLATFORM_MICROSOFT, TT_MS_ID_SYMBOL_CS, library) ||
               ChooseByPlatform(face, TT_PLATFORM_MACINTOSH, TT_MAC_ID_ROMAN, library)) {
        return true;
    }
    // Unlike the other choices, the first charmap is taken whatever its set call says.
    if (face->num_charmaps > 0) {
        (void)ChooseFirst(face, library);
        return true;
    }
    return false;
}

// Differences win over the base encoding. The pointer may lead into the record's own string, so it
// holds only until that difference name is changed; null means the code has no name.
const char* NameOf(const S_FixedPosSize_Font& font, std::uint8_t c) {
    if (!font.differenceNames[c].empty()) {
        return font.differenceNames[c].c_str();
    }
    return font.baseNames[c];
}

// Codes are tried in order of preference. FreeType gives 0 for a code it cannot map, so 0 here
// means that none of them was found.
std::uint32_t TryCodes(FT_Face face, std::initializer_list<std::uint32_t> codes) {
    for (const std::uint32_t code : codes) {
        if (const FT_UInt glyph = FT_Get_Char_Index(face, code); glyph != 0) {
            return glyph;
        }
    }
    return 0;
}

bool IsCharmap(FT_Face face, FT_UShort platform, FT_UShort encoding) {
    return face->charmap != nullptr && face->charmap->platform_id == platform &&
           face->charmap->encoding_id == encoding;
}

std::uint32_t SymbolicTrueTypeGlyph(FT_Face face, std::uint8_t c) {
    if (IsCharmap(face, TT_PLATFORM_MICROSOFT, TT_MS_ID_SYMBOL_CS)) {
        // Symbol charmaps often place their characters in a private range, so code 0x41 is tried
        // as 0x41, 0xF041, 0xF141 and 0xF241.
        return TryCodes(face, {c, 0xF000u + c, 0xF100u + c, 0xF200u + c});
    }
    return TryCodes(face, {c});
}

// Looks for the bullet at 0xB7 and at the same offsets into the private range as symbol codes;
// gives 0 if the charmap has none.
std::uint32_t BulletGlyph(FT_Face face) {
    return TryCodes(face, {0xB7u, 0xF0B7u, 0xF1B7u, 0xF2B7u});
}

std::optional<std::uint16_t> CodeIn(GlyphNameTableId id, const char* name) {
    bool found = false;
    // The found flag is needed because the value alone could not tell a missing name from a code
    // of 0.
    const std::uint16_t value = S_GlyphNameTable::CodeForName(name, &GetGlyphNameTable(id), found);
    return found ? std::optional(value) : std::nullopt;
}

// Which table turns the name into a code depends on the selected charmap: Unicode values for the
// Microsoft one, Mac codes for the Macintosh one.
std::uint32_t NamedTrueTypeGlyph(const S_FixedPosSize_Font& font, FT_Face face, std::uint8_t c) {
    const char* name = NameOf(font, c);
    const bool windows = IsCharmap(face, TT_PLATFORM_MICROSOFT, TT_MS_ID_UNICODE_CS);
    const bool mac = IsCharmap(face, TT_PLATFORM_MACINTOSH, TT_MAC_ID_ROMAN);
    // With any other charmap the name is not used and the raw code is looked up.
    if (!windows && !mac) {
        return TryCodes(face, {c});
    }
    if (name == nullptr) {
        return 0;
    }
    if (windows) {
        // A name in the list is decided by its Unicode value alone, even if the face lacks that
        // character. The face's own glyph names are asked only about names that the list does not
        // know.
        if (const auto value = CodeIn(GlyphNameTableId::AdobeGlyphList, name)) {
            return TryCodes(face, {*value});
        }
        return FT_Get_Name_Index(face, name);
    }
    const GlyphNameTableId table = font.baseFontName == u"Symbol" ? GlyphNameTableId::SymbolCodes
                                                                  : GlyphNameTableId::MacOsRoman;
    if (const auto value = CodeIn(table, name)) {
        return TryCodes(face, {*value});
    }
    return FT_Get_Name_Index(face, name);
}

std::uint32_t TrueTypeGlyph(S_FixedPosSize_Font& font, FT_Face face, std::uint8_t c) {
    // Names count only for a nonsymbolic font with an Encoding. A nonsymbolic font without one
    // uses the raw code, and symbolic fonts go on to the symbol search below.
    if (font.hasEncoding && !font.symbolic) {
        return NamedTrueTypeGlyph(font, face, c);
    }
    if (!font.hasEncoding && !font.symbolic) {
        return TryCodes(face, {c});
    }
    std::uint32_t glyph = SymbolicTrueTypeGlyph(face, c);
    // Only a code that was found and has no base name is given one, and only when the font has no
    // Encoding and is not of a kind with symbols of its own, where a Mac Roman name would be
    // wrong.
    if (glyph != 0 && !font.hasEncoding && font.baseNames[c] == nullptr &&
        font.encodingKind != kEncodingZapfDingbats && font.encodingKind != kEncodingSymbol &&
        font.encodingKind != kEncodingWingdings) {
        // Remembered so that the code's text can be found by name later.
        bool found = false;
        font.baseNames[c] =
            S_GlyphNameTable::NameForCode(&GetGlyphNameTable(GlyphNameTableId::MacRoman), found, c);
        // Text remembered for c was found without this name, so it has to be looked up afresh.
        font.nameUnicode.Forget(c);
    }
    // Only this symbolic path puts a bullet in place of a missing glyph.
    return glyph != 0 ? glyph : BulletGlyph(face);
}

// A face without a charmap: the glyph whose index is the code, else the code's glyph name.
std::uint32_t
GlyphWithoutCharmap(const S_FixedPosSize_Font& font, FT_Face face, std::uint32_t code) {
    // Glyph indexes run from 0 to num_glyphs - 1, and 0 is the missing glyph. In a face of 200
    // glyphs, code 65 gives glyph 65, while code 220 is looked up by name.
    if (code < static_cast<std::uint32_t>(face->num_glyphs) && code != 0) {
        return code;
    }
    if (code < 256) {
        if (const char* name = NameOf(font, static_cast<std::uint8_t>(code))) {
            return FT_Get_Name_Index(face, name);
        }
    }
    return 0;
}

std::uint32_t CidGlyph(const S_FixedPosSize_Font& font,
                       std::uint32_t cid,
                       std::span<const std::uint8_t> bytes,
                       std::size_t codeLength) {
    // The face, its kind and whether it is embedded come from the owner; the CID map and the CMaps
    // come from the font itself.
    const S_FixedPosSize_Font& owner = font.FaceOwner();
    FT_Face face = owner.face.Get();
    const bool embedded = owner.Embedded();
    if (embedded) {
        // Without a map, or for this kind of font, the CID itself is returned as the glyph index.
        if (owner.kind == FontKind::CIDFontType0 || font.cidToGidMap.empty()) {
            return cid;
        }
        // A CID past the map's end keeps its own value rather than reading beyond the map.
        const std::size_t at = std::size_t{cid} * 2;
        // Both bytes of the entry must be present: a map of 8 bytes covers CIDs 0 to 3, so CID 4
        // is returned unchanged.
        if (at + 1 >= font.cidToGidMap.size()) {
            return cid;
        }
        // Entries are two bytes, high byte first. CID 3 reads bytes 6 and 7, and 0x01 0x2C there
        // gives glyph 300.
        return (std::uint32_t{font.cidToGidMap[at]} << 8) | font.cidToGidMap[at + 1];
    }
    std::u16string text;
    // The CMap is searched by bytes, so the CID is written as two of them, high byte first: 0x1234
    // becomes 0x12 0x34.
    const std::array<std::uint8_t, 2> cidBytes{static_cast<std::uint8_t>(cid >> 8),
                                               static_cast<std::uint8_t>(cid)};
    std::size_t length = 2;
    if (font.cidUnicodeCMap && font.cidUnicodeCMap->Lookup(cidBytes, length, text)) {
        return FT_Get_Char_Index(face, text.front());
    }
    // Without a CID-to-Unicode map an installed face is best reached through the font's own
    // Unicode text, when it has a ToUnicode map.
    length = codeLength;
    if (font.toUnicode && font.toUnicode->Lookup(bytes, length, text)) {
        return FT_Get_Char_Index(face, text.front());
    }
    // With no text to go by, the CID is tried as a character code for this kind and taken as the
    // glyph index for the other.
    if (owner.kind == FontKind::CIDFontType0) {
        return FT_Get_Char_Index(face, cid);
    }
    return cid;
}

// The glyph of a Type0 code and its CID, from the record's cache when the code was seen.
std::optional<S_GlyphRef> CachedCidGlyph(S_FixedPosSize_Font& font,
                                         std::span<const std::uint8_t> bytes,
                                         std::size_t codeLength) {
    // Only the code's own bytes decide its CID and glyph, so they key the cache.
    const bool keyed = codeLength <= bytes.size();
    // Not computed when the code claims more bytes than there are; such a code skips the cache
    // both ways.
    const std::uint32_t value = keyed ? CMaps::CodeValue(bytes, codeLength) : 0;
    if (keyed) {
        // The length is part of the key, so the one-byte code 0x41 and the two-byte code 0x0041
        // stay apart.
        if (const std::optional<S_GlyphRef> known = font.glyphIndices.FindCode(value, codeLength)) {
            return known;
        }
    }
    // A copy, because CidForCode takes the length by reference; the cache key must keep the length
    // the caller gave.
    std::size_t length = codeLength;
    const std::optional<std::uint32_t> cid = CidForCode(font, bytes, length);
    if (!cid) {
        // A code without a CID is not remembered, so it is looked up again each time.
        return std::nullopt;
    }
    const S_GlyphRef ref{CidGlyph(font, *cid, bytes, length), *cid};
    if (keyed) {
        font.glyphIndices.AddCode(value, codeLength, ref);
    }
    return ref;
}

// The glyph of code c of a simple font, looked up in the face and kept in the record's cache.
// A lookup that taught the record a name for c is not kept: the next lookup goes by that name
// and may find another glyph of the same name.
std::uint32_t
SimpleGlyph(S_FreeTypeLibrary& library, S_FixedPosSize_Font& font, FT_Face face, std::uint8_t c) {
    // Taken before the lookup, which may itself give the code a name.
    const bool hadName = NameOf(font, c) != nullptr;
    std::uint32_t glyph = 0;
    if (font.noCharmap) {
        glyph = GlyphWithoutCharmap(font, face, c);
    } else if (font.kind == FontKind::Type1) {
        glyph = GetType1Glyph(library, font, c);
    } else {
        glyph = TrueTypeGlyph(font, face, c);
    }
    // Stored if the code had a name all along or still has none. A result of 0 is stored as well,
    // so a missing glyph is not searched for again.
    if (hadName || NameOf(font, c) == nullptr) {
        font.glyphIndices.AddSimple(c, glyph);
    }
    return glyph;
}

} // namespace

// Run after the face is opened and before glyphs are looked up. Returns a warning text, or an
// empty string when there is nothing to report, which includes a record without a face.
std::string SelectCharmap(S_FixedPosSize_Font& font, S_FreeTypeLibrary& library) {
    FT_Face face = font.Face();
    if (face == nullptr) {
        return {};
    }
    switch (font.kind) {
    case FontKind::Type1:
        // Preset to an error, so that lastError does not read as success when no charmap matches
        // and no set call is made.
        library.lastError = 1;
        if (!SelectType1(font, face, library)) {
            // Sends later lookups of this simple font to GlyphWithoutCharmap.
            font.noCharmap = true;
            return "a Type 1 face has no charmap that can be set; glyphs are found by code and "
                   "name";
        }
        return {};
    case FontKind::TrueType:
        library.lastError = 1;
        if (!SelectTrueType(font, face, library)) {
            font.noCharmap = true;
            return "a TrueType face has no charmap; glyphs are found by code and name";
        }
        return {};
    case FontKind::Type0:
        // An embedded face is reached by glyph index and needs no charmap. An installed one is
        // searched by Unicode text in CidGlyph; if it has no Unicode charmap, nothing is reported.
        if (!font.FaceOwner().Embedded() &&
            (face->charmap == nullptr || face->charmap->encoding != FT_ENCODING_UNICODE)) {
            (void)ChooseByEncoding(face, FT_ENCODING_UNICODE, library);
        }
        return {};
    default:
        return {};
    }
}

std::optional<std::uint32_t> CidForCode(const S_FixedPosSize_Font& font,
                                        std::span<const std::uint8_t> bytes,
                                        std::size_t& codeLength) {
    // When there is a CMap it alone decides, and a code it does not hold has no CID. Without one
    // the code's own bytes are the CID.
    if (font.encodingCMap) {
        std::uint32_t cid = 0;
        if (!font.encodingCMap->Lookup(bytes, codeLength, cid)) {
            return std::nullopt;
        }
        return cid;
    }
    if (codeLength == 0 || codeLength > bytes.size()) {
        return std::nullopt;
    }
    // Only the last two bytes count, high byte first: for the three-byte code 01 02 03 one byte is
    // skipped, and the CID is 0x0203, or 515.
    const std::size_t skip = codeLength > 2 ? codeLength - 2 : 0;
    return CMaps::CodeValue(bytes.subspan(skip), codeLength - skip);
}

// Searches by glyph name first and then through every charmap of the face, so it can find glyphs
// that the selected charmap lacks.
std::uint32_t GetType1Glyph(S_FreeTypeLibrary& library, S_FixedPosSize_Font& font, std::uint8_t c) {
    FT_Face face = font.Face();
    const char* name = NameOf(font, c);
    // Answered at once; the searches below could otherwise find some glyph for the raw code.
    if (name != nullptr && std::string_view(name) == ".notdef") {
        return 0;
    }
    if (name != nullptr) {
        if (const FT_UInt glyph = FT_Get_Name_Index(face, name); glyph != 0) {
            return glyph;
        }
    }
    // The loop switches the face's charmap, and the guard puts the selected one back on every way
    // out.
    const CharmapGuard guard(face);
    for (FT_Int i = 0; i < face->num_charmaps; ++i) {
        library.lastError = FT_Set_Charmap(face, face->charmaps[i]);
        if (library.lastError != 0) {
            continue;
        }
        const bool unicode = face->charmap->encoding == FT_ENCODING_UNICODE;
        std::optional<std::uint16_t> code;
        if (name != nullptr) {
            // Named arrays: a braced list inside ?: would die before the loop runs.
            static constexpr GlyphNameTableId kUnicodeTables[] = {
                GlyphNameTableId::AdobeGlyphList, GlyphNameTableId::SymbolToPrivateUse,
                GlyphNameTableId::ZapfDingbatsToUnicode, GlyphNameTableId::MathAlternates,
                GlyphNameTableId::ExtraNames};
            static constexpr GlyphNameTableId kCodeTables[] = {
                GlyphNameTableId::SymbolCodes, GlyphNameTableId::ZapfDingbatsCodes,
                GlyphNameTableId::WinAnsi,     GlyphNameTableId::Standard,
                GlyphNameTableId::MacRoman,    GlyphNameTableId::MacExpert};
            const std::span<const GlyphNameTableId> tables =
                unicode ? std::span<const GlyphNameTableId>(kUnicodeTables)
                        : std::span<const GlyphNameTableId>(kCodeTables);
            // The first table that knows the name wins. A Unicode charmap needs Unicode values,
            // the others need codes of an encoding, hence the two lists.
            for (const GlyphNameTableId id : tables) {
                if ((code = CodeIn(id, name))) {
                    break;
                }
            }
        }
        // The code found from the name goes first, with the raw code as second choice.
        const FT_UInt glyph = TryCodes(face, code ? std::initializer_list<std::uint32_t>{*code, c}
                                                  : std::initializer_list<std::uint32_t>{c});
        if (glyph != 0) {
            if (name == nullptr) {
                std::array<char, 64> learnt{};
                if (FT_Get_Glyph_Name(face, glyph, learnt.data(), learnt.size()) == 0) {
                    // From now on NameOf finds this name, so SimpleGlyph does not cache the
                    // present result and the next lookup starts from the name.
                    font.differenceNames[c] = std::string(learnt.data());
                    font.nameUnicode.Forget(c);
                }
            }
            return glyph;
        }
    }
    // As a last resort the code itself is returned as the glyph index.
    return c;
}

std::optional<S_GlyphRef> LookUpGlyph(S_FixedPosSize_Font& font,
                                      S_FreeTypeLibrary& library,
                                      std::span<const std::uint8_t> bytes,
                                      std::size_t codeLength) {
    FT_Face face = font.Face();
    // A record whose face could not be opened ends here, so the code has no glyph.
    if (face == nullptr || bytes.empty() || codeLength == 0) {
        return std::nullopt;
    }
    // Simple fonts use one-byte codes, so only this byte counts for them; Type0 passes all the
    // bytes on.
    const std::uint8_t c = bytes[0];
    switch (font.kind) {
    case FontKind::Type0:
        return CachedCidGlyph(font, bytes, codeLength);
    case FontKind::Type1:
    case FontKind::TrueType:
        if (const std::optional<std::uint32_t> known = font.glyphIndices.FindSimple(c)) {
            // A simple font has no CIDs, so the code takes that place in the result.
            return S_GlyphRef{*known, c};
        }
        return S_GlyphRef{SimpleGlyph(library, font, face, c), c};
    default:
        return std::nullopt;
    }
}

} // namespace Vantrel::QST
