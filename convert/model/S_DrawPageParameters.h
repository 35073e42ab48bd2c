#pragma once

#include <cstdint>

namespace Vantrel::QST {

class DeviceContext;

// What C_Minimal_4_Conversion_Draw::DrawPage is told about one drawing. Callers name the fields
// they set (designated initialisers); a field left out is zero, or one for the two factors.
struct S_DrawPageParameters {
    std::int32_t pageNumber = 0;
    // 1 for a conversion (the page's content is filled), 0 for a drawing to look at.
    std::uint8_t mode = 0;
    DeviceContext* deviceContext = nullptr; // borrowed; nothing is drawn when null
    double xScale = 0;
    double zoom = 1.0;
    // The page's extent in drawing units.
    double height = 0;
    double width = 0;
    // Device pixels per drawing unit.
    double resolutionFactor = 1.0;
    std::int32_t word1 = 0;
    std::int32_t word2 = 0;
    std::uint8_t modeFlag1 = 0;
    std::uint8_t modeFlag2 = 0;
    std::int32_t word3 = 0;
    std::uint8_t modeFlag3 = 0;
};

} // namespace Vantrel::QST
