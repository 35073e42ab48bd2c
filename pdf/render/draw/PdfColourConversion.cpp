#include "pdf/render/draw/PdfColourConversion.h"

#include "pdf/render/colour/S_PDF_ColorSpaceEntry.h"

namespace Vantrel::QST {

using Platform::Gfx::Argb;

namespace {

// The choice travels on the space itself, so that its conversion picks the grey also deep
// inside an Indexed base or a tint alternate (their depth is bounded when parsed).
void SetChoice(S_PDF_ColorSpace& space, UnknownColourChoice choice) {
    space.unknownColorChoice = choice == UnknownColourChoice::Light ? 1 : 0;
    for (S_PDF_ColorSpace* inner : {space.base.get(), space.alternate.get()}) {
        if (inner != nullptr) {
            SetChoice(*inner, choice);
        }
    }
}

} // namespace

Argb ComponentsToArgb(S_PDF_ColorSpaceEntry* entry,
                      const PdfComponents& u,
                      UnknownColourChoice choice,
                      bool* unknown) {
    if (unknown != nullptr) {
        *unknown = false;
    }
    if (entry == nullptr || entry->colorSpace == nullptr) {
        // No caches at all: the components are DeviceGray, as in a fresh graphics state.
        return Platform::Gfx::ArgbFromColorRef(PackRGB(u[0], u[0], u[0]));
    }
    S_PDF_ColorSpace& space = *entry->colorSpace;
    SetChoice(space, choice);
    const std::uint32_t colour = space.ToRGB(u);
    if (unknown != nullptr) {
        *unknown = space.unknownResult;
    }
    return Platform::Gfx::ArgbFromColorRef(colour);
}

Argb InitialColourArgb(S_PDF_ColorSpaceEntry* entry, UnknownColourChoice choice) {
    if (entry == nullptr || entry->colorSpace == nullptr) {
        return ComponentsToArgb(nullptr, {0, -1, -1, -1}, choice);
    }
    SetChoice(*entry->colorSpace, choice);
    return Platform::Gfx::ArgbFromColorRef(entry->InitialColor());
}

} // namespace Vantrel::QST
