#pragma once

namespace Vantrel::QST {

// The glyph procedures of a Type 3 font, parsed into operator lists, kept with the font record
// so that every page and every use of the font shares them. The renderer, which knows operator
// lists, derives the store (S_PDF_Type3_Glyphs) and casts back; the font record only owns it.
struct S_PDF_Type3_Font {
    S_PDF_Type3_Font() = default;
    virtual ~S_PDF_Type3_Font() = default;
    S_PDF_Type3_Font(const S_PDF_Type3_Font&) = delete;
    S_PDF_Type3_Font& operator=(const S_PDF_Type3_Font&) = delete;
};

} // namespace Vantrel::QST
