#pragma once

#include "platform/gfx/GfxTypes.h"

#include <array>

namespace Vantrel::QST {

struct S_PDF_ColorSpaceEntry;

// Colour components as the colour operators give them (u0 to u3); components an operator did
// not give are -1.0.
using PdfComponents = std::array<double, 4>;

// Which grey a colour that cannot be converted gets: light for fills, dark for strokes.
enum class UnknownColourChoice : bool { Dark = false, Light = true };

// The colour of the components in `space` as opaque ARGB, through the space's own conversion
// (device formulas, Indexed lookup, tint transforms, ICC profiles). A space that cannot
// convert gives the unknown grey of `choice` and sets `unknown` when given; a null space is
// DeviceGray. The entry is not const because ICC and tint conversions keep working state.
[[nodiscard]] Platform::Gfx::Argb ComponentsToArgb(S_PDF_ColorSpaceEntry* space,
                                                   const PdfComponents& components,
                                                   UnknownColourChoice choice,
                                                   bool* unknown = nullptr);

// The colour "CS" and "cs" set for a newly selected space, as opaque ARGB.
[[nodiscard]] Platform::Gfx::Argb InitialColourArgb(S_PDF_ColorSpaceEntry* space,
                                                    UnknownColourChoice choice);

} // namespace Vantrel::QST
