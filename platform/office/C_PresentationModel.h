#pragma once

#include "platform/office/OfficeDrawingModel.h"

#include <cstdint>
#include <deque>

namespace Vantrel::Platform::Office {

// The presentation application with one presentation, as the layout writer drives it: slides
// added at the end ("Add" of the slides with an index and a layout), each slide fetched by
// number ("Item"), and the slide size and orientation of the page set-up ("SlideHeight",
// "SlideWidth", "SlideOrientation"), which every slide shares. Written as an OpenDocument
// presentation (WritePresentationOdp) and from that as PPTX (SavePresentationAsPptx). Bounds
// as S_OfficeModelLimits. One thread; nothing throws but std::bad_alloc.
class C_PresentationModel {
  public:
    // The blank layout, the one layout the writer adds.
    static constexpr std::int32_t kBlankLayout = 12;

    explicit C_PresentationModel(const S_OfficeModelLimits& limits = {});

    // A slide of `layout` at position `index` (from 1); only the end (count + 1) and the blank
    // layout are taken. Null when refused or when the presentation holds its most slides.
    [[nodiscard]] C_OfficePage* AddSlide(std::int32_t index, std::int32_t layout);
    // Slide `index` (from 1), null when there is none.
    [[nodiscard]] C_OfficePage* Item(std::int32_t index);

    void SetSlideHeight(std::int32_t points);
    void SetSlideWidth(std::int32_t points);
    // 1 landscape, 2 portrait; other values are refused (false).
    [[nodiscard]] bool SetSlideOrientation(std::int32_t orientation);

    [[nodiscard]] double SlideWidthPt() const { return slideWidthPt; }
    [[nodiscard]] double SlideHeightPt() const { return slideHeightPt; }
    [[nodiscard]] bool Portrait() const { return portrait; }
    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(slides.size()); }
    [[nodiscard]] const C_OfficePage& SlideAt(std::size_t i) const { return slides.at(i); }

    // The application shown to the user (the writer makes it visible; the probe has no use).
    bool visible = false;

  private:
    S_OfficeModelLimits limits;
    C_OfficeTextCounter counter;
    // The size a new presentation has: 10 x 7.5 inches.
    double slideWidthPt = 720.0;
    double slideHeightPt = 540.0;
    bool portrait = false;
    std::deque<C_OfficePage> slides;
};

} // namespace Vantrel::Platform::Office
