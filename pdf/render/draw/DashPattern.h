#pragma once

#include <span>
#include <vector>

namespace Vantrel::Platform::Gfx {
class Pen;
}

namespace Vantrel::QST {

struct S_PDF_Object;

// The dash array of a "d" operator as lengths in user-space units, on and off in turn. A
// pattern the graphics layer cannot stroke dashed reads as solid (empty): no array, an empty
// array, more than 32 lengths, a length that is no finite number or is negative, or lengths
// that are all 0. An odd count repeats once, as on-off pairs need.
[[nodiscard]] std::vector<float> ReadDashLengths(const S_PDF_Object* array);

// Gives `pen` the dash pattern, which the graphics layer takes in multiples of the pen's width;
// `deviceUnitsPerUserUnit` stands in for the width of a zero-width pen, which strokes one
// device pixel wide. A length of 0 (a dot under round caps) becomes the shortest dash the layer
// accepts. Solid for empty lengths.
void SetPenDash(Platform::Gfx::Pen& pen,
                std::span<const float> lengths,
                float phase,
                double deviceUnitsPerUserUnit);

} // namespace Vantrel::QST
