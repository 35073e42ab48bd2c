/*
 * Keeps the pages of one publication and a pointer to the page whose size may be changed. Item
 * moves that pointer and the two size setters act on it, so a page other than the current one must
 * be fetched before it is sized. AddPages leaves the pointer alone.
 */
#include "platform/office/C_PublicationModel.h"

namespace Vantrel::Platform::Office {

namespace {

// A new publication's page: letter size.
constexpr double kLetterWidthPt = 612.0;
constexpr double kLetterHeightPt = 792.0;

} // namespace

C_PublicationModel::C_PublicationModel(const S_OfficeModelLimits& limits)
    : limits(limits), counter(limits.maxTextUnits) {
    current = &pages.emplace_back(kLetterWidthPt, kLetterHeightPt, this->limits, counter);
}

bool C_PublicationModel::AddPages(std::int32_t count, std::int32_t after) {
    if (count < 1 || after != Count() ||
        static_cast<std::size_t>(count) > limits.maxPages - pages.size()) {
        return false;
    }
    // Growing a deque at its end leaves the existing elements in place, so `current` still points
    // at the same page afterwards.
    for (std::int32_t i = 0; i < count; ++i) {
        // A new page takes the size of the page before it until its own set-up.
        pages.emplace_back(pages.back().WidthPt(), pages.back().HeightPt(), limits, counter);
    }
    return true;
}

C_OfficePage* C_PublicationModel::Item(std::int32_t index) {
    if (index < 1 || index > Count()) {
        return nullptr;
    }
    current = &pages[static_cast<std::size_t>(index - 1)];
    return current;
}

void C_PublicationModel::SetPageHeight(std::int32_t points) {
    current->SetSize(current->WidthPt(), points);
}

void C_PublicationModel::SetPageWidth(std::int32_t points) {
    current->SetSize(points, current->HeightPt());
}

} // namespace Vantrel::Platform::Office
