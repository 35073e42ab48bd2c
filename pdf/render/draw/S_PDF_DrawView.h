#pragma once

#include <cstdint>
#include <functional>

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// How one page drawing of C_PDF_Draw looks at its page: given to the drawing call and held by
// the draw only while that page is drawn, so no drawing leaves its view to the next one.
struct S_PDF_DrawView {
    // Dots per inch the glyphs are sized for (the text size is divided by the drawing scale
    // at 150 or less).
    double glyphResolution = 72.0;
    double zoom = 1.0;
    // The page's extent as the device shows it, in drawing units (the page box times
    // kDrawingUnitsPerPoint / zoom, sides swapped for a quarter-turned page).
    double height = 0;
    double width = 0;
    // Device pixels per drawing unit.
    double resolutionFactor = 1.0;
    // Set: the upright text runs that a conversion makes into text items are left out (the
    // picture under positioned text).
    std::uint8_t modeFlag1 = 0;
    // Set: the drawing extracts selected regions (pictures are kept only when asked for).
    std::uint8_t modeFlag2 = 0;
    // Set: paths are not painted (the pass-through drawing of an extraction).
    std::uint8_t modeFlag3 = 0;
    // Cleared: a drawing for the eyes only. The page's text and picture items are neither
    // recorded nor built from it, so it costs no more than the picture and leaves the page's
    // content untouched for the conversion that fills it.
    bool recordsContent = true;
    // Set: a drawing for the page's text items alone. What decides them is captured as ever
    // (the glyphs, the clip, the places of pictures, opaque fills and vertical rules); what only
    // the layout and the writers read is not (horizontal rules, the drawn extent and areas, the
    // counts of vector points).
    bool textOnly = false;
    // The content the drawing fills in place of the parsed page's (borrowed; null: the parsed
    // page's), so that a drawing for text alone leaves the page's own content to a conversion.
    S_FixedPosSize_PageContent* content = nullptr;
    // Polled between operators (borrowed, may be empty); true stops the drawing, and the page's
    // content is then not filled from it.
    const std::function<bool()>* cancel = nullptr;
};

} // namespace Vantrel::QST
