/*
 * Turns a dash array into checked lengths in user space and then into the width multiples a pen
 * expects. An empty vector means a solid line in both steps, so the result of ReadDashLengths can
 * go straight to SetPenDash.
 */
#include "pdf/render/draw/DashPattern.h"

#include "pdf/reader/S_PDF_Object.h"
#include "platform/gfx/Pen.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

// Twice this still fits the graphics layer's own bound of 64 dashes.
constexpr std::size_t kMaxDashLengths = 32;
// The shortest dash, in pen widths, that stands for a length of 0.
constexpr float kDotLength = 1e-3F;

} // namespace

std::vector<float> ReadDashLengths(const S_PDF_Object* array) {
    std::vector<float> lengths;
    if (array == nullptr || !array->Is(PdfType::Array)) {
        return lengths;
    }
    bool anyLength = false;
    for (const S_PDF_Object* element = array->firstChild.get(); element != nullptr;
         element = element->next.get()) {
        const double value = element->GetNumber();
        // The size is tested before adding, so 32 lengths pass and a 33rd makes the whole pattern
        // solid.
        if (lengths.size() == kMaxDashLengths || !element->Is(PdfType::Number) ||
            !std::isfinite(value) || value < 0 || value > 1e6) {
            return {};
        }
        anyLength = anyLength || value > 0;
        lengths.push_back(static_cast<float>(value));
    }
    if (!anyLength) {
        return {};
    }
    if (lengths.size() % 2 != 0) {
        // The count is taken before the loop because the vector grows in it: 1 2 3 becomes 1 2 3 1
        // 2 3, and 31 lengths become 62.
        const std::size_t count = lengths.size();
        for (std::size_t i = 0; i < count; ++i) {
            lengths.push_back(lengths[i]);
        }
    }
    return lengths;
}

void SetPenDash(Platform::Gfx::Pen& pen,
                std::span<const float> lengths,
                float phase,
                double deviceUnitsPerUserUnit) {
    if (lengths.empty()) {
        return;
    }
    // With a width of 2, lengths 6 and 3 become 3 and 1.5, and a phase of 3 becomes 1.5. A
    // zero-width pen at 4 device units per user unit counts as 0.25 wide.
    const double width = pen.GetWidth() > 0 ? static_cast<double>(pen.GetWidth())
                                            : 1.0 / std::max(deviceUnitsPerUserUnit, 1e-9);
    std::vector<float> multiples;
    multiples.reserve(lengths.size());
    for (const float length : lengths) {
        multiples.push_back(std::max(static_cast<float>(length / width), kDotLength));
    }
    if (pen.SetDashPattern(multiples) != Platform::Gfx::Status::Ok) {
        return;
    }
    const double offset = std::isfinite(phase) ? static_cast<double>(phase) / width : 0.0;
    (void)pen.SetDashOffset(static_cast<float>(std::clamp(offset, -1e6, 1e6)));
}

} // namespace Vantrel::QST
