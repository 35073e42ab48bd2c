#pragma once

#include "platform/gfx/GfxTypes.h"

#include <functional>

namespace Vantrel::QST {

class C_PDF_Draw;

// Paints what `paintColour` draws only where what `paintCoverage` draws has coverage, for fills
// the graphics layer cannot clip by themselves (a pattern through a stencil mask): each draws
// with the draw's graphics pointed at a transparent layer of the page's device size, under the
// world transform and modes the page had; the colour layer's pixels inside `deviceBox` are
// scaled by the coverage layer's alpha and put on the page through the page's clip. Nothing
// is painted on a graphics that paints nothing, for an empty box, or when the layers cannot be
// made (their size is bounded like every pixel context). The draw's graphics is given back on
// every path out.
void PaintThroughCoverage(C_PDF_Draw& draw,
                          Platform::Gfx::RectF deviceBox,
                          const std::function<void()>& paintColour,
                          const std::function<void()>& paintCoverage);

} // namespace Vantrel::QST
