#pragma once

#include "pdf/render/fonts/S_GlyphNameTable.h"

#include <span>

namespace Vantrel::QST {

// The process-wide glyph-name tables. Their pairs are generated at build time from packaged
// glyph lists (GenerateGlyphTables.py); the tables are built on first use and are immutable
// afterwards, so any thread may read them.
enum class GlyphNameTableId {
    AdobeGlyphList,        // glyph name -> Unicode
    ZapfDingbatsToUnicode, // dingbat glyph name -> Unicode
    SymbolToPrivateUse,    // Symbol glyph name -> 0xF000 + its Symbol code
    ExtraNames,            // TeX, mathematical and Arabic presentation names -> Unicode
    MathAlternates,        // size variants of mathematical glyphs -> private-use values
    Standard,              // glyph name -> StandardEncoding code
    MacRoman,              // glyph name -> MacRomanEncoding code (202 is nbspace)
    WinAnsi,               // glyph name -> WinAnsiEncoding code (160 nbspace, 173 softhyphen)
    MacExpert,             // glyph name -> MacExpertEncoding code
    ZapfDingbatsCodes,     // dingbat glyph name -> built-in code
    ZapfDingbatsMacCodes,  // dingbat glyph name -> value in the dingbat face's Unicode charmap
    SymbolCodes,           // Symbol glyph name -> built-in code
    MacOsRoman,            // glyph name -> code in the Mac OS Roman character set
};

[[nodiscard]] const S_GlyphNameTable& GetGlyphNameTable(GlyphNameTableId id) noexcept;

// The generated pairs of one table (defined in the generated source).
[[nodiscard]] std::span<const S_GlyphNamePair> GlyphNamePairs(GlyphNameTableId id) noexcept;

} // namespace Vantrel::QST
