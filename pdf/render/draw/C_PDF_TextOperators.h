#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace Vantrel::QST {

class C_PDF_Draw;
struct S_PDF_Operator;
struct S_FixedPosSize_Font;

// Row-order 3 x 3 matrix (a, b, 0, c, d, 0, e, f, 1).
using PdfMatrix3 = std::array<double, 9>;
inline constexpr PdfMatrix3 kIdentity3{1, 0, 0, 0, 1, 0, 0, 0, 1};

// destination := source x destination.
void ConcatMatrix3x3(const PdfMatrix3& source, PdfMatrix3& destination);

// Whether no element is infinite or NaN.
[[nodiscard]] inline bool IsFinite(const PdfMatrix3& m) {
    // v * 0 is a zero for every finite v and NaN for the others, and a sum of zeros is a zero:
    // one comparison instead of nine classifications, summed in pairs to keep the chain short.
    const double a = m[0] * 0.0 + m[1] * 0.0;
    const double b = m[2] * 0.0 + m[3] * 0.0;
    const double c = m[4] * 0.0 + m[5] * 0.0;
    const double d = m[6] * 0.0 + m[7] * 0.0;
    return ((a + b) + (c + d)) + m[8] * 0.0 == 0.0;
}

// destination := (1, 0, 0, 0, 1, 0, tx, ty, 1) x destination, to the bit what ConcatMatrix3x3
// gives for that source (infinities and NaNs included), without its 27 products: text moves by
// a translation after every glyph, so it is defined here.
inline void TranslateMatrix3x3(double tx, double ty, PdfMatrix3& d) {
    // The general product multiplies every element by the translation's zeros: with finite
    // elements those products are signed zeros, which change nothing but turn a -0 sum into
    // +0, as adding to a sum that starts at 0 does here. A non-finite element makes them
    // NaN: the general product then says what comes out.
    if (!IsFinite(d)) {
        ConcatMatrix3x3({1, 0, 0, 0, 1, 0, tx, ty, 1}, d);
        return;
    }
    for (int col = 0; col < 3; ++col) {
        d[6 + col] = ((0.0 + tx * d[col]) + ty * d[3 + col]) + d[6 + col];
        d[col] = 0.0 + d[col];
        d[3 + col] = 0.0 + d[3 + col];
    }
}

// The text operators: the text matrices, the text-state fields of the graphics state and font
// selection. Showing text (Tj, ', ", TJ) keeps every state change its operator makes and hands
// the run to C_PDF_TextShower, which draws and records its glyphs. Borrows the draw object.
// One thread.
class C_PDF_TextOperators {
  public:
    explicit C_PDF_TextOperators(C_PDF_Draw& draw) : draw(draw) {}

    // Any opcode of the text groups (Opcode::kBeginText to kShowTextArray).
    void Execute(const S_PDF_Operator& op);

    PdfMatrix3 textMatrix = kIdentity3;
    PdfMatrix3 textLineMatrix = kIdentity3;
    PdfMatrix3 glyphMatrix = kIdentity3;
    // Draws the glyph of a Type 3 font's code under the current world transform (glyph space
    // of the text, font matrix not yet applied); without it Type 3 text is advanced and
    // recorded but not drawn.
    std::function<void(S_FixedPosSize_Font& font, std::uint8_t code)> type3Glyphs;

  private:
    void BeginText();
    void EndText();
    void MoveTextPosition(double tx, double ty);
    void NextLine();
    void SelectFont(const S_PDF_Operator& op);
    // Draws and records the glyphs of the operator's string or array.
    void ShowText(const S_PDF_Operator& op);

    C_PDF_Draw& draw;
    std::array<PdfMatrix3, 3> saved{kIdentity3, kIdentity3, kIdentity3};
};

} // namespace Vantrel::QST
