#pragma once

#include "platform/color/IccProfile.h"
#include "platform/color/IccTransform.h"

#include <memory>

namespace Vantrel::QST {

// The sRGB transform of one embedded ICC profile, made from the profile when a colour is first
// converted through it: making one costs more than drawing a page of text, and most colour
// spaces that resources dictionaries list convert nothing (a conversion drawing never draws
// its images). The colour spaces of a document whose profiles have the same bytes share one
// (the colour-space cache hands them out). Owns the profile and the transform. One thread.
class S_PDF_IccTransform {
  public:
    explicit S_PDF_IccTransform(std::unique_ptr<Platform::Color::IccProfile> profile)
        : profile(std::move(profile)) {}

    // Made on the first call; null when the library cannot link the profile (colours are then
    // classified by the profile's signature).
    [[nodiscard]] Platform::Color::IccTransform* Get();
    [[nodiscard]] bool Made() const { return made; }
    [[nodiscard]] const Platform::Color::IccProfile& Profile() const { return *profile; }

  private:
    std::unique_ptr<Platform::Color::IccProfile> profile; // never null
    std::unique_ptr<Platform::Color::IccTransform> transform;
    bool made = false;
};

} // namespace Vantrel::QST
