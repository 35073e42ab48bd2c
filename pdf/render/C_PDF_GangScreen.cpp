/*
 * Drives a modal dialog through its borrowed host: DoModal initialises before it starts the loop,
 * and the destructor undoes the font scaling if it took place.
 */
#include "pdf/render/C_PDF_GangScreen.h"

namespace Vantrel::QST {

namespace {

constexpr std::array<S_DialogControl, 4> kControls{{
    {1326, u"Quillstone"},
    {1327, u"PDF reader and renderer of the conversion engine"},
    {1328, u"Thank you for reading every page closely."},
    {C_PDF_GangScreen::kCancelId, {}},
}};

} // namespace

C_PDF_GangScreen::~C_PDF_GangScreen() {
    if (fontsScaled) {
        host.RestoreFonts();
    }
}

std::span<const S_DialogControl> C_PDF_GangScreen::DoDataExchange() const {
    return kControls;
}

bool C_PDF_GangScreen::OnInitDialog() {
    // The flag keeps a repeated call from scaling the fonts twice, because the destructor restores
    // them just once.
    if (!fontsScaled) {
        host.ScaleFonts(kTemplateId, kFontDpi);
        fontsScaled = true;
    }
    host.SetControlSize(kCancelId, kCloseWidth, kCloseHeight);
    if (host.SkinKitLoaded()) {
        host.IncludeInSkin(1);
    }
    return true;
}

std::int32_t C_PDF_GangScreen::DoModal() {
    OnInitDialog();
    return host.RunModal();
}

} // namespace Vantrel::QST
