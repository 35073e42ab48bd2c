#pragma once

#include "pdf/render/draw/PdfColourConversion.h"

#include <string_view>

namespace Vantrel::QST {

class C_PDF_Draw;
struct S_PDF_ColorSpaceEntry;
struct S_PDF_Operator;

// The colour operators: they set the stroke and fill colour spaces of the graphics state and
// turn components into ARGB at once (with the state's constant alphas), and mark pattern
// spaces for the pattern fill. A name found nowhere gives DeviceGray (the resources report it).
// Pattern and shading selection join here with their own work. Borrows the draw object.
// One thread.
class C_PDF_ColourOperators {
  public:
    explicit C_PDF_ColourOperators(C_PDF_Draw& draw) : draw(draw) {}

    // G, RG, K (stroke) and g, rg, k (fill).
    void SetDeviceColour(const S_PDF_Operator& op, bool fill);
    void SetStrokeSpace(std::string_view name);
    void SetFillSpace(std::string_view name);
    // SC/SCN and sc/scn; `plain` for SC and sc, which first drop a selected fill pattern.
    void SetStrokeColour(const S_PDF_Operator& op, bool plain);
    void SetFillColour(const S_PDF_Operator& op, bool plain);

  private:
    [[nodiscard]] S_PDF_ColorSpaceEntry* FindSpace(std::string_view name) const;
    [[nodiscard]] static PdfComponents Components(const S_PDF_Operator& op);
    void MarkPatterns() const;

    C_PDF_Draw& draw;
};

} // namespace Vantrel::QST
