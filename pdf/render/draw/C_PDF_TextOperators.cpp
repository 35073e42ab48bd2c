/*
 * Carries out text operators on the text matrices kept here and on the text fields of the draw
 * object's current graphics state. Execute chooses the step by opcode, and strings go to a shower
 * made for that one call. Line moves start from the line matrix and copy the result to the text
 * matrix, so the glyph advances of one line do not shift the start of the next. An operator's own
 * state changes are in place before its text is shown.
 */
#include "pdf/render/draw/C_PDF_TextOperators.h"

#include "common/CheckedMath.h"
#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/render/PdfOpcodeTable.h"
#include "pdf/render/S_PDF_Operator.h"
#include "pdf/render/S_PDF_SimpleResources.h"
#include "pdf/render/draw/C_PDF_Draw.h"
#include "pdf/render/draw/C_PDF_TextShower.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

void ConcatMatrix3x3(const PdfMatrix3& s, PdfMatrix3& d) {
    // The product is built apart from d, because each result row reads all three rows of the old
    // d.
    PdfMatrix3 r{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Starting at 0 turns a sum of negative zeros into +0, which TranslateMatrix3x3
            // reproduces.
            double sum = 0;
            for (int k = 0; k < 3; ++k) {
                sum += s[row * 3 + k] * d[k * 3 + col];
            }
            r[row * 3 + col] = sum;
        }
    }
    d = r;
}

void C_PDF_TextOperators::Execute(const S_PDF_Operator& op) {
    S_PDF_GraphicsState& state = *draw.state;
    const auto& n = op.numbers;
    switch (op.opcode) {
    case Opcode::kBeginText:
        BeginText();
        break;
    case Opcode::kEndText:
        EndText();
        break;
    case Opcode::kSetCharSpacing:
        state.charSpacing = n[0];
        break;
    case Opcode::kSetWordSpacing:
        state.wordSpacing = n[0];
        break;
    case Opcode::kSetHorizontalScaling:
        // The operand is a percentage: 80 becomes a factor of 0.8.
        state.horizontalScaling = n[0] / 100.0;
        break;
    case Opcode::kSetLeading:
        state.leading = n[0];
        break;
    case Opcode::kSelectFont:
        SelectFont(op);
        break;
    case Opcode::kSetRenderMode:
        state.renderMode = Common::ClampNarrow<std::int32_t>(n[0]);
        break;
    case Opcode::kSetRise:
        state.rise = n[0];
        break;
    case Opcode::kMoveText:
        MoveTextPosition(n[0], n[1]);
        break;
    case Opcode::kMoveTextSetLeading:
        // A move of 0 -14 stores a leading of 14, so a later NextLine moves by -14 again.
        state.leading = -n[1];
        MoveTextPosition(n[0], n[1]);
        break;
    case Opcode::kSetTextMatrix:
        textMatrix = {n[0], n[1], 0, n[2], n[3], 0, n[4], n[5], 1};
        textLineMatrix = textMatrix;
        break;
    case Opcode::kNextLine:
        NextLine();
        break;
    case Opcode::kNextLineShowText:
        NextLine();
        ShowText(op);
        break;
    case Opcode::kSpacedNextLineShowText:
        state.wordSpacing = n[0];
        state.charSpacing = n[1];
        NextLine();
        ShowText(op);
        break;
    case Opcode::kShowText:
    case Opcode::kShowTextArray:
        ShowText(op);
        break;
    default:
        break;
    }
}

void C_PDF_TextOperators::BeginText() {
    // The glyph matrix is saved with the other two but not reset; EndText puts back all three.
    saved = {textMatrix, textLineMatrix, glyphMatrix};
    textMatrix = kIdentity3;
    textLineMatrix = kIdentity3;
}

void C_PDF_TextOperators::EndText() {
    textMatrix = saved[0];
    textLineMatrix = saved[1];
    glyphMatrix = saved[2];
}

void C_PDF_TextOperators::MoveTextPosition(double tx, double ty) {
    // The move is applied in the line matrix's own units: with a scale of 2, a tx of 10 shifts the
    // origin by 20.
    TranslateMatrix3x3(tx, ty, textLineMatrix);
    textMatrix = textLineMatrix;
}

void C_PDF_TextOperators::NextLine() {
    MoveTextPosition(0, -draw.state->leading);
}

void C_PDF_TextOperators::SelectFont(const S_PDF_Operator& op) {
    S_PDF_CachedResource* found = nullptr;
    if (draw.currentResources != nullptr && !op.strings[0].empty()) {
        found = draw.currentResources->Find(op.strings[0]);
    }
    // An unknown name, or a resource that is not a font, leaves a null font; the shower then shows
    // nothing, though the size below is still set.
    draw.state->font = dynamic_cast<S_FixedPosSize_Font*>(found);
    draw.state->fontSize = op.numbers[1];
}

void C_PDF_TextOperators::ShowText(const S_PDF_Operator& op) {
    C_PDF_TextShower shower(draw, *this);
    if (op.opcode == Opcode::kShowTextArray) {
        const std::vector<S_TextElement> elements = TextElementsOf(op.object.get());
        shower.Show(elements);
        return;
    }
    const std::string& bytes = op.strings[op.opcode == Opcode::kSpacedNextLineShowText ? 2 : 0];
    // The element only views the operator's bytes, which stay alive through the call to Show.
    const S_TextElement element{
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 0, true};
    shower.Show({&element, 1});
}

} // namespace Vantrel::QST
