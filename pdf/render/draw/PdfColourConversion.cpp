#include "pdf/render/draw/PdfColourConversion.h"

#include "pdf/render/S_PDF_ColorSpaceEntry.h"

#include <algorithm>

namespace Vantrel::QST {

using Platform::Gfx::Argb;

namespace {

std::uint8_t ChannelByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0);
}

Argb Rgb(double r, double g, double b) {
    return Platform::Gfx::MakeArgb(255, ChannelByte(r), ChannelByte(g), ChannelByte(b));
}

// The product's plain subtractive formula; no press profile.
Argb Cmyk(const PdfComponents& u) {
    const double k = std::max(u[3], 0.0);
    const auto channel = [k](double v) { return 1.0 - std::min(1.0, std::max(v, 0.0) + k); };
    return Rgb(channel(u[0]), channel(u[1]), channel(u[2]));
}

Argb UnknownGrey(UnknownColourChoice choice) {
    return choice == UnknownColourChoice::Light ? 0xFFE6E6E6 : 0xFF646464;
}

} // namespace

Argb ComponentsToArgb(const S_PDF_ColorSpaceEntry* space,
                      const PdfComponents& u,
                      UnknownColourChoice choice,
                      bool* unknown) {
    if (unknown != nullptr) {
        *unknown = false;
    }
    const std::int32_t type =
        space != nullptr ? space->typeCode : S_PDF_ColorSpaceEntry::kDeviceGray;
    switch (type) {
    case S_PDF_ColorSpaceEntry::kDeviceGray:
        return Rgb(u[0], u[0], u[0]);
    case S_PDF_ColorSpaceEntry::kDeviceRGB:
        return Rgb(u[0], u[1], u[2]);
    case S_PDF_ColorSpaceEntry::kDeviceCMYK:
        return Cmyk(u);
    default:
        if (unknown != nullptr) {
            *unknown = true;
        }
        return UnknownGrey(choice);
    }
}

Argb InitialColourArgb(const S_PDF_ColorSpaceEntry* space, UnknownColourChoice choice) {
    const std::int32_t type =
        space != nullptr ? space->typeCode : S_PDF_ColorSpaceEntry::kDeviceGray;
    if (type == S_PDF_ColorSpaceEntry::kDeviceCMYK) {
        return ComponentsToArgb(space, {0, 0, 0, 1}, choice);
    }
    return ComponentsToArgb(space, {0, 0, 0, -1}, choice);
}

} // namespace Vantrel::QST
