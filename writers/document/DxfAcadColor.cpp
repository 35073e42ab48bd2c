/*
 * Computes palette colours by rule instead of holding a full table, and finds the nearest index by
 * trying every entry. AcadPaletteColour splits the index into named colours, hue steps and greys;
 * HueStep works out the middle range and passes its interpolated components through AsHeld.
 * NearestAcadColorIndex measures against those same values, so a change to any entry also changes
 * which index a colour gets.
 */
#include "writers/document/DxfAcadColor.h"

#include <cmath>

namespace Vantrel::QST {

namespace {

constexpr std::array<S_AcadRgb, 9> kNamed = {{{255, 0, 0},
                                              {255, 255, 0},
                                              {0, 255, 0},
                                              {0, 255, 255},
                                              {0, 0, 255},
                                              {255, 0, 255},
                                              {255, 255, 255},
                                              {128, 128, 128},
                                              {192, 192, 192}}};
constexpr std::array<double, 5> kValues = {255.0, 165.75, 127.5, 76.5, 38.25};
constexpr std::array<double, 6> kGreys = {51, 91, 132, 173, 214, 255};

// AutoCAD's own table rounds four of the components the hue rule gives; readers that match
// colours against it expect these values.
double AsHeld(double component) {
    // Exact comparison works because the values, their halves and the quarter steps between them
    // are all held exactly in binary.
    struct Held {
        double rule;
        double held;
    };
    constexpr std::array<Held, 4> kHeld = {
        {{103.59375, 103.6065}, {145.03125, 145.044}, {23.90625, 23.919}, {33.46875, 33.4815}}};
    for (const Held& h : kHeld) {
        if (component == h.rule) {
            return h.held;
        }
    }
    return component;
}

// Tens of the step choose the hue, units the value and saturation. Index 43 is step 33: hue 45,
// value 165.75, low 82.875, fraction 0.75, so rising is 145.03125, held as 145.044, and the colour
// is (165.75, 145.044, 82.875).
S_AcadRgb HueStep(std::int32_t step) {
    const std::int32_t hueIndex = step / 10;
    const std::int32_t k = step % 10;
    const double value = kValues[static_cast<std::size_t>(k / 2)];
    const double low = k % 2 == 0 ? 0.0 : value * 0.5;
    const double hue = 15.0 * hueIndex;
    const auto sector = static_cast<std::int32_t>(hue / 60.0);
    const double fraction = (hue - 60.0 * sector) / 60.0;
    const double rising = AsHeld(low + (value - low) * fraction);
    const double falling = AsHeld(value - (value - low) * fraction);
    switch (sector) {
    case 0:
        return {value, rising, low};
    case 1:
        return {falling, value, low};
    case 2:
        return {low, value, rising};
    case 3:
        return {low, falling, value};
    case 4:
        return {rising, low, value};
    // Sector 5, hues 300 to 345; the highest step, 239, gives 345.
    default:
        return {value, low, falling};
    }
}

} // namespace

S_AcadRgb AcadPaletteColour(std::int32_t index) {
    if (index >= 1 && index <= 9) {
        return kNamed[static_cast<std::size_t>(index - 1)];
    }
    if (index >= 10 && index <= 249) {
        return HueStep(index - 10);
    }
    if (index >= 250 && index <= 255) {
        const double grey = kGreys[static_cast<std::size_t>(index - 250)];
        return {grey, grey, grey};
    }
    return {};
}

// The top byte of the colour is ignored. Black gets 18, whose entry (38.25, 0, 0) is the first of
// the nearest ones.
std::int32_t NearestAcadColorIndex(std::uint32_t bgr) {
    const double red = bgr & 0xFFU;
    const double green = (bgr >> 8) & 0xFFU;
    const double blue = (bgr >> 16) & 0xFFU;
    std::int32_t best = 7;
    double bestDistance = 255.0;
    for (std::int32_t index = 1; index <= 255; ++index) {
        const S_AcadRgb entry = AcadPaletteColour(index);
        const double distance = std::sqrt((entry.red - red) * (entry.red - red) +
                                          (entry.green - green) * (entry.green - green) +
                                          (entry.blue - blue) * (entry.blue - blue));
        // Index 10 repeats the red of index 1; the strict comparison keeps 1.
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Vantrel::QST
