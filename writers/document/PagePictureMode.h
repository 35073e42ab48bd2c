#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
struct ConversionOptions;

// What the drawing of a page left for the choice between drawing shapes and a page picture.
struct S_PageGraphicsCounts {
    std::int32_t vectorDrawings = 0; // painted paths (distinct drawing stamps)
    std::int32_t vectorSegments = 0; // stroked segments and figure points
    std::int32_t graphicGlyphs = 0;  // glyphs the renderer could only draw as graphics
    bool rotatedImage = false;       // a picture was drawn turned or skewed
    bool pictureOnly = false;        // content that only a picture shows (a pattern fill)
};

// The counts that the drawing left on the page object for the decision: its stroked and
// filled path records, its distinct drawings, and whether it met a pattern fill.
[[nodiscard]] S_PageGraphicsCounts
GraphicsCountsOf(const C_Minimal_4_Conversion_PageTreeNode_or_Page& page);

// How one page's non-text content is written: `pictureMode` cuts the page's pictures out of
// the page drawn on pixels (page pictures), else every picture item is written from its own
// image as a placed image; `vectorShapesMode` writes the page's vector paths as drawing shapes.
struct S_PagePictureDecision {
    bool pictureMode = false;
    bool vectorShapesMode = false;
};

// From this many painted paths, or this many segments, a page is written as a picture: so many
// shapes make a document that word processors open and page through slowly.
inline constexpr std::int32_t kPictureDrawings = 51;
inline constexpr std::int32_t kPictureSegments = 5000;

// The per-page decision. With bSmartVectGr the page's counts choose: a page with many drawings
// or segments, a turned picture, graphic glyphs while `glyphsToPicture` is set, or content
// only a picture shows becomes a picture page without shapes; any other page gets placed
// images and shapes. Without it the options hold for every page (bImagesToBkgrnd for the
// picture, bLinesToRTF for the shapes; both together give a picture and shapes). A page read
// by OCR is a picture page without shapes.
[[nodiscard]] S_PagePictureDecision DecidePagePictureMode(const ConversionOptions& options,
                                                          const S_PageGraphicsCounts& counts,
                                                          bool ocrPage,
                                                          bool glyphsToPicture);

} // namespace Vantrel::QST
