#pragma once

#include "convert/model/DeviceContext.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vantrel::QST {

class C_FixedPosSize_Draw;
class IProgressSink;
class S_FixedPosSize_PageContent;
class S_Minimal_4_Conversion_Page;

class ISelectedRegions;

// Fills the page contents of the selected pages before a writer reads them: every whole-page
// region (every region with rebuild) whose processed page is not filled is drawn once, for
// conversion, on a capture-only context of the page's size in drawing units (20 per point over
// the zoom), so no page-sized pixel buffer is ever made. Afterwards the draw's
// pictureOnlySelection tells whether every page met holds only pictures. More than 100 regions
// show progress. The draw object and the sink are borrowed. One thread; the reader's exceptions
// pass through (the draw's page, content and resolution are put back first).
class C_SelectedPageExtraction {
  public:
    // Selections with more regions than this show their progress.
    static constexpr std::size_t kProgressRegions = 100;
    // The program message whose text the progress bar shows.
    static constexpr std::uint32_t kProgressMessage = 121;

    using ContextFactory = std::function<std::unique_ptr<DeviceContext>(int width, int height)>;

    C_SelectedPageExtraction(C_FixedPosSize_Draw& draw, IProgressSink& progress);

    // Replaces the capture-only contexts (tests measure what the drawing allocates).
    void SetContextFactory(ContextFactory factory) { makeContext = std::move(factory); }

    // `regions` null: nothing is visited and pictureOnlySelection is cleared. `single` limits
    // the work to the regions of that page; `passThrough` reaches DrawPage as modeFlag3.
    void Run(const ISelectedRegions* regions,
             S_Minimal_4_Conversion_Page* single,
             std::int32_t passThrough,
             bool rebuild);

  private:
    void Visit(S_Minimal_4_Conversion_Page* page,
               bool wholePage,
               std::int32_t passThrough,
               bool rebuild);
    void DrawForConversion(std::int32_t pageNumber, std::int32_t passThrough);

    C_FixedPosSize_Draw& draw;
    IProgressSink& progress;
    ContextFactory makeContext;
    S_FixedPosSize_PageContent* savedContent = nullptr; // the draw's, put back at the end
};

} // namespace Vantrel::QST
