/*
 * Walks the selected regions, finds the page of each and, where a whole-page region or a rebuild
 * asks for it, draws a page whose content is still unfilled through the shared draw object. Run
 * first sets the draw's flag to picture-only and Visit takes that back at a page of another kind,
 * so the flag is an answer once Run has returned. Drawing overwrites fields of the draw, so a
 * guard holds their earlier values; savedContent links the guard to Visit, which may replace the
 * very content the guard has to put back.
 */
#include "pdf/render/draw/C_SelectedPageExtraction.h"

#include "common/MessageCatalogue.h"
#include "convert/model/C_FixedPosSize_Creator.h"
#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/C_FixedPosSize_Draw.h"
#include "convert/model/C_Minimal_4_Conversion_PageTreeNode_or_Page.h"
#include "convert/model/IProgressSink.h"
#include "convert/model/PageGeometry.h"
#include "convert/model/S_FixedPosSize_PageContent.h"
#include "convert/model/S_Minimal_4_Conversion_Page.h"
#include "pdf/render/draw/ISelectedRegions.h"

#include <cmath>

namespace Vantrel::QST {

namespace {

constexpr std::uint8_t kPictureOnlyKind = 2;

// Puts the draw's page, content and resolution back however the run ends.
class DrawFieldsGuard {
  public:
    // The saved content is held by reference, so a pointer that Visit changes during the run is
    // the one written back; a plain copy could name a content that RenewPageContent has since
    // replaced.
    DrawFieldsGuard(C_FixedPosSize_Draw& draw, S_FixedPosSize_PageContent*& savedContent)
        : draw(draw), page(draw.pageObject), content(savedContent),
          resolution(draw.resolutionFactor) {
        content = draw.pageContent;
    }
    ~DrawFieldsGuard() {
        draw.pageObject = page;
        draw.pageContent = content;
        draw.resolutionFactor = resolution;
    }
    DrawFieldsGuard(const DrawFieldsGuard&) = delete;
    DrawFieldsGuard& operator=(const DrawFieldsGuard&) = delete;

  private:
    C_FixedPosSize_Draw& draw;
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page;
    S_FixedPosSize_PageContent*& content;
    double resolution;
};

// Device sides are whole pixels of at most the layer's limit; capture-only contexts never hold
// pixels, so only the coordinate range is bounded.
int DeviceSide(double units) {
    // Written as a negation so that NaN gives 0 too. Below, the bound is applied before the cast
    // to keep it within int's range, and a side of 0.2 rounds up to 1.
    if (!(units > 0)) {
        return 0;
    }
    return static_cast<int>(std::min(std::ceil(units), 1.0e9));
}

} // namespace

C_SelectedPageExtraction::C_SelectedPageExtraction(C_FixedPosSize_Draw& draw,
                                                   IProgressSink& progress)
    : draw(draw), progress(progress), makeContext([](int width, int height) {
          return std::make_unique<DeviceContext>(
              Platform::Gfx::DeviceContext::CreateCaptureOnly(width, height));
      }) {}

void C_SelectedPageExtraction::Run(const ISelectedRegions* regions,
                                   S_Minimal_4_Conversion_Page* single,
                                   std::int32_t passThrough,
                                   bool rebuild) {
    DrawFieldsGuard guard(draw, savedContent);
    // The guard leaves this flag alone because it is the run's result; a selection without regions
    // keeps it at 1.
    draw.pictureOnlySelection = regions != nullptr ? 1 : 0;
    if (regions == nullptr) {
        return;
    }
    const std::size_t count = regions->RegionCount();
    const bool showProgress = count > kProgressRegions && single == nullptr;
    if (showProgress) {
        progress.SetRange(0, static_cast<std::int32_t>(count));
        progress.SetText(Common::GetMessageText(kProgressMessage));
        progress.Show();
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Counting from 1 makes the last region reach the upper end of the range.
        if (showProgress) {
            progress.SetPosition(static_cast<std::int32_t>(i + 1));
        }
        const S_SelectedRegion region = regions->RegionAt(i);
        if (single != nullptr && region.pageNumber != single->pageNumber) {
            continue;
        }
        S_Minimal_4_Conversion_Page* page =
            single != nullptr ? single : draw.creator->GetPage(region.pageNumber);
        Visit(page, region.wholePage, passThrough, rebuild);
    }
    // Covers a single page that no region named: Visit never saw it, yet its kind still decides
    // the flag.
    if (single != nullptr && single->pageContent->pageKind != kPictureOnlyKind) {
        draw.pictureOnlySelection = 0;
    }
}

void C_SelectedPageExtraction::Visit(S_Minimal_4_Conversion_Page* page,
                                     bool wholePage,
                                     std::int32_t passThrough,
                                     bool rebuild) {
    if (page == nullptr) {
        return;
    }
    if (rebuild) {
        // Compared before the renewal, because afterwards the page no longer gives the old pointer
        // to compare with.
        const bool wasSaved = page->pageContent.get() == savedContent;
        page->RenewPageContent();
        if (wasSaved) {
            savedContent = page->pageContent.get();
        }
    }
    // A region that is part of a page draws nothing without rebuild, but the page's kind still
    // counts below.
    if ((wholePage || rebuild) && page->pageContent->filled == 0) {
        DrawForConversion(page->pageNumber, passThrough);
    }
    if (page->pageContent->pageKind != kPictureOnlyKind) {
        draw.pictureOnlySelection = 0;
    }
}

void C_SelectedPageExtraction::DrawForConversion(std::int32_t pageNumber,
                                                 std::int32_t passThrough) {
    C_Minimal_4_Conversion_PageTreeNode_or_Page* page = draw.document->GetPage(pageNumber, 0);
    if (page == nullptr) {
        return;
    }
    draw.pageObject = page;
    // A zoom of 0 or less counts as 1. A page 612 points wide gives 612 * 20 = 12240 units at zoom
    // 1 and 48960 at zoom 0.25.
    const double zoom = draw.zoom > 0 ? draw.zoom : 1.0;
    const S_PageExtent extent = PageExtentOf(page);
    const double height = extent.heightPt * kDrawingUnitsPerPoint / zoom;
    const double width = extent.widthPt * kDrawingUnitsPerPoint / zoom;
    // Owned here until DrawPage, which gets a bare pointer, has returned; a factory that gives
    // null leaves the page undrawn.
    std::unique_ptr<DeviceContext> context = makeContext(DeviceSide(width), DeviceSide(height));
    if (context == nullptr) {
        return;
    }
    draw.DrawPage({.pageNumber = pageNumber,
                   .mode = 1,
                   .deviceContext = context.get(),
                   .xScale = draw.xScale,
                   .zoom = zoom,
                   .height = height,
                   .width = width,
                   .resolutionFactor = 1.0,
                   .modeFlag2 = 1,
                   .modeFlag3 = static_cast<std::uint8_t>(passThrough != 0)});
}

} // namespace Vantrel::QST
