#include "pdf/render/draw/RecordShownGlyphs.h"

#include "convert/model/PageGeometry.h"
#include "convert/model/S_FixedPosSize_GlyphList.h"

#include <cmath>

namespace Vantrel::QST {
namespace {

// The value of pi the glyph boxes have always been laid out with.
constexpr double kPi = 3.14159265;

struct S_CharBox {
    double x = 0; // left end of the baseline
    double y = 0;
    double centreX = 0;
    double centreY = 0;
    double extentX = 0;
    double extentY = 0;
};

S_CharBox CharBox(const S_ShownCode& code, double width, std::size_t index) {
    const double along = width * static_cast<double>(index);
    if (code.angle == 0) {
        const double x = code.x + along;
        return {x, code.y, x + width / 2, code.y - code.height / 2, std::abs(width), code.height};
    }
    const double g = code.angle * kPi / 180.0;
    const double x = code.x + std::cos(g) * along;
    // y runs down the page, so a run turned counter-clockwise climbs it, as its far corner does.
    const double y = code.y - std::sin(g) * along;
    const double farX = x + std::cos(g) * width - std::sin(g) * code.height;
    const double farY = y - (std::sin(g) * width + std::cos(g) * code.height);
    return {x, y, (x + farX) / 2, (y + farY) / 2, std::abs(farX - x), std::abs(farY - y)};
}

bool Inside(const S_CharBox& box, const S_PageBox& clip) {
    const double marginX = box.extentX / 4;
    const double marginY = box.extentY / 4;
    return box.centreX >= clip.left - marginX && box.centreX <= clip.right + marginX &&
           box.centreY >= clip.top - marginY && box.centreY <= clip.bottom + marginY;
}

} // namespace

void RecordShownGlyphs(S_FixedPosSize_GlyphList& list,
                       std::int32_t zStamp,
                       S_FixedPosSize_Font* font,
                       const S_ShownCode& code,
                       const S_PageBox& clip) {
    if (code.text.empty()) {
        return;
    }
    // Most codes are one character, and the advance over 1 is the advance itself: the division
    // is left out of every glyph's dependency chain.
    const double width =
        code.text.size() == 1 ? code.advance : code.advance / static_cast<double>(code.text.size());
    double nominalWidth = width;
    double nominalHeight = code.height;
    if (SwapsNominalSides(code.angle)) {
        std::swap(nominalWidth, nominalHeight);
    }
    if (!(clip.right - clip.left > std::abs(nominalWidth) / 2) ||
        !(clip.bottom - clip.top > std::abs(nominalHeight) / 2)) {
        return;
    }
    for (std::size_t i = 0; i < code.text.size(); ++i) {
        const S_CharBox box = CharBox(code, width, i);
        if (!Inside(box, clip)) {
            continue;
        }
        if (!AddDrawnGlyph(zStamp, list, font, code.text[i], static_cast<float>(box.x),
                           static_cast<float>(box.y), static_cast<float>(nominalWidth),
                           static_cast<float>(nominalHeight), code.colour, code.angle)) {
            return;
        }
    }
}

} // namespace Vantrel::QST
