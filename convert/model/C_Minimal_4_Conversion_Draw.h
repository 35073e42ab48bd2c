#pragma once

#include "convert/model/S_DrawPageParameters.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Vantrel::QST {

class S_Minimal_4_Conversion_Page;

// The root of the draw family: draws a page of its document on a device context and, the first
// time, fills the page's content. One thread; the reader's exceptions pass through DrawPage.
class C_Minimal_4_Conversion_Draw {
  public:
    C_Minimal_4_Conversion_Draw() = default;
    virtual ~C_Minimal_4_Conversion_Draw() = default;
    C_Minimal_4_Conversion_Draw(const C_Minimal_4_Conversion_Draw&) = delete;
    C_Minimal_4_Conversion_Draw& operator=(const C_Minimal_4_Conversion_Draw&) = delete;

    // Draws every selected page whose content is not yet filled (or only `page` when it
    // is given; every one again with `rebuild`), so that its content is filled.
    virtual void ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                                      std::int32_t passThrough,
                                      bool rebuild) = 0;
    // Draws the page `parameters.pageNumber` on its device context (see S_DrawPageParameters).
    virtual void DrawPage(const S_DrawPageParameters& parameters) = 0;
    // The page drawn as DrawPage would draw it on a white bitmap of width x height pixels and
    // turned to 8-bit grey (rows of `width` bytes, top row first), for a draw that can give
    // those pixels without painting colour ones: a page of one opaque raster frame of that
    // size. nullopt (the default) when it cannot; the caller then paints the page.
    [[nodiscard]] virtual std::optional<std::vector<std::uint8_t>>
    DrawPageGrey(std::int32_t /*pageNumber*/, std::int32_t /*width*/, std::int32_t /*height*/) {
        return std::nullopt;
    }
};

} // namespace Vantrel::QST
