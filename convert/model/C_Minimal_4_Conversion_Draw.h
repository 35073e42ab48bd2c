#pragma once

#include <cstdint>

namespace Vantrel::QST {

class DeviceContext;
class S_Minimal_4_Conversion_Page;

// The root of the draw family: draws a page of its document on a device context and, the first
// time, fills the page's content. One thread; the reader's exceptions pass through DrawPage.
class C_Minimal_4_Conversion_Draw {
  public:
    C_Minimal_4_Conversion_Draw() = default;
    virtual ~C_Minimal_4_Conversion_Draw() = default;
    C_Minimal_4_Conversion_Draw(const C_Minimal_4_Conversion_Draw&) = delete;
    C_Minimal_4_Conversion_Draw& operator=(const C_Minimal_4_Conversion_Draw&) = delete;

    // Slot 2: draws every selected page whose content is not yet filled (or only `page` when it
    // is given; every one again with `rebuild`), so that its content is filled.
    virtual void ExtractSelectedPages(S_Minimal_4_Conversion_Page* page,
                                      std::int32_t passThrough,
                                      bool rebuild) = 0;
    // Slot 3: draws page `pageNumber`; `mode` 1 for a conversion. Height and width are the
    // page's extent in drawing units; the resolution factor is device pixels per drawing unit.
    virtual void DrawPage(std::int32_t pageNumber,
                          std::uint8_t mode,
                          DeviceContext* deviceContext,
                          double xScale,
                          double zoom,
                          double height,
                          double width,
                          double resolutionFactor,
                          std::int32_t word1,
                          std::int32_t word2,
                          std::uint8_t modeFlag1,
                          std::uint8_t modeFlag2,
                          std::int32_t word3,
                          std::uint8_t modeFlag3) = 0;
};

} // namespace Vantrel::QST
