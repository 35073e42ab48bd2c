#pragma once

#include "pdf/render/S_PDF_Operator.h"
#include "pdf/render/fonts/S_PDF_Type3_Font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

class C_PDF_Draw;
struct S_FixedPosSize_Font;

// A glyph procedure as parsed: its operators, and whether it begins with d1 (an uncoloured
// glyph, painted in the text's colour with its own colour operators ignored). Shared, so that
// a procedure being run stays alive whatever its font record does meanwhile.
struct S_PDF_Type3_Glyph {
    std::vector<S_PDF_Operator> operators;
    bool uncoloured = false;
};

// The parsed glyph procedures of one Type 3 font, by glyph name (the font's CharProcs keys; a
// name without a procedure is kept with no operators). At most 256 names, one per code.
struct S_PDF_Type3_Glyphs final : S_PDF_Type3_Font {
    std::unordered_map<std::string, std::shared_ptr<const S_PDF_Type3_Glyph>> glyphs;
};

// Draws the glyphs of Type 3 fonts: the code's glyph name (Differences, else the base encoding)
// selects the procedure of the font's CharProcs, parsed once per font and name, which runs
// through the draw object's operators under the glyph's transform with the font matrix
// prepended, with the font's own Resources (else those in force). A glyph procedure never
// draws another Type 3 glyph (a glyph that shows text in its own font would never end), and
// the procedures of one page share an operator budget (S_PDF_Limits::maxType3OperatorsPerPage);
// glyphs past it are not drawn and the page gets one warning. Borrows the draw object. One
// thread; throws only bad_alloc and what the draw object's operators throw.
class C_PDF_Type3GlyphDrawer {
  public:
    explicit C_PDF_Type3GlyphDrawer(C_PDF_Draw& draw) : draw(draw) {}

    // Starts a page's operator budget.
    void BeginPage();
    // Draws the glyph of `code` under the Graphics' current transform (text space of the glyph:
    // the text matrix, font size and rise applied, the font matrix not yet).
    void Draw(S_FixedPosSize_Font& font, std::uint8_t code);

  private:
    [[nodiscard]] std::shared_ptr<const S_PDF_Type3_Glyph> Glyph(S_FixedPosSize_Font& font,
                                                                 const std::string& name);
    [[nodiscard]] std::shared_ptr<const S_PDF_Type3_Glyph> Parse(S_FixedPosSize_Font& font,
                                                                 const std::string& name);

    C_PDF_Draw& draw;
    std::int64_t operatorsRun = 0;
    bool budgetWarned = false;
};

} // namespace Vantrel::QST
