#pragma once

#include "pdf/render/shading/C_PDF_Shading_Type2.h"

namespace Vantrel::QST {

// A radial shading: the axial layout with the radii of the start and end circles; Coords are
// x0, y0, r0, x1, y1, r1. Negative radii read as 0. Owned by the shading cache. One thread.
class C_PDF_Shading_Type3 final : public C_PDF_Shading_Type2 {
  public:
    using C_PDF_Shading_Type2::C_PDF_Shading_Type2;

    void SetCoords(const S_PDF_Object* coords) override;

    float r0 = 0;
    float r1 = 0;
};

} // namespace Vantrel::QST
