#pragma once

#include "platform/ocr/OcrResult.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantrel::QST {

class C_FixedPosSize_Document;
class S_FixedPosSize_PageContent;
struct S_FixedPosSize_Font;

// The font records of recognised text: one per style the engine reads (plain, bold, italic,
// bold italic), all Times New Roman, named with their style words as the writers read them. A
// record's mark byte carries the underline of the glyph being placed. Owned by the OCR reader
// for as long as converted pages may name them. One thread.
class C_OcrFonts {
  public:
    C_OcrFonts();
    ~C_OcrFonts();
    C_OcrFonts(const C_OcrFonts&) = delete;
    C_OcrFonts& operator=(const C_OcrFonts&) = delete;

    [[nodiscard]] S_FixedPosSize_Font& For(const Platform::Ocr::OcrStyle& style);

  private:
    std::array<std::unique_ptr<S_FixedPosSize_Font>, 4> records;
};

// Turns the engine's reading of a page bitmap (300 x scale dpi) into a new page content of
// that document: every character a glyph in points (x its left edge, y one pixel above the
// line's baseline, widths a little wider than the ink so neighbours join, sizes from the
// engine's twips), tabs as spaces, line separators left out, fed to the glyph sink with the
// gaps the page's character grid finds, the last item finished and every non-empty item
// selected. A line whose character range does not lie inside its paragraph's text, or a
// paragraph whose characters do not match its text, is left out.
[[nodiscard]] std::unique_ptr<S_FixedPosSize_PageContent>
BuildOcrPageContent(const Platform::Ocr::OcrPageResult& result,
                    double scale,
                    std::int32_t widthPt,
                    std::int32_t heightPt,
                    C_FixedPosSize_Document* document,
                    C_OcrFonts& fonts);

} // namespace Vantrel::QST
