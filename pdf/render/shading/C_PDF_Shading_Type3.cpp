/*
 * Overrides the one reading step in which a radial shading differs from the axial one; the rest is
 * inherited.
 */
#include "pdf/render/shading/C_PDF_Shading_Type3.h"

#include "pdf/render/colour/PdfFunctionValues.h"

#include <algorithm>

namespace Vantrel::QST {

void C_PDF_Shading_Type3::SetCoords(const S_PDF_Object* coords) {
    const std::optional<std::vector<double>> values = ReadNumberArray(coords, context.resolver, 6);
    // Any other count leaves points and radii as they were, by default 0.
    if (!values || values->size() != 6) {
        return;
    }
    const auto f = [&](std::size_t i) { return static_cast<float>((*values)[i]); };
    x0 = f(0);
    y0 = f(1);
    r0 = std::max(f(2), 0.0f);
    x1 = f(3);
    y1 = f(4);
    r1 = std::max(f(5), 0.0f);
}

} // namespace Vantrel::QST
