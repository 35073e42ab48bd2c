#pragma once

#include "convert/model/S_DrawPageParameters.h"

#include <cstdint>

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
};

} // namespace Vantrel::QST
