/*
 * Keeps the slides of one presentation, all of one size and all given the same text counter.
 */
#include "platform/office/C_PresentationModel.h"

namespace Vantrel::Platform::Office {

C_PresentationModel::C_PresentationModel(const S_OfficeModelLimits& limits)
    : limits(limits), counter(limits.maxTextUnits) {}

C_OfficePage* C_PresentationModel::AddSlide(std::int32_t index, std::int32_t layout) {
    // With two slides present, only index 3 is accepted.
    if (layout != kBlankLayout || index != Count() + 1 || slides.size() >= limits.maxPages) {
        return nullptr;
    }
    // A deque does not move its elements when it grows at the end, so slide pointers handed out
    // earlier stay valid.
    return &slides.emplace_back(slideWidthPt, slideHeightPt, limits, counter);
}

C_OfficePage* C_PresentationModel::Item(std::int32_t index) {
    if (index < 1 || index > Count()) {
        return nullptr;
    }
    return &slides[static_cast<std::size_t>(index - 1)];
}

void C_PresentationModel::SetSlideHeight(std::int32_t points) {
    slideHeightPt = OfficePageLength(points);
    // Slides already added are resized too, keeping them equal to those added later.
    for (C_OfficePage& slide : slides) {
        slide.SetSize(slideWidthPt, slideHeightPt);
    }
}

void C_PresentationModel::SetSlideWidth(std::int32_t points) {
    slideWidthPt = OfficePageLength(points);
    for (C_OfficePage& slide : slides) {
        slide.SetSize(slideWidthPt, slideHeightPt);
    }
}

bool C_PresentationModel::SetSlideOrientation(std::int32_t orientation) {
    if (orientation != 1 && orientation != 2) {
        return false;
    }
    // Only the flag changes; width and height are not swapped.
    portrait = orientation == 2;
    return true;
}

} // namespace Vantrel::Platform::Office
