/*
 * Carries out the PDF colour operators on the draw's current graphics state. A space name is
 * looked up through FindSpace and kept in the state, and the operands are turned into ARGB with
 * the state's alpha at once, so painting later needs no conversion. The fill side also selects or
 * drops a pattern on the draw, and the flags that follow from it (fillIsShading, fillIsTiling)
 * decide how the next colour operator treats its numbers. The methods use draw.state without a
 * test, so they may run only while a page is being drawn.
 */
#include "pdf/render/draw/C_PDF_ColourOperators.h"

#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "pdf/reader/C_PDF_Resources.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "pdf/render/PdfOpcodeTable.h"
#include "pdf/render/S_PDF_Operator.h"
#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"
#include "pdf/render/draw/C_PDF_Draw.h"

namespace Vantrel::QST {

namespace {

bool IsPatternSpace(const S_PDF_ColorSpaceEntry* space) {
    // An entry may exist without its parsed space, so both pointers are tested before the type
    // code is read. Null counts as "not a pattern", which sends the callers on to the initial
    // colour.
    return space != nullptr && space->colorSpace != nullptr &&
           space->TypeCode() == S_PDF_ColorSpace::kPattern;
}

// String operands that hold a name (patterns by name, colour spaces of SCN).
bool HoldsName(const S_PDF_Operator& op, std::size_t index) {
    // The range test stands first because it guards both array reads after it.
    return index < S_PDF_Operator::kOperands && !op.strings[index].empty() &&
           op.stringFlags[index] == 0;
}

} // namespace

S_PDF_ColorSpaceEntry* C_PDF_ColourOperators::FindSpace(std::string_view name) const {
    S_PDF_CachedResource* found = nullptr;
    if (draw.currentResources != nullptr) {
        found = draw.currentResources->Find(name, true);
    }
    // The cast covers two cases at once: no resource of that name, and a resource that is no
    // colour space. Both fall through to DeviceGray, and to null only when the draw has no global
    // resources, so a stored space may be null.
    if (auto* space = dynamic_cast<S_PDF_ColorSpaceEntry*>(found)) {
        return space;
    }
    if (draw.globalResources == nullptr) {
        return nullptr;
    }
    return &draw.globalResources->DeviceEntry(IPDF_ResourceCaches::DeviceSpace::Gray);
}

PdfComponents C_PDF_ColourOperators::Components(const S_PDF_Operator& op) {
    return {op.numbers[0], op.numbers[1], op.numbers[2], op.numbers[3]};
}

void C_PDF_ColourOperators::MarkPatterns() const {
    // The page object is null when the page was not found in the document.
    if (draw.pageObject != nullptr) {
        draw.pageObject->complexGraphics = 1;
        draw.pageObject->hasPatterns = 1;
    }
}

void C_PDF_ColourOperators::SetDeviceColour(const S_PDF_Operator& op, bool fill) {
    constexpr std::string_view kNames[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK"};
    // The device-colour opcodes come in stroke/fill pairs: gray, then RGB, then CMYK.
    const std::size_t family = static_cast<std::size_t>((op.opcode - Opcode::kStrokeGray) / 2);
    // Offsets 2 and 3 from kStrokeGray both halve to 1, DeviceRGB. The bound keeps the array read
    // in range, and a family outside it is taken as gray.
    S_PDF_ColorSpaceEntry* space = FindSpace(kNames[family < 3 ? family : 0]);
    S_PDF_GraphicsState& state = *draw.state;
    // The stroke side ends here because the pattern dropped below belongs to the fill alone.
    if (!fill) {
        state.strokeSpace = space;
        state.strokeColour = WithAlpha(
            ComponentsToArgb(space, Components(op), UnknownColourChoice::Dark), state.strokeAlpha);
        return;
    }
    state.fillSpace = space;
    state.fillColour = WithAlpha(
        ComponentsToArgb(space, Components(op), UnknownColourChoice::Light), state.fillAlpha);
    // Without this a pattern chosen earlier would stay selected, and SetFillColour would go on
    // passing over plain components.
    draw.SetFillPattern(nullptr, {-1.0, -1.0, -1.0, -1.0});
}

void C_PDF_ColourOperators::SetStrokeSpace(std::string_view name) {
    S_PDF_GraphicsState& state = *draw.state;
    if (draw.patternsSwitch == 0) {
        // The colour stays as it was until an operator brings components for the new space.
        state.strokeSpace = FindSpace(name);
        return;
    }
    // The bare name carries no base space, so the former stroke space and colour are left in
    // place.
    if (name == "Pattern") {
        MarkPatterns();
        return;
    }
    state.strokeSpace = FindSpace(name);
    if (IsPatternSpace(state.strokeSpace)) {
        return;
    }
    state.strokeColour = WithAlpha(InitialColourArgb(state.strokeSpace, UnknownColourChoice::Dark),
                                   state.strokeAlpha);
}

void C_PDF_ColourOperators::SetFillSpace(std::string_view name) {
    S_PDF_GraphicsState& state = *draw.state;
    if (draw.patternsSwitch == 0) {
        state.fillSpace = FindSpace(name);
        state.fillColour = InitialColourArgb(state.fillSpace, UnknownColourChoice::Light);
        return;
    }
    if (name == "Pattern") {
        MarkPatterns();
        draw.fillIsPatternSpace = 1;
        return;
    }
    // Stored before the test, so a named pattern space stays available in the state even though no
    // initial colour is worked out for it.
    state.fillSpace = FindSpace(name);
    if (IsPatternSpace(state.fillSpace)) {
        draw.fillIsPatternSpace = 1;
        MarkPatterns();
        return;
    }
    state.fillColour =
        WithAlpha(InitialColourArgb(state.fillSpace, UnknownColourChoice::Light), state.fillAlpha);
    draw.SetFillPattern(nullptr, {-1.0, -1.0, -1.0, -1.0});
}

void C_PDF_ColourOperators::SetStrokeColour(const S_PDF_Operator& op, bool plain) {
    if (plain) {
        draw.SetFillPattern(nullptr, {-1.0, -1.0, -1.0, -1.0});
    }
    const bool onlyName0 = HoldsName(op, 0) && !HoldsName(op, 1) && !HoldsName(op, 2) &&
                           !HoldsName(op, 3) && !HoldsName(op, 4);
    if (onlyName0 && draw.patternsSwitch != 0) {
        // A stroke pattern: stroking with patterns is outside what this renderer paints.
        return;
    }
    S_PDF_GraphicsState& state = *draw.state;
    // With several names each lookup replaces the one before, so the name at the highest index
    // decides the space the components are converted in.
    for (std::size_t i = 0; i <= 4; ++i) {
        if (HoldsName(op, i)) {
            state.strokeSpace = FindSpace(op.strings[i]);
        }
    }
    if (draw.fillIsShading != 0 || draw.fillIsTiling != 0) {
        return;
    }
    state.strokeColour =
        WithAlpha(ComponentsToArgb(state.strokeSpace, Components(op), UnknownColourChoice::Dark),
                  state.strokeAlpha);
}

void C_PDF_ColourOperators::SetFillColour(const S_PDF_Operator& op, bool plain) {
    if (plain) {
        draw.SetFillPattern(nullptr, {-1.0, -1.0, -1.0, -1.0});
    }
    // The pattern name comes last: after the components of an uncoloured pattern.
    for (std::size_t i = 0; i <= 4 && draw.patternsSwitch != 0; ++i) {
        // The first name ends the operator: its pattern is selected with the numbers given beside
        // it, and the fill colour is not computed here.
        if (HoldsName(op, i)) {
            MarkPatterns();
            draw.patterns.SelectPattern(op.strings[i], Components(op));
            return;
        }
    }
    S_PDF_GraphicsState& state = *draw.state;
    if (draw.fillIsShading == 0 && draw.fillIsTiling == 0) {
        state.fillColour =
            WithAlpha(ComponentsToArgb(state.fillSpace, Components(op), UnknownColourChoice::Light),
                      state.fillAlpha);
        return;
    }
    // With a pattern selected the numbers are not converted. A shading only has the present fill
    // alpha put into the colour it already has.
    if (draw.fillIsShading != 0 && draw.patternsSwitch != 0) {
        state.fillColour = WithAlpha(state.fillColour, state.fillAlpha);
    }
}

} // namespace Vantrel::QST
