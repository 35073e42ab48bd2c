#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/Matrix.h"

#include <optional>
#include <string_view>

namespace Vantrel::QST {

// The colour of an XPS colour text: "#RRGGBB" (opaque), "#AARRGGBB", or scRGB "sc#R,G,B" /
// "sc#A,R,G,B" (linear channels from 0 to 1, clamped, turned into sRGB as the colour is shown).
// nullopt for anything else (a colour-profile colour, a damaged text).
[[nodiscard]] std::optional<Platform::Gfx::Argb> ParseXpsColour(std::string_view text);

// The matrix of an XPS transform text "m11,m12,m21,m22,dx,dy" (commas and blanks between the
// six numbers); nullopt when it is not six numbers.
[[nodiscard]] std::optional<Platform::Gfx::Matrix> ParseXpsMatrix(std::string_view text);

} // namespace Vantrel::QST
