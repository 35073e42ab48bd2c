#pragma once

#include <array>
#include <cstdint>

namespace Vantrel::QST {

class C_PDF_Draw;
struct S_PDF_Operator;

// Row-order 3 x 3 matrix (a, b, 0, c, d, 0, e, f, 1).
using PdfMatrix3 = std::array<double, 9>;
inline constexpr PdfMatrix3 kIdentity3{1, 0, 0, 0, 1, 0, 0, 0, 1};

// destination := source x destination.
void ConcatMatrix3x3(const PdfMatrix3& source, PdfMatrix3& destination);

// The text operators: the text matrices, the text-state fields of the graphics state and font
// selection. Showing text (Tj, ', ", TJ) keeps every state change its operator makes; the
// glyphs themselves are drawn by ShowText, which the font layer fills. Borrows the draw object.
// One thread.
class C_PDF_TextOperators {
  public:
    explicit C_PDF_TextOperators(C_PDF_Draw& draw) : draw(draw) {}

    // Any opcode of the text groups (601-602, 701-707, 801-804, 901-904).
    void Execute(const S_PDF_Operator& op);

    PdfMatrix3 textMatrix = kIdentity3;
    PdfMatrix3 textLineMatrix = kIdentity3;
    PdfMatrix3 glyphMatrix = kIdentity3;

  private:
    void BeginText();
    void EndText();
    void MoveTextPosition(double tx, double ty);
    void NextLine();
    void SelectFont(const S_PDF_Operator& op);
    // Draws and records the glyphs of a shown string or array; nothing until the font layer
    // draws them (text is then lost for the view and the conversion alike).
    void ShowText(const S_PDF_Operator& op);

    C_PDF_Draw& draw;
    std::array<PdfMatrix3, 3> saved{kIdentity3, kIdentity3, kIdentity3};
};

} // namespace Vantrel::QST
